#pragma once
// Making a backup: one zip archive of a child's files (or of every child's), the
// child's settings section (or the whole settings file), PHONE.DAT and WORDS.DAT,
// with a list of contents giving each member's size and SHA-256. The archive is
// written under a temporary name, read back and checked against the list, and
// only then renamed into place. Pages go in exactly as they are on disk,
// scrambled.

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "keep/archive.h"
#include "keep/manifest.h"

class TProfile;

struct TBackupRequest {
  std::string dataDirectory;  // the data folder prefix, as DiaryDirectory gives it
  std::string childId;        // empty: every child of the machine
};

struct TBackupOutcome {
  bool ok = false;
  std::string why;   // when not ok: the reason, a sentence for the person
  size_t pages = 0;  // pages in the archive, the chest and restored copies included
  size_t members = 0;
};

// Called with the number of files gathered so far and the number to gather.
using TBackupProgress = std::function<void(size_t done, size_t total)>;

TBackupOutcome MakeBackup(const TBackupRequest& request, const TProfile& settings,
                          const std::string& archivePath, const TBackupProgress& progress = {});

// A backup's members as its list of contents vouches for them.
struct TBackupContents {
  TManifest manifest;
  std::vector<TArchiveMember> members;  // in the list's order, the list itself left out
};

// Reads the archive held in zip and checks it against its list of contents: every
// member listed, plain and of a name a backup may hold; every listed member
// there with its size and SHA-256; nothing else in it. False, with why set, for
// anything else; then contents holds nothing.
bool ReadBackup(std::string_view zip, TBackupContents& contents, std::string& why);

// The same for the archive file at path, which is read whole.
bool ReadBackupFile(const std::string& path, TBackupContents& contents, std::string& why);

// "Anna 2027-01-02.zip": the file name offered for a child's backup, made of the
// child's name (characters a file name cannot hold left out) and the date.
std::string SuggestedBackupName(std::string_view childName, int year, int month, int day);

// The reason for a failed write, from errno: a full disk, a read-only folder, or
// a folder that cannot be written.
std::string WriteFailureReason(int error, std::string_view path);

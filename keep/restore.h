#pragma once
// Restoring a backup merges it into the data folder; it never overwrites and
// never deletes. A file missing here is added; one identical to the file here
// (or to a restored copy of it) is skipped; one that differs is kept beside the
// file here under the first free restored-copy name. Pages of a backup made
// before a password change are moved to the child's present key, so they open.
// Everything is checked, and every decision made, before the first file is
// written.

#include <cstddef>
#include <string>
#include <vector>

class TProfile;

struct TRestoreRequest {
  std::string dataDirectory;
  // Only this child's diary (and the shared files) is restored; empty: every
  // child the backup holds. A backup of one other child is refused.
  std::string onlyChild;
  // The child whose diary lock the caller already holds (the logged-in child).
  std::string heldChild;
};

struct TRestoreCounts {
  size_t added = 0;
  size_t skipped = 0;
  size_t keptAside = 0;
  bool operator==(const TRestoreCounts&) const = default;
};

struct TRestoreOutcome {
  bool ok = false;
  // Nothing at all was written: the backup was refused.
  bool untouched = true;
  std::string why;
  TRestoreCounts pages;   // the children's files
  TRestoreCounts shared;  // PHONE.DAT and WORDS.DAT
  std::vector<std::string> keptAsideNames;
};

// The lock every restore into a data folder holds, so two never run at once.
std::string RestoreLockPath(const std::string& dataDirectory);

TRestoreOutcome RestoreBackup(const std::string& archivePath, const TRestoreRequest& request,
                              TProfile& settings);

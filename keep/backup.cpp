#include "keep/backup.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <map>

#include "data/settings.h"
#include "keep/diaryfiles.h"
#include "keep/keepmessages.h"
#include "platform/posixfile.h"
#include "platform/profile.h"
#include "platform/safefile.h"
#include "resources/strings.h"

namespace {

// The child's section alone, as a settings file of its own.
std::string SectionText(std::string_view content, std::string_view id) {
  std::string text = "[" + std::string(id) + "]\r\n";
  for (const auto& [key, value] : profile_text::SectionEntries(content, id)) {
    text += key;
    text += '=';
    text += value;
    text += "\r\n";
  }
  return text;
}

// Reads a data file whole; a file that went away since the folder was listed is
// no longer part of the diary and is left out.
enum class TGather { Read, Gone, Failed };
TGather ReadDataFile(const std::string& path, std::string& bytes) {
  if (ReadSmallFile(AT_FDCWD, path, static_cast<long>(keep::kMaxMemberBytes), bytes))
    return TGather::Read;
  struct stat st;
  return ::lstat(path.c_str(), &st) != 0 && errno == ENOENT ? TGather::Gone : TGather::Failed;
}

TBackupOutcome Failed(std::string why) {
  TBackupOutcome out;
  out.why = std::move(why);
  return out;
}

}  // namespace

std::string WriteFailureReason(int error, std::string_view path) {
  switch (error) {
    case ENOSPC:
    case EDQUOT: return FormatString(keep::kMsgDiskFull, {});
    case EROFS: return FormatString(keep::kMsgReadOnly, {path});
    default: return FormatString(keep::kMsgCannotWrite, {path});
  }
}

std::string SuggestedBackupName(std::string_view childName, int year, int month, int day) {
  std::string name;
  for (char c : childName)
    if (static_cast<unsigned char>(c) >= ' ' && std::string_view("/\\:*?\"<>|").find(c) == std::string_view::npos)
      name += c;
  while (!name.empty() && (name.back() == ' ' || name.back() == '.')) name.pop_back();
  while (!name.empty() && (name.front() == ' ' || name.front() == '.')) name.erase(0, 1);
  if (name.empty()) name = "Diary";
  char date[32];
  std::snprintf(date, sizeof date, " %04d-%02d-%02d.zip", year, month, day);
  return name + date;
}

bool ReadBackup(std::string_view zip, TBackupContents& contents, std::string& why) {
  contents = TBackupContents{};
  TArchiveReader reader;
  if (!reader.Open(zip, why)) return false;
  const std::vector<TArchiveEntry>& entries = reader.Entries();

  std::map<std::string_view, size_t> index;
  for (size_t i = 0; i < entries.size(); ++i) {
    const TArchiveEntry& e = entries[i];
    if (!IsPlainMemberName(e.name) || !e.plainFile) {
      why = FormatString(keep::kMsgForeignMember, {e.name});
      return false;
    }
    if (!index.emplace(e.name, i).second) {
      why = FormatString(keep::kMsgDamaged, {e.name});
      return false;
    }
  }

  const auto list = index.find(keep::kManifestName);
  std::string text;
  if (list == index.end() || entries[list->second].size > keep::kMaxManifestBytes ||
      !reader.Read(list->second, entries[list->second].size, text)) {
    why = FormatString(keep::kMsgNotBackup, {});
    return false;
  }
  TManifest manifest;
  if (!ParseManifest(text, manifest, why)) return false;
  if (manifest.entries.size() + 1 != entries.size()) {
    // A member the list does not name.
    for (const TArchiveEntry& e : entries) {
      bool listed = e.name == keep::kManifestName;
      for (const TManifestEntry& m : manifest.entries) listed = listed || m.name == e.name;
      if (!listed) {
        why = FormatString(keep::kMsgForeignMember, {e.name});
        return false;
      }
    }
  }

  std::vector<TArchiveMember> members;
  members.reserve(manifest.entries.size());
  uint64_t total = 0;
  for (const TManifestEntry& m : manifest.entries) {
    const auto at = index.find(m.name);
    total += m.size;
    if (at == index.end() || m.size > keep::kMaxMemberBytes || total > keep::kMaxArchiveBytes) {
      why = FormatString(at == index.end() ? keep::kMsgDamaged : keep::kMsgTooLarge, {m.name});
      return false;
    }
    TArchiveMember member{m.name, {}};
    if (!reader.Read(at->second, m.size, member.bytes) || Sha256Hex(member.bytes) != m.sha256) {
      why = FormatString(keep::kMsgDamaged, {m.name});
      return false;
    }
    members.push_back(std::move(member));
  }
  contents.manifest = std::move(manifest);
  contents.members = std::move(members);
  return true;
}

bool ReadBackupFile(const std::string& path, TBackupContents& contents, std::string& why) {
  contents = TBackupContents{};
  struct stat st;
  if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
    why = FormatString(keep::kMsgCannotOpen, {path});
    return false;
  }
  if (static_cast<uint64_t>(st.st_size) > keep::kMaxArchiveBytes) {
    why = FormatString(keep::kMsgTooLarge, {});
    return false;
  }
  std::string zip;
  if (!ReadSmallFile(AT_FDCWD, path, static_cast<long>(keep::kMaxArchiveBytes), zip)) {
    why = FormatString(keep::kMsgCannotOpen, {path});
    return false;
  }
  return ReadBackup(zip, contents, why);
}

TBackupOutcome MakeBackup(const TBackupRequest& request, const TProfile& settings,
                          const std::string& archivePath, const TBackupProgress& progress) {
  std::string content;
  if (!settings.ReadWhole(content)) return Failed(FormatString(keep::kMsgNoSettings, {settings.Path()}));

  std::vector<TArchiveMember> members;
  members.push_back({std::string(keep::kSettingsName),
                     request.childId.empty() ? content : SectionText(content, request.childId)});

  TBackupOutcome out;
  // Every child: each one the settings file knows, with the password check the
  // pages need to open.
  const std::vector<std::string> names =
      DiaryFileNames(request.dataDirectory, [&](const std::string& owner) {
        return request.childId.empty() ? profile_text::Lookup(content, owner, settings::kPassword).has_value()
                                       : owner == request.childId;
      });
  members.reserve(names.size() + 1);
  for (size_t i = 0; i < names.size(); ++i) {
    std::string bytes;
    switch (ReadDataFile(request.dataDirectory + names[i], bytes)) {
      case TGather::Read:
        if (IsScrambledFile(names[i], OwnerOfFile(names[i]))) ++out.pages;
        members.push_back({names[i], std::move(bytes)});
        break;
      case TGather::Gone: break;
      case TGather::Failed: return Failed(FormatString(keep::kMsgCannotReadFile, {names[i]}));
    }
    if (progress) progress(i + 1, names.size());
  }

  TManifest manifest;
  manifest.childId = request.childId;
  for (const TArchiveMember& m : members) manifest.entries.push_back(MakeEntry(m.name, m.bytes));
  members.insert(members.begin(), {std::string(keep::kManifestName), FormatManifest(manifest)});

  std::string zip, why;
  if (!BuildZip(members, zip, why)) return Failed(why);
  members.clear();

  // A name of its own beside the archive, so that nothing but a checked archive
  // ever carries the archive's name.
  std::string temp = archivePath + ".part.XXXXXX";
  {
    TFd reserved(::mkstemp(temp.data()));
    if (reserved.get() < 0) return Failed(WriteFailureReason(errno, FolderOf(archivePath)));
  }
  auto fail = [&temp](std::string reason) {
    ::unlink(temp.c_str());
    return Failed(std::move(reason));
  };
  if (!WriteFileAtomically(temp, zip)) return fail(WriteFailureReason(errno, FolderOf(archivePath)));
  zip.clear();

  TBackupContents back;
  if (!ReadBackupFile(temp, back, why) || back.manifest.childId != manifest.childId ||
      back.manifest.entries != manifest.entries)
    return fail(FormatString(keep::kMsgReadBackFailed, {}));

  if (::rename(temp.c_str(), archivePath.c_str()) != 0)
    return fail(WriteFailureReason(errno, FolderOf(archivePath)));
  SyncFolderOf(archivePath);
  out.ok = true;
  out.members = manifest.entries.size();
  return out;
}

#include "keep/restore.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <map>
#include <optional>
#include <set>

#include "data/settings.h"
#include "find/entrylist.h"
#include "keep/backup.h"
#include "keep/diaryfiles.h"
#include "keep/keepmessages.h"
#include "keep/rekey.h"
#include "login/loginlogic.h"
#include "platform/filelock.h"
#include "platform/posixfile.h"
#include "platform/profile.h"
#include "resources/strings.h"

namespace {

// What a file being restored is called until it is whole: "<name>.restoring.XXXXXX".
constexpr std::string_view kTempMark = ".restoring.";

// Restored copies tried for one file before giving up on finding a free name.
constexpr int kMaxCopies = 9999;

struct TStep {
  std::string name;  // the file to create, relative to the data directory
  const std::string* bytes = nullptr;
  bool shared = false;
  bool asCopy = false;
};

struct TNewChild {
  std::string id;
  std::string password, name;
  std::optional<std::string> baseDate;
};

enum class TLocal { Missing, Same, Different, Failed };

TLocal CompareWithLocal(const std::string& path, const std::string& bytes) {
  std::string here;
  if (ReadSmallFile(AT_FDCWD, path, static_cast<long>(bytes.size()) + 1, here))
    return here == bytes ? TLocal::Same : TLocal::Different;
  // Only the open can fail with ENOENT: the name is free.
  if (errno == ENOENT) return TLocal::Missing;
  struct stat st;
  if (::lstat(path.c_str(), &st) != 0) return errno == ENOENT ? TLocal::Missing : TLocal::Failed;
  // There, but larger than the backup's or not a plain file: not the same.
  return TLocal::Different;
}

// Flushes the file system that holds the folder at once, which is far quicker
// than a flush of each of thousands of small files.
bool SyncFileSystem(const std::string& folder) {
  TFd dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  return dir.get() >= 0 && ::syncfs(dir.get()) == 0;
}

// Puts bytes into the folder under name, which must be free: the bytes are
// written whole into a file that has no name yet, and only then is it given
// one, by a link that fails when a file has come to be there meanwhile. A kill
// at any moment leaves either no file or the whole file under the name.
enum class TCreate { Created, Existed, Failed };
TCreate CreateWhole(int dirFd, const std::string& name, const std::string& bytes) {
  TFd fd(::openat(dirFd, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600));
  if (fd.get() < 0) {
    // A file system without unnamed files: a temporary name, removed again.
    std::string temp = name + std::string(kTempMark) + "XXXXXX";
    std::string path = "/proc/self/fd/" + std::to_string(dirFd) + "/" + temp;
    TFd named(::mkstemp(path.data()));
    if (named.get() < 0) return TCreate::Failed;
    temp = path.substr(path.size() - temp.size());
    bool ok = WriteAll(named.get(), bytes) && named.Close() == 0;
    if (ok && ::linkat(dirFd, temp.c_str(), dirFd, name.c_str(), 0) != 0) ok = false;
    const int saved = errno;
    ::unlinkat(dirFd, temp.c_str(), 0);
    errno = saved;
    return ok ? TCreate::Created : errno == EEXIST ? TCreate::Existed : TCreate::Failed;
  }
  if (!WriteAll(fd.get(), bytes)) return TCreate::Failed;
  const std::string self = "/proc/self/fd/" + std::to_string(fd.get());
  if (::linkat(AT_FDCWD, self.c_str(), dirFd, name.c_str(), AT_SYMLINK_FOLLOW) == 0)
    return TCreate::Created;
  return errno == EEXIST ? TCreate::Existed : TCreate::Failed;
}

// Removes what a restore that was killed left under temporary names; only
// restores write them, and the caller holds the restore lock.
void RemoveLeftovers(const std::string& dataDirectory) {
  std::string folder, start;
  SplitDataPrefix(dataDirectory, folder, start);
  DIR* dir = ::opendir(folder.c_str());
  if (!dir) return;
  while (const dirent* e = ::readdir(dir)) {
    const std::string_view file(e->d_name);
    const size_t mark = file.rfind(kTempMark);
    if (file.substr(0, start.size()) == start && mark != std::string_view::npos &&
        mark + kTempMark.size() + 6 == file.size())
      ::unlinkat(::dirfd(dir), e->d_name, 0);
  }
  ::closedir(dir);
}

TRestoreOutcome Refused(std::string why) {
  TRestoreOutcome out;
  out.why = std::move(why);
  return out;
}

}  // namespace

std::string RestoreLockPath(const std::string& dataDirectory) {
  return dataDirectory + ".wrenquill-restore.lock";
}

TRestoreOutcome RestoreBackup(const std::string& archivePath, const TRestoreRequest& request,
                              TProfile& settings) {
  const std::string& dir = request.dataDirectory;
  TFileLock restoreLock(RestoreLockPath(dir), TFileLock::TWait::DontBlock);
  if (restoreLock.HeldElsewhere()) return Refused(FormatString(keep::kMsgRestoreRunning, {}));
  if (!restoreLock.Held()) return Refused(WriteFailureReason(errno, dir));
  RemoveLeftovers(dir);

  TBackupContents backup;
  std::string why;
  if (!ReadBackupFile(archivePath, backup, why)) return Refused(why);
  if (!request.onlyChild.empty() && !backup.manifest.childId.empty() &&
      backup.manifest.childId != request.onlyChild)
    return Refused(FormatString(keep::kMsgOtherChild, {backup.manifest.childId}));

  // The members: the settings, and the files sorted by owner.
  const std::string* backupSettings = nullptr;
  std::map<std::string, std::vector<const TArchiveMember*>> byChild;
  std::vector<const TArchiveMember*> sharedFiles;
  for (const TArchiveMember& m : backup.members) {
    if (m.name == keep::kSettingsName) {
      backupSettings = &m.bytes;
      continue;
    }
    if (IsSharedFile(m.name)) {
      sharedFiles.push_back(&m);
      continue;
    }
    std::string owner = OwnerOfFile(m.name);
    if (owner.empty() || (!backup.manifest.childId.empty() && owner != backup.manifest.childId))
      return Refused(FormatString(keep::kMsgForeignMember, {m.name}));
    byChild[owner].push_back(&m);
  }
  if (!backupSettings) return Refused(FormatString(keep::kMsgDamaged, {keep::kSettingsName}));

  // The children to restore: those with files or a section in the backup.
  std::set<std::string> children;
  if (!backup.manifest.childId.empty()) children.insert(backup.manifest.childId);
  for (const auto& [id, files] : byChild) children.insert(id);
  if (!request.onlyChild.empty()) {
    if (!children.contains(request.onlyChild))
      return Refused(FormatString(keep::kMsgOtherChild, {*children.begin()}));
    children = {request.onlyChild};
  }

  std::vector<TFileLock> diaryLocks;
  std::vector<TNewChild> newChildren;
  std::vector<std::string> rekeyed;  // bytes moved to the present key, kept alive here
  rekeyed.reserve(backup.members.size());
  std::vector<TStep> steps;
  TRestoreOutcome out;
  std::set<std::string> claimed;  // copy names already given in this restore

  auto plan = [&](const TArchiveMember& m, const std::string* bytes, bool shared) -> bool {
    const std::string path = dir + m.name;
    switch (CompareWithLocal(path, *bytes)) {
      case TLocal::Missing: steps.push_back({m.name, bytes, shared, false}); return true;
      case TLocal::Same: ++(shared ? out.shared : out.pages).skipped; return true;
      case TLocal::Failed: why = FormatString(keep::kMsgCannotReadFile, {m.name}); return false;
      case TLocal::Different: break;
    }
    for (int n = 1; n <= kMaxCopies; ++n) {
      const std::string copy = RestoredCopyName(m.name, n);
      if (claimed.contains(copy)) continue;
      switch (CompareWithLocal(dir + copy, *bytes)) {
        case TLocal::Same: ++(shared ? out.shared : out.pages).skipped; return true;
        case TLocal::Missing:
          claimed.insert(copy);
          steps.push_back({copy, bytes, shared, true});
          return true;
        case TLocal::Failed: why = FormatString(keep::kMsgCannotReadFile, {copy}); return false;
        case TLocal::Different: break;
      }
    }
    why = FormatString(keep::kMsgCannotWrite, {m.name});
    return false;
  };

  for (const std::string& id : children) {
    if (id != request.heldChild) {
      TFileLock lock(DiaryLockPath(dir, id), TFileLock::TWait::DontBlock);
      if (lock.HeldElsewhere()) return Refused(FormatString(keep::kMsgDiaryOpen, {id}));
      if (!lock.Held()) return Refused(WriteFailureReason(errno, dir));
      diaryLocks.push_back(std::move(lock));
    }
    const std::optional<std::string> stored =
        profile_text::Lookup(*backupSettings, id, settings::kPassword);
    const std::optional<int16_t> backupKey = stored ? KeyOfVerifier(*stored) : std::nullopt;
    const std::string present = settings.GetString(id, settings::kPassword, "");
    // Files of a child that had no password check in the backup come back as they
    // were, as long as no diary of that ID is here to mix them with.
    if (!backupKey && (stored || !present.empty()))
      return Refused(FormatString(keep::kMsgBadVerifier, {id}));

    const int16_t fromKey = backupKey.value_or(0);
    int16_t key = fromKey;
    if (backupKey && present.empty()) {
      TNewChild child{id, *stored,
                      profile_text::Lookup(*backupSettings, id, settings::kName).value_or(""),
                      profile_text::Lookup(*backupSettings, id, settings::kBaseDate)};
      newChildren.push_back(std::move(child));
    } else if (backupKey) {
      const std::optional<int16_t> presentKey = KeyOfVerifier(present);
      if (!presentKey) return Refused(FormatString(keep::kMsgBadVerifier, {id}));
      key = *presentKey;
    }

    for (const TArchiveMember* m : byChild[id]) {
      const std::string* bytes = &m->bytes;
      if (key != fromKey && IsScrambledFile(m->name, id)) {
        rekeyed.push_back(m->bytes);
        Rekey(rekeyed.back(), fromKey, key);
        bytes = &rekeyed.back();
      }
      if (!plan(*m, bytes, false)) return Refused(why);
    }
  }
  for (const TArchiveMember* m : sharedFiles)
    if (!plan(*m, &m->bytes, true)) return Refused(why);

  // Only now is anything written: first the password check of a child new here,
  // so that the pages open as soon as they are there.
  for (const TNewChild& c : newChildren) {
    bool ok = settings.WriteStrings(c.id, {{settings::kPassword, c.password}, {settings::kName, c.name}});
    if (ok && c.baseDate) ok = settings.WriteString(c.id, settings::kBaseDate, *c.baseDate);
    if (!ok) {
      out.why = FormatString(keep::kMsgCannotWrite, {settings.Path()});
      return out;
    }
    out.untouched = false;
  }
  std::string folder, start;
  SplitDataPrefix(dir, folder, start);
  TFd dirFd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (dirFd.get() < 0 && !steps.empty()) {
    out.why = WriteFailureReason(errno, dir);
    return out;
  }
  for (const TStep& s : steps) {
    switch (CreateWhole(dirFd.get(), start + s.name, *s.bytes)) {
      case TCreate::Created: break;
      case TCreate::Existed: out.why = FormatString(keep::kMsgCannotWrite, {s.name}); return out;
      case TCreate::Failed: out.why = WriteFailureReason(errno, dir); return out;
    }
    out.untouched = false;
    TRestoreCounts& counts = s.shared ? out.shared : out.pages;
    if (s.asCopy) {
      ++counts.keptAside;
      out.keptAsideNames.push_back(s.name);
    } else {
      ++counts.added;
    }
  }
  // Done is said only once everything restored is on the disk.
  if (!steps.empty() && !SyncFileSystem(folder)) {
    out.ok = false;
    out.why = WriteFailureReason(errno, dir);
    return out;
  }
  out.ok = true;
  return out;
}

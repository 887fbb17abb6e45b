/*
 * Replaces a file by writing a locked temporary beside it, flushing that and renaming it over the
 * target. WriteFileAtomically first resolves the name to a regular file or a free name, then
 * clears out temporaries left by dead writers, and only then creates its own. Writers and cleaners
 * work together through flock: a temporary whose lock can be taken has no live writer. Since a
 * name can change hands between opening and locking, both sides compare the open file with the
 * name again once they hold the lock.
 */
#include "platform/safefile.h"

#include "platform/posixfile.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <ctime>

namespace {

// Creation and IsTemporaryName share this length and the alphabet below; if they differed,
// leftovers would no longer be recognised.
constexpr size_t kTempSuffix = 6;
constexpr std::string_view kTempAlphabet =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";

std::string FolderOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  // For "/a.ini" the part before the slash is empty, so the root is returned explicitly.
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

std::string NameOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::optional<std::string> RealPath(const std::string& path) {
  char buf[PATH_MAX];
  if (!::realpath(path.c_str(), buf)) return std::nullopt;
  return std::string(buf);
}

// Compares text only, so both paths must already be resolved. The added slash keeps "/data/ab"
// from counting as inside "/data/a"; files at any depth below the folder pass.
bool Inside(const std::string& file, const std::string& folder) {
  const std::string prefix = folder == "/" ? folder : folder + "/";
  return file.size() > prefix.size() && file.compare(0, prefix.size(), prefix) == 0;
}

// Inode numbers are unique only within one device, so both fields are needed.
bool SameFile(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

std::string RandomSuffix() {
  unsigned char raw[kTempSuffix];
  // GRND_NONBLOCK makes the call fail instead of waiting when the system's random pool is not
  // ready, and the fallback takes over.
  if (::getrandom(raw, sizeof raw, GRND_NONBLOCK) != static_cast<ssize_t>(sizeof raw)) {
    // Names only need to differ; O_EXCL settles any clash.
    unsigned long v = static_cast<unsigned long>(::time(nullptr)) ^
                      (static_cast<unsigned long>(::getpid()) << 16) ^
                      reinterpret_cast<unsigned long>(&raw);
    for (unsigned char& c : raw) {
      c = static_cast<unsigned char>(v);
      v = v * 6364136223846793005UL + 1442695040888963407UL;
    }
  }
  std::string s;
  for (unsigned char c : raw) s += kTempAlphabet[c % kTempAlphabet.size()];
  return s;
}

// Creates and locks a new temporary beside target. The lock tells a cleaner in
// another process that this one is still being written.
int CreateTemporary(const std::string& target, std::string& name) {
  for (int attempt = 0; attempt < 100; ++attempt) {
    name = target + "." + RandomSuffix();
    // O_EXCL refuses any existing name, links included. Mode 0666, cut by the umask, is what a
    // brand-new target ends up with.
    int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
    if (fd < 0) {
      if (errno == EEXIST) continue;
      return -1;
    }
    int rc;
    do {
      rc = ::flock(fd, LOCK_EX);
    } while (rc != 0 && errno == EINTR);
    // A cleaner may have taken the new file for a leftover before it was locked.
    struct stat mine, named;
    // If a cleaner removed the name meanwhile, this descriptor belongs to a nameless file; it is
    // closed and another name is tried. On success the caller owns the descriptor and, with it,
    // the lock.
    if (rc == 0 && ::fstat(fd, &mine) == 0 && ::lstat(name.c_str(), &named) == 0 &&
        SameFile(mine, named))
      return fd;
    ::close(fd);
  }
  errno = EEXIST;
  return -1;
}

// Flushing the folder makes the rename itself last through a crash. Errors are ignored because the
// target has already been replaced.
void SyncFolder(const std::string& folder) {
  TFd dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (dir.get() >= 0) ::fsync(dir.get());
}

}  // namespace

bool IsTemporaryName(std::string_view name, std::string_view targetName) {
  // For "a.ini" only 12-character names such as "a.ini.Ab3xY9" go on; "a.ini.lock" is too short.
  // The test also keeps the index of the dot within the name.
  if (name.size() != targetName.size() + 1 + kTempSuffix) return false;
  if (name.substr(0, targetName.size()) != targetName || name[targetName.size()] != '.')
    return false;
  for (char c : name.substr(targetName.size() + 1))
    if (kTempAlphabet.find(c) == std::string_view::npos) return false;
  return true;
}

std::optional<std::string> ResolveWriteTarget(const std::string& path, TLinkRule links) {
  // System calls stop at a zero byte and would act on a shorter path than the one given.
  if (path.empty() || path.find('\0') != std::string::npos) {
    errno = EINVAL;
    return std::nullopt;
  }
  struct stat st;
  if (::lstat(path.c_str(), &st) != 0) {
    // A missing parent folder also ends here; creating the temporary then fails.
    if (errno == ENOENT) return path;
    return std::nullopt;
  }
  if (S_ISREG(st.st_mode)) return path;
  if (!S_ISLNK(st.st_mode)) {
    errno = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
    return std::nullopt;
  }
  std::optional<std::string> target = RealPath(path);
  if (!target || ::stat(target->c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
    errno = EINVAL;
    return std::nullopt;
  }
  if (links == TLinkRule::StayInFolder) {
    std::optional<std::string> folder = RealPath(FolderOf(path));
    if (!folder || !Inside(*target, *folder)) {
      errno = EXDEV;
      return std::nullopt;
    }
  }
  return target;
}

void RemoveLeftoverTemporaries(const std::string& target) {
  const std::string folder = FolderOf(target);
  const std::string name = NameOf(target);
  DIR* dir = ::opendir(folder.c_str());
  if (!dir) return;
  const int dfd = ::dirfd(dir);
  while (const dirent* e = ::readdir(dir)) {
    if (!IsTemporaryName(e->d_name, name)) continue;
    // O_NONBLOCK keeps a pipe with a matching name from hanging the open, and O_NOFOLLOW refuses
    // links.
    TFd fd(::openat(dfd, e->d_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (fd.get() < 0) continue;
    struct stat st, named;
    if (::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
    // A write in progress holds its temporary locked; only dead writers' go.
    if (::flock(fd.get(), LOCK_EX | LOCK_NB) != 0) continue;
    // The writer may have renamed its temporary before the lock was gained here, so the name is
    // removed only if it still leads to the locked file.
    if (::fstatat(dfd, e->d_name, &named, AT_SYMLINK_NOFOLLOW) == 0 && SameFile(st, named))
      ::unlinkat(dfd, e->d_name, 0);
  }
  ::closedir(dir);
}

bool WriteFileAtomically(const std::string& path, std::string_view bytes, TLinkRule links) {
  const std::optional<std::string> target = ResolveWriteTarget(path, links);
  if (!target) return false;
  RemoveLeftoverTemporaries(*target);

  std::string tempName;
  TFd fd(CreateTemporary(*target, tempName));
  if (fd.get() < 0) return false;

  // Closing and unlinking can change errno, so the cause of the failure is saved and put back for
  // the caller.
  auto fail = [&tempName, &fd] {
    const int saved = errno;
    fd.Close();
    ::unlink(tempName.c_str());
    errno = saved;
    return false;
  };

  // The new file keeps the old one's permissions, so a private file stays private.
  struct stat old;
  if (::stat(target->c_str(), &old) == 0 && S_ISREG(old.st_mode) &&
      ::fchmod(fd.get(), old.st_mode & 07777) != 0)
    return fail();
  if (!WriteAll(fd.get(), bytes)) return fail();
  // The data must be on disk before the rename, or a crash could leave the target's name on an
  // incomplete file.
  if (::fsync(fd.get()) != 0) return fail();
  // Renamed while still locked, so no cleaner takes it for a leftover on the way;
  // the flush above has already reported any write error.
  if (::rename(tempName.c_str(), target->c_str()) != 0) return fail();
  fd.Close();
  SyncFolder(FolderOf(*target));
  return true;
}

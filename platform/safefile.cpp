#include "platform/safefile.h"

#include "platform/posixfile.h"
#include "platform/privacy.h"

#include <dirent.h>
#include <stdio.h>
#include <fcntl.h>
#include <unistd.h>
#include <cerrno>
#include <climits>
#include <cstdlib>

namespace {

constexpr std::string_view kTempPrefix = ".~";
constexpr std::string_view kTempSuffix = ".wrenquill.tmp";

std::optional<std::string> RealPath(const std::string& path) {
  char buf[PATH_MAX];
  if (!::realpath(path.c_str(), buf)) return std::nullopt;
  return std::string(buf);
}

// Inode numbers are unique only within one device, so both fields are needed.
bool SameFile(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Writers and cleaners of a temporary take turns by a lock on one byte far past
// any content. On a file server whose locks are mandatory (SMB) it stops no
// reader, not even in the moment after the temporary has become the file. The
// lock belongs to the open file (released when its last descriptor closes,
// however the holder ends) and, as on NFS, needs the file open for writing.
constexpr off_t kTurnByte = off_t{1} << 62;

int TakeTurn(int fd, bool wait) {
  struct flock turn {};
  turn.l_type = F_WRLCK;
  turn.l_whence = SEEK_SET;
  turn.l_start = kTurnByte;
  turn.l_len = 1;
  int rc;
  do {
    rc = ::fcntl(fd, wait ? F_OFD_SETLKW : F_OFD_SETLK, &turn);
  } while (rc != 0 && errno == EINTR);
  return rc;
}

// Opens and locks target's temporary, emptied, for this write alone. A leftover
// of a killed write is taken over; a writer of the same file in another process
// is waited for. The name is checked again once locked: the other writer may have
// renamed it meanwhile, or a cleaner removed it.
int OpenTemporary(const std::string& name) {
  for (int attempt = 0; attempt < 100; ++attempt) {
    // Open for writing before locking, as an exclusive lock on a network file
    // system needs; without waiting, so a pipe under the name cannot stall it.
    TFd fd(::open(name.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY,
                  FileModeFor(name)));
    struct stat mine;
    if (fd.get() < 0) {
      // Anything but a folder under the temporary's name is in the way, no more.
      if (errno == ELOOP && ::unlink(name.c_str()) == 0) continue;
      return -1;
    }
    if (::fstat(fd.get(), &mine) != 0) return -1;
    // Never emptied through a second name of another file.
    if (!S_ISREG(mine.st_mode) || mine.st_nlink > 1) {
      fd.Close();
      if (::unlink(name.c_str()) != 0) return -1;
      continue;
    }
    if (TakeTurn(fd.get(), true) != 0) return -1;
    struct stat named;
    if (::lstat(name.c_str(), &named) != 0 || !SameFile(mine, named)) continue;
    if (::ftruncate(fd.get(), 0) != 0 || !GiveFileModeFor(fd.get(), name)) return -1;
    return fd.Release();
  }
  errno = EBUSY;
  return -1;
}

// What a write must have reached before the temporary takes the file's name.
enum class TReach {
  Disk,    // flushed to the disk, with the folder's rename after it
  Server,  // handed to the file server, seen by every PC, a power cut may lose it
};

// The client of a file server (NFS, SMB, FUSE) sends what was written when a
// descriptor of the file is closed, any descriptor, not only the last, and says
// there whether the server took it. Closing a duplicate does that while the
// turn, which belongs to the open file rather than to a descriptor, stays held.
bool HandToServer(int fd) {
  const int copy = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
  return copy >= 0 && ::close(copy) == 0;
}

// Flushing the folder makes the rename itself last through a crash. Errors are ignored because the
// target has already been replaced.
void SyncFolder(const std::string& folder) {
  TFd dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (dir.get() >= 0) ::fsync(dir.get());
}

}  // namespace

std::string FolderOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  // For "/a.ini" the part before the slash is empty, so the root is returned explicitly.
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

std::string TemporaryPathOf(const std::string& target) {
  const size_t slash = target.rfind('/');
  const size_t start = slash == std::string::npos ? 0 : slash + 1;
  std::string temp = target.substr(0, start);
  temp += kTempPrefix;
  temp.append(target, start);
  temp += kTempSuffix;
  return temp;
}

bool IsTemporaryName(std::string_view name) {
  return name.size() > kTempPrefix.size() + kTempSuffix.size() && name.starts_with(kTempPrefix) &&
         name.ends_with(kTempSuffix);
}

std::optional<std::string> ResolveWriteTarget(const std::string& path, TLinkRule links) {
  if (path.empty() || path.find('\0') != std::string::npos) {
    errno = EINVAL;
    return std::nullopt;
  }
  struct stat st;
  if (::lstat(path.c_str(), &st) != 0) {
    if (errno == ENOENT) return path;
    return std::nullopt;
  }
  if (S_ISREG(st.st_mode)) return path;
  if (!S_ISLNK(st.st_mode)) {
    errno = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
    return std::nullopt;
  }
  if (links == TLinkRule::NoLink) {
    errno = ELOOP;
    return std::nullopt;
  }
  std::optional<std::string> target = RealPath(path);
  if (!target || ::stat(target->c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
    errno = EINVAL;
    return std::nullopt;
  }
  return target;
}

void RemoveLeftoverTemporaries(const std::string& folder) {
  DIR* dir = ::opendir(folder.c_str());
  if (!dir) return;
  const int dfd = ::dirfd(dir);
  while (const dirent* e = ::readdir(dir)) {
    if (!IsTemporaryName(e->d_name)) continue;
    TFd fd(::openat(dfd, e->d_name, O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (fd.get() < 0) continue;
    struct stat st, named;
    if (::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
    // A write in progress holds its temporary locked; only dead writers' go.
    if (TakeTurn(fd.get(), false) != 0) continue;
    if (::fstatat(dfd, e->d_name, &named, AT_SYMLINK_NOFOLLOW) == 0 && SameFile(st, named))
      ::unlinkat(dfd, e->d_name, 0);
  }
  ::closedir(dir);
}

bool WriteNewFile(const std::string& path, std::string_view bytes) {
  TFd fd(::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY,
                FileModeFor(path)));
  if (fd.get() < 0) return false;
  if (GiveFileModeFor(fd.get(), path) && WriteAll(fd.get(), bytes) && ::fsync(fd.get()) == 0 &&
      fd.Close() == 0)
    return true;
  const int saved = errno;
  ::unlink(path.c_str());
  errno = saved;
  return false;
}

std::string UseFreeName(const std::string& base,
                        const std::function<bool(const std::string& name)>& make) {
  for (unsigned long n = 0;; ++n) {
    const std::string name = n == 0 ? base : base + "." + std::to_string(n);
    if (make(name)) return name;
    if (errno != EEXIST) return {};
  }
}

bool WriteFileAtomically(const std::string& path, std::string_view bytes, TLinkRule links) {
  return ReplaceFile(path, links, [bytes](std::string& out) {
    out.assign(bytes);
    return true;
  });
}


namespace {

// Gives the written temporary the name target, replacing what is there or only
// when nothing is, in one step.
bool RenameInto(const std::string& temp, const std::string& target, bool replace) {
  if (replace) return ::rename(temp.c_str(), target.c_str()) == 0;
  if (::renameat2(AT_FDCWD, temp.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0)
    return true;
  if (errno != EINVAL && errno != ENOSYS) return false;
  // A file system without that kind of rename: a hard link fails the same way.
  if (::link(temp.c_str(), target.c_str()) != 0) return false;
  ::unlink(temp.c_str());
  return true;
}

bool WriteThroughTemporary(const std::string& path, TLinkRule links, bool replace,
                           const std::function<bool(std::string& bytes)>& make,
                           struct stat* written, TReach reach = TReach::Disk) {
  const std::optional<std::string> target = ResolveWriteTarget(path, links);
  if (!target) return false;

  const std::string tempName = TemporaryPathOf(*target);
  TFd fd(OpenTemporary(tempName));
  if (fd.get() < 0) return false;

  auto fail = [&tempName, &fd] {
    const int saved = errno;
    fd.Close();
    ::unlink(tempName.c_str());
    errno = saved;
    return false;
  };

  // The name is looked at again now that this write has its turn: what is under
  // it may have changed while another writer had it.
  if (!ResolveWriteTarget(path, links)) return fail();
  std::string bytes;
  if (!make(bytes)) return fail();
  if (!WriteAll(fd.get(), bytes)) return fail();
  if (reach == TReach::Disk ? ::fsync(fd.get()) != 0 : !HandToServer(fd.get())) return fail();
  if (written && ::fstat(fd.get(), written) != 0) return fail();
  // Renamed while still locked, so no cleaner takes it for a leftover on the way;
  // the flush above has already reported any write error.
  if (!RenameInto(tempName, *target, replace)) return fail();
  fd.Close();
  if (reach == TReach::Disk) SyncFolder(FolderOf(*target));
  return true;
}

}  // namespace

bool ReplaceFile(const std::string& path, TLinkRule links,
                 const std::function<bool(std::string& bytes)>& make, struct stat* written) {
  return WriteThroughTemporary(path, links, true, make, written);
}

namespace {

bool CreateThroughTemporary(const std::string& path, std::string_view bytes, TReach reach) {
  return WriteThroughTemporary(
      path, TLinkRule::NoLink, false,
      [bytes](std::string& out) {
        out.assign(bytes);
        return true;
      },
      nullptr, reach);
}

}  // namespace

bool CreateFileAtomically(const std::string& path, std::string_view bytes) {
  return CreateThroughTemporary(path, bytes, TReach::Disk);
}

bool CreateMarkerFile(const std::string& path, std::string_view bytes) {
  return CreateThroughTemporary(path, bytes, TReach::Server);
}

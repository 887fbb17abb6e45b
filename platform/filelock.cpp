#include "platform/filelock.h"

#include "platform/privacy.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <utility>

TFileLock::TFileLock(const std::string& path, TWait wait) {
  if (path.empty() || path.find('\0') != std::string::npos) return;
  // Open for writing before locking, as an exclusive lock on a network file
  // system needs; non-blocking, so a pipe under the name cannot stall it.
  const mode_t mode = FileModeFor(path);
  int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK | O_NOCTTY,
                  mode);
  struct stat st;
  if (fd < 0) {
    damaged_ = ::lstat(path.c_str(), &st) == 0;
    return;
  }
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    damaged_ = true;
    ::close(fd);
    return;
  }
  // A lock file that an earlier version left open to everyone becomes private;
  // in a folder shared by a group, the group's, or its children could not take it.
  if (st.st_uid == ::geteuid() && (st.st_mode & 07777) != mode) ::fchmod(fd, mode);
  const int op = LOCK_EX | (wait == TWait::DontBlock ? LOCK_NB : 0);
  int rc;
  do {
    rc = ::flock(fd, op);
  } while (rc != 0 && errno == EINTR);
  if (rc != 0) {
    heldElsewhere_ = errno == EWOULDBLOCK;
    damaged_ = !heldElsewhere_;
    ::close(fd);
    return;
  }
  fd_ = fd;
}

TFileLock::~TFileLock() { Release(); }

TFileLock::TFileLock(TFileLock&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)),
      heldElsewhere_(other.heldElsewhere_),
      damaged_(other.damaged_) {}

TFileLock& TFileLock::operator=(TFileLock&& other) noexcept {
  if (this != &other) {
    Release();
    fd_ = std::exchange(other.fd_, -1);
    heldElsewhere_ = other.heldElsewhere_;
    damaged_ = other.damaged_;
  }
  return *this;
}

void TFileLock::Release() {
  // Closing the only descriptor of the open file drops the lock. The file stays:
  // removing it could let a waiter lock a name that a newcomer then creates anew.
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

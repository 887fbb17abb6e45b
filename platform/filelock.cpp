#include "platform/filelock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <utility>

TFileLock::TFileLock(const std::string& path, TWait wait) {
  if (path.empty() || path.find('\0') != std::string::npos) return;
  // Non-blocking open, so a pipe under the name cannot stall it.
  int fd =
      ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK | O_NOCTTY, 0666);
  if (fd < 0) return;
  struct stat st;
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return;
  }
  const int op = LOCK_EX | (wait == TWait::DontBlock ? LOCK_NB : 0);
  int rc;
  do {
    rc = ::flock(fd, op);
  } while (rc != 0 && errno == EINTR);
  if (rc != 0) {
    heldElsewhere_ = errno == EWOULDBLOCK;
    ::close(fd);
    return;
  }
  fd_ = fd;
}

TFileLock::~TFileLock() { Release(); }

TFileLock::TFileLock(TFileLock&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), heldElsewhere_(other.heldElsewhere_) {}

TFileLock& TFileLock::operator=(TFileLock&& other) noexcept {
  if (this != &other) {
    Release();
    fd_ = std::exchange(other.fd_, -1);
    heldElsewhere_ = other.heldElsewhere_;
  }
  return *this;
}

void TFileLock::Release() {
  // Closing the only descriptor of the open file drops the lock. The file stays:
  // removing it could let a waiter lock a name that a newcomer then creates anew.
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

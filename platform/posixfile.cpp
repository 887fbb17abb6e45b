#include "platform/posixfile.h"

#include <QString>

#include <fcntl.h>
#include <linux/magic.h>
#include <sys/statfs.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

int TFd::Close() {
  const int rc = fd_ >= 0 ? ::close(fd_) : 0;
  // Forgetting the number makes a second Close, such as the destructor's, do nothing and return 0.
  fd_ = -1;
  return rc;
}

long ReadFully(int fd, char* buf, long count) {
  long done = 0;
  while (done < count) {
    const ssize_t n = ::read(fd, buf + done, static_cast<size_t>(count - done));
    if (n < 0) {
      if (errno == EINTR) continue;
      return -1;
    }
    if (n == 0) break;
    done += n;
  }
  return done;
}

bool ReadAll(int fd, std::string& out) {
  char buf[64 * 1024];
  for (;;) {
    const long n = ReadFully(fd, buf, sizeof buf);
    if (n < 0) return false;
    out.append(buf, static_cast<size_t>(n));
    // A full buffer may have more behind it: a file of exactly 65536 bytes takes a second round
    // that reads 0.
    if (n < static_cast<long>(sizeof buf)) return true;
  }
}

bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (n == 0) {  // nothing taken and no reason given: never wait for it forever
      errno = EIO;
      return false;
    }
    bytes.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}

bool ReadSmallFile(int dirFd, const std::string& path, long limit, std::string& out,
                   int openFlags, struct stat* info) {
  TFd fd(::openat(dirFd, path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY | openFlags));
  if (fd.get() < 0) return false;
  struct stat st;
  if (::fstat(fd.get(), &st) != 0) return false;
  if (!S_ISREG(st.st_mode)) {
    errno = EINVAL;
    return false;
  }
  if (st.st_size > limit) {
    errno = EFBIG;
    return false;
  }
  // One byte more than the length, to see a file that grew since fstat. A whole
  // file comes in one read that stops short of it; only a read cut short
  // before the end needs more.
  const long length = static_cast<long>(st.st_size);
  out.resize(static_cast<size_t>(length) + 1);
  ssize_t first;
  do first = ::read(fd.get(), out.data(), static_cast<size_t>(length) + 1);
  while (first < 0 && errno == EINTR);
  long n = first;
  if (first >= 0 && first < length) {
    const long more = ReadFully(fd.get(), out.data() + first, length + 1 - first);
    n = more < 0 ? -1 : first + more;
  }
  out.resize(n < 0 ? 0 : static_cast<size_t>(n));
  if (n < 0) return false;
  if (n != length) {
    errno = EFBIG;
    return false;
  }
  if (info) *info = st;
  return true;
}

bool ReadsComeWhole(int fd) {
  struct statfs fs;
  if (::fstatfs(fd, &fs) != 0) return false;
  switch (fs.f_type) {
    case EXT4_SUPER_MAGIC:  // ext2 and ext3 too
    case TMPFS_MAGIC:
    case XFS_SUPER_MAGIC:
    case BTRFS_SUPER_MAGIC: return true;
    default: return false;
  }
}

long ReadUpTo(int fd, char* buf, long count, bool whole) {
  if (!whole) return ReadFully(fd, buf, count);
  ssize_t n;
  do n = ::read(fd, buf, static_cast<size_t>(count));
  while (n < 0 && errno == EINTR);
  return n;
}

bool UsablePath(const std::string& path) {
  if (path.empty() || path.find('\0') != std::string::npos) return false;
  // Plain ASCII is its own UTF-8: only a name with other bytes needs the trip.
  if (std::all_of(path.begin(), path.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
    return true;
  return QString::fromStdString(path).toStdString() == path;
}

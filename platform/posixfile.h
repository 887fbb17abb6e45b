#pragma once
// Plain file access by descriptor, shared by every reader and writer of the
// program's files: a descriptor that closes itself, reads and writes that go on
// until everything is moved, and the one rule for reading a small file whole.

struct stat;

#include <string>
#include <string_view>

class TFd {
public:
  explicit TFd(int fd = -1) : fd_(fd) {}
  ~TFd() { Close(); }
  TFd(const TFd&) = delete;
  TFd& operator=(const TFd&) = delete;
  int get() const { return fd_; }
  // Gives the descriptor up to the caller, who closes it.
  int Release() {
    const int fd = fd_;
    fd_ = -1;
    return fd;
  }
  // Closes now; the result of close(2), which is where some write errors show.
  int Close();

private:
  int fd_;
};

// Reads until count bytes arrived, the file ended or an error came; the number
// read, or -1 on an error.
long ReadFully(int fd, char* buf, long count);
// Reads to the end of the file; false on a read error.
bool ReadAll(int fd, std::string& out);
// Writes every byte; false on a write error.
bool WriteAll(int fd, std::string_view bytes);

// Reads the regular file at path (relative to dirFd, or AT_FDCWD) whole when it
// holds at most limit bytes. False when it is missing, not a regular file, larger,
// or cannot be read to its end (a file that changes size while it is read among
// them); errno then tells why, EINVAL for no regular file and EFBIG for a size
// past limit or one that changed. It is opened without waiting, so a pipe under
// the name never holds a reader up. openFlags are added to the open's (O_NOFOLLOW
// to refuse a link); info, when given, receives the status of the file read.
bool ReadSmallFile(int dirFd, const std::string& path, long limit, std::string& out,
                   int openFlags = 0, struct stat* info = nullptr);

// Whether a read of a regular file in the file system of fd stops short of the
// bytes asked for only at the file's end (or on an error): true for the local
// file systems that read through the page cache, false for every other one (a
// network or user-space file system may hand a file over in pieces).
bool ReadsComeWhole(int fd);

// Reads at most count bytes of the open file fd into buf: the number read, or
// -1 on an error. When whole (see ReadsComeWhole) one read does it, otherwise
// reads go on until count bytes arrived or the file ended.
long ReadUpTo(int fd, char* buf, long count, bool whole);

// File names are UTF-8 on disk, as every other program on the desktop shows them;
// a name that does not survive the trip through Qt's strings is refused, so that
// reading and writing can never reach two different files.
bool UsablePath(const std::string& path);

#include "data/entryfile.h"

#include "data/scrambler.h"
#include "platform/safefile.h"

#include <QString>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstdio>

namespace {

// Reads go through POSIX and writes through QSaveFile, which takes the name as
// UTF-8. A name that does not survive that conversion would make the two name
// different files, so such a path is refused by both.
bool UsablePath(const std::string& path) {
  return !path.empty() && path.find('\0') == std::string::npos &&
         QString::fromStdString(path).toStdString() == path;
}

bool Exists(const std::string& path) {
  struct stat st;
  return ::lstat(path.c_str(), &st) == 0;
}

bool IsDirectory(const std::string& path) {
  struct stat st;
  return ::lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

class TFd {
public:
  explicit TFd(int fd) : fd_(fd) {}
  ~TFd() {
    if (fd_ >= 0) ::close(fd_);
  }
  TFd(const TFd&) = delete;
  TFd& operator=(const TFd&) = delete;
  int get() const { return fd_; }

private:
  int fd_;
};

// Reads until count bytes arrived, the file ended or an error came; returns the
// number read, or -1 on an error.
long ReadFully(int fd, char* buf, long count) {
  long done = 0;
  while (done < count) {
    ssize_t n = ::read(fd, buf + done, static_cast<size_t>(count - done));
    if (n < 0) {
      if (errno == EINTR) continue;
      return -1;
    }
    if (n == 0) break;
    done += n;
  }
  return done;
}

// Moves from to to, never over an existing file.
bool RenameNoReplace(const std::string& from, const std::string& to, bool& taken) {
  taken = false;
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
  if (errno == EEXIST) {
    taken = true;
    return false;
  }
  // File systems without the flag: check first, accepting the small race.
  if (errno != EINVAL && errno != ENOSYS) return false;
  if (Exists(to)) {
    taken = true;
    return false;
  }
  return ::rename(from.c_str(), to.c_str()) == 0;
}

// Moves the file at path to the first free "<path>.unreadable[.N]"; returns its
// name, or nothing when it could not be moved.
std::string MoveAside(const std::string& path) {
  const std::string base = path + ".unreadable";
  for (unsigned long n = 0;; ++n) {
    const std::string name = n == 0 ? base : base + "." + std::to_string(n);
    bool taken = false;
    if (RenameNoReplace(path, name, taken)) return name;
    if (!taken) return {};
  }
}

// Puts the caller's text back however the save ends.
class TRestoreText {
public:
  TRestoreText(std::string& text, int16_t key) : text_(text), key_(key) {}
  ~TRestoreText() { UnscrambleText(text_, key_); }
  TRestoreText(const TRestoreText&) = delete;
  TRestoreText& operator=(const TRestoreText&) = delete;

private:
  std::string& text_;
  int16_t key_;
};

}  // namespace

TPageLoad ReadPageFile(const std::string& path, int16_t key) {
  TPageLoad load;
  if (!UsablePath(path)) return load;

  // Non-blocking, so a pipe under the page's name cannot stall the open.
  TFd fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
  if (fd.get() < 0) {
    // A regular file that is there but cannot be opened still holds a page, and
    // must not be saved over as if it were missing.
    struct stat st;
    if (::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode)) load.state = TPageRead::Unreadable;
    return load;
  }
  struct stat st;
  if (::fstat(fd.get(), &st) != 0) {
    load.state = TPageRead::Unreadable;
    return load;
  }
  if (!S_ISREG(st.st_mode)) return load;

  load.state = TPageRead::Unreadable;
  if (st.st_size >= pagefile::kLoadLimit) return load;

  // One byte more than the length, to see a file that grew since fstat.
  const long length = static_cast<long>(st.st_size);
  std::string text(static_cast<size_t>(length) + 1, '\0');
  if (ReadFully(fd.get(), text.data(), length + 1) != length) return load;
  text.resize(static_cast<size_t>(length));
  if (text.find('\0') != std::string::npos) return load;

  UnscrambleText(text, key);
  load.state = TPageRead::Read;
  load.text = std::move(text);
  return load;
}

TPageSave WritePageFile(const std::string& path, int16_t key, std::string& text,
                        bool keepExisting) {
  TPageSave save;
  if (!UsablePath(path)) return save;
  // What could not be loaded again is not written: the child keeps the text on
  // screen instead of finding an empty page next time.
  if (text.size() > static_cast<size_t>(pagefile::kMaxText) || text.find('\0') != std::string::npos)
    return save;

  std::string backup;
  if (keepExisting && Exists(path) && !IsDirectory(path)) {
    backup = MoveAside(path);
    if (backup.empty()) return save;
  }

  {
    ScrambleText(text, key);
    TRestoreText restore(text, key);
    save.ok = WriteFileAtomically(path, text);
  }

  if (!backup.empty()) {
    if (save.ok) {
      save.backupPath = backup;
    } else {
      // The old file goes back under its name, as if nothing had been tried; if
      // even that fails, the caller learns where it is.
      bool taken = false;
      if (!RenameNoReplace(backup, path, taken)) save.backupPath = backup;
    }
  }
  return save;
}

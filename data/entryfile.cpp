#include "data/entryfile.h"

#include "data/scrambler.h"
#include "platform/posixfile.h"
#include "platform/safefile.h"

#include <QString>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstdio>

namespace {

// Copies the file at from to a new file to, which must not exist yet.
bool CopyToNew(const std::string& from, const std::string& to) {
  TFd in(::open(from.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW));
  if (in.get() < 0) return false;
  std::string bytes;
  return ReadAll(in.get(), bytes) && WriteNewFile(to, bytes);
}

// Gives the file at target a second name, the first free "<path>.unreadable[.N]",
// and returns it; nothing when that failed. The old bytes stay under the page's
// name too until the new page replaces them, so no moment is without them.
std::string KeepAside(const std::string& target, const std::string& path) {
  return UseFreeName(path + ".unreadable", [&target](const std::string& name) {
    if (::link(target.c_str(), name.c_str()) == 0) return true;
    // File systems without hard links get a copy instead.
    if (errno != EPERM && errno != EXDEV && errno != EMLINK && errno != ENOTSUP) return false;
    return CopyToNew(target, name);
  });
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
  return DecodePage(std::move(text), key);
}

TPageLoad DecodePage(std::string bytes, int16_t key) {
  TPageLoad load;
  load.state = TPageRead::Unreadable;
  if (bytes.size() >= static_cast<size_t>(pagefile::kLoadLimit)) return load;
  if (bytes.find('\0') != std::string::npos) return load;
  UnscrambleText(bytes, key);
  load.state = TPageRead::Read;
  load.text = std::move(bytes);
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

  // A page is replaced only as a file of its own: a link under its name, wherever
  // it leads, is never written through.
  const std::optional<std::string> target = ResolveWriteTarget(path, TLinkRule::NoLink);
  if (!target) return save;

  std::string backup;
  struct stat st;
  if (keepExisting && ::stat(target->c_str(), &st) == 0) {
    backup = KeepAside(*target, path);
    if (backup.empty()) return save;
  }

  {
    ScrambleText(text, key);
    TRestoreText restore(text, key);
    save.ok = WriteFileAtomically(*target, text, TLinkRule::NoLink);
  }

  if (!backup.empty()) {
    // A failed save left the old file in place; its second name goes again.
    if (save.ok) {
      save.backupPath = backup;
    } else {
      ::unlink(backup.c_str());
    }
  }
  return save;
}

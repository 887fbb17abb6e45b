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

// Gives the file at target the new second name name; false (errno EEXIST when
// the name is taken) when that failed. The old bytes stay under the page's name
// too until the new page replaces them, so no moment is without them.
bool SecondName(const std::string& target, const std::string& name) {
  if (::link(target.c_str(), name.c_str()) == 0) return true;
  // File systems without hard links (many SMB shares) get a copy instead.
  if (errno != EPERM && errno != EXDEV && errno != EMLINK && errno != ENOTSUP) return false;
  return CopyToNew(target, name);
}

// The first free "<path>.unreadable[.N]" given to the file at target, or
// nothing when that failed.
std::string KeepAside(const std::string& target, const std::string& path) {
  return UseFreeName(path + ".unreadable",
                     [&target](const std::string& name) { return SecondName(target, name); });
}

// Keeps the file at target under the first free of check's names when it is no
// longer the page that was read. False, with errno, when it needed keeping and
// could not be kept.
bool KeepOtherVersion(const std::string& target, const TPageCheck& check, std::string& kept) {
  const TStampedFile now = ReadStampedFile(target, pagefile::kLoadLimit);
  if (now.state == TStampedRead::Missing) return true;  // deleted meanwhile: nothing to keep
  if (now.state == TStampedRead::Read && check.read.exists && now.stamp.size == check.read.size &&
      now.stamp.hash == check.read.hash)
    return true;
  for (int n = 1; n < 1000; ++n) {
    const std::string name = check.copyPath(n);
    if (SecondName(target, name)) {
      kept = name;
      return true;
    }
    if (errno != EEXIST) return false;
  }
  errno = EEXIST;
  return false;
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
  const TFileStamp stamp = StampOf(st, text);
  load = DecodePage(std::move(text), key);
  if (load.state == TPageRead::Read) load.stamp = stamp;
  return load;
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
                        bool keepExisting, const TPageCheck* check) {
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
    struct stat written;
    // The check runs in this save's turn: no other writer of the page can
    // replace it between the look and the rename.
    save.ok = ReplaceFile(
        *target, TLinkRule::NoLink,
        [&](std::string& bytes) {
          if (check && !KeepOtherVersion(*target, *check, save.otherPath)) return false;
          bytes = text;
          return true;
        },
        &written);
    if (save.ok) save.stamp = StampOf(written, text);
  }
  // A failed save left the other version under the page's name: its second
  // name goes again, and the next save keeps it once.
  if (!save.ok && !save.otherPath.empty()) {
    ::unlink(save.otherPath.c_str());
    save.otherPath.clear();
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

/*
 * Keeps a copy of the page being edited in a file of its own and finds it again later.
 * TRecoveryKeeper collects changes and writes after a pause, or at once when changes have gone on
 * too long. The file holds a fixed first line, the page's name and the scrambled text.
 * FindRecoveryCopy checks all three and gives the copy back only if it is newer than the page's
 * own file.
 */
#include "recovery/recoverycopy.h"

#include "data/entrydate.h"
#include "data/entryfile.h"
#include "data/scrambler.h"
#include "find/entrylist.h"
#include "platform/posixfile.h"
#include "platform/safefile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>

namespace {

constexpr std::string_view kMagic = "WRENQUILL RECOVERY\r\n";
constexpr std::string_view kBreak = "\r\n";

// The name comes out of the file and is later made into a path, so one that does not belong to
// this id is turned down.
bool IsPageOf(std::string_view name, std::string_view id) {
  const std::string chest = ChestPath("", id);
  return name == chest || IsListedName(name, id);
}

bool ModifiedAt(const std::string& path, timespec& at) {
  struct stat st;
  if (::stat(path.c_str(), &st) != 0) return false;
  at = st.st_mtim;
  return true;
}

// Strictly later: equal times give false, so a copy as old as its page counts as outdated.
bool Later(const timespec& a, const timespec& b) {
  return a.tv_sec != b.tv_sec ? a.tv_sec > b.tv_sec : a.tv_nsec > b.tv_nsec;
}

}  // namespace

// No separator is added, so a directory that is not empty must end with its slash.
std::string RecoveryPath(std::string_view dataDirectory, std::string_view id) {
  std::string path(dataDirectory);
  path += ".wrenquill-";
  path += id;
  path += recovery::kSuffix;
  return path;
}

// Only the text is scrambled, in this function's own copy. pageName must not contain CR LF, since
// decoding ends the name at the first one.
std::string EncodeRecoveryCopy(std::string_view pageName, std::string text, int16_t key) {
  ScrambleText(text, key);
  std::string bytes(kMagic);
  bytes += pageName;
  bytes += kBreak;
  bytes += text;
  return bytes;
}

std::optional<TRecovered> DecodeRecoveryCopy(std::string_view bytes, std::string_view id,
                                             int16_t key) {
  if (!bytes.starts_with(kMagic)) return std::nullopt;
  bytes.remove_prefix(kMagic.size());
  const size_t end = bytes.find(kBreak);
  if (end == std::string_view::npos) return std::nullopt;
  const std::string_view name = bytes.substr(0, end);
  if (!IsPageOf(name, id)) return std::nullopt;
  TPageLoad page = DecodePage(std::string(bytes.substr(end + kBreak.size())), key);
  if (page.state != TPageRead::Read) return std::nullopt;
  return TRecovered{std::string(name), std::move(page.text)};
}

bool WriteRecoveryCopy(const std::string& path, std::string_view pageName, std::string text,
                       int16_t key) {
  if (!UsablePath(path)) {
    // No system call has failed here, so errno is set for callers that read it after false.
    errno = EINVAL;
    return false;
  }
  return WriteFileAtomically(path, EncodeRecoveryCopy(pageName, std::move(text), key),
                             TLinkRule::NoLink);
}

std::optional<TRecovered> FindRecoveryCopy(std::string_view dataDirectory, std::string_view id,
                                           int16_t key) {
  const std::string path = RecoveryPath(dataDirectory, id);
  std::string bytes;
  const long limit = static_cast<long>(kMagic.size()) + 256 + pagefile::kLoadLimit;
  if (!ReadSmallFile(AT_FDCWD, path, limit, bytes, O_NOFOLLOW)) return std::nullopt;
  std::optional<TRecovered> copy = DecodeRecoveryCopy(bytes, id, key);
  if (!copy) return std::nullopt;
  timespec copyAt{}, pageAt{};
  if (!ModifiedAt(path, copyAt)) return std::nullopt;
  const std::string page = EntryPath(dataDirectory, copy->pageName);
  // When the page's file cannot be examined, for instance because it does not exist yet, the copy
  // is kept.
  if (ModifiedAt(page, pageAt) && !Later(copyAt, pageAt)) {
    // The page was saved after the copy was made: the copy has nothing more.
    RemoveRecoveryCopy(path);
    return std::nullopt;
  }
  return copy;
}

bool RemoveRecoveryCopy(const std::string& path) {
  // A file that is already gone counts as removed.
  return ::unlink(path.c_str()) == 0 || errno == ENOENT;
}

TRecoveryKeeper::TRecoveryKeeper(std::string path, int16_t key, TTextSource text,
                                 QObject* parent)
    : QObject(parent), path_(std::move(path)), key_(key), text_(std::move(text)) {
  pause_.setSingleShot(true);
  pause_.setInterval(recovery::kPauseMs);
  connect(&pause_, &QTimer::timeout, this, &TRecoveryKeeper::WriteNow);
}

void TRecoveryKeeper::SetTimes(int pauseMs, int longestMs) {
  pause_.setInterval(pauseMs);
  longestMs_ = longestMs;
}

// Each change restarts the pause, so steady typing would put the write off for ever; since_ runs
// from the first unwritten change and limits that. With times of 1000 and 5000 ms and a change
// every 500 ms, the pause never runs out, and the change at 5000 ms writes.
void TRecoveryKeeper::Changed() {
  if (!due_) since_.start();
  due_ = true;
  if (since_.elapsed() >= longestMs_) {
    WriteNow();
    return;
  }
  pause_.start();
}

void TRecoveryKeeper::WriteNow() {
  pause_.stop();
  // Without a page name the change stays due, so a later call can still write it.
  if (!due_ || pageName_.empty()) return;
  std::optional<std::string> text = text_();
  if (!text) {
    Discard();
    return;
  }
  // A copy that cannot be written now is tried again at the next change; the
  // page on screen is not touched by it.
  if (!WriteRecoveryCopy(path_, pageName_, std::move(*text), key_)) return;
  // Cleared only after a successful write. After a failure since_ runs on, so once the longest
  // wait is over the next change writes at once.
  due_ = false;
  ++written_;
}

void TRecoveryKeeper::Discard() {
  // A pause still running would otherwise end in a call to WriteNow after the copy is dropped.
  pause_.stop();
  due_ = false;
  RemoveRecoveryCopy(path_);
}

#include "lab/presence.h"

#include "platform/posixfile.h"
#include "platform/profile.h"
#include "platform/safefile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstdio>
#include <climits>
#include <utility>

namespace {

constexpr std::string_view kSection = "Presence";
constexpr std::string_view kComputer = "Computer";
constexpr std::string_view kProcess = "Process";
// A presence names a computer and a process; anything longer is not one.
constexpr long kMaxPresenceSize = 4096;

std::string PresenceText(const std::string& computer, long process) {
  return "[Presence]\r\nComputer=" + computer + "\r\nProcess=" + std::to_string(process) + "\r\n";
}

}  // namespace

TComputer ThisComputer() {
  char name[HOST_NAME_MAX + 1] = {};
  if (::gethostname(name, sizeof name - 1) != 0 || name[0] == '\0')
    std::snprintf(name, sizeof name, "%s", "localhost");
  return {name, [] { return std::chrono::system_clock::now(); }};
}

std::string PresencePath(std::string_view dataDirectory, std::string_view id) {
  return std::string(dataDirectory) + ".wrenquill-" + std::string(id) + ".here";
}

std::optional<TPresenceRecord> ReadPresence(const std::string& path) {
  TFd fd(::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
  struct stat st;
  if (fd.get() < 0) {
    if (errno == ENOENT) return std::nullopt;
    // Something is there that cannot be read: it ages like any presence.
    if (::lstat(path.c_str(), &st) != 0) return std::nullopt;
  } else if (::fstat(fd.get(), &st) != 0) {
    return std::nullopt;
  }
  TPresenceRecord record;
  record.stamped = std::chrono::system_clock::time_point(
      std::chrono::duration_cast<std::chrono::system_clock::duration>(
          std::chrono::seconds(st.st_mtim.tv_sec) + std::chrono::nanoseconds(st.st_mtim.tv_nsec)));
  if (fd.get() >= 0 && S_ISREG(st.st_mode) && st.st_size <= kMaxPresenceSize) {
    std::string text(static_cast<size_t>(kMaxPresenceSize), '\0');
    const long n = ReadFully(fd.get(), text.data(), kMaxPresenceSize);
    if (n < 0) return record;
    text.resize(static_cast<size_t>(n));
    record.read = true;
    record.computer = profile_text::Lookup(text, kSection, kComputer).value_or("");
    record.process = profile_text::ParseInt(profile_text::Lookup(text, kSection, kProcess).value_or(""));
  }
  return record;
}

bool NeverWhole(const TPresenceRecord& record) {
  return record.read && (record.computer.empty() || record.process <= 0);
}

bool IsFresh(const TPresenceRecord& record, std::chrono::system_clock::time_point now) {
  return now - record.stamped < lab::kPresenceLapse;
}

TPresence::~TPresence() { Release(); }

TPresence::TPresence(TPresence&& other) noexcept
    : path_(std::exchange(other.path_, {})),
      computer_(std::move(other.computer_)),
      process_(other.process_) {}

TPresence& TPresence::operator=(TPresence&& other) noexcept {
  if (this != &other) {
    Release();
    path_ = std::exchange(other.path_, {});
    computer_ = std::move(other.computer_);
    process_ = other.process_;
  }
  return *this;
}

bool TPresence::StillOurs() const {
  if (path_.empty()) return false;
  const std::optional<TPresenceRecord> now = ReadPresence(path_);
  return now && now->computer == computer_ && now->process == process_;
}

bool TPresence::Refresh() {
  // A null time stamps the file with the file server's own time.
  return StillOurs() && ::utimensat(AT_FDCWD, path_.c_str(), nullptr, AT_SYMLINK_NOFOLLOW) == 0;
}

void TPresence::Release() {
  if (StillOurs()) ::unlink(path_.c_str());
  path_.clear();
}

TPresenceClaim ClaimPresence(const std::string& path, const TComputer& here) {
  TPresenceClaim claim;
  const long process = static_cast<long>(::getpid());
  const std::string text = PresenceText(here.name, process);
  // Two PCs that reach a free diary at once both try; the file says who won.
  for (int attempt = 0; attempt < 3; ++attempt) {
    const std::optional<TPresenceRecord> found = ReadPresence(path);
    if (found && !NeverWhole(*found) && found->computer != here.name &&
        IsFresh(*found, here.now())) {
      claim.heldElsewhere = true;
      claim.otherComputer = found->computer;
      return claim;
    }
    // A stale presence, one never whole, or this PC's own leftover, makes way.
    // Nothing under the name is ever written through: a link there is removed,
    // not followed.
    if (found && ::unlink(path.c_str()) != 0 && errno != ENOENT) return claim;
    // Made whole in one step, so no PC reads a presence half written.
    if (!CreateMarkerFile(path, text)) {
      if (errno == EEXIST) continue;
      return claim;
    }
    const std::optional<TPresenceRecord> now = ReadPresence(path);
    if (now && now->computer == here.name && now->process == process) {
      claim.presence.path_ = path;
      claim.presence.computer_ = here.name;
      claim.presence.process_ = process;
      return claim;
    }
  }
  // Another PC kept taking it: its presence stands.
  const std::optional<TPresenceRecord> last = ReadPresence(path);
  claim.heldElsewhere = true;
  claim.otherComputer = last ? last->computer : std::string();
  return claim;
}

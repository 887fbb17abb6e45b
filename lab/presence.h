#pragma once
// Which PC holds a child's diary, for shared folders whose locks stay on each
// PC (a mount with "nolock", SSHFS): beside the diary's lock file a small
// presence file names the computer and the process that hold the diary. It is
// stamped again every minute while the diary is open; one not stamped for five
// minutes belongs to a PC that died and no longer counts. On a mount whose locks
// do hold between PCs the lock decides, and the presence only names the PC.
//
// The stamp is the file's modification time, which a file server sets from its
// own clock: every PC's presence is stamped by the same clock.

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace lab {
inline constexpr std::chrono::minutes kPresenceRefresh{1};
inline constexpr std::chrono::minutes kPresenceLapse{5};
// "The diary for the ID %s is open on the computer %s. ..."
inline constexpr int kMsgDiaryOnOtherComputer = 1280;
}  // namespace lab

using TWallClock = std::function<std::chrono::system_clock::time_point()>;

// The PC a running copy is on: its name and its clock (a test sets both).
struct TComputer {
  std::string name;
  TWallClock now;
};
TComputer ThisComputer();

// The presence file of id's diary in the data folder (a hidden name beside the
// diary's lock, matched by no page name or wildcard).
std::string PresencePath(std::string_view dataDirectory, std::string_view id);

struct TPresenceRecord {
  std::string computer;  // empty when the file does not say (damaged, unreadable)
  long process = 0;
  std::chrono::system_clock::time_point stamped;
  bool read = false;  // the file is a regular file and its bytes were read
};

// A presence is made whole before its name appears, so one that was read and
// does not name both a computer and a process never was whole: a crash left it
// before its bytes reached the disk, or it was damaged. It holds no diary. One
// that cannot be read (another account's, on a file server) still counts.
bool NeverWhole(const TPresenceRecord& record);

// Nothing when there is no presence file.
std::optional<TPresenceRecord> ReadPresence(const std::string& path);

// Stamped less than five minutes before now, or later than now (a file server
// whose clock is ahead counts for longer, never for less).
bool IsFresh(const TPresenceRecord& record, std::chrono::system_clock::time_point now);

// This process's presence while it holds a diary. It is removed when the hold
// ends, unless by then it names another PC that took the diary over.
class TPresence {
public:
  TPresence() = default;
  ~TPresence();
  TPresence(TPresence&& other) noexcept;
  TPresence& operator=(TPresence&& other) noexcept;
  TPresence(const TPresence&) = delete;
  TPresence& operator=(const TPresence&) = delete;

  bool Held() const { return !path_.empty(); }
  // Stamps the file again; false when it is gone or names someone else now.
  bool Refresh();
  void Release();

private:
  friend struct TPresenceClaim ClaimPresence(const std::string&, const TComputer&);
  bool StillOurs() const;

  std::string path_;
  std::string computer_;
  long process_ = 0;
};

struct TPresenceClaim {
  TPresence presence;  // held when the diary is this PC's now
  // The other PC that holds the diary ("" when the diary is free, or when the
  // presence in the way cannot be read).
  std::string otherComputer;
  bool heldElsewhere = false;
};

// Takes the diary's presence for this PC, unless a fresh presence of another PC
// holds it. Called while this PC holds the diary's lock, so a presence that
// names this PC was left by a copy that ended: it is taken over, as is a stale
// one or one that never was whole. The new presence is not flushed to the
// disk: what a power cut leaves of it is stale or never whole. A folder where no
// presence can be written gives no presence and no refusal either (saves there
// fail on their own).
TPresenceClaim ClaimPresence(const std::string& path, const TComputer& here);

#pragma once
// The log-in's decisions, free of widgets: what OK leads to for a typed ID and
// password, and which text the ID field may hold.
//
// An ID names the child's settings section and is the extension of the child's
// files, so it is kept to lower-case ASCII letters and digits: no typed ID can
// name another folder, another section or a settings key.

#include <QString>

#include <optional>
#include <string>
#include <string_view>

#include "data/settings.h"
#include "lab/presence.h"
#include "platform/filelock.h"

class TProfile;

namespace login {
inline constexpr int kIdLength = settings::kIdSize - 1;
inline constexpr int kMinPasswordLength = 3;
inline constexpr int kMaxPasswordLength = settings::kPasswordSize - 1;
inline constexpr int kMaxNameLength = settings::kNameSize - 1;

// String numbers of the log-in's messages.
inline constexpr int kMsgUnknownId = 1053;
inline constexpr int kMsgWrongPassword = 1086;
inline constexpr int kMsgShortPassword = 1087;
inline constexpr int kMsgBadId = 1088;
inline constexpr int kMsgEnterName = 1089;
inline constexpr int kMsgDiaryInUse = 1092;
inline constexpr int kMsgRemember = 1250;
inline constexpr int kMsgSettingsNotWritten = 1260;
inline constexpr int kMsgLockDamaged = 1261;
inline constexpr int kMsgLockNotMade = 1262;
inline constexpr int kMsgPasswordChangeUnfinished = 1263;
}  // namespace login

enum class TLogInStep {
  BadId,          // refuse with message 1088
  ShortPassword,  // refuse with message 1087
  Accept,         // close with OK
  WrongPassword,  // refuse with message 1086, formatted with the name
  UnknownId,      // ask message 1053 whether to create a new diary
};

struct TLogInDecision {
  TLogInStep step;
  int message;  // the string to show; 0 when accepted
  // The Name stored for the ID, or empty for an unknown ID; nothing when the
  // settings file was not consulted (the ID or password was refused first).
  std::optional<std::string> name;
};

// The log-in's close check for the ID and password as the fields deliver them.
// The ID is tested first, then the password's length; only then is the settings
// file read.
TLogInDecision DecideLogIn(std::string_view id, std::string_view password,
                           const TProfile& settings);

// True for an ID that the ID field can deliver: exactly three lower-case ASCII
// letters or digits.
bool IsValidId(std::string_view id);

// The name as the name field delivers it, taken as typed, except that a field
// filled to its 19 characters may have stopped the name just after a blank: that
// blank goes (unless the name is nothing but blanks).
std::string NameFromField(std::string_view text);

// The ID field's rule, applied to the field's whole text after each edit: capital
// letters become lower case; nothing when the text holds anything but ASCII
// letters and digits, so the edit is refused.
std::optional<QString> IdFieldText(const QString& typed);

// While a child is logged in, that child's diary is held, so a second copy of the
// program cannot log in as the same child and save over the first one's pages.
// The kernel lets go of the hold when the program ends, however it ends. In a
// folder shared by several PCs the presence names this PC beside the lock. A
// hold that cannot be taken never counts as free.
struct TDiaryHold {
  TFileLock lock;
  TPresence presence;
  bool inUse = false;  // the diary is not held: refuse the log-in with message
  // 1092: another running copy holds it; 1261: something under the lock file's
  // name is no usable lock file; 1262: the lock file cannot be made; 1263: a
  // grown-up's change of the password is not finished (path is then its
  // journal). Each is formatted with the ID and the path.
  int message = 0;
  std::string path;  // the lock file
  // The other PC that has the diary open, when its presence says so: refuse
  // with 1280 instead, naming it.
  std::string otherComputer;
};

// The lock file of id's diary, in the data folder (a hidden name that no page
// name and no wildcard for pages can match).
std::string DiaryLockPath(std::string_view dataDirectory, std::string_view id);

// The journal of an unfinished change of id's password (wrenquill-backup
// --reset-password), in the data folder.
std::string PasswordChangeJournalPath(std::string_view dataDirectory, std::string_view id);

// Takes the hold of id's diary in the data folder that settings name: the lock,
// then the presence, which refuses the diary while another PC's presence is
// fresh (its locks may not reach this PC).
TDiaryHold HoldDiary(const TProfile& settings, std::string_view id,
                     const TComputer& here = ThisComputer());

/*
 * Decides what a typed ID and password lead to, and takes the hold that keeps a diary to one
 * running copy. DecideLogIn judges the input without taking anything; HoldDiary then takes the
 * lock and the presence, looks for the journal of an unfinished password change, and gives back
 * what it took when a later step refuses. The hidden file names are joined from the ID unchecked,
 * so the ID has to pass IsValidId first.
 */
#include "login/loginlogic.h"

#include <sys/stat.h>

#include "data/scrambler.h"
#include "platform/profile.h"

namespace {

bool IsIdCharacter(char32_t c) { return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'); }

}  // namespace

bool IsValidId(std::string_view id) {
  if (id.size() != static_cast<size_t>(login::kIdLength)) return false;
  for (char c : id)
    if (!IsIdCharacter(static_cast<unsigned char>(c))) return false;
  return true;
}

// An empty text passes, so the field can be cleared; the length is left to IsValidId.
std::optional<QString> IdFieldText(const QString& typed) {
  QString text = typed;
  for (QChar& c : text) {
    char16_t u = c.unicode();
    if (u >= 'A' && u <= 'Z') c = QChar(u - 'A' + 'a');
    if (!IsIdCharacter(c.unicode())) return std::nullopt;
  }
  return text;
}

std::string NameFromField(std::string_view text) {
  std::string name = CutName(text);
  if (name.size() < static_cast<size_t>(login::kMaxNameLength)) return name;
  // All blanks at the end go: 19 characters ending in two blanks become 17. A name of blanks only
  // gives npos and stays whole.
  const size_t end = name.find_last_not_of(' ');
  if (end != std::string::npos) name.resize(end + 1);
  return name;
}

TLogInDecision DecideLogIn(std::string_view id, std::string_view password,
                           const TProfile& settings) {
  if (!IsValidId(id)) return {TLogInStep::BadId, login::kMsgBadId, std::nullopt};
  // A password that is too long takes the same step as one that is too short. The name is nullopt
  // here, so the dialog leaves its name buffer alone.
  if (password.size() < static_cast<size_t>(login::kMinPasswordLength) ||
      password.size() > static_cast<size_t>(login::kMaxPasswordLength))
    return {TLogInStep::ShortPassword, login::kMsgShortPassword, std::nullopt};

  std::string name;
  switch (CheckPassword(settings, id, password, name)) {
    case kPasswordRight: return {TLogInStep::Accept, 0, std::move(name)};
    case kPasswordWrong:
      return {TLogInStep::WrongPassword, login::kMsgWrongPassword, std::move(name)};
    default: return {TLogInStep::UnknownId, login::kMsgUnknownId, std::move(name)};
  }
}

std::string PasswordChangeJournalPath(std::string_view dataDirectory, std::string_view id) {
  return std::string(dataDirectory) + ".wrenquill-" + std::string(id) + ".rekey";
}

std::string DiaryLockPath(std::string_view dataDirectory, std::string_view id) {
  return std::string(dataDirectory) + ".wrenquill-" + std::string(id) + ".lock";
}

TDiaryHold HoldDiary(const TProfile& settings, std::string_view id, const TComputer& here) {
  TDiaryHold hold;
  const std::string dir = ReadDataDirectory(settings);
  const std::string presence = PresencePath(dir, id);
  hold.path = DiaryLockPath(dir, id);
  hold.lock = TFileLock(hold.path, TFileLock::TWait::DontBlock);
  if (!hold.lock.Held()) {
    // A hold that cannot be taken never counts as free.
    hold.inUse = true;
    hold.message = hold.lock.HeldElsewhere() ? login::kMsgDiaryInUse
                   : hold.lock.Damaged()     ? login::kMsgLockDamaged
                                             : login::kMsgLockNotMade;
    // Only a lock held elsewhere has an owner to name; a damaged or unmade one is reported by its
    // message alone.
    if (!hold.lock.HeldElsewhere()) return hold;
    // Locks shared with the other PCs: the presence says whose lock it is.
    const std::optional<TPresenceRecord> record = ReadPresence(presence);
    // When the record names this PC, another copy here has the diary: otherComputer stays empty
    // and the dialog shows the general message instead.
    if (record && record->computer != here.name && IsFresh(*record, here.now()))
      hold.otherComputer = record->computer;
    return hold;
  }
  // This comes after the lock because ClaimPresence takes over a presence naming this PC, which is
  // right only while no other copy here can hold the diary.
  TPresenceClaim claim = ClaimPresence(presence, here);
  if (claim.heldElsewhere) {
    hold.lock.Release();
    hold.inUse = true;
    hold.message = login::kMsgDiaryInUse;
    hold.otherComputer = claim.otherComputer;
    return hold;
  }
  hold.presence = std::move(claim.presence);
  // Half of the pages may be scrambled for the new password and half for the old
  // one: a page saved now could never be read again.
  const std::string journal = PasswordChangeJournalPath(dir, id);
  struct stat st;
  // Whatever has the journal's name blocks the log-in, even a dangling link, since lstat does not
  // follow it.
  if (::lstat(journal.c_str(), &st) == 0) {
    // The presence goes first, while the lock still keeps other copies out.
    hold.presence.Release();
    hold.lock.Release();
    hold.inUse = true;
    hold.message = login::kMsgPasswordChangeUnfinished;
    hold.path = journal;
  }
  return hold;
}

#include "keep/passwordreset.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <optional>
#include <vector>

#include "data/scrambler.h"
#include "data/settings.h"
#include "keep/archive.h"
#include "keep/backup.h"
#include "keep/diaryfiles.h"
#include "keep/keepmessages.h"
#include "keep/manifest.h"
#include "keep/rekey.h"
#include "login/loginlogic.h"
#include "platform/filelock.h"
#include "platform/posixfile.h"
#include "platform/profile.h"
#include "platform/safefile.h"
#include "resources/strings.h"

namespace {

constexpr std::string_view kJournalHeader = "Wrenquill password change 1";

struct TJournalPage {
  std::string name;
  std::string before, after;  // SHA-256 of the bytes under the old and the new key
};

struct TJournal {
  int16_t from = 0, to = 0;
  std::vector<TJournalPage> pages;
};

std::string FormatJournal(const TJournal& j) {
  std::string text(kJournalHeader);
  text += "\nfrom " + std::to_string(j.from) + "\nto " + std::to_string(j.to) + "\n";
  for (const TJournalPage& p : j.pages) text += p.before + " " + p.after + " " + p.name + "\n";
  return text;
}

std::optional<int16_t> ParseKey(std::string_view line, std::string_view word) {
  if (line.substr(0, word.size() + 1) != std::string(word) + " ") return std::nullopt;
  const int key = profile_text::ParseInt(line.substr(word.size() + 1));
  if (key < 1 || key >= scramble::kModulus) return std::nullopt;
  return static_cast<int16_t>(key);
}

// The journal, or nothing when the text is not one this program wrote.
std::optional<TJournal> ParseJournal(std::string_view text, const std::string& id) {
  std::vector<std::string_view> lines;
  for (size_t start = 0; start < text.size();) {
    const size_t end = text.find('\n', start);
    if (end == std::string_view::npos) return std::nullopt;  // cut off
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  if (lines.size() < 3 || lines[0] != kJournalHeader) return std::nullopt;
  TJournal j;
  const auto from = ParseKey(lines[1], "from");
  const auto to = ParseKey(lines[2], "to");
  if (!from || !to) return std::nullopt;
  j.from = *from;
  j.to = *to;
  for (size_t i = 3; i < lines.size(); ++i) {
    const std::string_view l = lines[i];
    if (l.size() < 131 || l[64] != ' ' || l[129] != ' ') return std::nullopt;
    TJournalPage p{std::string(l.substr(130)), std::string(l.substr(0, 64)),
                   std::string(l.substr(65, 64))};
    if (!IsScrambledFile(p.name, id) || !IsPlainMemberName(p.name)) return std::nullopt;
    j.pages.push_back(std::move(p));
  }
  return j;
}

bool ReadPageBytes(const std::string& path, std::string& bytes) {
  return ReadSmallFile(AT_FDCWD, path, static_cast<long>(keep::kMaxMemberBytes), bytes);
}

TResetOutcome Refused(std::string why) {
  TResetOutcome out;
  out.why = std::move(why);
  return out;
}

}  // namespace

std::string ResetJournalPath(const std::string& dataDirectory, const std::string& id) {
  return PasswordChangeJournalPath(dataDirectory, id);
}

bool ResetPending(const std::string& dataDirectory, const std::string& id) {
  struct stat st;
  return ::lstat(ResetJournalPath(dataDirectory, id).c_str(), &st) == 0;
}

TResetOutcome ResetPassword(const std::string& dataDirectory, TProfile& settings,
                            const std::string& id, const std::string& newPassword) {
  if (!IsValidId(id)) return Refused(FormatString(login::kMsgBadId, {}));
  TFileLock hold(DiaryLockPath(dataDirectory, id), TFileLock::TWait::DontBlock);
  if (hold.HeldElsewhere()) return Refused(FormatString(keep::kMsgDiaryOpen, {id}));
  if (!hold.Held()) return Refused(WriteFailureReason(errno, dataDirectory));

  const std::string journalPath = ResetJournalPath(dataDirectory, id);
  TResetOutcome out;
  TJournal journal;
  std::string text;
  if (ReadSmallFile(AT_FDCWD, journalPath, static_cast<long>(keep::kMaxManifestBytes), text)) {
    const std::optional<TJournal> pending = ParseJournal(text, id);
    if (!pending) return Refused(FormatString(keep::kMsgDamaged, {journalPath}));
    journal = *pending;
    out.resumed = true;
  } else {
    if (ResetPending(dataDirectory, id))
      return Refused(FormatString(keep::kMsgCannotOpen, {journalPath}));
    if (newPassword.size() < static_cast<size_t>(login::kMinPasswordLength) ||
        newPassword.size() > static_cast<size_t>(login::kMaxPasswordLength))
      return Refused(FormatString(login::kMsgShortPassword, {}));
    const std::string stored = settings.GetString(id, settings::kPassword, "");
    if (stored.empty()) return Refused(FormatString(keep::kMsgNoDiary, {id}));
    const std::optional<int16_t> from = KeyOfVerifier(stored);
    if (!from) return Refused(FormatString(keep::kMsgBadVerifier, {id}));
    journal.from = *from;
    journal.to = KeyFromText(newPassword);
    for (const std::string& name : DiaryFileNames(dataDirectory, [&](const std::string& owner) {
           return owner == id;
         })) {
      if (!IsScrambledFile(name, id)) continue;
      std::string bytes;
      if (!ReadPageBytes(dataDirectory + name, bytes))
        return Refused(FormatString(keep::kMsgCannotReadFile, {name}));
      TJournalPage page{name, Sha256Hex(bytes), {}};
      Rekey(bytes, journal.from, journal.to);
      page.after = Sha256Hex(bytes);
      journal.pages.push_back(std::move(page));
    }
    // Nothing is touched before the journal is safely on disk.
    if (!WriteFileAtomically(journalPath, FormatJournal(journal), TLinkRule::NoLink))
      return Refused(WriteFailureReason(errno, dataDirectory));
  }

  for (const TJournalPage& page : journal.pages) {
    const std::string path = dataDirectory + page.name;
    std::string bytes;
    if (!ReadPageBytes(path, bytes)) {
      struct stat st;
      if (::lstat(path.c_str(), &st) != 0 && errno == ENOENT) continue;
      out.why = FormatString(keep::kMsgCannotReadFile, {page.name});
      return out;
    }
    const std::string now = Sha256Hex(bytes);
    if (now == page.after) {
      ++out.pages;
      continue;
    }
    if (now != page.before) {
      out.why = FormatString(keep::kMsgChangedMeanwhile, {page.name});
      return out;
    }
    Rekey(bytes, journal.from, journal.to);
    if (!WriteFileAtomically(path, bytes, TLinkRule::NoLink)) {
      out.why = WriteFailureReason(errno, dataDirectory);
      return out;
    }
    ++out.pages;
  }

  if (!settings.WriteString(id, settings::kPassword, VerifierOfKey(journal.to))) {
    out.why = FormatString(keep::kMsgCannotWrite, {settings.Path()});
    return out;
  }
  if (::unlink(journalPath.c_str()) != 0 && errno != ENOENT) {
    out.why = WriteFailureReason(errno, dataDirectory);
    return out;
  }
  out.ok = true;
  return out;
}

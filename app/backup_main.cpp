// The command-line backup for a parent or a school's scheduled job: backs up
// every child's diary with the settings file, PHONE.DAT and WORDS.DAT into one
// checked archive; restores such an archive (or a child's) by merging it into the
// data folder; and helps a grown-up give a child a new password.

#include "data/settings.h"
#include "keep/backup.h"
#include "keep/keepmessages.h"
#include "keep/passwordreset.h"
#include "keep/restore.h"
#include "lab/sharedfolder.h"
#include "login/loginlogic.h"
#include "platform/profile.h"
#include "platform/textcodec.h"
#include "resources/strings.h"

#include <QCoreApplication>
#include <QString>

#include <termios.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <optional>
#include <string>

namespace {

constexpr const char* kUsage =
    "usage: wrenquill-backup [--data DIR] [--settings FILE] ARCHIVE\n"
    "       wrenquill-backup [--data DIR] [--settings FILE] --restore ARCHIVE\n"
    "       wrenquill-backup [--data DIR] [--settings FILE] --reset-password ID\n";

// An empty data or settings means the option was not given, and main then chooses the path. The
// operand is the archive's path, or the child's ID when resetting a password.
struct TOptions {
  std::string data;
  std::string settings;
  // Backup has no switch of its own, so it also stands for "no mode switch seen yet" while
  // parsing.
  enum class TMode { Backup, Restore, ResetPassword } mode = TMode::Backup;
  std::string operand;
};

std::optional<TOptions> ParseArguments(int argc, char** argv) {
  TOptions o;
  bool haveOperand = false;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    // Takes the argument after the current one and moves i past it, so the loop does not meet it
    // again. With "--data D A", i goes from 1 to 2, D becomes the directory, and the next round
    // sees A as the operand.
    auto value = [&](std::string& into) {
      if (i + 1 >= argc) return false;
      into = argv[++i];
      return true;
    };
    bool ok = true;
    if (arg == "--data") {
      ok = value(o.data);
    } else if (arg == "--settings") {
      ok = value(o.settings);
    } else if (arg == "--restore" || arg == "--reset-password") {
      // One run does one job: a second mode switch, or one that follows an archive name, is
      // refused.
      if (o.mode != TOptions::TMode::Backup || haveOperand) return std::nullopt;
      o.mode = arg == "--restore" ? TOptions::TMode::Restore : TOptions::TMode::ResetPassword;
      ok = haveOperand = value(o.operand);
    } else if (!arg.empty() && arg[0] != '-' && !haveOperand) {
      // A bare word beginning with a dash is taken for an unknown option, so an archive called -x
      // has to be given as ./-x.
      o.operand = arg;
      haveOperand = true;
    } else {
      ok = false;
    }
    if (!ok) return std::nullopt;
  }
  // An empty value after a mode switch still sets haveOperand, so emptiness is tested separately.
  if (!haveOperand || o.operand.empty()) return std::nullopt;
  return o;
}

// Messages are Windows-1252, as the program keeps its texts; the terminal reads UTF-8.
void Say(FILE* to, const std::string& text) {
  std::fprintf(to, "wrenquill-backup: %s\n", FromWin1252(text).toLocal8Bit().constData());
}

int Backup(const TOptions& o, TProfile& settings, const std::string& data) {
  // Progress is drawn only on a terminal; a scheduled job's log gets just the result.
  const bool terminal = ::isatty(STDERR_FILENO) == 1;
  TBackupProgress progress;
  if (terminal)
    progress = [](size_t done, size_t total) {
      std::fprintf(stderr, "\rwrenquill-backup: %zu of %zu files read", done, total);
    };
  const TBackupOutcome out = MakeBackup(TBackupRequest{data, {}}, settings, o.operand, progress);
  // The progress line is redrawn with a carriage return and never ended, so it is closed here
  // before a message follows.
  if (terminal) std::fputc('\n', stderr);
  if (!out.ok) {
    Say(stderr, "the backup was not made: " + out.why);
    return 1;
  }
  std::printf("wrenquill-backup: %zu files (%zu pages) backed up to %s and checked\n",
              out.members, out.pages, o.operand.c_str());
  return 0;
}

int Restore(const TOptions& o, TProfile& settings, const std::string& data) {
  const TRestoreOutcome out = RestoreBackup(o.operand, TRestoreRequest{data, {}, {}}, settings);
  if (!out.ok) {
    // A failure that left the data folder as it was gets a different message from one that stopped
    // partway. The latter counts what was already written, pages and shared files together: 3
    // added and 1 kept aside, plus 2 shared files added, gives 6. Skipped files are not counted.
    if (out.untouched) {
      Say(stderr, FormatString(keep::kMsgRestoreFailed, {out.why}));
    } else {
      Say(stderr, FormatString(keep::kMsgRestoreStopped,
                               {out.why, static_cast<int>(out.pages.added + out.pages.keptAside +
                                                          out.shared.added + out.shared.keptAside)}));
    }
    return 1;
  }
  std::printf(
      "wrenquill-backup: restored from %s: %zu pages added, %zu already here, %zu kept aside as "
      "restored copies; shared files: %zu added, %zu already here, %zu kept aside\n",
      o.operand.c_str(), out.pages.added, out.pages.skipped, out.pages.keptAside,
      out.shared.added, out.shared.skipped, out.shared.keptAside);
  for (const std::string& name : out.keptAsideNames)
    std::printf("wrenquill-backup: kept aside as %s\n", name.c_str());
  return 0;
}

// One line typed at the terminal, not shown while it is typed; from standard
// input when there is no terminal (a grown-up's script).
std::optional<std::string> AskHidden(const std::string& prompt) {
  // Opening the terminal itself lets the question work even when standard input or output is
  // redirected.
  FILE* tty = std::fopen("/dev/tty", "r+");
  FILE* in = tty ? tty : stdin;
  FILE* out = tty ? tty : stderr;
  std::fputs(FromWin1252(prompt).toLocal8Bit().constData(), out);
  // Brings the prompt out before the wait; C also requires a flush between writing and reading on
  // a stream opened for both.
  std::fflush(out);
  termios saved{};
  const bool hide = tty && ::tcgetattr(::fileno(tty), &saved) == 0;
  if (hide) {
    // Only the echo is switched off, in a copy, so line editing still works and the saved settings
    // can be put back. TCSAFLUSH also drops anything typed before the prompt.
    termios quiet = saved;
    quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
    ::tcsetattr(::fileno(tty), TCSAFLUSH, &quiet);
  }
  char buf[256];
  const bool got = std::fgets(buf, sizeof buf, in) != nullptr;
  if (hide) {
    ::tcsetattr(::fileno(tty), TCSAFLUSH, &saved);
    // With echo off, the child's or grown-up's Enter did not move the cursor to a new line.
    std::fputc('\n', out);
  }
  if (tty) std::fclose(tty);
  // Tested only after the terminal is restored and closed. End of input gives nullopt, while a
  // bare Enter gives an empty string.
  if (!got) return std::nullopt;
  std::string line(buf);
  while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
  return line;
}

int ResetPasswordOf(const TOptions& o, TProfile& settings, const std::string& data) {
  const std::string& id = o.operand;
  TResetOutcome out;
  // A pending reset goes on without asking for a password; ResetPassword then gets an empty one.
  if (ResetPending(data, id)) {
    out = ResetPassword(data, settings, id, {});
  } else {
    // Checked before the questions, so nobody types a password twice for an ID that cannot be
    // used.
    if (!IsValidId(id)) {
      Say(stderr, FormatString(keep::kMsgResetFailed, {FormatString(login::kMsgBadId, {})}));
      return 1;
    }
    const std::optional<std::string> first = AskHidden(FormatString(keep::kMsgResetAsk, {id}));
    // From a script this reads the next line of standard input, so the password must be supplied
    // on two lines.
    const std::optional<std::string> second =
        first ? AskHidden(FormatString(keep::kMsgResetAskAgain, {})) : std::nullopt;
    if (!first || !second) return 1;
    if (*first != *second) {
      Say(stderr, FormatString(keep::kMsgResetMismatch, {}));
      return 1;
    }
    // The password as the log-in's field would deliver it.
    const QString typed = QString::fromLocal8Bit(first->c_str());
    // Must come before ToWin1252: a letter such as ł has no place in Windows-1252.
    if (!FitsWin1252(typed)) {
      Say(stderr, FormatString(keep::kMsgResetFailed, {FormatString(login::kMsgShortPassword, {})}));
      return 1;
    }
    // The diary editor derives the page key from the log-in password, so these bytes must match
    // what the log-in yields, or the pages would not open.
    out = ResetPassword(data, settings, id, OemRoundTrip(ToWin1252(typed)));
  }
  if (!out.ok) {
    Say(stderr, FormatString(keep::kMsgResetFailed, {out.why}));
    return 1;
  }
  if (out.resumed) Say(stdout, FormatString(keep::kMsgResetResumed, {id}));
  Say(stdout, FormatString(keep::kMsgResetDone, {id, static_cast<int>(out.pages)}));
  return 0;
}

}  // namespace

// Exit codes: 0 for success, 1 when the job fails, 2 for a wrong command line.
int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const std::optional<TOptions> options = ParseArguments(argc, argv);
  if (!options) {
    std::fputs(kUsage, stderr);
    return 2;
  }
  // Without --settings and --data, the files the program itself would use: the
  // machine-wide configuration may name a shared folder and its settings.
  const TMachineConfig machine = CurrentMachineConfig();
  // A problem in the machine-wide configuration matters only if a path must come from it; with
  // both options given, the run goes on.
  if (!machine.problem.empty() && (options->settings.empty() || options->data.empty())) {
    Say(stderr, machine.problem);
    return 1;
  }
  const TSettingsPlace place = PlaceSettings(machine, DefaultSettingsPath());
  // Opened before the data directory is settled, because that may have to be read from these
  // settings.
  TProfile settings(options->settings.empty() ? place.settingsPath : options->settings);
  std::string data = options->data;
  // The order is --data, then the machine-wide configuration, then the settings file.
  if (data.empty()) data = place.dataDirectory.empty() ? ReadDataDirectory(settings) : place.dataDirectory;
  // The program joins file names straight onto the directory, so it must end in a slash.
  if (data.back() != '/') data += '/';

  switch (options->mode) {
    case TOptions::TMode::Backup: return Backup(*options, settings, data);
    case TOptions::TMode::Restore: return Restore(*options, settings, data);
    case TOptions::TMode::ResetPassword: return ResetPasswordOf(*options, settings, data);
  }
  return 2;
}

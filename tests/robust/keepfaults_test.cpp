// Backup, restore and the password help killed at random moments: afterwards
// every page is whole and opens (with the old or the new password while a
// password change is half done), the archive under the backup's name is a whole
// checked one, and running the job again finishes it.

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <map>
#include <random>
#include <string>

#include "data/entryfile.h"
#include "data/scrambler.h"
#include "data/settings.h"
#include "find/entrylist.h"
#include "keep/backup.h"
#include "keep/passwordreset.h"
#include "keep/rekey.h"
#include "keep/restore.h"
#include "platform/profile.h"
#include "tests/data/test_files.h"

namespace {

// A diary therefore holds 61 page files, these and the chest. PageName gives different names for
// all values below this one.
constexpr int kPages = 60;
constexpr int kRounds = 12;

// The first two digits run from 01 to 12 and the next two go up once every 12 pages, so 0 gives
// "010195.ann" and 13 gives "020295.ann".
std::string PageName(int i) {
  char name[32];
  std::snprintf(name, sizeof name, "%02d%02d95.ann", 1 + i % 12, 1 + i / 12);
  return name;
}

// The number starts at offset 5, right after "Page ", and the restore test reads it back from
// there. Lengths grow with i, from at least 3000 bytes for page 0 to at least 5183 for page 59, so
// a page cut short or mixed up with another can't compare equal.
std::string PageText(int i, int version = 0) {
  std::string text = "Page " + std::to_string(i) + " version " + std::to_string(version) + "\r\n";
  while (text.size() < 3000 + static_cast<size_t>(i) * 37) text += "Dear diary, today I wrote more. ";
  return text;
}

// A diary of its own: child ann with kPages pages and a chest.
class TDiary {
public:
  // Failures here use EXPECT because ASSERT returns from the function, which a constructor does
  // not allow.
  explicit TDiary(const std::string& password, int version = 0)
      : settings_(dir_.filePath("WRENQIL.INI").toStdString()) {
    QDir(dir_.path()).mkdir("data");
    // The closing slash matters: file names are appended to this path directly.
    data_ = dir_.filePath("data").toStdString() + "/";
    EXPECT_TRUE(StorePassword(settings_, "ann", password, "Ann"));
    for (int i = 0; i < kPages; ++i) Write(PageName(i), PageText(i, version), password);
    Write("CHEST.ann", PageText(999, version), password);
  }
  // Takes the text by value because scrambling changes it in place; the caller's string stays
  // plain.
  void Write(const std::string& name, std::string text, const std::string& password) {
    ScrambleText(text, KeyFromText(password));
    WriteBytes(data_ + name, text);
  }
  // The text of a page file under the key, or nothing when it is not whole.
  std::string Open(const std::string& name, const std::string& password) const {
    // A missing page also comes back as "<unreadable>", so a comparison with the expected text
    // fails for both.
    const TPageLoad load = ReadPageFile(data_ + name, KeyFromText(password));
    return load.state == TPageRead::Read ? load.text : "<unreadable>";
  }
  TProfile& Settings() { return settings_; }
  const std::string& Data() const { return data_; }
  // Gives a path beside the data folder, not in it, so archives put there never mix with the
  // pages.
  std::string Path(const std::string& name) const {
    return dir_.filePath(QString::fromStdString(name)).toStdString();
  }

private:
  // Must stay declared before settings_, whose path is built from it during construction.
  QTemporaryDir dir_;
  TProfile settings_;
  std::string data_;
};

// Runs job in a child process and kills it after delay; true when the job ended
// on its own first.
bool RunKilledAfter(const std::function<bool()>& job, std::chrono::microseconds delay) {
  const pid_t pid = ::fork();
  // _exit skips destructors, so the child does not remove the temporary folder that the parent's
  // QTemporaryDir still owns.
  if (pid == 0) _exit(job() ? 0 : 1);
  ::usleep(static_cast<useconds_t>(delay.count()));
  ::kill(pid, SIGKILL);
  int status = 0;
  ::waitpid(pid, &status, 0);
  // A job that returned false also counts as ended, since only death by the signal gives false
  // here.
  return WIFEXITED(status);
}

std::chrono::microseconds TimeOf(const std::function<void()>& job) {
  const auto start = std::chrono::steady_clock::now();
  job();
  return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start);
}

class KeepFaults : public ::testing::Test {
protected:
  std::chrono::microseconds RandomDelay(std::chrono::microseconds whole) {
    // Reaches a fifth past the measured time, so some rounds can let the job finish: 50000
    // microseconds gives delays from 0 to 60001.
    std::uniform_int_distribution<long> pick(0, whole.count() * 6 / 5 + 1);
    return std::chrono::microseconds(pick(random_));
  }
  std::mt19937 random_{20270102};
};

TEST_F(KeepFaults, APasswordChangeKilledAnywhereLeavesEveryPageWholeAndFinishesWhenRunAgain) {
  // The measured time includes building the diary, which stretches the range of delays beyond the
  // password change itself.
  const auto whole = TimeOf([] {
    TDiary d("oldpass");
    ASSERT_TRUE(ResetPassword(d.Data(), d.Settings(), "ann", "newpass").ok);
  });
  for (int round = 0; round < kRounds; ++round) {
    TDiary d("oldpass");
    RunKilledAfter([&] { return ResetPassword(d.Data(), d.Settings(), "ann", "newpass").ok; },
                   RandomDelay(whole));

    for (int i = 0; i <= kPages; ++i) {
      const std::string name = i == kPages ? "CHEST.ann" : PageName(i);
      const std::string expected = PageText(i == kPages ? 999 : i);
      const bool oldKey = d.Open(name, "oldpass") == expected;
      const bool newKey = d.Open(name, "newpass") == expected;
      // Exactly one password may give the expected text. Neither would mean a damaged or lost
      // page.
      EXPECT_TRUE(oldKey != newKey) << "round " << round << ": " << name;
    }

    // Run again: an interrupted change is finished, one that never began begins.
    const TResetOutcome again = ResetPassword(d.Data(), d.Settings(), "ann", "newpass");
    ASSERT_TRUE(again.ok) << again.why;
    EXPECT_FALSE(ResetPending(d.Data(), "ann"));
    std::string name;
    EXPECT_EQ(CheckPassword(d.Settings(), "ann", "newpass", name), kPasswordRight);
    for (int i = 0; i < kPages; ++i) EXPECT_EQ(d.Open(PageName(i), "newpass"), PageText(i)) << round;
    EXPECT_EQ(d.Open("CHEST.ann", "newpass"), PageText(999));
  }
}

TEST_F(KeepFaults, ARestoreKilledAnywhereLeavesOnlyWholePagesAndFinishesWhenRunAgain) {
  // The archive holds version 1 of each page under the same password as the diaries below, which
  // hold version 0, so the text alone tells where a page came from.
  TDiary source("secret", 1);
  const std::string archive = source.Path("ann.zip");
  ASSERT_TRUE(MakeBackup({source.Data(), "ann"}, source.Settings(), archive).ok);
  // Here half the pages are another version and the other half are missing.
  auto prepare = [](TDiary& d) {
    // Even pages are removed and odd ones stay at version 0, so a restore meets both a free name
    // and a name already taken by other text.
    for (int i = 0; i < kPages; i += 2) ASSERT_TRUE(QFile::remove(QString::fromStdString(d.Data() + PageName(i))));
  };
  const auto whole = TimeOf([&] {
    TDiary d("secret");
    prepare(d);
    ASSERT_TRUE(RestoreBackup(archive, {d.Data(), "ann", "ann"}, d.Settings()).ok);
  });
  for (int round = 0; round < kRounds; ++round) {
    TDiary d("secret");
    prepare(d);
    RunKilledAfter([&] { return RestoreBackup(archive, {d.Data(), "ann", "ann"}, d.Settings()).ok; },
                   RandomDelay(whole));
    // Walks the files present instead of all page names, because a killed restore may not have
    // brought back the removed pages yet.
    for (const QString& file : QDir(QString::fromStdString(d.Data())).entryList(QDir::Files)) {
      const std::string name = file.toStdString();
      if (!IsListedName(name, "ann")) continue;
      const std::string text = d.Open(name, "secret");
      // The number comes from the text, not the file name, so the chest (999) and copies under
      // changed names are checked too. "<unreadable>" gives 0 here and then matches neither
      // version.
      const int i = std::atoi(text.c_str() + 5);
      EXPECT_TRUE(text == PageText(i, 0) || text == PageText(i, 1)) << round << ": " << name;
    }
    const TRestoreOutcome again = RestoreBackup(archive, {d.Data(), "ann", "ann"}, d.Settings());
    ASSERT_TRUE(again.ok) << again.why;
    // Hidden files are listed as well, so a leftover whose name begins with a dot is also found.
    EXPECT_EQ(QDir(QString::fromStdString(d.Data())).entryList({"*.restoring.*"}, QDir::Files | QDir::Hidden),
              QStringList());
    for (int i = 0; i < kPages; ++i) {
      // Even pages come back from the archive as version 1; odd ones keep the version 0 that was
      // already there.
      EXPECT_EQ(d.Open(PageName(i), "secret"), PageText(i, i % 2 == 0 ? 1 : 0)) << round;
      if (i % 2 == 1) {
        std::string copy = PageName(i);
        // The archive's version of a taken name lies beside it: page 1, "020195.ann", gets the
        // copy "020195~1.ann".
        copy.insert(6, "~1");
        EXPECT_EQ(d.Open(copy, "secret"), PageText(i, 1)) << round;
      }
    }
  }
}

TEST_F(KeepFaults, ABackupKilledAnywhereLeavesTheOlderArchiveOrTheNewOneWhole) {
  TDiary d("secret");
  const std::string archive = d.Path("ann.zip");
  ASSERT_TRUE(MakeBackup({d.Data(), "ann"}, d.Settings(), archive).ok);
  // Makes the next backup differ in content from the archive already in place.
  d.Write(PageName(0), "a change since", "secret");
  // Timed into another file, so the first kill still finds the older archive under the real name.
  const auto whole = TimeOf([&] { ASSERT_TRUE(MakeBackup({d.Data(), "ann"}, d.Settings(), d.Path("timing.zip")).ok); });
  // The diary and archive are shared by all rounds, so each backup starts from whatever the last
  // killed one left.
  for (int round = 0; round < kRounds; ++round) {
    RunKilledAfter([&] { return MakeBackup({d.Data(), "ann"}, d.Settings(), archive).ok; },
                   RandomDelay(whole));
    TBackupContents contents;
    std::string why;
    ASSERT_TRUE(ReadBackupFile(archive, contents, why)) << round << ": " << why;
    // The 60 pages, the chest and one further member. Old and new archives have the same count, so
    // either one passes.
    EXPECT_EQ(contents.members.size(), static_cast<size_t>(kPages + 2));
  }
}

}  // namespace

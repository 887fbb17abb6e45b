// Which PC holds a child's diary: the presence file beside the diary's lock,
// with each "PC" a name and a clock of the test's own.

#include "lab/presence.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using std::chrono::minutes;
using std::chrono::seconds;
using std::chrono::system_clock;

class Presence : public testing::Test {
protected:
  void SetUp() override { ASSERT_TRUE(dir_.isValid()); }

  // A PC whose clock runs offset ahead of the real one.
  TComputer Pc(const char* name, system_clock::duration offset = {}) {
    return {name, [offset] { return system_clock::now() + offset; }};
  }
  std::string Path() const { return PresencePath(dir_.path().toStdString() + "/", "ann"); }

  QTemporaryDir dir_;
};

TEST_F(Presence, LivesBesideTheDiaryLock) {
  EXPECT_EQ(PresencePath("/srv/diary/", "ann"), "/srv/diary/.wrenquill-ann.here");
}

TEST_F(Presence, AnotherPcIsRefusedWithItsNameUntilTheFileIsFiveMinutesOld) {
  TPresenceClaim a = ClaimPresence(Path(), Pc("pca"));
  ASSERT_TRUE(a.presence.Held());
  EXPECT_FALSE(a.heldElsewhere);

  struct TCase {
    system_clock::duration later;
    bool refused;
  } cases[] = {{{}, true}, {minutes(4) + seconds(50), true}, {minutes(5) + seconds(10), false}};
  for (const TCase& c : cases) {
    const auto after = std::chrono::duration_cast<seconds>(c.later).count();
    TPresenceClaim b = ClaimPresence(Path(), Pc("pcb", c.later));
    EXPECT_EQ(b.heldElsewhere, c.refused) << after << " s later";
    EXPECT_EQ(b.presence.Held(), !c.refused) << after << " s later";
    if (c.refused) {
      EXPECT_EQ(b.otherComputer, "pca");
      continue;
    }
    // The dead PC's presence was taken over: it names pcb now, and pca, should it
    // come back, neither stamps nor removes it.
    EXPECT_EQ(ReadPresence(Path())->computer, "pcb");
    EXPECT_FALSE(a.presence.Refresh());
    a.presence.Release();
    EXPECT_EQ(ReadPresence(Path())->computer, "pcb");
  }
}

TEST_F(Presence, RefreshKeepsItFresh) {
  TPresenceClaim a = ClaimPresence(Path(), Pc("pca"));
  ASSERT_TRUE(a.presence.Held());
  // Six minutes ago, as if the refreshes had stopped...
  const timespec old[2] = {{time(nullptr) - 360, 0}, {time(nullptr) - 360, 0}};
  ASSERT_EQ(::utimensat(AT_FDCWD, Path().c_str(), old, 0), 0);
  EXPECT_FALSE(ClaimPresence(Path(), Pc("pcc")).heldElsewhere);
  // ...which is why a running copy stamps it every minute.
  TPresenceClaim b = ClaimPresence(Path(), Pc("pcb"));
  ASSERT_TRUE(b.presence.Held());
  ASSERT_EQ(::utimensat(AT_FDCWD, Path().c_str(), old, 0), 0);
  EXPECT_TRUE(b.presence.Refresh());
  EXPECT_TRUE(ClaimPresence(Path(), Pc("pcc")).heldElsewhere);
}

TEST_F(Presence, EndsWithTheHoldAndStaysOnlyForASamePcLeftover) {
  {
    TPresenceClaim a = ClaimPresence(Path(), Pc("pca"));
    ASSERT_TRUE(a.presence.Held());
  }
  EXPECT_FALSE(QFile::exists(QString::fromStdString(Path())));

  // A copy on this PC that was killed leaves its presence; the next copy on the
  // same PC (which got the lock, so the old one is gone) takes it at once.
  {
    QFile f(QString::fromStdString(Path()));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("[Presence]\r\nComputer=pca\r\nProcess=999999\r\n");
  }
  TPresenceClaim again = ClaimPresence(Path(), Pc("pca"));
  EXPECT_TRUE(again.presence.Held());
  EXPECT_FALSE(again.heldElsewhere);
}

TEST_F(Presence, OneNeverWholeIsTakenOverAtOnce) {
  // A presence reaches the disk after its name: a power cut can leave its name
  // with no bytes, zeros or a part of them. Such a file never held the diary.
  const QByteArray leftovers[] = {
      QByteArray(),
      QByteArray(40, '\0'),
      QByteArray("[Presence]\r\nComp"),
      QByteArray("[Presence]\r\nComputer=pca\r\n"),
      QByteArray("[Presence]\r\nProcess=4242\r\n"),
      QByteArray("[Presence]\r\nComputer=pca\r\nProcess=banana\r\n"),
  };
  for (const QByteArray& bytes : leftovers) {
    {
      QFile f(QString::fromStdString(Path()));
      ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
      ASSERT_EQ(f.write(bytes), bytes.size());
    }
    TPresenceClaim b = ClaimPresence(Path(), Pc("pcb"));
    EXPECT_FALSE(b.heldElsewhere) << bytes.toStdString();
    ASSERT_TRUE(b.presence.Held()) << bytes.toStdString();
    const std::optional<TPresenceRecord> now = ReadPresence(Path());
    ASSERT_TRUE(now);
    EXPECT_EQ(now->computer, "pcb");
    EXPECT_EQ(now->process, static_cast<long>(::getpid()));
  }
}

TEST_F(Presence, OneThatCannotBeReadBlocksUntilItIsStale) {
  // Something is there that is not a presence this PC can read (on a file
  // server, another account's may be closed to it): it blocks while fresh, never
  // forever.
  ASSERT_EQ(::mkdir(Path().c_str(), 0700), 0);
  TPresenceClaim b = ClaimPresence(Path(), Pc("pcb"));
  EXPECT_TRUE(b.heldElsewhere);
  EXPECT_EQ(b.otherComputer, "");
  EXPECT_FALSE(ClaimPresence(Path(), Pc("pcb", minutes(6))).heldElsewhere);
}

TEST_F(Presence, ALinkUnderTheNameIsNeverWrittenThrough) {
  const QString page = dir_.filePath(QStringLiteral("030595.ann"));
  {
    QFile f(page);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("the page");
  }
  ASSERT_EQ(::symlink(page.toStdString().c_str(), Path().c_str()), 0);
  const timespec old[2] = {{time(nullptr) - 360, 0}, {time(nullptr) - 360, 0}};
  ASSERT_EQ(::utimensat(AT_FDCWD, Path().c_str(), old, AT_SYMLINK_NOFOLLOW), 0);
  TPresenceClaim c = ClaimPresence(Path(), Pc("pca"));
  EXPECT_TRUE(c.presence.Held());
  QFile f(page);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.readAll(), QByteArray("the page"));
  struct stat st;
  ASSERT_EQ(::lstat(Path().c_str(), &st), 0);
  EXPECT_TRUE(S_ISREG(st.st_mode));
}

TEST_F(Presence, AServerClockAheadBlocksLongerNeverShorter) {
  TPresenceRecord r{"pca", 1, system_clock::now() + minutes(3)};
  EXPECT_TRUE(IsFresh(r, system_clock::now()));
  EXPECT_TRUE(IsFresh(r, system_clock::now() + minutes(7)));
  EXPECT_FALSE(IsFresh(r, system_clock::now() + minutes(9)));
}

TEST_F(Presence, AFolderWhereNothingCanBeWrittenRefusesNobody) {
  const std::string path = dir_.path().toStdString() + "/missing/.wrenquill-ann.here";
  TPresenceClaim c = ClaimPresence(path, Pc("pca"));
  EXPECT_FALSE(c.presence.Held());
  EXPECT_FALSE(c.heldElsewhere);
}

}  // namespace

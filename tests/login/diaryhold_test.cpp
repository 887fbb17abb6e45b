// The hold of a child's diary when several PCs share the data folder: each
// "PC" here is a host name and a clock of the test's own over one folder.

#include "login/loginlogic.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "platform/profile.h"
#include "resources/strings.h"

namespace {

using std::chrono::minutes;
using std::chrono::system_clock;

class SharedDiaryHold : public testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(settings_.WriteString("File Locations", "DiaryDirectory",
                                      dir_.path().toStdString() + "/"));
  }
  static TComputer Pc(const char* name, system_clock::duration offset = {}) {
    return {name, [offset] { return system_clock::now() + offset; }};
  }
  QString Presence() const { return dir_.filePath(QStringLiteral(".wrenquill-ann.here")); }

  QTemporaryDir dir_;
  TProfile settings_{dir_.filePath(QStringLiteral("WRENQIL.INI")).toStdString()};
};

TEST(LogInMessages, DiaryOnOtherComputerNamesIt) {
  EXPECT_EQ(FormatString(lab::kMsgDiaryOnOtherComputer, {"ann", "lab-07"}),
            "The diary for the ID ann is open on the computer lab-07.\n\n"
            "Please close it there, then log in again.");
}

// With locks that reach every PC the lock refuses, and the presence names the PC.
TEST_F(SharedDiaryHold, LocksSharedBetweenPcsRefuseNamingThePc) {
  TDiaryHold a = HoldDiary(settings_, "ann", Pc("pca"));
  ASSERT_TRUE(a.lock.Held());
  ASSERT_TRUE(a.presence.Held());
  TDiaryHold b = HoldDiary(settings_, "ann", Pc("pcb"));
  EXPECT_TRUE(b.inUse);
  EXPECT_EQ(b.otherComputer, "pca");
  EXPECT_FALSE(b.presence.Held());
  // Another child's diary is free on either PC.
  EXPECT_TRUE(HoldDiary(settings_, "b0b", Pc("pcb")).presence.Held());
}

// With locks that stay on each PC ("nolock") the other PC gets the lock; the
// presence refuses, until it has not been stamped for five minutes.
TEST_F(SharedDiaryHold, LocksKeptOnEachPcRefuseByThePresenceUntilItLapses) {
  TDiaryHold a = HoldDiary(settings_, "ann", Pc("pca"));
  ASSERT_TRUE(a.presence.Held());
  a.lock.Release();  // as PC B would see a lock of PC A's

  TDiaryHold b = HoldDiary(settings_, "ann", Pc("pcb", minutes(4)));
  EXPECT_TRUE(b.inUse);
  EXPECT_EQ(b.otherComputer, "pca");
  EXPECT_FALSE(b.lock.Held()) << "a refused log-in keeps no lock";

  // PC A died: no stamp for more than five minutes.
  TDiaryHold later = HoldDiary(settings_, "ann", Pc("pcb", minutes(6)));
  EXPECT_FALSE(later.inUse);
  EXPECT_TRUE(later.lock.Held());
  EXPECT_TRUE(later.presence.Held());
}

TEST_F(SharedDiaryHold, SecondCopyOnTheSamePcGetsTheOldMessage) {
  TDiaryHold a = HoldDiary(settings_, "ann", Pc("pca"));
  TDiaryHold again = HoldDiary(settings_, "ann", Pc("pca"));
  EXPECT_TRUE(again.inUse);
  EXPECT_EQ(again.otherComputer, "");
}

TEST_F(SharedDiaryHold, PresenceGoesWithTheHold) {
  {
    TDiaryHold a = HoldDiary(settings_, "ann", Pc("pca"));
    EXPECT_TRUE(QFile::exists(Presence()));
  }
  EXPECT_FALSE(QFile::exists(Presence()));
}

}  // namespace

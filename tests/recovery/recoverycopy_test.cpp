// The recovery copy of unsaved writing: its file, which copy is offered, and when
// the keeper writes one.

#include "recovery/recoverycopy.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <string>

#include "data/entryfile.h"
#include "data/scrambler.h"

namespace {

constexpr int16_t kKey = 41;

std::string Bytes(const std::string& path) {
  QFile f(QString::fromStdString(path));
  return f.open(QIODevice::ReadOnly) ? f.readAll().toStdString() : "<missing>";
}

class Recovery : public testing::Test {
protected:
  std::string Data() const { return dir.path().toStdString() + "/"; }
  std::string CopyPath() const { return RecoveryPath(Data(), "abc"); }
  // Moves the file's time by seconds, so tests need not wait for the clock.
  static void Age(const std::string& path, int seconds) {
    struct stat st;
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    timespec times[2] = {st.st_atim, st.st_mtim};
    times[1].tv_sec += seconds;
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
  }
  QTemporaryDir dir;
};

TEST_F(Recovery, CopyIsScrambledPrivateAndReadsBack) {
  EXPECT_EQ(CopyPath(), Data() + ".wrenquill-abc.recovery");
  const std::string text = "Dear diary,\r\ntoday we saw \xe9t\xe9 ducks.";
  ASSERT_TRUE(WriteRecoveryCopy(CopyPath(), "010227.abc", text, kKey));
  const std::string bytes = Bytes(CopyPath());
  EXPECT_EQ(bytes.find("ducks"), std::string::npos) << "the text is scrambled like the page";
  struct stat st;
  ASSERT_EQ(::stat(CopyPath().c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);

  const std::optional<TRecovered> copy = FindRecoveryCopy(Data(), "abc", kKey);
  ASSERT_TRUE(copy);
  EXPECT_EQ(copy->pageName, "010227.abc");
  EXPECT_EQ(copy->text, text);
  // Another child never gets it, whatever the key.
  EXPECT_FALSE(FindRecoveryCopy(Data(), "bob", kKey));
}

// Only a whole copy of one of the child's own pages, whose text a page can hold,
// is ever offered.
TEST_F(Recovery, OnlyAWholeCopyOfTheChildsOwnPageDecodes) {
  const std::string good = EncodeRecoveryCopy("010227.abc", "hello", kKey);
  struct Case {
    const char* what;
    std::string bytes;
    bool decodes;
  };
  const Case cases[] = {
      {"whole", good, true},
      {"the chest", EncodeRecoveryCopy("CHEST.abc", "hello", kKey), true},
      {"empty text", EncodeRecoveryCopy("010227.abc", "", kKey), true},
      {"nothing", "", false},
      {"cut in the header", good.substr(0, 25), false},
      {"another child's page", EncodeRecoveryCopy("010227.bob", "hello", kKey), false},
      {"a name leading elsewhere", EncodeRecoveryCopy("../010227.abc", "hello", kKey), false},
      {"a name in a folder", EncodeRecoveryCopy("x/010227.abc", "hello", kKey), false},
      {"a zero byte in the text", EncodeRecoveryCopy("010227.abc", std::string("a\0b", 3), kKey),
       false},
      {"longer than a page",
       EncodeRecoveryCopy("010227.abc", std::string(pagefile::kLoadLimit, 'x'), kKey), false},
      {"another kind of file", "WRENQUILL RECOVERZ\r\n010227.abc\r\nx", false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(DecodeRecoveryCopy(c.bytes, "abc", kKey).has_value(), c.decodes) << c.what;
}

// A copy older than its page has nothing the page lacks: it goes instead of being
// offered. One newer than its page, or of a page never saved, is offered.
TEST_F(Recovery, OnlyACopyNewerThanItsPageIsOffered) {
  const std::string page = Data() + "010227.abc";
  std::string saved = "saved";
  ASSERT_TRUE(WritePageFile(page, kKey, saved, false).ok);
  ASSERT_TRUE(WriteRecoveryCopy(CopyPath(), "010227.abc", "newer", kKey));
  Age(CopyPath(), 5);
  ASSERT_TRUE(FindRecoveryCopy(Data(), "abc", kKey));
  Age(page, 10);
  EXPECT_FALSE(FindRecoveryCopy(Data(), "abc", kKey));
  EXPECT_EQ(Bytes(CopyPath()), "<missing>");

  ASSERT_TRUE(WriteRecoveryCopy(CopyPath(), "010327.abc", "never saved", kKey));
  ASSERT_TRUE(FindRecoveryCopy(Data(), "abc", kKey));
  // A link under the copy's name is not read.
  ASSERT_TRUE(RemoveRecoveryCopy(CopyPath()));
  const std::string elsewhere = Data() + "elsewhere";
  QFile(QString::fromStdString(elsewhere)).open(QIODevice::WriteOnly);
  ASSERT_TRUE(WriteRecoveryCopy(elsewhere, "010327.abc", "x", kKey));
  ASSERT_EQ(::symlink("elsewhere", CopyPath().c_str()), 0);
  EXPECT_FALSE(FindRecoveryCopy(Data(), "abc", kKey));
  EXPECT_FALSE(WriteRecoveryCopy(CopyPath(), "010327.abc", "y", kKey));
}

// The keeper writes once typing pauses, never while nothing changed, and at
// least every so often while typing goes on; Discard takes the copy away.
TEST_F(Recovery, KeeperWritesAfterAPauseAndOnlyWhenNeeded) {
  int argc = 0;
  QCoreApplication app(argc, nullptr);
  constexpr int kPause = 100, kLongest = 400;
  std::string text = "a";
  bool unsaved = true;
  TRecoveryKeeper keeper(CopyPath(), kKey, [&]() -> std::optional<std::string> {
    if (!unsaved) return std::nullopt;
    return text;
  });
  keeper.SetTimes(kPause, kLongest);
  keeper.SetPage("010227.abc");

  keeper.Changed();
  EXPECT_EQ(keeper.Written(), 0) << "nothing is written while the typing goes on";
  EXPECT_TRUE(QTest::qWaitFor([&] { return keeper.Written() == 1; }, kPause * 20));
  EXPECT_EQ(FindRecoveryCopy(Data(), "abc", kKey)->text, "a");
  // No change, no copy.
  keeper.WriteNow();
  QTest::qWait(kPause * 2);
  EXPECT_EQ(keeper.Written(), 1);

  // Typing with no pause still gets a copy once the longest wait is over.
  QElapsedTimer typing;
  typing.start();
  while (keeper.Written() == 1 && typing.elapsed() < kLongest * 10) {
    text += "b";
    keeper.Changed();
    QTest::qWait(kPause / 4);
  }
  EXPECT_EQ(keeper.Written(), 2);
  EXPECT_GE(typing.elapsed(), kLongest);
  EXPECT_EQ(FindRecoveryCopy(Data(), "abc", kKey)->text, text);

  keeper.Changed();
  keeper.Discard();
  EXPECT_EQ(Bytes(CopyPath()), "<missing>");
  QTest::qWait(kPause * 2);
  EXPECT_EQ(keeper.Written(), 2) << "a discarded change is not written later";

  // A change that turns out to leave nothing unsaved takes the copy away.
  keeper.Changed();
  keeper.WriteNow();
  ASSERT_NE(Bytes(CopyPath()), "<missing>");
  unsaved = false;
  keeper.Changed();
  QTest::qWait(kPause * 3);
  EXPECT_EQ(Bytes(CopyPath()), "<missing>");
  EXPECT_EQ(keeper.Written(), 3);
}

}  // namespace

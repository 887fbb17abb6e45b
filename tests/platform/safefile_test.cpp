#include "platform/safefile.h"
#include "platform/filelock.h"
#include "tests/support/files.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <csignal>
#include <functional>
#include <string>

namespace {

// What is under a name, without following a link.
char Kind(const std::string& path) {
  struct stat st;
  if (::lstat(path.c_str(), &st) != 0) return '-';
  if (S_ISLNK(st.st_mode)) return 'l';
  if (S_ISREG(st.st_mode)) return 'f';
  if (S_ISDIR(st.st_mode)) return 'd';
  if (S_ISFIFO(st.st_mode)) return 'p';
  return '?';
}

class SafeFile : public ::testing::Test {
protected:
  std::string Path(const std::string& name) const {
    return dir.filePath(QString::fromStdString(name)).toStdString();
  }
  QStringList Names(const std::string& sub = {}) const {
    return QDir(QString::fromStdString(Path(sub)))
        .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                   QDir::Name);
  }

  QTemporaryDir dir;
};

}  // namespace

TEST(TemporaryName, IsTheFilesNameADotAndSixLettersOrDigits) {
  const std::pair<const char*, bool> cases[] = {
      {"030595.abc.Ab3dE9", true},   {"030595.abc.zzzzzz", true},  {"030595.abc.Ab3dE", false},
      {"030595.abc.Ab3dE9x", false}, {"030595.abc.Ab-dE9", false}, {"030595.abc.unreadable", false},
      {"030595.abcdAb3dE9", false},  {"CHEST.abc.Ab3dE9", false},  {"030595.abc.Ab3dE9.1", false},
      {"x030595.abc.Ab3dE9", false},
  };
  for (auto [name, temporary] : cases)
    EXPECT_EQ(IsTemporaryName(name, "030595.abc"), temporary) << name;
}

// A writer killed part way (here by the file size limit's signal) leaves its
// temporary behind; the next write of the same file removes it and nothing else.
TEST_F(SafeFile, NextWriteRemovesTheTemporariesOfKilledWritesOnly) {
  const std::string page = Path("030595.abc");
  ASSERT_TRUE(WriteAll(page, "old"));
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    const rlimit limit{4096, 4096};
    ::setrlimit(RLIMIT_FSIZE, &limit);
    WriteFileAtomically(page, std::string(100000, 'x'));
    ::_exit(0);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGXFSZ);
  ASSERT_EQ(Names().size(), 2) << Names().join(",").toStdString();

  // Names like a temporary's that are not one, or belong to another file, stay;
  // so does the temporary of a write that is still running.
  const char* others[] = {"030595.abc.unreadable", "030595.abc.Ab3dE", "CHEST.abc.Ab3dE9",
                          "030595.abc.Ab3dE9.1"};
  for (const char* name : others) ASSERT_TRUE(WriteAll(Path(name), "keep"));
  ASSERT_TRUE(QDir(dir.path()).mkdir("030595.abc.Dir001"));
  ASSERT_TRUE(WriteAll(Path("030595.abc.Live01"), "running"));
  const int live = ::open(Path("030595.abc.Live01").c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(live, 0);
  ASSERT_EQ(::flock(live, LOCK_EX), 0);

  ASSERT_TRUE(WriteFileAtomically(page, "new"));
  ::close(live);
  EXPECT_EQ(ReadAll(page), "new");
  EXPECT_EQ(Names(), QStringList({"030595.abc", "030595.abc.Ab3dE", "030595.abc.Ab3dE9.1",
                                  "030595.abc.Dir001", "030595.abc.Live01", "030595.abc.unreadable",
                                  "CHEST.abc.Ab3dE9"}));
  for (const char* name : others) EXPECT_EQ(ReadAll(Path(name)), "keep") << name;
}

TEST_F(SafeFile, OnlyRegularFilesAreReplacedAndLinksOnlyToThem) {
  ASSERT_TRUE(QDir(dir.path()).mkpath("data/sub"));
  ASSERT_TRUE(QDir(dir.path()).mkpath("data/folder"));
  ASSERT_TRUE(WriteAll(Path("outside"), "old"));
  ASSERT_TRUE(WriteAll(Path("data/inside"), "old"));
  ASSERT_TRUE(WriteAll(Path("data/sub/deeper"), "old"));
  ASSERT_EQ(::mkfifo(Path("data/pipe").c_str(), 0600), 0);
  auto link = [this](const std::string& to) {
    return [this, to] { ASSERT_EQ(::symlink(to.c_str(), Path("data/page").c_str()), 0); };
  };
  struct Case {
    const char* what;
    std::function<void()> make;
    TLinkRule rule;
    bool ok;
    const char* changed;  // the file that holds "new" afterwards, if any
  };
  const Case cases[] = {
      {"nothing there", [] {}, TLinkRule::StayInFolder, true, "data/page"},
      {"link to a file beside it", link("inside"), TLinkRule::StayInFolder, true, "data/inside"},
      {"link to a file below", link(Path("data/sub/deeper")), TLinkRule::StayInFolder, true,
       "data/sub/deeper"},
      {"link out of the folder", link("../outside"), TLinkRule::StayInFolder, false, nullptr},
      {"link out, settings rule", link("../outside"), TLinkRule::AnyRegularFile, true, "outside"},
      {"link to a pipe", link("pipe"), TLinkRule::AnyRegularFile, false, nullptr},
      {"link to a folder", link("folder"), TLinkRule::AnyRegularFile, false, nullptr},
      {"link to nothing", link("gone"), TLinkRule::AnyRegularFile, false, nullptr},
      {"pipe under the name", [this] { ASSERT_EQ(::mkfifo(Path("data/page").c_str(), 0600), 0); },
       TLinkRule::AnyRegularFile, false, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.make();
    const char before = Kind(Path("data/page"));
    EXPECT_EQ(WriteFileAtomically(Path("data/page"), "new", c.rule), c.ok);
    EXPECT_EQ(Kind(Path("data/page")), c.ok && before == '-' ? 'f' : before);
    for (const char* name : {"outside", "data/inside", "data/sub/deeper"})
      EXPECT_EQ(ReadAll(Path(name)), c.changed && name == std::string(c.changed) ? "new" : "old")
          << name;
    EXPECT_EQ(Kind(Path("data/pipe")), 'p');
    EXPECT_EQ(Kind(Path("data/gone")), '-');
    EXPECT_EQ(Names("data").filter(".").filter("page").size(), 0) << "a temporary was left";
    // Each case starts afresh.
    ::unlink(Path("data/page").c_str());
    for (const char* name : {"outside", "data/inside", "data/sub/deeper"})
      ASSERT_TRUE(WriteAll(Path(name), "old"));
  }
}

TEST_F(SafeFile, ReplacedFileKeepsItsPermissions) {
  const std::string path = Path("private");
  ASSERT_TRUE(WriteAll(path, "old"));
  ASSERT_EQ(::chmod(path.c_str(), 0600), 0);
  ASSERT_TRUE(WriteFileAtomically(path, "new"));
  struct stat st;
  ASSERT_EQ(::stat(path.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0600u);
}

TEST_F(SafeFile, LockExcludesOtherHoldersUntilReleasedOrItsHolderDies) {
  const std::string path = Path("x.lock");
  {
    TFileLock first(path, TFileLock::TWait::DontBlock);
    ASSERT_TRUE(first.Held());
    TFileLock second(path, TFileLock::TWait::DontBlock);
    EXPECT_FALSE(second.Held());
    EXPECT_TRUE(second.HeldElsewhere());
    first.Release();
    EXPECT_TRUE(TFileLock(path, TFileLock::TWait::DontBlock).Held());
  }

  // A holder killed outright frees the lock; whatever it left in the file does not matter.
  int ready[2];
  ASSERT_EQ(::pipe(ready), 0);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    TFileLock held(path, TFileLock::TWait::Block);
    ASSERT_TRUE(WriteAll(path, "12345 garbage"));
    char c = held.Held() ? 'y' : 'n';
    if (::write(ready[1], &c, 1) != 1) ::_exit(1);
    ::pause();
    ::_exit(0);
  }
  char c = 0;
  ASSERT_EQ(::read(ready[0], &c, 1), 1);
  ASSERT_EQ(c, 'y');
  EXPECT_FALSE(TFileLock(path, TFileLock::TWait::DontBlock).Held());
  ::kill(child, SIGKILL);
  ::waitpid(child, nullptr, 0);
  EXPECT_TRUE(TFileLock(path, TFileLock::TWait::DontBlock).Held());
  ::close(ready[0]);
  ::close(ready[1]);
}

TEST_F(SafeFile, LockIsNeverTakenThroughALinkOrOnAFolder) {
  ASSERT_TRUE(WriteAll(Path("real.lock"), ""));
  ASSERT_EQ(::symlink("real.lock", Path("link.lock").c_str()), 0);
  ASSERT_TRUE(QDir(dir.path()).mkdir("dir.lock"));
  for (const char* name : {"link.lock", "dir.lock"}) {
    TFileLock lock(Path(name), TFileLock::TWait::Block);
    EXPECT_FALSE(lock.Held()) << name;
    EXPECT_FALSE(lock.HeldElsewhere()) << name;
  }
}

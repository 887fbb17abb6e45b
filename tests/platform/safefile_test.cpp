#include "platform/safefile.h"
#include "platform/filelock.h"
#include "platform/privacy.h"

#include <gtest/gtest.h>

#include "tests/support/files.h"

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
#include <vector>

namespace {

// What is under a name, without following a link.
char Kind(const std::string& path) {
  struct stat st;
  // Any failure of lstat counts as nothing there. A link whose target is gone still gives 'l'.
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
  // Hidden and system entries are included, so that pipes and broken links show up too. Sorting by
  // name lets the result be compared with a fixed list.
  QStringList Names(const std::string& sub = {}) const {
    return QDir(QString::fromStdString(Path(sub)))
        .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                   QDir::Name);
  }

  QTemporaryDir dir;
};

}  // namespace

TEST(TemporaryName, IsHiddenAndMarkedAsTheProgramsOwn) {
  EXPECT_EQ(TemporaryPathOf("/d/030595.abc"), "/d/.~030595.abc.wrenquill.tmp");
  EXPECT_EQ(TemporaryPathOf("PHONE.DAT"), ".~PHONE.DAT.wrenquill.tmp");
  // Names a person gives their own copies are never taken for a temporary.
  const std::pair<const char*, bool> cases[] = {
      {".~030595.abc.wrenquill.tmp", true}, {".~WRENQIL.INI.wrenquill.tmp", true},
      {"030595.abc.Ab3dE9", false},         {"PHONE.DAT.240524", false},
      {"WRENQIL.INI.backup", false},        {"030595.abc.backup", false},
      {".~lock.PHONE.DAT#", false},         {"~030595.abc.wrenquill.tmp", false},
      {".~030595.abc.wrenquill.tmp.1", false}, {".~.wrenquill.tmp", false},
  };
  for (auto [name, temporary] : cases) EXPECT_EQ(IsTemporaryName(name), temporary) << name;
}

// Copies that a parent makes by hand beside the program's files, however they
// are named, outlive any number of saves of those files.
TEST_F(SafeFile, UsersOwnCopiesSurviveSaves) {
  const char* copies[] = {"WRENQIL.INI.backup", "WRENQIL.INI.240524", "PHONE.DAT.240524",
                          "PHONE.DAT.backup",   "030595.abc.backup",  "030595.abc.Ab3dE9"};
  for (const char* name : copies) ASSERT_TRUE(WriteAll(Path(name), std::string("copy of ") + name));
  for (int i = 0; i < 20; ++i)
    for (const char* file : {"WRENQIL.INI", "PHONE.DAT", "030595.abc"})
      ASSERT_TRUE(WriteFileAtomically(Path(file), "save " + std::to_string(i)));
  for (const char* name : copies) EXPECT_EQ(ReadAll(Path(name)), std::string("copy of ") + name);
  EXPECT_EQ(Names().size(), std::size(copies) + 3) << Names().join(",").toStdString();
}

// A writer killed part way (here by the file size limit's signal) leaves its
// temporary behind. The next write of the same file takes it over; at the
// program's start the leftovers of every file go, and nothing else.
TEST_F(SafeFile, LeftoversOfKilledWritesGoAtTheNextWriteOrAtStart) {
  auto killedWrite = [this](const std::string& file) {
    ASSERT_TRUE(WriteAll(Path(file), "old"));
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      const rlimit limit{4096, 4096};
      ::setrlimit(RLIMIT_FSIZE, &limit);
      WriteFileAtomically(Path(file), std::string(100000, 'x'));
      ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGXFSZ);
    ASSERT_EQ(ReadAll(Path(file)), "old");
    ASSERT_EQ(ReadAll(TemporaryPathOf(Path(file))).size(), 4096u);
  };
  killedWrite("030595.abc");
  ASSERT_TRUE(WriteFileAtomically(Path("030595.abc"), "new"));
  EXPECT_EQ(ReadAll(Path("030595.abc")), "new");
  EXPECT_EQ(Names(), QStringList({"030595.abc"}));

  killedWrite("CHEST.abc");
  killedWrite("PHONE.DAT");
  // The temporary of a write still running stays, and so does a folder by a
  // temporary's name.
  int paused[2], go[2];
  ASSERT_EQ(::pipe(paused), 0);
  ASSERT_EQ(::pipe(go), 0);
  const pid_t running = ::fork();
  ASSERT_GE(running, 0);
  if (running == 0) {
    const bool ok = ReplaceFile(Path("LIVE.abc"), TLinkRule::NoLink, [&](std::string& bytes) {
      char c = 'p';
      // Tells the test it is in the middle of its write, then waits for the word.
      if (::write(paused[1], &c, 1) != 1 || ::read(go[0], &c, 1) != 1) return false;
      bytes = "finished";
      return true;
    });
    ::_exit(ok ? 0 : 1);
  }
  char c = 0;
  ASSERT_EQ(::read(paused[0], &c, 1), 1);
  ASSERT_TRUE(QDir(dir.path()).mkdir(".~DIR.abc.wrenquill.tmp"));
  RemoveLeftoverTemporaries(dir.path().toStdString());
  EXPECT_EQ(Names(), QStringList({".~DIR.abc.wrenquill.tmp", ".~LIVE.abc.wrenquill.tmp",
                                  "030595.abc", "CHEST.abc", "PHONE.DAT"}));
  ASSERT_EQ(::write(go[1], "g", 1), 1);
  int status = 0;
  ASSERT_EQ(::waitpid(running, &status, 0), running);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_EQ(ReadAll(Path("LIVE.abc")), "finished");
  EXPECT_EQ(ReadAll(Path("CHEST.abc")), "old");
  for (int fd : {paused[0], paused[1], go[0], go[1]}) ::close(fd);
}

// Writers of one file take turns: content made from what the file holds is never
// made from a version that another writer is replacing at that moment.
TEST_F(SafeFile, WritersOfOneFileTakeTurns) {
  const std::string counter = Path("PHONE.DAT");
  ASSERT_TRUE(WriteAll(counter, "0"));
  constexpr int kWriters = 4, kEach = 150;
  std::vector<pid_t> writers;
  for (int w = 0; w < kWriters; ++w) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      for (int i = 0; i < kEach; ++i) {
        const bool ok = ReplaceFile(counter, TLinkRule::NoLink, [&](std::string& bytes) {
          bytes = std::to_string(std::stoi(ReadAll(counter)) + 1);
          return true;
        });
        if (!ok) ::_exit(1);
      }
      ::_exit(0);
    }
    writers.push_back(child);
  }
  for (pid_t w : writers) {
    int status = 0;
    ASSERT_EQ(::waitpid(w, &status, 0), w);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  EXPECT_EQ(ReadAll(counter), std::to_string(kWriters * kEach));
  EXPECT_EQ(Names(), QStringList({"PHONE.DAT"}));
}

// What the content maker refuses leaves the file as it was.
TEST_F(SafeFile, RefusedContentLeavesTheFile) {
  ASSERT_TRUE(WriteAll(Path("PHONE.DAT"), "old"));
  errno = 0;
  EXPECT_FALSE(ReplaceFile(Path("PHONE.DAT"), TLinkRule::NoLink, [](std::string& bytes) {
    bytes = "half";
    errno = EEXIST;
    return false;
  }));
  EXPECT_EQ(errno, EEXIST);
  EXPECT_EQ(ReadAll(Path("PHONE.DAT")), "old");
  EXPECT_EQ(Names(), QStringList({"PHONE.DAT"}));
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
      {"nothing there", [] {}, TLinkRule::NoLink, true, "data/page"},
      {"link to a file beside it", link("inside"), TLinkRule::NoLink, false, nullptr},
      {"link to a file below", link(Path("data/sub/deeper")), TLinkRule::NoLink, false, nullptr},
      {"link out of the folder", link("../outside"), TLinkRule::NoLink, false, nullptr},
      {"link to nothing, no links", link("gone"), TLinkRule::NoLink, false, nullptr},
      {"link beside, settings rule", link("inside"), TLinkRule::AnyRegularFile, true,
       "data/inside"},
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
    EXPECT_EQ(Names("data").filter("wrenquill").size(), 0) << "a temporary was left";
    // Each case starts afresh.
    ::unlink(Path("data/page").c_str());
    for (const char* name : {"outside", "data/inside", "data/sub/deeper"})
      ASSERT_TRUE(WriteAll(Path(name), "old"));
  }
}

mode_t ModeOf(const std::string& path) {
  struct stat st;
  return ::lstat(path.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
}

// A file made only where nothing is yet: whole at once under its name, or not at
// all. A marker (a presence) is made the same way, only not flushed to the disk.
TEST_F(SafeFile, ANewFileAppearsWholeOrNotAtAllAndNeverReplacesAnything) {
  using TCreate = bool (*)(const std::string&, std::string_view);
  const std::pair<const char*, TCreate> makers[] = {{"file", CreateFileAtomically},
                                                    {"marker", CreateMarkerFile}};
  ASSERT_TRUE(WriteAll(Path("page"), "old"));
  for (auto [what, create] : makers) {
    SCOPED_TRACE(what);
    ASSERT_TRUE(create(Path("here"), "[Presence]\r\n"));
    EXPECT_EQ(ReadAll(Path("here")), "[Presence]\r\n");
    EXPECT_EQ(ModeOf(Path("here")), 0600u);

    struct TInTheWay {
      const char* what;
      std::function<void()> make;
    } inTheWay[] = {
        {"a file", [] {}},
        {"a link", [this] { ASSERT_EQ(::symlink("page", Path("here").c_str()), 0); }},
        {"a link to nothing", [this] { ASSERT_EQ(::symlink("gone", Path("here").c_str()), 0); }},
        {"a pipe", [this] { ASSERT_EQ(::mkfifo(Path("here").c_str(), 0600), 0); }},
    };
    for (const TInTheWay& c : inTheWay) {
      SCOPED_TRACE(c.what);
      if (std::string_view(c.what) != "a file") ::unlink(Path("here").c_str());
      c.make();
      const char before = Kind(Path("here"));
      errno = 0;
      EXPECT_FALSE(create(Path("here"), "new"));
      if (before == 'f') {
        EXPECT_EQ(errno, EEXIST);
      }
      EXPECT_EQ(Kind(Path("here")), before);
      EXPECT_EQ(ReadAll(Path("page")), "old");
      EXPECT_EQ(Names().filter("wrenquill").size(), 0) << "a temporary was left";
    }
    ::unlink(Path("here").c_str());

    // A write that fails (here a file size limit) leaves nothing under the name.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      std::signal(SIGXFSZ, SIG_IGN);
      const rlimit limit{4, 4};
      ::setrlimit(RLIMIT_FSIZE, &limit);
      ::_exit(create(Path("here"), "longer than four bytes") ? 1 : 0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "reported as made";
    EXPECT_EQ(Kind(Path("here")), '-');
    EXPECT_EQ(Names().filter("wrenquill").size(), 0) << "a temporary was left";
  }
}

// Another account of the machine reads nothing of a diary: whatever the umask,
// files are made and replaced for their owner alone, and so are the folders the
// program makes for itself.
TEST_F(SafeFile, FilesAndFoldersArePrivateWhateverTheUmask) {
  for (const mode_t mask : {0000, 0022, 0077, 0277}) {
    SCOPED_TRACE(mask);
    const QTemporaryDir in(dir.filePath("XXXXXX"));
    auto path = [&in](const char* name) { return in.filePath(name).toStdString(); };
    const mode_t old = ::umask(mask);
    ASSERT_TRUE(WriteAll(path("old"), "0644"));
    ::chmod(path("old").c_str(), 0644);
    const bool written = WriteFileAtomically(path("new"), "x") && WriteFileAtomically(path("old"), "x");
    const bool made = WriteNewFile(path("made"), "x");
    const bool locked = TFileLock(path("x.lock"), TFileLock::TWait::Block).Held();
    // A umask that closes folders to their owner leaves none to make one in.
    const bool ownerMask = (mask & 0700) != 0;
    const bool folders = ownerMask || MakePrivateFolder(path("a/b/data") + "/");
    ::umask(old);
    ASSERT_TRUE(written && made && locked && folders);
    for (const char* name : {"new", "old", "made", "x.lock"})
      EXPECT_EQ(ModeOf(path(name)), 0600u) << name;
    if (ownerMask) continue;
    EXPECT_EQ(ModeOf(path("a/b/data")), 0700u);
    // The folders above belong to the account, not to the program.
    EXPECT_EQ(ModeOf(path("a")), 0777u & ~mask);
  }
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

// Whatever is under a lock file's name that is no regular file is never used as a
// lock, and tells itself apart from a lock held elsewhere and from a lock file
// that cannot be made.
TEST_F(SafeFile, LockIsNeverTakenThroughALinkOrOnAFolderOrAPipe) {
  ASSERT_TRUE(WriteAll(Path("real.lock"), ""));
  ASSERT_EQ(::symlink("real.lock", Path("link.lock").c_str()), 0);
  ASSERT_EQ(::symlink("nothing", Path("dangling.lock").c_str()), 0);
  ASSERT_TRUE(QDir(dir.path()).mkdir("dir.lock"));
  ASSERT_EQ(::mkfifo(Path("pipe.lock").c_str(), 0600), 0);
  for (const char* name : {"link.lock", "dangling.lock", "dir.lock", "pipe.lock"}) {
    TFileLock lock(Path(name), TFileLock::TWait::Block);
    EXPECT_FALSE(lock.Held()) << name;
    EXPECT_FALSE(lock.HeldElsewhere()) << name;
    EXPECT_TRUE(lock.Damaged()) << name;
  }
  TFileLock nowhere(Path("missing/x.lock"), TFileLock::TWait::Block);
  EXPECT_FALSE(nowhere.Held() || nowhere.HeldElsewhere() || nowhere.Damaged());
  TFileLock held(Path("real.lock"), TFileLock::TWait::DontBlock);
  TFileLock second(Path("real.lock"), TFileLock::TWait::DontBlock);
  EXPECT_TRUE(held.Held());
  EXPECT_TRUE(second.HeldElsewhere() && !second.Damaged());
}

// The program's locks on a file system that grants an exclusive lock only on a
// file open for writing, as NFS does: this executable's own flock() enforces
// that rule for every lock the program's code linked into it takes.

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>
#include <atomic>
#include <cerrno>
#include <climits>
#include <string>
#include <vector>

#include "contacts/contactlist.h"
#include "data/entryfile.h"
#include "login/loginlogic.h"
#include "platform/profile.h"
#include "platform/safefile.h"

namespace {
std::atomic<int> refusedLocks{0};
// The files locked, by their names (the test runs on one thread).
std::vector<std::string> lockedFiles;
}  // namespace

extern "C" int flock(int fd, int operation) {
  if (operation & (LOCK_EX | LOCK_SH)) {
    char name[PATH_MAX] = {};
    const std::string link = "/proc/self/fd/" + std::to_string(fd);
    if (::readlink(link.c_str(), name, sizeof name - 1) > 0) lockedFiles.emplace_back(name);
  }
  const int mode = ::fcntl(fd, F_GETFL);
  if ((operation & LOCK_EX) && mode >= 0 && (mode & O_ACCMODE) == O_RDONLY) {
    ++refusedLocks;
    errno = EBADF;
    return -1;
  }
  return static_cast<int>(::syscall(SYS_flock, fd, operation));
}

namespace {

class NfsLocks : public testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    refusedLocks = 0;
    lockedFiles.clear();
  }
  std::string Path(const char* name) const { return dir_.filePath(name).toStdString(); }
  // Files in the folder other than file and the lock files: what a save left.
  int Temporaries(const char* file) const {
    int n = 0;
    for (const QString& name : QDir(dir_.path()).entryList(QDir::Files | QDir::Hidden))
      n += name != QLatin1String(file) && !name.endsWith(QLatin1String(".lock"));
    return n;
  }

  // Kills saves of PHONE.DAT after their temporary appeared, until one is left behind.
  void LeaveATemporary() {
    const std::string path = Path("PHONE.DAT"), big(64 << 20, 'x');
    const char* name = "PHONE.DAT";
    for (int attempt = 0; attempt < 50 && Temporaries(name) == 0; ++attempt) {
      const pid_t pid = ::fork();
      ASSERT_GE(pid, 0);
      if (pid == 0) {
        WriteFileAtomically(path, big);
        ::_exit(0);
      }
      while (Temporaries(name) == 0 && ::waitpid(pid, nullptr, WNOHANG) == 0) ::usleep(100);
      ::kill(pid, SIGKILL);
      ::waitpid(pid, nullptr, 0);
    }
    ASSERT_GT(Temporaries(name), 0) << "no save was caught before its rename";
  }

  QTemporaryDir dir_;
};

TEST_F(NfsLocks, TheRuleHolds) {
  const int fd = ::open(Path("probe").c_str(), O_RDONLY | O_CREAT, 0600);
  ASSERT_GE(fd, 0);
  EXPECT_NE(::flock(fd, LOCK_EX | LOCK_NB), 0);
  EXPECT_EQ(errno, EBADF);
  ::close(fd);
}

// Every lock the program takes, whatever file it guards, works under the rule.
TEST_F(NfsLocks, EveryLockIsOnAFileOpenForWriting) {
  TProfile settings(Path("WRENQIL.INI"));
  ASSERT_TRUE(settings.WriteString("File Locations", "DiaryDirectory", dir_.path().toStdString() + "/"));
  ASSERT_TRUE(settings.WriteString("ann", "Name", "Anna"));

  std::string text = "A page.";
  EXPECT_TRUE(WritePageFile(Path("030595.ann"), 23, text, false).ok);
  TContactList list(Path("PHONE.DAT"));
  list.Load();
  list.InsertSorted(TContactRecord::FromTexts("Bob Brown", "Elm Street 1", "555", ""));
  EXPECT_TRUE(list.Save().ok);

  TDiaryHold hold = HoldDiary(settings, "ann");
  EXPECT_TRUE(hold.lock.Held());
  EXPECT_TRUE(HoldDiary(settings, "ann").inUse) << "the diary's lock does not hold";
  EXPECT_EQ(refusedLocks, 0) << "a lock was asked for on a file open only for reading";
  // A file server's locks can be mandatory (SMB): a lock on a file that others
  // read would stop them reading it.
  ASSERT_FALSE(lockedFiles.empty());
  for (const char* read : {"WRENQIL.INI", "030595.ann", "PHONE.DAT"})
    for (const std::string& locked : lockedFiles)
      EXPECT_NE(locked, Path(read)) << "a lock on " << read << " itself";
}

// A save killed before its rename leaves a temporary; the next save of the same
// file, and the sweep at the program's start, clear it under the rule as well.
TEST_F(NfsLocks, LeftoverTemporariesAreCleaned) {
  const std::string path = Path("PHONE.DAT");
  ASSERT_TRUE(WriteFileAtomically(path, "old"));
  LeaveATemporary();
  RemoveLeftoverTemporaries(dir_.path().toStdString());
  EXPECT_EQ(Temporaries("PHONE.DAT"), 0) << "the start-up sweep";

  LeaveATemporary();
  ASSERT_TRUE(WriteFileAtomically(path, "new"));
  EXPECT_EQ(Temporaries("PHONE.DAT"), 0) << "the next save";
  EXPECT_EQ(refusedLocks, 0);
}

}  // namespace

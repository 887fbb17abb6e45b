/*
 * Checks reading and saving of page files on a real file system, with a fresh temporary folder for
 * each test. A save scrambles the text with a key on its way to disk, and a read undoes this and
 * reports whether the page was read, missing or unreadable. Most tests prepare a file, save or
 * read it, then look at the raw bytes and the folder's listing, so that leftovers show as well as
 * wrong content. Failures that can't be set up in the test process itself, such as exhausted file
 * handles or a write cut short, are produced in a forked child, whose exit status carries the
 * result back.
 */
#include "data/entryfile.h"

#include "data/scrambler.h"
#include "test_files.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <csignal>
#include <functional>
#include <string>

namespace {

constexpr int16_t kKey = 15;
constexpr int16_t kOtherKey = 9;

// Compares as unsigned, because where char is signed a code from 128 up would be negative and fall
// below the range.
bool InSpan(char c) {
  const auto u = static_cast<unsigned char>(c);
  return u >= scramble::kLo && u <= scramble::kHi;
}

// Page text of the given length: lines of words, CR LF, and codes from 128 up.
std::string PageText(size_t length) {
  const std::string line = "Dear diary, today Anna found 3 \xe9toiles \xbb\xff\x80!\r\n";
  std::string s;
  while (s.size() < length) s += line;
  // Cuts the last line wherever the length falls, so the size is exact even when that splits a CR
  // LF pair.
  s.resize(length);
  return s;
}

// Takes the text by value, since ScrambleText works in place and callers still need their plain
// copy.
std::string Scrambled(std::string text, int16_t key) {
  ScrambleText(text, key);
  return text;
}

// Runs body in a child process in which no further file can be opened, not even
// by root, as in a folder that takes no new file; returns body's result, or -1.
int InChildWithoutFreeHandles(const std::function<int()>& body) {
  const pid_t child = ::fork();
  if (child < 0) return -1;
  // The child leaves only through _exit, which runs no destructors or exit handlers. A normal exit
  // could have the child clean up things the parent is still using.
  if (child == 0) {
    // open returns the lowest free descriptor number. If that is 5, numbers 0 to 4 are in use, and
    // a limit of 5 leaves no number for a new file while the open ones keep working.
    const int lowestFree = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    // 100 and 101 mark a failed setup, apart from the small numbers the bodies return.
    if (lowestFree < 0) ::_exit(100);
    ::close(lowestFree);
    const rlimit limit{static_cast<rlim_t>(lowestFree), static_cast<rlim_t>(lowestFree)};
    if (::setrlimit(RLIMIT_NOFILE, &limit) != 0) ::_exit(101);
    ::_exit(body());
  }
  int status = 0;
  // A child ended by a signal has no exit status, so it counts as -1 as well.
  if (::waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

class PageFile : public ::testing::Test {
protected:
  std::string Path(const char* name) const { return dir.filePath(name).toStdString(); }
  QStringList Names() const { return Listing(dir.path()); }

  // Must stay declared before page: members are initialised in this order, and page's initialiser
  // calls Path, which reads dir. The folder is deleted with the fixture.
  QTemporaryDir dir;
  std::string page = Path("030595.abc");
};

}  // namespace

TEST_F(PageFile, SavedPageIsScrambledOnDiskAndReadsBack) {
  std::string text;
  // Covers each byte value but zero, which a page may not contain.
  for (int c = 1; c < 256; ++c) text += static_cast<char>(c);
  text += "\r\nSecond line\r\n";
  // WritePageFile gets the string itself, so a separate copy is needed to see that it comes back
  // unchanged.
  const std::string plain = text;

  const TPageSave save = WritePageFile(page, kKey, text, false);
  ASSERT_TRUE(save.ok);
  EXPECT_EQ(save.backupPath, "");
  EXPECT_EQ(text, plain);

  const std::string disk = ReadBytes(page);
  ASSERT_EQ(disk.size(), plain.size());
  // Each byte within the scrambled range must differ on disk and each one outside it must be the
  // same. Line ends and high codes therefore stay readable in the raw file, and the length doesn't
  // change.
  for (size_t i = 0; i < plain.size(); ++i) {
    if (InSpan(plain[i])) {
      EXPECT_NE(disk[i], plain[i]) << "byte " << i;
    } else {
      EXPECT_EQ(disk[i], plain[i]) << "byte " << i;
    }
  }

  const TPageLoad load = ReadPageFile(page, kKey);
  EXPECT_EQ(load.state, TPageRead::Read);
  EXPECT_EQ(load.text, plain);
}

// 65534 bytes is the longest page that loads. One byte more makes the file unreadable as a whole,
// with empty text rather than a shortened page.
TEST_F(PageFile, LengthDecidesWhetherAFileLoads) {
  struct Case {
    size_t length;
    TPageRead state;
  };
  const Case cases[] = {
      {0, TPageRead::Read},
      {1, TPageRead::Read},
      {65534, TPageRead::Read},
      {65535, TPageRead::Unreadable},
      {200000, TPageRead::Unreadable},
  };
  for (const Case& c : cases) {
    const std::string plain = PageText(c.length);
    // Written directly, because WritePageFile refuses the longer texts and couldn't create these
    // files.
    WriteBytes(page, Scrambled(plain, kKey));
    const TPageLoad load = ReadPageFile(page, kKey);
    EXPECT_EQ(load.state, c.state) << c.length;
    EXPECT_EQ(load.text, c.state == TPageRead::Read ? plain : "") << c.length;
  }
}

TEST_F(PageFile, ZeroByteInsideIsUnreadable) {
  // The length of 10 is given because the constructor would otherwise stop at the zero byte after
  // "Dear".
  WriteBytes(page, std::string("Dear\0diary", 10));
  const TPageLoad load = ReadPageFile(page, kKey);
  EXPECT_EQ(load.state, TPageRead::Unreadable);
  EXPECT_EQ(load.text, "");
}

TEST_F(PageFile, OnlyARegularFileIsOpened) {
  ASSERT_TRUE(QDir(dir.path()).mkdir("030595.abc"));
  const std::string pipe = Path("040595.abc");
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);

  // A blocking open of the pipe would wait for a writer forever; end the run instead.
  ::alarm(30);
  // A folder, a pipe and a device count as missing, the same as a name that doesn't exist: none of
  // them holds a page.
  for (const std::string& path :
       {Path("missing.abc"), page, pipe, std::string("/dev/null"), Path("missing/030595.abc")}) {
    const TPageLoad load = ReadPageFile(path, kKey);
    EXPECT_EQ(load.state, TPageRead::Missing) << path;
    EXPECT_EQ(load.text, "") << path;
  }
  ::alarm(0);
}

// The file carries nothing that tells which key it was saved with, so a wrong key isn't reported
// as an error. The read succeeds with the right length, and only the bytes outside the scrambled
// range match.
TEST_F(PageFile, OtherKeyShowsScrambledText) {
  std::string text = PageText(500);
  const std::string plain = text;
  ASSERT_TRUE(WritePageFile(page, kKey, text, false).ok);

  const TPageLoad load = ReadPageFile(page, kOtherKey);
  ASSERT_EQ(load.state, TPageRead::Read);
  ASSERT_EQ(load.text.size(), plain.size());
  EXPECT_NE(load.text, plain);
  for (size_t i = 0; i < plain.size(); ++i)
    if (!InSpan(plain[i])) {
      EXPECT_EQ(load.text[i], plain[i]) << "byte " << i;
    }
}

// An empty page is a file of zero bytes that reads as Read, which keeps it distinct from a page
// that doesn't exist.
TEST_F(PageFile, EmptiedPageSavesAsZeroBytes) {
  std::string text = "Hello";
  ASSERT_TRUE(WritePageFile(page, kKey, text, false).ok);
  std::string empty;
  ASSERT_TRUE(WritePageFile(page, kKey, empty, false).ok);
  EXPECT_EQ(ReadBytes(page), "");
  const TPageLoad load = ReadPageFile(page, kKey);
  EXPECT_EQ(load.state, TPageRead::Read);
  EXPECT_EQ(load.text, "");
}

// The save applies the same limits as the load, length and zero bytes, before it leaves anything
// in the folder. Text that is refused stays with the caller unchanged.
TEST_F(PageFile, SaveRefusesTextThatCouldNotBeLoadedAgain) {
  for (const std::string& bad : {PageText(65535), std::string("Dear\0diary", 10)}) {
    std::string text = bad;
    EXPECT_FALSE(WritePageFile(page, kKey, text, false).ok) << bad.size();
    EXPECT_EQ(text, bad);
    EXPECT_TRUE(Names().isEmpty());
  }
  std::string largest = PageText(65534);
  ASSERT_TRUE(WritePageFile(page, kKey, largest, false).ok);
  EXPECT_EQ(ReadPageFile(page, kKey).text, largest);
}

TEST_F(PageFile, DataDirectoryThatCannotExistGivesEmptyPagesAndFailedSaves) {
  WriteBytes(Path("plain"), "x");
  // The first path lies in a folder that doesn't exist, the second treats a regular file as a
  // folder. A save must neither create the folder nor touch the file.
  for (const std::string& path : {Path("nowhere/030595.abc"), Path("plain/030595.abc")}) {
    EXPECT_EQ(ReadPageFile(path, kKey).state, TPageRead::Missing) << path;
    std::string text = "Dear diary";
    for (bool keep : {false, true}) {
      EXPECT_FALSE(WritePageFile(path, kKey, text, keep).ok) << path;
      EXPECT_EQ(text, "Dear diary");
    }
  }
  EXPECT_EQ(Names(), QStringList{"plain"});
  EXPECT_EQ(ReadBytes(Path("plain")), "x");
}

TEST_F(PageFile, DataDirectoryThatTakesNoNewFileFailsSaveAndKeepsThePage) {
  WriteBytes(page, "old");
  // Both saves use the same string, so the second also shows that the first gave it back intact.
  // The body returns a number because the child's memory, along with any failed expectation, is
  // lost to the parent.
  const int status = InChildWithoutFreeHandles([this] {
    std::string text = "new";
    const bool ok = WritePageFile(page, kKey, text, false).ok;
    const bool keptOk = WritePageFile(page, kKey, text, true).ok;
    return ok || keptOk ? 1 : text != "new" ? 2 : 0;
  });
  EXPECT_EQ(status, 0) << "1: a save reported success, 2: text not restored";
  EXPECT_EQ(ReadBytes(page), "old");
  EXPECT_EQ(Names(), QStringList{"030595.abc"});
}

// The page exists but no handle is left to open it. Calling it missing would make an existing page
// look like one never written.
TEST_F(PageFile, FileThatCannotBeOpenedIsUnreadableNotMissing) {
  WriteBytes(page, "old");
  const int status = InChildWithoutFreeHandles([this] {
    const TPageRead state = ReadPageFile(page, kKey).state;
    return state == TPageRead::Unreadable ? 0 : state == TPageRead::Missing ? 1 : 2;
  });
  EXPECT_EQ(status, 0) << "1: missing, 2: read";
}

TEST_F(PageFile, KeepExistingMovesUnreadableFilesAsideWithNumbers) {
  const char* backups[] = {"030595.abc.unreadable", "030595.abc.unreadable.1",
                           "030595.abc.unreadable.2"};
  for (int i = 0; i < 3; ++i) {
    // Over the limit, so the page can't be loaded, and one byte longer each round, so each backup
    // can be told from the others.
    const std::string old = PageText(65535 + i);
    WriteBytes(page, old);
    ASSERT_EQ(ReadPageFile(page, kKey).state, TPageRead::Unreadable);

    std::string text = "Fresh page " + std::to_string(i);
    const TPageSave save = WritePageFile(page, kKey, text, true);
    ASSERT_TRUE(save.ok);
    // The first backup takes the plain suffix and later ones the next free number, so no earlier
    // backup is overwritten.
    EXPECT_EQ(save.backupPath, Path(backups[i]));
    EXPECT_EQ(ReadBytes(Path(backups[i])), old);
    EXPECT_EQ(ReadPageFile(page, kKey).text, "Fresh page " + std::to_string(i));
  }
  // The current page and its three backups; a leftover temporary would make five.
  EXPECT_EQ(Names().size(), 4);
}

TEST_F(PageFile, KeepExistingWithoutAFileMovesNothing) {
  std::string text = "First page";
  const TPageSave save = WritePageFile(page, kKey, text, true);
  ASSERT_TRUE(save.ok);
  EXPECT_EQ(save.backupPath, "");
  EXPECT_EQ(Names(), QStringList{"030595.abc"});
}

// With 242 characters the backup's name comes to 253 and fits, but the temporary's comes to 258
// and can't be created. The save thus fails although a backup name was possible, and the folder
// must end up as it began.
TEST_F(PageFile, KeepExistingFailsWholeWhenTheSaveFails) {
  // A name with room for ".unreadable" (11 more characters) but not for the
  // save's temporary (16 more) within the 255 allowed.
  const QString name(242, QLatin1Char('p'));
  const std::string path = dir.filePath(name).toStdString();
  WriteBytes(path, "old page");

  for (bool keep : {true, false}) {
    std::string text = "new page";
    const TPageSave kept = WritePageFile(path, kKey, text, keep);
    EXPECT_FALSE(kept.ok);
    EXPECT_EQ(kept.backupPath, "");
    EXPECT_EQ(text, "new page");
    EXPECT_EQ(ReadBytes(path), "old page");
    // The second name given to the old page goes again with the failed save.
    EXPECT_EQ(Names(), QStringList{name});
  }
}

// Asking to keep the existing file doesn't make a folder movable: the save fails in both modes and
// no backup path is reported.
TEST_F(PageFile, FolderAtThePagesNameIsNeitherReplacedNorMoved) {
  ASSERT_TRUE(QDir(dir.path()).mkdir("030595.abc"));
  for (bool keep : {false, true}) {
    std::string text = "Dear diary";
    const TPageSave save = WritePageFile(page, kKey, text, keep);
    EXPECT_FALSE(save.ok) << keep;
    EXPECT_EQ(save.backupPath, "") << keep;
  }
  EXPECT_TRUE(QFileInfo(QString::fromStdString(page)).isDir());
  EXPECT_EQ(Names(), QStringList{"030595.abc"});
}

TEST_F(PageFile, SaveCutShortLeavesTheOldFileIntact) {
  const std::string old = Scrambled(PageText(300), kKey);
  for (bool keep : {false, true}) {
    WriteBytes(page, old);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      // The file size limit stops the write part way, as a full disk would.
      ::signal(SIGXFSZ, SIG_IGN);
      // Ignoring the signal turns the write past 1024 bytes into an ordinary error, so the save's
      // own failure path runs. The limit holds for the child alone, and the parent can still write
      // the page for the next round.
      const rlimit limit{1024, 1024};
      ::setrlimit(RLIMIT_FSIZE, &limit);
      std::string text = PageText(8192);
      const std::string plain = text;
      const TPageSave save = WritePageFile(page, kKey, text, keep);
      ::_exit(save.ok ? 1 : text != plain ? 2 : 0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << keep;
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1: save reported success, 2: text not restored";
    EXPECT_EQ(ReadBytes(page), old) << keep;
    EXPECT_EQ(Names(), QStringList{"030595.abc"}) << keep;
  }
}

// Killed in the middle of saving over a page that could not be read (here by the
// file size limit's signal), the save leaves the old bytes under the page's name.
TEST_F(PageFile, KillDuringSaveOverAnUnreadablePageLeavesThePage) {
  // 70000 bytes is above the 65534 a page may have, so this counts as a page that could not be
  // read.
  const std::string old = PageText(70000);
  WriteBytes(page, old);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // The signal keeps its default action here, so the 8192-byte text kills the child during the
    // write and none of the save's cleanup runs.
    const rlimit limit{1024, 1024};
    ::setrlimit(RLIMIT_FSIZE, &limit);
    std::string text = PageText(8192);
    WritePageFile(page, kKey, text, true);
    ::_exit(0);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  // Proves that the child died at the limit; a normal exit would mean the save was never
  // interrupted.
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGXFSZ);
  EXPECT_EQ(ReadBytes(page), old);

  // The next save keeps the old bytes aside and leaves no temporary behind.
  std::string text = "Fresh page";
  const TPageSave save = WritePageFile(page, kKey, text, true);
  ASSERT_TRUE(save.ok);
  EXPECT_EQ(ReadBytes(save.backupPath), old);
  EXPECT_EQ(ReadPageFile(page, kKey).text, "Fresh page");
  // Backups are matched by prefix because the killed save may already have given the old page a
  // backup name, which moves the next one on to a number.
  for (const QString& name : Names())
    EXPECT_TRUE(name == "030595.abc" || name.startsWith("030595.abc.unreadable"))
        << name.toStdString();
}

// A page is replaced only as a file of its own: a link under its name is never
// written through, wherever it leads, inside the data folder or out of it. The
// text stays with the child, and every file stays as it was.
TEST_F(PageFile, LinkUnderThePagesNameIsRefusedWhereverItLeads) {
  QTemporaryDir outside;
  const std::string victim = outside.filePath("victim").toStdString();
  const char* inside[] = {"030595.bob", "PHONE.DAT", "CHEST.abc"};
  for (const char* name : inside) WriteBytes(Path(name), std::string("precious ") + name);
  WriteBytes(victim, "precious");
  // The targets cover an absolute path outside the folder, two relative names, which resolve from
  // the link's own folder, and an absolute path inside it.
  for (const std::string& to :
       {victim, std::string("030595.bob"), std::string("PHONE.DAT"), Path("CHEST.abc")}) {
    ASSERT_EQ(::symlink(to.c_str(), page.c_str()), 0);
    for (bool keep : {false, true}) {
      std::string text = "Dear diary";
      EXPECT_FALSE(WritePageFile(page, kKey, text, keep).ok) << to << keep;
      EXPECT_EQ(text, "Dear diary");
    }
    // The link itself must survive both attempts. It is then removed, since symlink fails when the
    // name is already taken.
    EXPECT_TRUE(QFileInfo(QString::fromStdString(page)).isSymLink());
    ASSERT_EQ(::unlink(page.c_str()), 0);
  }
  EXPECT_EQ(ReadBytes(victim), "precious");
  for (const char* name : inside) EXPECT_EQ(ReadBytes(Path(name)), std::string("precious ") + name);
  EXPECT_EQ(Names(), QStringList({"030595.bob", "CHEST.abc", "PHONE.DAT"}));
}

namespace {

// What a save with a check does with the file it finds: kept beside when it is
// no longer the page that was read, by size and content, never by time alone.
struct TCheckCase {
  const char* what;
  const char* before;  // the page when it was read; nullptr: there was none
  const char* now;     // the file found at the save; nullptr: gone
  bool touched;        // its time changed while its bytes did not
  bool kept;
};

// GoogleTest finds this overload through the type's namespace and prints the case's description
// instead of its raw bytes.
void PrintTo(const TCheckCase& c, std::ostream* os) { *os << c.what; }

// PageFile already derives from testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class PageCheck : public PageFile, public testing::WithParamInterface<TCheckCase> {};

TEST_P(PageCheck, KeepsAnotherVersionOnlyWhenTheBytesChanged) {
  const TCheckCase& c = GetParam();
  const std::string page = Path("030595.abc");
  // Holds the stamp of the page as last read, empty when there was none, and a function giving the
  // n-th name for another version. For n = 1 that is "030595~1.abc".
  TPageCheck check{{}, [this](int n) { return Path(("030595~" + std::to_string(n) + ".abc").c_str()); }};
  if (c.before) {
    std::string text = c.before;
    ASSERT_TRUE(WritePageFile(page, kKey, text, false).ok);
    check.read = ReadPageFile(page, kKey).stamp;
  }
  // Plays the part of another program changing or removing the page between the read and the save.
  if (c.now) {
    std::string text = c.now;
    ASSERT_TRUE(WritePageFile(page, kKey, text, false).ok);
  } else {
    ::unlink(page.c_str());
  }
  if (c.touched) {
    // Sets access and modification time five seconds ahead, so the time differs from the stamp
    // even on a file system with coarse times.
    const timespec later[2] = {{time(nullptr) + 5, 0}, {time(nullptr) + 5, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, page.c_str(), later, 0), 0);
  }
  std::string mine = "Mine.";
  const TPageSave save = WritePageFile(page, kKey, mine, false, &check);
  ASSERT_TRUE(save.ok);
  EXPECT_EQ(ReadPageFile(page, kKey).text, "Mine.");
  EXPECT_EQ(save.otherPath, c.kept ? Path("030595~1.abc") : "");
  if (c.kept) {
    // The version set aside still reads with the same key, so it remains a usable page under its
    // new name.
    EXPECT_EQ(ReadPageFile(save.otherPath, kKey).text, c.now);
  }
  EXPECT_EQ(save.stamp, ReadPageFile(page, kKey).stamp) << "the stamp of the file as written";
}

// "Morning." and "Evening." are both 8 bytes long, so size alone can't tell them apart and the
// content has to decide. A page deleted elsewhere leaves nothing to keep, so the save just writes
// it anew.
INSTANTIATE_TEST_SUITE_P(
    Cases, PageCheck,
    testing::Values(TCheckCase{"unchanged", "Morning.", "Morning.", false, false},
                    TCheckCase{"only its time changed", "Morning.", "Morning.", true, false},
                    TCheckCase{"changed, same length", "Morning.", "Evening.", false, true},
                    TCheckCase{"changed, time put back", "Morning.", "Evening!", true, true},
                    TCheckCase{"made elsewhere since", nullptr, "Evening.", false, true},
                    TCheckCase{"deleted elsewhere since", "Morning.", nullptr, false, false}));

}  // namespace

/*
 * Tests settings kept as sections of key=value lines, from plain text up to files shared by
 * processes. The profile_text tests pass content in and compare what comes out, touching no disk.
 * The TProfile tests work on a path in a temporary folder made afresh for each test, and often
 * compare the whole file byte for byte. Where a resource limit or a second writer is needed, the
 * test forks, and the child reports through its exit status, in one test also through a pipe.
 */
#include "platform/profile.h"

#include "platform/filelock.h"
#include "tests/support/files.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <csignal>
#include <string>

namespace {

// Nothing exists under the path until a test writes it, so a test that skips WriteAll starts from
// a missing file.
class ProfileFile : public ::testing::Test {
protected:
  QTemporaryDir dir;
  // Must stay below dir: members are initialised in the order they are declared, and this one asks
  // dir for its path.
  std::string path = dir.filePath("WRENQIL.INI").toStdString();
};

}  // namespace

TEST(ProfileLookup, ReadsValuesByTheProfileRules) {
  struct Case {
    const char* content;
    const char* section;
    const char* key;
    const char* expected;  // nullptr: missing
  };
  // Section and key names match whatever their case and surrounding blanks. Only the first section
  // of a name counts, so a Pos in a second [abc] is missing. One matching pair of quotes is taken
  // off a value, and a lone or mismatched quote stays. A key with nothing after the equals sign is
  // found and empty, which is not the same as missing.
  const Case cases[] = {
      {"[abc]\r\nName=Anna\r\n", "abc", "Name", "Anna"},
      {"[ABC]\nNAME=Anna", "abc", "name", "Anna"},
      {"[ abc ]\n  Name  =  Anna Lee  \n", " abc", "Name ", "Anna Lee"},
      {"[abc]\rName=Anna\rPos=3\r", "abc", "Pos", "3"},
      {"[abc]\nName=\"  Anna \"\n", "abc", "Name", "  Anna "},
      {"[abc]\nName='x'\n", "abc", "Name", "x"},
      {"[abc]\nName=\"x'\n", "abc", "Name", "\"x'"},
      {"[abc]\nName=\"\n", "abc", "Name", "\""},
      {"[abc]\nKey=a=b\n", "abc", "Key", "a=b"},
      {"[abc]\n;Name=Anna\n", "abc", "Name", nullptr},
      {"[abc]\nName=;x\n", "abc", "Name", ";x"},
      {"[abc]\nName=\n", "abc", "Name", ""},
      {"Name=Outside\n[abc]\n", "abc", "Name", nullptr},
      {"[abc]\nName=A\nName=B\n", "abc", "Name", "A"},
      {"[abc]\nName=A\n[abc]\nName=B\nPos=1\n", "abc", "Pos", nullptr},
      {"[abc]\njunk line without equals\n\x01\xff garbage\nName=Anna", "abc", "Name", "Anna"},
      {"\xEF\xBB\xBF[abc]\r\nName=Anna\r\n", "abc", "Name", "Anna"},
      {"\xEF\xBB\xBFName=Outside\r\n[abc]\r\n", "abc", "Name", nullptr},
      {"[abd]\nName=Anna\n", "abc", "Name", nullptr},
      {"[File Locations]\nDiaryDirectory=C:\\DIARY\\\n", "file locations", "diarydirectory",
       "C:\\DIARY\\"},
  };
  for (const Case& c : cases) {
    auto v = profile_text::Lookup(c.content, c.section, c.key);
    SCOPED_TRACE(c.content);
    if (c.expected) {
      ASSERT_TRUE(v.has_value());
      EXPECT_EQ(*v, c.expected);
    } else {
      EXPECT_FALSE(v.has_value());
    }
  }
}

TEST(ProfileUpdate, ChangesOnlyTheLineItWrites) {
  struct Case {
    const char* before;
    const char* section;
    const char* key;
    const char* value;
    const char* after;
  };
  // A replaced line takes the caller's spelling of the key but keeps its own line end: "name =
  // Old" with LF becomes "Name=New" with LF. Added lines end in CR LF even in a file that uses LF,
  // and a last line without a break gets one first.
  const Case cases[] = {
      {"", "abc", "Name", "Anna", "[abc]\r\nName=Anna\r\n"},
      // replacing keeps comments, blank lines, unknown lines and LF line ends
      {"; note\n[abc]\nname = Old\n\njunk\n[x]\ny=1", "ABC", "Name", "New",
       "; note\n[abc]\nName=New\n\njunk\n[x]\ny=1"},
      // a new key goes after the section's last line, before the blank line
      {"[abc]\r\nName=Anna\r\n\r\n[x]\r\ny=1\r\n", "abc", "Pos", "-4",
       "[abc]\r\nName=Anna\r\nPos=-4\r\n\r\n[x]\r\ny=1\r\n"},
      // a section that ends the file without a line break
      {"[abc]\nName=Anna", "abc", "Pos", "1", "[abc]\nName=Anna\r\nPos=1\r\n"},
      // a new section at the end, with no blank line before it
      {"[x]\ny=1", "abc", "Name", "Anna", "[x]\ny=1\r\n[abc]\r\nName=Anna\r\n"},
      {"[x]\r\ny=1\r\n", "abc", "Name", "Anna", "[x]\r\ny=1\r\n[abc]\r\nName=Anna\r\n"},
      {"[x]\r\ny=1\r\n\r\n", "abc", "N", "A", "[x]\r\ny=1\r\n\r\n[abc]\r\nN=A\r\n"},
      // a byte-order mark is no part of the first section's name, and stays
      {"\xEF\xBB\xBF[abc]\r\nName=Anna\r\n", "abc", "Pos", "1",
       "\xEF\xBB\xBF[abc]\r\nName=Anna\r\nPos=1\r\n"},
      {"\xEF\xBB\xBF[abc]\r\nName=Anna\r\n", "abc", "Name", "Bo",
       "\xEF\xBB\xBF[abc]\r\nName=Bo\r\n"},
      {"\xEF\xBB\xBF", "abc", "Name", "Anna", "\xEF\xBB\xBF[abc]\r\nName=Anna\r\n"},
      // the first of duplicates is written
      {"[abc]\nName=A\nName=B\n[abc]\nName=C\n", "abc", "Name", "Z",
       "[abc]\nName=Z\nName=B\n[abc]\nName=C\n"},
      // values that would lose blanks or quotes are quoted
      {"", "abc", "Name", "  ", "[abc]\r\nName=\"  \"\r\n"},
      {"", "abc", "Name", "'hi'", "[abc]\r\nName=\"'hi'\"\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.before);
    std::string out = profile_text::Update(c.before, c.section, c.key, c.value);
    EXPECT_EQ(out, c.after);
    // What was written must read back unchanged. Lookup takes off one pair of quotes, so 'hi' is
    // stored as "'hi'" and comes back with its own quotes.
    EXPECT_EQ(profile_text::Lookup(out, c.section, c.key), std::string(c.value));
  }
}

TEST(ProfileSectionEntries, GiveWhatLookupGivesForEveryKey) {
  // The first text repeats a key in another case, the second has Pos only in another section and
  // in a repeated [abc], and the third has a Name before any section and an empty one inside.
  const char* contents[] = {
      "[abc]\r\nName=Anna\r\nname=Second\r\n ; Pos=9\r\nPos = 3 \r\n",
      "\xEF\xBB\xBF[ABC]\nName=\"  Anna \"\njunk\n[other]\nPos=1\n[abc]\nPos=2\n",
      "Name=Outside\n[ abc ]\rKey=a=b\rName=\r",
  };
  for (const char* content : contents) {
    SCOPED_TRACE(content);
    auto entries = profile_text::SectionEntries(content, "abc");
    for (const char* key : {"Name", "Pos", "Key"}) {
      // Stays empty if no entry matches, so a missing key compares equal to a missing Lookup
      // result. Once set it is left alone, because the first of duplicate keys counts: Anna, not
      // Second.
      std::optional<std::string> first;
      for (const auto& [k, v] : entries) {
        if (!first && QString::fromUtf8(k.data(), static_cast<int>(k.size()))
                              .compare(QLatin1String(key), Qt::CaseInsensitive) == 0)
          first = std::string(v);
      }
      EXPECT_EQ(first, profile_text::Lookup(content, "abc", key)) << key;
    }
  }
  EXPECT_TRUE(profile_text::SectionEntries("[abd]\nName=Anna\n", "abc").empty());
}

TEST(ProfileParseInt, FollowsTheLibraryRule) {
  // Reading stops at the first character that is no digit, a leading zero does not mean octal, and
  // numbers too large for an int stop at its limits. The lowest int is written as a subtraction
  // because 2147483648 does not fit an int.
  const std::pair<const char*, int> cases[] = {
      {"12", 12},
      {"-5", -5},
      {"+7", 7},
      {"  42abc", 42},
      {"abc", 0},
      {"", 0},
      {"08", 8},
      {"5x", 5},
      {"- 3", 0},
      {"99999999999999", 2147483647},
      {"-99999999999999", -2147483647 - 1},
  };
  for (auto [text, value] : cases) EXPECT_EQ(profile_text::ParseInt(text), value) << text;
}

TEST_F(ProfileFile, MissingFileGivesDefaultsTrimmed) {
  TProfile p(path);
  char buf[20];
  // The count leaves out the closing zero: "dflt  " loses its two blanks and gives 4.
  EXPECT_EQ(p.GetString("abc", "Name", "dflt  ", buf, sizeof buf), 4);
  EXPECT_STREQ(buf, "dflt");
  EXPECT_EQ(p.GetInt("abc", "WindowWidth", 640), 640);
}

TEST_F(ProfileFile, ReadStringIsCutToSizeAndCountsWhatItCopied) {
  ASSERT_TRUE(WriteAll(path, "[abc]\r\nName=abcdefghijklmnopqrstuvwxyz\r\nEmpty=\r\nNum=abc\r\n"));
  TProfile p(path);
  char buf[20];
  // A buffer of 20 holds 19 characters and the closing zero; a size of 1 has room for the zero
  // alone.
  EXPECT_EQ(p.GetString("abc", "Name", "", buf, 20), 19);
  EXPECT_STREQ(buf, "abcdefghijklmnopqrs");
  EXPECT_EQ(p.GetString("abc", "Name", "", buf, 1), 0);
  EXPECT_STREQ(buf, "");
  // The default stands in for a missing key, not for an empty value. In the same way, Num=abc
  // below gives 0 by the number rule and not the default 7.
  EXPECT_EQ(p.GetString("abc", "Empty", "dflt", buf, 20), 0);
  EXPECT_EQ(p.GetInt("abc", "Num", 7), 0);
  EXPECT_EQ(p.GetInt("abc", "Missing", 7), 7);
}

TEST_F(ProfileFile, VeryLongLinesAndNoFinalLineBreakRead) {
  std::string longValue(200000, 'x');
  ASSERT_TRUE(WriteAll(path, "[junk]\n" + std::string(100000, 'j') + "\n[abc]\nName=" + longValue));
  TProfile p(path);
  EXPECT_EQ(p.GetString("abc", "Name", ""), longValue);
  // The file ends inside the long value, so a line break has to go in before the new key, or Pos=1
  // would become part of Name.
  ASSERT_TRUE(p.WriteString("abc", "Pos", "1"));
  EXPECT_EQ(p.GetString("abc", "Name", ""), longValue);
  EXPECT_EQ(p.GetInt("abc", "Pos", 0), 1);
}

TEST_F(ProfileFile, WriteCreatesFileAndFolderAndKeepsOtherBytes) {
  std::string nested = dir.filePath("sub/dir/WRENQIL.INI").toStdString();
  TProfile p(nested);
  ASSERT_TRUE(p.WriteString("abc", "Name", "Anna"));
  ASSERT_TRUE(p.WriteInt("abc", "WindowPosX", -12));
  EXPECT_EQ(ReadAll(nested), "[abc]\r\nName=Anna\r\nWindowPosX=-12\r\n");
  EXPECT_EQ(p.GetInt("abc", "windowposx", 0), -12);
}

TEST_F(ProfileFile, ValuesThatCouldAddLinesAreRefused) {
  ASSERT_TRUE(WriteAll(path, "[abc]\r\nName=Anna\r\n"));
  TProfile p(path);
  using namespace std::string_literals;
  // Stored as given, this value would end its line and open a section of its own.
  EXPECT_FALSE(p.WriteString("abc", "Name", "x\r\n[xyz]\r\nPassword=1"));
  EXPECT_FALSE(p.WriteString("abc", "Name", "x\ny"));
  // The s suffix makes a string that keeps the zero byte; a plain literal would be cut to "x" and
  // be accepted.
  EXPECT_FALSE(p.WriteString("abc", "Name", "x\0y"s));
  EXPECT_FALSE(p.WriteString("ab]\r\n[c", "Name", "x"));
  EXPECT_FALSE(p.WriteString("abc", "Na=me", "x"));
  EXPECT_EQ(ReadAll(path), "[abc]\r\nName=Anna\r\n");
}

TEST_F(ProfileFile, AnUnreadableFileIsNeverWrittenOver) {
  // A folder where the file should be cannot be read by anyone, root included.
  ASSERT_TRUE(QDir().mkpath(QString::fromStdString(path)));
  TProfile p(path);
  EXPECT_EQ(p.GetString("abc", "Name", "none"), "none");
  EXPECT_EQ(p.GetInt("abc", "Pos", 5), 5);
  // A missing file may be started from nothing, but one that cannot be read may hold settings, so
  // the write has to fail.
  EXPECT_FALSE(p.WriteString("abc", "Name", "Anna"));
  EXPECT_TRUE(QFileInfo(QString::fromStdString(path)).isDir());
}

// A write that fails part-way (the file size limit stands in for a full disk)
// must leave the old file exactly as it was.
TEST_F(ProfileFile, FailedWriteLeavesTheOldFileIntact) {
  std::string old = "[abc]\r\nName=" + std::string(3000, 'a') + "\r\n";
  ASSERT_TRUE(WriteAll(path, old));
  // The limit is set in a child because a lowered hard limit cannot normally be raised again, and
  // it would hamper the tests that follow.
  pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    // By default this signal would kill the child. Ignored, it lets the write call return an error
    // that WriteString can report.
    signal(SIGXFSZ, SIG_IGN);
    rlimit lim{1000, 1000};
    setrlimit(RLIMIT_FSIZE, &lim);
    TProfile p(path);
    // Leaving with _exit skips destructors, so the child does not delete the temporary folder the
    // parent still checks.
    _exit(p.WriteString("abc", "Pos", "1") ? 0 : 1);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 1) << "the write should have failed";
  EXPECT_EQ(ReadAll(path), old);
  // No temporary is left; the lock file stays, empty, for the next writer.
  QDir d(dir.path());
  EXPECT_EQ(d.entryList(QDir::Files).join(","), QString("WRENQIL.INI,WRENQIL.INI.lock"));
}

// Several running copies writing at once must not lose each other's values.
TEST_F(ProfileFile, ConcurrentWritersLoseNothing) {
  constexpr int kWriters = 4;
  constexpr int kKeys = 40;
  std::vector<pid_t> pids;
  for (int w = 0; w < kWriters; ++w) {
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      TProfile p(path);
      bool ok = true;
      // The write stands before "&& ok", so the remaining keys are still written after one has
      // failed.
      for (int k = 0; k < kKeys; ++k)
        ok = p.WriteInt("u" + std::to_string(w), "Key" + std::to_string(k), k) && ok;
      _exit(ok ? 0 : 1);
    }
    pids.push_back(pid);
  }
  for (pid_t pid : pids) {
    int status = 0;
    waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  // Each child wrote a section of its own, so all 4 * 40 = 160 values must be there. The default
  // of -1 matches no key's number, so a lost value is not counted.
  TProfile p(path);
  int found = 0;
  for (int w = 0; w < kWriters; ++w)
    for (int k = 0; k < kKeys; ++k)
      found += p.GetInt("u" + std::to_string(w), "Key" + std::to_string(k), -1) == k;
  EXPECT_EQ(found, kWriters * kKeys);
}

// Lock files left by a killed copy, empty or holding a dead process's number,
// never stand in the way of a write.
TEST_F(ProfileFile, LeftOverLockFilesDoNotBlockWrites) {
  for (const char* left : {"", "99999999\nwrenquill\nhost\n"}) {
    ASSERT_TRUE(WriteAll(path + ".lock", left));
    TProfile p(path);
    EXPECT_TRUE(p.WriteString("abc", "Name", "Anna")) << left;
  }
  EXPECT_EQ(TProfile(path).GetString("abc", "Name", ""), "Anna");
}

// A write waits for a live holder of the lock, then builds on what it wrote.
TEST_F(ProfileFile, WriteWaitsForTheLockHolderAndKeepsItsValue) {
  ASSERT_TRUE(WriteAll(path, "[old]\r\nK=0\r\n"));
  // The pipe orders the two processes: the parent starts its write only after the child has said
  // that it holds the lock.
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    TFileLock lock(path + ".lock", TFileLock::TWait::Block);
    char c = lock.Held() ? 'y' : 'n';
    if (write(ready[1], &c, 1) != 1) _exit(1);
    // Keeps the lock for 200 ms so that the parent's write runs into it. The lock goes when the
    // child exits, after its own content is in the file.
    usleep(200000);
    ASSERT_TRUE(WriteAll(path, "[old]\r\nK=0\r\n[child]\r\nK=1\r\n"));
    _exit(0);
  }
  char c = 0;
  ASSERT_EQ(read(ready[0], &c, 1), 1);
  ASSERT_EQ(c, 'y');
  TProfile p(path);
  EXPECT_TRUE(p.WriteString("parent", "K", "2"));
  int status = 0;
  waitpid(pid, &status, 0);
  // Had the parent read the file before it got the lock, its write would have dropped the [child]
  // section.
  EXPECT_EQ(ReadAll(path), "[old]\r\nK=0\r\n[child]\r\nK=1\r\n[parent]\r\nK=2\r\n");
  close(ready[0]);
  close(ready[1]);
}

TEST_F(ProfileFile, SettingsKeptAsALinkAreWrittenWhereTheLinkLeads) {
  QTemporaryDir elsewhere;
  const std::string real = elsewhere.filePath("real.ini").toStdString();
  ASSERT_TRUE(WriteAll(real, "[abc]\r\nName=Anna\r\n"));
  ASSERT_EQ(symlink(real.c_str(), path.c_str()), 0);
  TProfile p(path);
  ASSERT_TRUE(p.WriteString("abc", "Pos", "1"));
  // Putting a new file under the link's name would leave a plain file here and the real one
  // unchanged.
  EXPECT_TRUE(QFileInfo(QString::fromStdString(path)).isSymLink());
  EXPECT_EQ(ReadAll(real), "[abc]\r\nName=Anna\r\nPos=1\r\n");
}

TEST_F(ProfileFile, GroupedValuesAreStoredTogetherOrNotAtAll) {
  ASSERT_TRUE(WriteAll(path, "[abc]\r\nA=old\r\n"));
  TProfile p(path);
  ASSERT_TRUE(p.WriteStrings("abc", {{"A", "1"}, {"B", "2"}}));
  EXPECT_EQ(ReadAll(path), "[abc]\r\nA=1\r\nB=2\r\n");
  // One value that may not be written stops them all.
  EXPECT_FALSE(p.WriteStrings("abc", {{"A", "3"}, {"B", "x\ny"}}));
  EXPECT_FALSE(p.WriteStrings("abc", {{"A", "3"}, {"=B", "4"}}));
  EXPECT_EQ(ReadAll(path), "[abc]\r\nA=1\r\nB=2\r\n");
}

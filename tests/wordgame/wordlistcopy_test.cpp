// Putting the shipped word list into a data folder: only where nothing is
// under its name, and never half.

#include "wordgame/wordlistcopy.h"
#include "tests/support/files.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <string>

namespace {

// Each test gets a fresh temporary folder holding a one-sentence source list and an empty "data"
// folder to copy into. The source lies outside "data", so a listing of "data" shows only what the
// copy left there.
class WordListCopy : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    ASSERT_TRUE(QDir(dir.path()).mkdir("data"));
    ASSERT_TRUE(WriteAll(source.toStdString(), kList));
  }
  QStringList DataListing() const {
    // Hidden and System entries count too, so a leftover under a dotted name or a dangling link
    // would also show up.
    return QDir(dir.filePath("data"))
        .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
  }

  const std::string kList = "[Words]\r\nNumWords=1\r\nQuestion1=A ___.\r\nWord1=A\r\n";
  // Declared before the paths below, whose initializers call it; members are initialized in order
  // of declaration.
  QTemporaryDir dir;
  QString source = dir.filePath("shipped.dat");
  // The trailing slash belongs to the folder argument, as in the other calls here.
  std::string folder = dir.filePath("data").toStdString() + "/";
  QString target = dir.filePath("data/WORDS.DAT");
};

}  // namespace

TEST_F(WordListCopy, CopiesIntoAFolderWithoutAList) {
  EXPECT_EQ(CopyWordListIfMissing(source.toStdString(), folder), TListCopy::Copied);
  EXPECT_EQ(ReadAll(target.toStdString()), kList);
  EXPECT_EQ(DataListing(), QStringList{"WORDS.DAT"});
  struct stat st {};
  ASSERT_EQ(::stat(target.toLocal8Bit().constData(), &st), 0);
  // Like every file the program makes, it is the child's own.
  EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST_F(WordListCopy, NeverReplacesWhatIsUnderItsName) {
  struct Case {
    const char* what;
    void (*make)(const QString& target);
  };
  const Case cases[] = {
      {"a parent's own list",
       [](const QString& t) {
         ASSERT_TRUE(WriteAll(t.toStdString(), "[Words]\r\nNumWords=0\r\n"));
       }},
      {"an empty file", [](const QString& t) { ASSERT_TRUE(WriteAll(t.toStdString(), "")); }},
      {"a folder", [](const QString& t) { ASSERT_TRUE(QDir().mkdir(t)); }},
      {"a link to nothing", [](const QString& t) { ASSERT_TRUE(QFile::link(t + ".gone", t)); }},
      {"a FIFO",
       [](const QString& t) { ASSERT_EQ(::mkfifo(t.toLocal8Bit().constData(), 0600), 0); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    QTemporaryDir d;
    const QString t = d.filePath("WORDS.DAT");
    c.make(t);
    QFileInfo before(t);
    // Only a regular file is read: opening the FIFO for reading would wait for a writer.
    const std::string bytesBefore = before.isFile() ? ReadAll(t.toStdString()) : "";
    EXPECT_EQ(CopyWordListIfMissing(source.toStdString(), d.path().toStdString() + "/"),
              TListCopy::AlreadyThere);
    // A new QFileInfo is needed, since one that was already queried may answer from its cache.
    QFileInfo after(t);
    EXPECT_EQ(after.isDir(), before.isDir());
    EXPECT_EQ(after.isSymLink(), before.isSymLink());
    if (before.isFile() && !before.isSymLink()) {
      EXPECT_EQ(ReadAll(t.toStdString()), bytesBefore);
    }
    // Without QDir::System the FIFO and the dangling link would be missing from the listing.
    EXPECT_EQ(QDir(d.path()).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot),
              QStringList{"WORDS.DAT"});
  }
}

TEST_F(WordListCopy, WithoutASourceOrAFolderNothingIsLeft) {
  EXPECT_EQ(CopyWordListIfMissing(dir.filePath("missing.dat").toStdString(), folder),
            TListCopy::NoSource);
  // A directory given as the source counts as no source, just like a missing file.
  EXPECT_EQ(CopyWordListIfMissing(dir.path().toStdString(), folder), TListCopy::NoSource);
  EXPECT_TRUE(DataListing().isEmpty());
  EXPECT_EQ(CopyWordListIfMissing(source.toStdString(), dir.filePath("nowhere/").toStdString()),
            TListCopy::Failed);
}

TEST_F(WordListCopy, AFullDiskLeavesNoHalfList) {
  // A child process that may write no byte stands for a full disk.
  pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    ::signal(SIGXFSZ, SIG_IGN);
    // With SIGXFSZ ignored, a write past this limit fails with an error instead of killing the
    // child.
    struct rlimit limit {
      0, 0
    };
    ::setrlimit(RLIMIT_FSIZE, &limit);
    // The result travels as the exit code, because a failed expectation in the child would not
    // reach the parent. _exit also leaves without running destructors, so the child does not
    // remove the temporary folder that the parent still inspects.
    _exit(CopyWordListIfMissing(source.toStdString(), folder) == TListCopy::Failed ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  // An exit status exists only if the child was not ended by a signal, so WIFEXITED comes first.
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_TRUE(DataListing().isEmpty());
}

TEST(ShippedWordListPath, LiesInTheDataFolderBesideThePrograms) {
  // cleanPath resolves any ".." steps, so the test fixes the place meant and not its spelling.
  EXPECT_EQ(QDir::cleanPath(QString::fromStdString(ShippedWordListPath("/usr/bin"))),
            QStringLiteral("/usr/share/wrenquill/WORDS.DAT"));
}

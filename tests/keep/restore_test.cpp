/*
 * Checks how a backup is merged into another diary: missing files are added, identical ones
 * skipped, differing pages kept aside under a new name, and refused archives leave no trace. The
 * fixture makes one source diary and backs it up; each test builds its own target, restores into
 * it and compares counts, page texts, settings and the log-in decision. The counts read added,
 * identical, kept aside.
 */
#include <gtest/gtest.h>

#include <QRegularExpression>

#include "data/diaryuser.h"
#include "data/entryfile.h"
#include "data/settings.h"
#include "find/entrylist.h"
#include "keep/backup.h"
#include "keep/keepmessages.h"
#include "keep/restore.h"
#include "login/loginlogic.h"
#include "platform/filelock.h"
#include "resources/strings.h"
#include "tests/keep/keepdiary.h"

namespace {

class RestoreTest : public ::testing::Test {
protected:
  // The archive is made anew for each test. If that fails, the fatal check here keeps the test
  // body from running without a backup.
  void SetUp() override {
    from.AddChild("ann", "secret", "Ann");
    from.WritePage("030595.ann", "one", "secret");
    from.WritePage("040595.ann", "two", "secret");
    from.WritePage("050595.ann", "three", "secret");
    from.WritePage("CHEST.ann", "gold", "secret");
    WriteBytes(from.Data() + "PHONE.DAT", std::string(205, 'p'));
    archive = from.Path("ann.zip");
    const TBackupOutcome out = MakeBackup({from.Data(), "ann"}, from.Settings(), archive);
    ASSERT_TRUE(out.ok) << out.why;
  }

  // Puts the same child in both ID fields. Tests that restore every child call RestoreBackup
  // themselves with both left empty.
  TRestoreOutcome Restore(TKeepDiary& into, const std::string& onlyChild = "ann") {
    return RestoreBackup(archive, {into.Data(), onlyChild, onlyChild}, into.Settings());
  }

  // Opens a page with the key of the given password, so a test can tell whether a restored page
  // was moved to the password now in use.
  std::string Text(TKeepDiary& d, const std::string& file, const std::string& password) {
    TPageLoad load = ReadPageFile(d.Data() + file, KeyFromText(password));
    return load.state == TPageRead::Read ? load.text : "<unreadable>";
  }

  TKeepDiary from;
  std::string archive;
};

TEST_F(RestoreTest, IntoAnEmptyFolderEverythingIsAddedAndTheChildCanLogIn) {
  TKeepDiary to;
  const TRestoreOutcome out = Restore(to);
  ASSERT_TRUE(out.ok) << out.why;
  // Three dated pages and the chest count as pages; PHONE.DAT belongs to no child and is counted
  // apart as shared.
  EXPECT_EQ(out.pages, (TRestoreCounts{4, 0, 0}));
  EXPECT_EQ(out.shared, (TRestoreCounts{1, 0, 0}));
  for (const char* f : {"030595.ann", "040595.ann", "050595.ann", "CHEST.ann", "PHONE.DAT"})
    EXPECT_EQ(to.Raw(f), from.Raw(f)) << f;
  // The target's settings had no section for Ann, so her log-in can only have come from the
  // backup.
  EXPECT_EQ(DecideLogIn("ann", "secret", to.Settings()).step, TLogInStep::Accept);
  EXPECT_EQ(to.Settings().GetString("ann", "Name", ""), "Ann");
}

TEST_F(RestoreTest, MergesAddedIdenticalAndKeptAsideAndARepeatChangesNothing) {
  TKeepDiary to;
  to.AddChild("ann", "secret", "Ann");
  to.WritePage("030595.ann", "one", "secret");         // identical
  to.WritePage("040595.ann", "two, changed", "secret");  // differs
  // 050595 and the chest are missing here.
  TRestoreOutcome out = Restore(to);
  ASSERT_TRUE(out.ok) << out.why;
  // May 5 and the chest are added, March 5 is identical, and April 5 differs and is kept aside.
  EXPECT_EQ(out.pages, (TRestoreCounts{2, 1, 1}));
  EXPECT_EQ(out.keptAsideNames, std::vector<std::string>{"040595~1.ann"});
  // The page already in the diary wins its name; the backup's version goes beside it as
  // 040595~1.ann.
  EXPECT_EQ(Text(to, "040595.ann", "secret"), "two, changed");
  EXPECT_EQ(Text(to, "040595~1.ann", "secret"), "two");
  EXPECT_EQ(Text(to, "050595.ann", "secret"), "three");

  // The open list shows the copy beside the page.
  TDiaryUser user;
  user.Id = "ann";
  user.DataDirectory = to.Data();
  std::vector<std::string> shown;
  // Collects the lines as the open list shows them: the copy follows its page and is marked as
  // restored, and the chest is not among them.
  for (const TEntryLine& l : FillEntryList(user)) shown.push_back(l.dateText);
  EXPECT_EQ(shown, (std::vector<std::string>{"March 05, 1995", "April 05, 1995",
                                             "April 05, 1995 (restored)", "May 05, 1995"}));

  // On the second run all four pages count as identical, April 5 too, because its backup version
  // already sits in 040595~1.ann. Without that check each repeat would add another copy.
  const QStringList before = to.Files();
  out = Restore(to);
  ASSERT_TRUE(out.ok) << out.why;
  EXPECT_EQ(out.pages, (TRestoreCounts{0, 4, 0}));
  EXPECT_EQ(to.Files(), before);
}

// The backup was scrambled with the old password. Pages are moved to the present key before they
// are compared, so March 5 counts as identical although its bytes in the archive differ, and the
// stored password is not put back to the old one.
TEST_F(RestoreTest, ABackupFromBeforeAPasswordChangeOpensWithThePresentPassword) {
  TKeepDiary to;
  to.AddChild("ann", "newpass", "Ann");
  to.WritePage("030595.ann", "one", "newpass");
  const TRestoreOutcome out = Restore(to);
  ASSERT_TRUE(out.ok) << out.why;
  EXPECT_EQ(out.pages, (TRestoreCounts{3, 1, 0}));  // 030595 is the same page once re-keyed
  EXPECT_EQ(Text(to, "040595.ann", "newpass"), "two");
  EXPECT_EQ(Text(to, "CHEST.ann", "newpass"), "gold");
  EXPECT_EQ(DecideLogIn("ann", "newpass", to.Settings()).step, TLogInStep::Accept);
}

TEST_F(RestoreTest, RefusalsChangeNothing) {
  TKeepDiary to;
  to.AddChild("ann", "secret", "Ann");
  to.AddChild("bob", "hidden", "Bob");
  // Taken after both children are added, so any later change to the settings file shows as a
  // difference.
  const std::string settingsBefore = ReadBytes(to.Settings().Path());

  // The runs are kept as functions so that each lock is taken only when its row comes up and is
  // held until the restore has returned.
  struct Case {
    const char* what;
    std::function<TRestoreOutcome()> run;
    std::string why;
  } cases[] = {
      {"another child's backup",
       [&] { return RestoreBackup(archive, {to.Data(), "bob", "bob"}, to.Settings()); },
       FormatString(keep::kMsgOtherChild, {"ann"})},
      {"a restore already running",
       [&] {
         TFileLock other(RestoreLockPath(to.Data()), TFileLock::TWait::DontBlock);
         return Restore(to);
       },
       FormatString(keep::kMsgRestoreRunning, {})},
      {"the diary open in another copy",
       [&] {
         // The restore asks for every child, yet Ann's open diary alone is enough to stop it,
         // since her pages could change under the editor.
         TFileLock other(DiaryLockPath(to.Data(), "ann"), TFileLock::TWait::DontBlock);
         return RestoreBackup(archive, {to.Data(), "", ""}, to.Settings());
       },
       FormatString(keep::kMsgDiaryOpen, {"ann"})},
      {"a file that is no backup",
       [&] {
         WriteBytes(to.Path("junk.zip"), "junk");
         return RestoreBackup(to.Path("junk.zip"), {to.Data(), "ann", "ann"}, to.Settings());
       },
       FormatString(keep::kMsgNotBackup, {})},
      {"a cut-off backup",
       [&] {
         std::string bytes = ReadBytes(archive);
         // A zip's directory is found through a record at the very end of the file. Losing 10
         // bytes destroys it, so the file no longer reads as a zip and is reported as no backup,
         // not as damaged.
         bytes.resize(bytes.size() - 10);
         WriteBytes(to.Path("damaged.zip"), bytes);
         return RestoreBackup(to.Path("damaged.zip"), {to.Data(), "ann", "ann"}, to.Settings());
       },
       FormatString(keep::kMsgNotBackup, {})},
      {"a backup with a member that climbs out",
       [&] {
         // VouchedZip lists the bad name with a correct size and sum, so the refusal has to come
         // from the name itself.
         WriteBytes(to.Path("climb.zip"), VouchedZip("ann", {{"..", "x"}}));
         return RestoreBackup(to.Path("climb.zip"), {to.Data(), "ann", "ann"}, to.Settings());
       },
       ""},
  };
  for (const Case& c : cases) {
    const TRestoreOutcome out = c.run();
    EXPECT_FALSE(out.ok) << c.what;
    EXPECT_TRUE(out.untouched) << c.what;
    // An empty reason in the table leaves the wording open; the check below still demands that
    // some reason is given.
    if (!c.why.empty()) {
      EXPECT_EQ(out.why, c.why) << c.what;
    }
    EXPECT_FALSE(out.why.empty()) << c.what;
    // Leaves out names that begin with a dot, as the locks may leave hidden files in the data
    // folder. The junk archives lie beside that folder, not in it.
    EXPECT_EQ(to.Files().filter(QRegularExpression("^[^.]")), QStringList()) << c.what;
    EXPECT_EQ(ReadBytes(to.Settings().Path()), settingsBefore) << c.what;
  }
  EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(to.Path("x"))));
}

TEST_F(RestoreTest, OnAFullDiskARestoreSaysSoAndLeavesOnlyWholeFiles) {
  TKeepDiary to;
  to.AddChild("ann", "secret", "Ann");
  // The address list is here already; every file still to come is larger than
  // the 2 bytes a file may grow to.
  WriteBytes(to.Data() + "PHONE.DAT", std::string(205, 'p'));
  // PHONE.DAT is identical to the backup's copy and needs no writing, so the first new file is
  // what meets the limit. Nothing has been put in place by then, hence untouched is expected to be
  // true.
  const bool saidSo = WithFileSizeLimit(2, [&] {
    const TRestoreOutcome out = Restore(to);
    return !out.ok && out.untouched && out.why == FormatString(keep::kMsgDiskFull, {});
  });
  EXPECT_TRUE(saidSo);
  EXPECT_EQ(to.Files().filter(QRegularExpression("^[^.]")), QStringList{"PHONE.DAT"});
  // Half-written files carry restoring in their names; hidden or not, none may stay behind.
  EXPECT_EQ(to.Files().filter("restoring"), QStringList());
}

TEST_F(RestoreTest, AnEverythingBackupRestoresEachChild) {
  from.AddChild("bob", "hidden", "Bob");
  from.WritePage("030595.bob", "bob's", "hidden");
  // Writes over the archive made in SetUp, this time with every child in it.
  ASSERT_TRUE(MakeBackup({from.Data(), ""}, from.Settings(), archive).ok);
  TKeepDiary to;
  const TRestoreOutcome out = RestoreBackup(archive, {to.Data(), "", ""}, to.Settings());
  ASSERT_TRUE(out.ok) << out.why;
  // Ann's four pages and Bob's one. Each opens with its own child's password, as the target had no
  // other to move them to.
  EXPECT_EQ(out.pages.added, 5u);
  EXPECT_EQ(Text(to, "030595.bob", "hidden"), "bob's");
  EXPECT_EQ(DecideLogIn("bob", "hidden", to.Settings()).step, TLogInStep::Accept);
}

}  // namespace

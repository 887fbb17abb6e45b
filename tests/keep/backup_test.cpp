/*
 * Checks that a diary backup holds what it should and that damaged or foreign archives are turned
 * away. The fixture fills a temporary diary with two children; its tests write an archive with
 * MakeBackup and, where that succeeds, read it back and compare its members with the bytes on
 * disk. The later tests need no diary: they hand crafted zips and manifest texts straight to the
 * readers, and try the rules for who owns a file and for getting a key back from its verifier.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include "keep/backup.h"
#include "keep/diaryfiles.h"
#include "keep/keepmessages.h"
#include "keep/rekey.h"
#include "resources/strings.h"
#include "tests/keep/keepdiary.h"

namespace {

class BackupTest : public ::testing::Test {
protected:
  // Ann gets two dated pages, a chest and a word list, Bob one page, and two lists belong to no
  // child. The tests count these files, so adding one here changes the expected 7 members and the
  // page counts 3 and 4.
  void SetUp() override {
    d.AddChild("ann", "secret", "Ann");
    d.AddChild("bob", "hidden", "Bob");
    d.WritePage("030595.ann", "Dear diary,\r\nit rained.", "secret");
    d.WritePage("040595.ann", "Sunny", "secret");
    d.WritePage("CHEST.ann", "my treasure", "secret");
    WriteBytes(d.Data() + ".wrenquill-ann.words", "keep\tBiscuit\r\n");
    d.WritePage("030595.bob", "Bob's day", "hidden");
    WriteBytes(d.Data() + "PHONE.DAT", std::string(205, 'x'));
    WriteBytes(d.Data() + "WORDS.DAT", "[Words]\r\n");
    // A stray file in the data folder, there to show that a backup picks files by name and does
    // not sweep up the folder.
    WriteBytes(d.Data() + "notes.txt", "not the diary's");
  }

  // Reads the archive through the checking reader and keys the members by name. A failed read is
  // reported but does not stop the test, which then sees an empty or partial map.
  std::map<std::string, std::string> Members(const std::string& archive) {
    TBackupContents c;
    std::string why;
    EXPECT_TRUE(ReadBackupFile(archive, c, why)) << why;
    std::map<std::string, std::string> m;
    for (const TArchiveMember& a : c.members) m[a.name] = a.bytes;
    return m;
  }

  TKeepDiary d;
};

TEST_F(BackupTest, ChildBackupHoldsTheChildsFilesAsOnDiskTheSharedListsAndItsSection) {
  const std::string archive = d.Path("ann.zip");
  const TBackupOutcome out = MakeBackup({d.Data(), "ann"}, d.Settings(), archive);
  ASSERT_TRUE(out.ok) << out.why;
  EXPECT_EQ(out.pages, 3u);
  const auto m = Members(archive);
  // Three pages, the word list, PHONE.DAT, WORDS.DAT and WRENQIL.INI make 7; the list of contents
  // is not reported as a member.
  EXPECT_EQ(m.size(), 7u);
  for (const char* name :
       {"030595.ann", "040595.ann", "CHEST.ann", ".wrenquill-ann.words", "PHONE.DAT", "WORDS.DAT"})
    EXPECT_EQ(m.at(name), d.Raw(name)) << name;  // scrambled, byte for byte
  EXPECT_FALSE(m.contains("030595.bob"));
  EXPECT_FALSE(m.contains("notes.txt"));
  // The settings member is cut down to Ann's section, with her stored password entry so that she
  // can log in after a restore, and without Bob's.
  const std::string& section = m.at("WRENQIL.INI");
  EXPECT_EQ(profile_text::Lookup(section, "ann", "Name"), "Ann");
  EXPECT_TRUE(profile_text::Lookup(section, "ann", "Password"));
  EXPECT_FALSE(profile_text::Lookup(section, "bob", "Name"));
  // Nothing but the archive is left beside it.
  EXPECT_EQ(Listing(QString::fromStdString(d.Path(""))).filter("ann.zip").size(), 1);
}

TEST_F(BackupTest, EverythingBackupHoldsEveryChildAndTheWholeSettingsFile) {
  const std::string archive = d.Path("all.zip");
  // An empty child ID asks for every child. The settings file then goes in byte for byte, and the
  // page count is Ann's 3 plus Bob's 1.
  const TBackupOutcome out = MakeBackup({d.Data(), ""}, d.Settings(), archive);
  ASSERT_TRUE(out.ok) << out.why;
  const auto m = Members(archive);
  EXPECT_EQ(m.at("030595.bob"), d.Raw("030595.bob"));
  EXPECT_EQ(m.at("WRENQIL.INI"), ReadBytes(d.Settings().Path()));
  EXPECT_EQ(out.pages, 4u);
}

TEST_F(BackupTest, AFailedBackupLeavesNoFileBehind) {
  // The folder does not exist, so the archive cannot be opened for writing; the last check makes
  // sure the backup does not create the folder either.
  const std::string archive = d.Path("missing-folder/ann.zip");
  const TBackupOutcome out = MakeBackup({d.Data(), "ann"}, d.Settings(), archive);
  EXPECT_FALSE(out.ok);
  EXPECT_NE(out.why.find("cannot be written"), std::string::npos) << out.why;
  EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(d.Path("missing-folder"))));
}

TEST_F(BackupTest, OnAFullDiskTheBackupSaysSoAndLeavesNothing) {
  const std::string archive = d.Path("full.zip");
  // Files may grow to 256 bytes only: the archive (about 1.5 KB) cannot be written.
  const bool saidSo = WithFileSizeLimit(256, [&] {
    const TBackupOutcome out = MakeBackup({d.Data(), "ann"}, d.Settings(), archive);
    return !out.ok && out.why == FormatString(keep::kMsgDiskFull, {});
  });
  EXPECT_TRUE(saidSo);
  // The filter matches any name containing full.zip, so a half-written file with an added suffix
  // would be caught too.
  EXPECT_EQ(Listing(QString::fromStdString(d.Path(""))).filter("full.zip"), QStringList());
}

TEST_F(BackupTest, ABackupOnAnotherFileSystemIsWrittenAndChecked) {
  // A rename cannot cross file systems, so this fails if the archive is first written in the usual
  // temporary folder and then moved. It needs a second file system, and skips where /dev/shm is
  // not there to serve as one.
  if (!QFileInfo(QStringLiteral("/dev/shm")).isWritable()) GTEST_SKIP() << "no /dev/shm";
  QTemporaryDir elsewhere(QStringLiteral("/dev/shm/wq-backup-XXXXXX"));
  const std::string archive = elsewhere.filePath("ann.zip").toStdString();
  const TBackupOutcome out = MakeBackup({d.Data(), "ann"}, d.Settings(), archive);
  ASSERT_TRUE(out.ok) << out.why;
  EXPECT_EQ(Members(archive).size(), 7u);
  // Hidden files are listed as well, so a dotted temporary file left beside the archive would
  // show.
  EXPECT_EQ(QDir(elsewhere.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"ann.zip"});
}

TEST_F(BackupTest, ABackupOverAnOlderOneReplacesItWhole) {
  const std::string archive = d.Path("ann.zip");
  // These bytes are no zip, so reading 7 members afterwards proves that nothing of the old file
  // was kept or appended to.
  WriteBytes(archive, "an older backup");
  ASSERT_TRUE(MakeBackup({d.Data(), "ann"}, d.Settings(), archive).ok);
  EXPECT_EQ(Members(archive).size(), 7u);
}

// Archives that are not what their list of contents says, or not backups at all.
TEST(ReadBackup, RefusesEveryArchiveItsListDoesNotVouchFor) {
  const TArchiveMember page{"030595.ann", "page"};
  // A truthful entry for the 4-byte page; the cases below spoil copies of it one field at a time.
  const TManifestEntry entry = MakeEntry(page.name, page.bytes);
  // Makes the list-of-contents member for Ann from whatever entries it is given, true or not.
  auto listed = [](std::vector<TManifestEntry> entries) {
    TManifest m;
    m.childId = "ann";
    m.entries = std::move(entries);
    return TArchiveMember{std::string(keep::kManifestName), FormatManifest(m)};
  };
  // BuildZip packs members without comparing them to the list, which is what lets these
  // contradictory archives be made.
  auto zip = [](std::vector<TArchiveMember> members) {
    std::string z, why;
    EXPECT_TRUE(BuildZip(members, z, why));
    return z;
  };
  TManifestEntry longer = entry;
  longer.size = 3;  // the member unpacks to more than listed
  TManifestEntry otherSum = entry;
  // Swaps the first digit for one sure to differ: an a becomes b, anything else becomes a. The sum
  // stays well formed, so the refusal comes from the comparison and not from parsing.
  otherSum.sha256[0] = otherSum.sha256[0] == 'a' ? 'b' : 'a';

  // Each row pairs an archive with the message expected for it. An unlisted member is foreign,
  // while a listed one that is absent or does not match its entry means damage.
  struct Case {
    const char* what;
    std::string zip;
    int reason;
  } cases[] = {
      {"not a zip", "PK\x03\x04 but nothing more", keep::kMsgNotBackup},
      {"a zip without a list", zip({page}), keep::kMsgNotBackup},
      {"a member listed nowhere", zip({listed({}), page}), keep::kMsgForeignMember},
      {"a listed member missing", zip({listed({entry})}), keep::kMsgDamaged},
      {"a member larger than listed", zip({listed({longer}), page}), keep::kMsgDamaged},
      {"a member with another sum", zip({listed({otherSum}), page}), keep::kMsgDamaged},
      {"a member that climbs out", zip({listed({}), {"../x", "x"}}), keep::kMsgForeignMember},
      {"an absolute member", zip({listed({}), {"/tmp/x", "x"}}), keep::kMsgForeignMember},
      {"a member in a folder", zip({listed({}), {"sub/x", "x"}}), keep::kMsgForeignMember},
      {"a link", ZipWithLink(listed({}).bytes, "030595.ann"), keep::kMsgForeignMember},
  };
  for (const Case& c : cases) {
    TBackupContents contents;
    std::string why;
    EXPECT_FALSE(ReadBackup(c.zip, contents, why)) << c.what;
    // Only the first 12 characters are compared, because the rest of a message may carry details
    // filled in for the case.
    const std::string start(LoadString(c.reason).substr(0, 12));
    EXPECT_EQ(why.substr(0, start.size()), start) << c.what << ": " << why;
    // A refusal must hand back no members, so a caller cannot go on with half an archive.
    EXPECT_TRUE(contents.members.empty()) << c.what;
  }
}

TEST(ReadBackup, AFileFarLargerThanAnyBackupIsRefusedUnread) {
  QTemporaryDir dir;
  const std::string path = dir.filePath("huge.zip").toStdString();
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT, 0600);
  ASSERT_GE(fd, 0);
  // The long long literal matters: 4 shifted by 30 is 4294967296, too large for a 32-bit int. The
  // file is all hole, so it takes up hardly any disk.
  ASSERT_EQ(::ftruncate(fd, 4LL << 30), 0);  // 4 GB, sparse
  ::close(fd);
  TBackupContents contents;
  std::string why;
  EXPECT_FALSE(ReadBackupFile(path, contents, why));
  EXPECT_EQ(why, FormatString(keep::kMsgTooLarge, {}));
}

TEST(ManifestText, RoundTripsAndRefusesWhatItNeverWrites) {
  TManifest m;
  m.childId = "ann";
  // The second entry is for an empty file, so a size of 0 has to survive the round trip.
  m.entries = {MakeEntry("030595.ann", "a"), MakeEntry("WRENQIL.INI", "")};
  TManifest back;
  std::string why;
  ASSERT_TRUE(ParseManifest(FormatManifest(m), back, why)) << why;
  EXPECT_EQ(back.childId, "ann");
  EXPECT_EQ(back.entries, m.entries);

  // Has the right length and digits for a sum, so each bad text below that uses it fails for its
  // other flaw.
  const std::string sum(64, 'a');
  for (const std::string& bad : {
           // In order: a wrong first line, a child ID that is a path, the same name twice, a
           // negative size, a sum of 63 digits and a name with folders in it. The first two are
           // wrapped in std::string because the braced list needs a single element type.
           std::string("Some other list\nchild *\n"),
           std::string("Wrenquill backup 1\nchild ../\n"),
           "Wrenquill backup 1\nchild *\n" + sum + " 12 a\n" + sum + " 12 a\n",
           "Wrenquill backup 1\nchild *\n" + sum + " -1 a\n",
           "Wrenquill backup 1\nchild *\n" + sum.substr(1) + " 1 a\n",
           "Wrenquill backup 1\nchild *\n" + sum + " 1 ../../etc/passwd\n",
       })
    EXPECT_FALSE(ParseManifest(bad, back, why)) << bad;
}

// The owner is the three-letter ending, also on restored copies such as 030595~2.abc. A longer
// ending or a further suffix gives no owner, and a child's word list is hers while her lock file
// is nobody's, so the lock stays out of backups.
TEST(DiaryFiles, NamesWhichFilesAreWhose) {
  struct Case {
    const char* name;
    const char* owner;
  } cases[] = {
      {"030595.abc", "abc"}, {"CHEST.abc", "abc"}, {"030595~2.abc", "abc"}, {"CHEST~1.abc", "abc"},
      {"PHONE.DAT", ""},     {"notes.text", ""},    {"030595.abc.XyZ123", ""},
      {".wrenquill-abc.lock", ""}, {".wrenquill-abc.words", "abc"},
  };
  for (const Case& c : cases) EXPECT_EQ(OwnerOfFile(c.name), c.owner) << c.name;
}

TEST(KeyRecovery, EveryKeyComesBackFromItsVerifier) {
  // Tries the whole key range from 1 to kModulus - 1, so no two keys may share a verifier. Key 0
  // is left out.
  for (int16_t key = 1; key < scramble::kModulus; ++key) EXPECT_EQ(KeyOfVerifier(VerifierOfKey(key)), key);
  EXPECT_FALSE(KeyOfVerifier("not a verifier"));
  std::string page = "Hello, World 123\r\n";
  const std::string plain = page;
  ScrambleText(page, 7);
  // Rekey turns text scrambled with 7 into text that opens with 40, so unscrambling with 40 must
  // give back the plain page.
  Rekey(page, 7, 40);
  UnscrambleText(page, 40);
  EXPECT_EQ(page, plain);
}

}  // namespace

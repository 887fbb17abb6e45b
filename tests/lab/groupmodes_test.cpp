// Files in a folder shared by a group of accounts (set-group-id): every file
// the program makes there takes the folder's group and is readable and
// writable by that group alone; elsewhere each file stays its owner's.

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include <sys/stat.h>
#include <unistd.h>
#include <functional>

#include "contacts/contactlist.h"
#include "data/entryfile.h"
#include "login/loginlogic.h"
#include "platform/profile.h"
#include "platform/safefile.h"

namespace {

struct TWriter {
  const char* what;
  const char* file;  // the file it makes in the folder
  std::function<bool(const std::string& folder)> make;
};

const TWriter kWriters[] = {
    {"settings", "WRENQIL.INI",
     [](const std::string& f) { return TProfile(f + "WRENQIL.INI").WriteString("ann", "Name", "Anna"); }},
    {"settings lock", "WRENQIL.INI.lock",
     [](const std::string& f) { return TProfile(f + "WRENQIL.INI").WriteString("ann", "Name", "A"); }},
    {"page", "030595.ann",
     [](const std::string& f) {
       std::string text = "A page.";
       return WritePageFile(f + "030595.ann", 23, text, false).ok;
     }},
    {"address list", "PHONE.DAT",
     [](const std::string& f) {
       TContactList list(f + "PHONE.DAT");
       list.Load();
       list.InsertSorted(TContactRecord::FromTexts("Bob", "Elm Street", "555", ""));
       return list.Save().ok;
     }},
    {"diary lock and presence", ".wrenquill-ann.lock",
     [](const std::string& f) {
       TProfile settings(f + "WRENQIL.INI");
       settings.WriteString("File Locations", "DiaryDirectory", f);
       static TDiaryHold hold;  // held past the call, so the presence is there to see
       hold = HoldDiary(settings, "ann");
       return hold.presence.Held();
     }},
    {"presence", ".wrenquill-ann.here", [](const std::string&) { return true; }},
};

class GroupModes : public testing::TestWithParam<bool> {
protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    folder_ = dir_.path().toStdString() + "/share/";
    ASSERT_EQ(::mkdir(folder_.c_str(), 0700), 0);
    group_ = ::getegid();
    if (GetParam()) {
      // Root makes the folder another group's, as a lab's share would be.
      if (::geteuid() == 0 && ::chown(folder_.c_str(), static_cast<uid_t>(-1), 4242) == 0)
        group_ = 4242;
      ASSERT_EQ(::chmod(folder_.c_str(), 02770), 0);
    }
    ::umask(022);
  }

  QTemporaryDir dir_;
  std::string folder_;
  gid_t group_;
};

TEST_P(GroupModes, FilesTakeTheFoldersGroupAndModes) {
  const bool shared = GetParam();
  const mode_t want = shared ? 0660 : 0600;
  for (const TWriter& w : kWriters) {
    ASSERT_TRUE(w.make(folder_)) << w.what;
    struct stat st;
    ASSERT_EQ(::lstat((folder_ + w.file).c_str(), &st), 0) << w.what;
    EXPECT_EQ(st.st_mode & 07777, want) << w.what;
    EXPECT_EQ(st.st_gid, group_) << w.what;
  }
  // A file made private by an earlier version is opened to the group again by
  // its owner, so the group's other children can take its lock.
  if (shared) {
    const std::string lock = folder_ + ".wrenquill-bob.lock";
    ASSERT_TRUE(WriteNewFile(lock, ""));
    ASSERT_EQ(::chmod(lock.c_str(), 0600), 0);
    TFileLock taken(lock, TFileLock::TWait::DontBlock);
    ASSERT_TRUE(taken.Held());
    struct stat st;
    ASSERT_EQ(::stat(lock.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0660u);
  }
}

INSTANTIATE_TEST_SUITE_P(Folders, GroupModes, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& i) {
                           return i.param ? "SetGroupIdFolder" : "PlainFolder";
                         });

}  // namespace

// The machine-wide configuration of a shared diary folder: where it is looked
// for, what it may say, and which files a running copy then uses.

#include "lab/sharedfolder.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "data/scrambler.h"
#include "data/settings.h"

namespace {

// One value of the search-path variable and the folders expected from it, in search order.
struct TFoldersCase {
  // Null stands for a variable that is not set, the empty string for one set to nothing; both must
  // give the default folder.
  const char* xdgConfigDirs;
  std::vector<std::string> folders;
};

class ConfigFolders : public testing::TestWithParam<TFoldersCase> {};

TEST_P(ConfigFolders, AbsoluteEntriesInOrderOrEtcXdg) {
  EXPECT_EQ(SystemConfigFolders(GetParam().xdgConfigDirs), GetParam().folders)
      << (GetParam().xdgConfigDirs ? GetParam().xdgConfigDirs : "(unset)");
}

// Entries are split at colons, and empty or relative ones are dropped. "relative:/etc/school:"
// therefore leaves only /etc/school, while "::" and "relative" leave nothing and fall back to
// /etc/xdg.
INSTANTIATE_TEST_SUITE_P(
    Cases, ConfigFolders,
    testing::Values(TFoldersCase{nullptr, {"/etc/xdg"}}, TFoldersCase{"", {"/etc/xdg"}},
                    TFoldersCase{"::", {"/etc/xdg"}},
                    TFoldersCase{"/opt/a:/etc/school", {"/opt/a", "/etc/school"}},
                    TFoldersCase{"relative:/etc/school:", {"/etc/school"}},
                    TFoldersCase{"relative", {"/etc/xdg"}}));

// Two system configuration folders and a shared folder in a temporary folder.
class MachineConfig : public testing::Test {
protected:
  // Makes the folders but no wrenquill.conf, so each test starts from a PC without a configuration
  // and adds only the files it needs.
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    ASSERT_TRUE(QDir(dir_.path()).mkpath("first/wrenquill"));
    ASSERT_TRUE(QDir(dir_.path()).mkpath("second/wrenquill"));
    ASSERT_TRUE(QDir(dir_.path()).mkpath("server/diary"));
    ASSERT_TRUE(QDir(dir_.path()).mkpath("home/.config/wrenquill"));
  }

  std::string Path(const char* name) const { return dir_.filePath(name).toStdString(); }
  // Ends in a slash because file names are appended to it directly, and because ReadMachineConfig
  // is expected to return the folder in this form.
  std::string Shared() const { return Path("server/diary") + "/"; }
  std::vector<std::string> Folders() const { return {Path("first"), Path("second")}; }
  std::string UserSettings() const { return Path("home/.config/wrenquill/WRENQIL.INI"); }

  // Takes "first" or "second" as folder. The file is closed when f goes out of scope, so the text
  // is on disk before a test reads the configuration.
  void Write(const char* folder, const std::string& text) {
    QFile f(dir_.filePath(QString(folder) + "/wrenquill/wrenquill.conf"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text.c_str());
  }

  QTemporaryDir dir_;
};

// An empty path together with an empty problem means that no file was found. Settings and
// placement then share the user's own file, and no data folder is imposed.
TEST_F(MachineConfig, NoFileChangesNothing) {
  const TMachineConfig config = ReadMachineConfig(Folders());
  EXPECT_TRUE(config.path.empty());
  EXPECT_TRUE(config.problem.empty());
  const TSettingsPlace place = PlaceSettings(config, UserSettings());
  EXPECT_EQ(place.settingsPath, UserSettings());
  EXPECT_EQ(place.placementPath, UserSettings());
  EXPECT_TRUE(place.dataDirectory.empty());
}

TEST_F(MachineConfig, FirstFolderHoldingTheFileWins) {
  // This file names a folder that does not exist, so reading it as well would show up as a problem
  // or a different data folder below.
  Write("second", "[Shared Folder]\r\nDiaryDirectory=/nowhere/\r\n");
  Write("first", "[Shared Folder]\nDiaryDirectory=" + Shared() + "\nSharedSettings=1\n");
  const TMachineConfig config = ReadMachineConfig(Folders());
  EXPECT_EQ(config.path, Path("first") + "/wrenquill/wrenquill.conf");
  EXPECT_EQ(config.problem, "");
  EXPECT_EQ(config.dataDirectory, Shared());
  EXPECT_TRUE(config.sharedSettings);
}

struct TProblemCase {
  const char* what;
  const char* text;  // "%s" stands for the shared folder
  const char* problemHas;  // empty: no problem
  // The sharedSettings value expected, checked even for a file that has a problem.
  bool shared;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// TProblemCase; without it a failing case would be printed as raw bytes.
void PrintTo(const TProblemCase& c, std::ostream* os) { *os << c.what; }

// MachineConfig already derives from testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class MachineConfigText : public MachineConfig, public testing::WithParamInterface<TProblemCase> {};

TEST_P(MachineConfigText, SaysWhyAFileCannotBeFollowed) {
  const TProblemCase& c = GetParam();
  std::string text = c.text;
  // Only the first "%s" is replaced, which is enough while each text has at most one. Shared()
  // ends in a slash, so "%sgone/" becomes a missing folder inside the shared one.
  if (size_t at = text.find("%s"); at != std::string::npos) text.replace(at, 2, Shared());
  Write("first", text);
  const TMachineConfig config = ReadMachineConfig(Folders());
  if (*c.problemHas == '\0') {
    EXPECT_EQ(config.problem, "") << c.what;
  } else {
    EXPECT_NE(config.problem.find(c.problemHas), std::string::npos)
        << c.what << ": " << config.problem;
  }
  EXPECT_EQ(config.sharedSettings, c.shared) << c.what;
}

// Section and key names also match in lower case, and "yes" counts like "1". A section that names
// nothing is no problem, but sharing the settings without naming a folder is.
INSTANTIATE_TEST_SUITE_P(
    Cases, MachineConfigText,
    testing::Values(
        TProblemCase{"folder only", "[Shared Folder]\nDiaryDirectory=%s\n", "", false},
        TProblemCase{"folder without its slash",
                     "[shared folder]\ndiarydirectory=%s\nSharedSettings=yes\n", "", true},
        TProblemCase{"nothing named", "[Shared Folder]\n", "", false},
        TProblemCase{"settings shared, no folder", "[Shared Folder]\nSharedSettings=1\n",
                     "names no folder", true},
        TProblemCase{"relative folder", "[Shared Folder]\nDiaryDirectory=diary/\n",
                     "not a full path", false},
        TProblemCase{"folder not there (server not connected)",
                     "[Shared Folder]\nDiaryDirectory=%sgone/\nSharedSettings=1\n", "is not there",
                     true},
        TProblemCase{"SharedSettings=0", "[Shared Folder]\nDiaryDirectory=%s\nSharedSettings=0\n",
                     "", false}));

TEST_F(MachineConfig, FolderWithoutSlashGetsOne) {
  std::string shared = Shared();
  shared.pop_back();
  Write("first", "[Shared Folder]\nDiaryDirectory=" + shared + "\n");
  EXPECT_EQ(ReadMachineConfig(Folders()).dataDirectory, Shared());
}

TEST_F(MachineConfig, UnreadableFileIsAProblem) {
  // A folder under the file's name exists but cannot be read as a file, whatever account runs the
  // test. The search must stop there with a problem and not go on to the good file in the second
  // folder.
  ASSERT_TRUE(QDir(dir_.path()).mkpath("first/wrenquill/wrenquill.conf"));
  Write("second", "[Shared Folder]\nDiaryDirectory=" + Shared() + "\n");
  const TMachineConfig config = ReadMachineConfig(Folders());
  EXPECT_EQ(config.path, Path("first") + "/wrenquill/wrenquill.conf");
  EXPECT_NE(config.problem.find("cannot be read"), std::string::npos) << config.problem;
}

TEST_F(MachineConfig, SharedSettingsKeepChildrenInTheFolderAndPlacementOnThisPc) {
  Write("first", "[Shared Folder]\nDiaryDirectory=" + Shared() + "\nSharedSettings=1\n");
  // This user's own settings still name their old data folder.
  TProfile own(UserSettings());
  ASSERT_TRUE(own.WriteString("File Locations", "DiaryDirectory", "/home/old/"));

  const TSettingsPlace place = PlaceSettings(ReadMachineConfig(Folders()), UserSettings());
  EXPECT_EQ(place.settingsPath, Shared() + "WRENQIL.INI");
  EXPECT_EQ(place.placementPath, UserSettings());
  TSettingsFiles files(place);
  ASSERT_TRUE(StorePassword(files.settings, "ann", "Secret7", "Anna"));
  ASSERT_TRUE(WriteWindowPlacement(files.placement, "ann", {5, 6, 700, 500}));

  // Another PC, whose user has settings of their own, finds the child.
  TProfile shared(Shared() + "WRENQIL.INI");
  std::string name;
  // Checked through a separate TProfile on the same path, so the password has to have reached the
  // shared file.
  EXPECT_EQ(CheckPassword(shared, "ann", "Secret7", name), kPasswordRight);
  EXPECT_EQ(name, "Anna");
  EXPECT_FALSE(shared.HasKey("ann", "WindowPosX"));
  // The parentheses around the expected value keep the preprocessor from splitting it at the
  // commas inside the braces.
  EXPECT_EQ(ReadWindowPlacement(own, "ann"), (TWindowPlacement{5, 6, 700, 500}));
  EXPECT_FALSE(own.HasKey("ann", "Password"));
  // The test wrote no DiaryDirectory to the shared file, and the user's own says /home/old/, so
  // this value can only come from the machine's configuration.
  EXPECT_EQ(ReadDataDirectory(files.settings), Shared());
}

TEST_F(MachineConfig, NamedFolderWinsOverTheOneInTheSettings) {
  // Each PC may reach the server under a path of its own, so the settings in the
  // shared folder never decide where that folder is.
  Write("first", "[Shared Folder]\nDiaryDirectory=" + Shared() + "\nSharedSettings=1\n");
  TProfile shared(Shared() + "WRENQIL.INI");
  ASSERT_TRUE(shared.WriteString("File Locations", "DiaryDirectory", "/mnt/elsewhere/"));
  TSettingsFiles files(PlaceSettings(ReadMachineConfig(Folders()), UserSettings()));
  EXPECT_EQ(ReadDataDirectory(files.settings), Shared());
  EXPECT_TRUE(files.settings.HasKey("File Locations", "DiaryDirectory"));
  // The file itself is left as it was.
  EXPECT_EQ(shared.GetString("File Locations", "DiaryDirectory", ""), "/mnt/elsewhere/");
}

// Without SharedSettings only the data folder comes from the configuration. The user's settings
// file is never written here, so it cannot be the source of that folder.
TEST_F(MachineConfig, FolderWithoutSharedSettingsKeepsEachUsersChildren) {
  Write("first", "[Shared Folder]\nDiaryDirectory=" + Shared() + "\n");
  TSettingsFiles files(PlaceSettings(ReadMachineConfig(Folders()), UserSettings()));
  EXPECT_EQ(files.settings.Path(), UserSettings());
  EXPECT_EQ(ReadDataDirectory(files.settings), Shared());
}

}  // namespace

/*
 * Checks how window placement, base date and data directory pass between the settings functions
 * and an INI file on disk. The fixture gives each of its tests a fresh temporary folder, with no
 * INI file in it until the test writes one. Tests either put raw bytes in the file and read them
 * through the settings functions, or write a placement and inspect the bytes or the inode.
 */
#include "data/settings.h"

#include "platform/profile.h"
#include "test_files.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <sys/stat.h>

#include <string>

namespace {

class SettingsFile : public ::testing::Test {
protected:
  // Members are initialised in declaration order, so dir must stay before path, and path before
  // settings.
  QTemporaryDir dir;
  std::string path = dir.filePath("WRENQIL.INI").toStdString();
  TProfile settings{path};
};

}  // namespace

TEST_F(SettingsFile, MissingFileGivesEveryDefault) {
  EXPECT_EQ(ReadWindowPlacement(settings, "abc"), (TWindowPlacement{0, 0, 640, 480}));
  EXPECT_EQ(ReadBaseDate(settings, "abc"), 81);
  EXPECT_EQ(ReadDataDirectory(settings), "./");
}

TEST_F(SettingsFile, BaseDateOutsideItsRangeIsTheDefault) {
  struct Case {
    const char* value;
    int pivot;
  };
  // The accepted ends are 0 and 99. One step outside, -1 and 100 give the default 81 rather than
  // the nearest end.
  const Case cases[] = {{"100", 81}, {"-1", 81}, {"0", 0}, {"99", 99}, {"50", 50}, {"32767", 81}};
  for (const Case& c : cases) {
    WriteBytes(path, std::string("[abc]\r\nBaseDate=") + c.value + "\r\n");
    EXPECT_EQ(ReadBaseDate(settings, "abc"), c.pivot) << c.value;
  }
}

TEST_F(SettingsFile, DataDirectoryReadsBackslashesAsSlashesAndIsCut) {
  // 302 characters long; the expected 242 are the leading slash and 241 letters, so the closing
  // slash is lost.
  const std::string longDir = "/" + std::string(300, 'd') + "/";
  struct Case {
    std::string value;
    std::string dir;
  };
  const Case cases[] = {
      {"C:\\DIARY\\", "C:/DIARY/"},
      {"C:\\DIARY", "C:/DIARY"},  // no separator is added
      {"/home/anna/diary/", "/home/anna/diary/"},
      {longDir, longDir.substr(0, 242)},
  };
  for (const Case& c : cases) {
    WriteBytes(path, "[File Locations]\r\nDiaryDirectory=" + c.value + "\r\n");
    EXPECT_EQ(ReadDataDirectory(settings), c.dir) << c.value;
  }
}

TEST_F(SettingsFile, WindowPlacementRoundTripsAsPlainDecimals) {
  const TWindowPlacement p{-8, -30, 1024, 700};
  ASSERT_TRUE(WriteWindowPlacement(settings, "abc", p));
  // A second profile on the same path shows that the values come from the file, not from the
  // object that wrote them.
  EXPECT_EQ(ReadWindowPlacement(TProfile(path), "abc"), p);
  EXPECT_EQ(ReadWindowPlacement(settings, "xyz"), TWindowPlacement{});
  EXPECT_EQ(ReadBytes(path),
            "[abc]\r\nWindowPosX=-8\r\nWindowPosY=-30\r\nWindowWidth=1024\r\nWindowHeight=700\r\n");
}

TEST_F(SettingsFile, WindowPlacementReportsAFailedWrite) {
  // A regular file stands where the path needs a folder, so the write fails whatever the user's
  // permissions.
  WriteBytes(dir.filePath("plain").toStdString(), "x");
  TProfile blocked(dir.filePath("plain/WRENQIL.INI").toStdString());
  EXPECT_FALSE(WriteWindowPlacement(blocked, "abc", TWindowPlacement{1, 2, 3, 4}));
}

TEST(DefaultSettingsPath, LivesInTheConfigurationFolder) {
  QTemporaryDir config;
  const QByteArray saved = qgetenv("XDG_CONFIG_HOME");
  // qgetenv returns an empty array for an unset and for an empty variable alike, so this flag
  // decides between restoring and unsetting.
  const bool had = qEnvironmentVariableIsSet("XDG_CONFIG_HOME");
  qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
  const std::string path = DefaultSettingsPath();
  if (had) {
    qputenv("XDG_CONFIG_HOME", saved);
  } else {
    qunsetenv("XDG_CONFIG_HOME");
  }
  EXPECT_EQ(path, config.path().toStdString() + "/wrenquill/WRENQIL.INI");
}

TEST_F(SettingsFile, PlacementIsStoredWholeOrNotAtAll) {
  WriteBytes(path, "; " + std::string(500, '-') + "\r\n");
  ASSERT_TRUE(WriteWindowPlacement(settings, "abc", {1, 2, 300, 400}));
  const std::string before = ReadBytes(path);
  // Room for the first new value only.
  const std::string oneMore = profile_text::Update(before, "abc", settings::kWindowPosX, "-10");
  // The limit is two bytes above the present size, since -10 replaces 1, while all four new values
  // need six. The write runs in a child process, so the result is judged from the file.
  EXPECT_FALSE(WithFileSizeLimit(oneMore.size(), [this] {
    return WriteWindowPlacement(settings, "abc", {-10, -20, 3000, 4000});
  }));
  EXPECT_EQ(ReadBytes(path), before);
  EXPECT_EQ(ReadWindowPlacement(settings, "abc"), (TWindowPlacement{1, 2, 300, 400}));
}

TEST_F(SettingsFile, PlacementAlreadyStoredIsNotWrittenAgain) {
  // A new inode number shows that the file was replaced; rewriting it in place would keep the
  // number.
  auto inode = [this] {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? st.st_ino : 0;
  };
  const TWindowPlacement defaults{};
  // Missing keys are written even for the default placement.
  ASSERT_TRUE(WriteWindowPlacement(settings, "abc", defaults));
  EXPECT_TRUE(settings.HasKey("abc", settings::kWindowHeight));
  const ino_t first = inode();
  ASSERT_NE(first, 0u);
  ASSERT_TRUE(WriteWindowPlacement(settings, "abc", defaults));
  EXPECT_EQ(inode(), first);
  // Any one value that differs, even in another section, is a change.
  struct Case {
    const char* id;
    TWindowPlacement p;
  };
  // Rows build on each other: x changes first, then height, then the same values go to a section
  // that has no keys yet.
  const Case cases[] = {{"abc", {1, 0, 640, 480}}, {"abc", {1, 0, 640, 481}}, {"xyz", {1, 0, 640, 481}}};
  for (const Case& c : cases) {
    const ino_t before = inode();
    ASSERT_TRUE(WriteWindowPlacement(settings, c.id, c.p));
    EXPECT_NE(inode(), before) << c.id << " " << c.p.height;
    EXPECT_EQ(ReadWindowPlacement(settings, c.id), c.p);
  }
  // A value stored as text that reads as the same number is written as the number.
  WriteBytes(path, "[abc]\r\nWindowPosX=+1\r\nWindowPosY=0\r\nWindowWidth=640\r\nWindowHeight=481\r\n");
  // Taken after WriteBytes, so that only the placement write can account for a difference.
  const ino_t text = inode();
  ASSERT_TRUE(WriteWindowPlacement(settings, "abc", {1, 0, 640, 481}));
  EXPECT_NE(inode(), text);
  EXPECT_EQ(settings.GetString("abc", settings::kWindowPosX, ""), "1");
}

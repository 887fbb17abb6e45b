/*
 * Checks that a text size and page font written to one section of an INI profile read back the
 * same, leave other sections alone, and fall back to the standard when a value is not recognised.
 */
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "comfort/reading.h"
#include "platform/profile.h"

namespace {

struct Settings {
  QTemporaryDir dir;
  // Must follow dir, whose path it is built from.
  TProfile profile{dir.filePath(QStringLiteral("WRENQIL.INI")).toStdString()};
};

}  // namespace

TEST(Reading, AChildsChoiceIsKeptInItsOwnSection) {
  Settings s;
  EXPECT_EQ(ReadReading(s.profile, "abc"), TReading{});
  ASSERT_TRUE(WriteReading(s.profile, "abc", {TTextSize::Large, "OpenDyslexic"}));
  EXPECT_EQ(ReadReading(s.profile, "abc"), (TReading{TTextSize::Large, "OpenDyslexic"}));
  EXPECT_EQ(ReadReading(s.profile, "xyz"), TReading{});
  EXPECT_EQ(s.profile.GetString("abc", "TextSize", ""), "1");
}

// A value edited by hand, or written by a later version, gives the standard
// choice for that value only.
TEST(Reading, ValuesTheProgramDoesNotKnowReadAsTheStandard) {
  struct Case {
    const char* size;
    const char* font;
    TReading read;
  };
  // Size "2" is Largest, so "3" is out of range and reads as Normal while Andika is kept. Font
  // names match by case: "andika" gives Arial.
  const Case cases[] = {
      {"2", "Comic Neue", {TTextSize::Largest, "Comic Neue"}},
      {"3", "Andika", {TTextSize::Normal, "Andika"}},
      {"-1", "andika", {TTextSize::Normal, "Arial"}},
      {"big", "../../etc/fonts", {TTextSize::Normal, "Arial"}},
  };
  for (const Case& c : cases) {
    Settings s;
    ASSERT_TRUE(s.profile.WriteStrings("abc", {{"TextSize", c.size}, {"PageFont", c.font}}));
    EXPECT_EQ(ReadReading(s.profile, "abc"), c.read) << c.size << " " << c.font;
  }
}

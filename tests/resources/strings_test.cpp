/*
 * Checks how placeholders in a format are filled from a list of arguments, and what the numbered
 * string table returns.
 */
#include "resources/strings.h"

#include <gtest/gtest.h>

TEST(FormatText, FillsPlaceholdersInOrderAndGrowsAsNeeded) {
  // Makes the last case's result 614 characters long: 13 before the path, 600 of it and the final
  // mark.
  const std::string longPath(600, 'p');
  struct Case {
    std::string_view fmt;
    std::initializer_list<TTextArg> args;
    std::string expected;
  };
  // A placeholder without an argument becomes nothing, a spare argument is dropped, and an unknown
  // or unfinished one stays as written.
  const Case cases[] = {
      {"Hello %s, your ID is %s.", {"Anna", "abc"}, "Hello Anna, your ID is abc."},
      {"%d and %d", {-12, 7}, "-12 and 7"},
      {"100%% sure", {}, "100% sure"},
      {"only %s", {}, "only "},
      {"one %s", {"a", "b"}, "one a"},
      {"odd %x end%", {}, "odd %x end%"},
      {"Can not save:%s!", {longPath}, "Can not save:" + longPath + "!"},
  };
  for (const Case& c : cases) EXPECT_EQ(FormatText(c.fmt, c.args), c.expected) << c.fmt;
}

TEST(StringTable, LooksUpByNumber) {
  EXPECT_EQ(LoadString(1000), "Wrenquill");
  EXPECT_EQ(FormatString(1006, {"Anna"}), "Anna's Treasure Chest");
  EXPECT_EQ(LoadString(409), "");  // the word game's button has no hint
  // A negative number gives the same empty text as 409, so the result alone can't tell them apart.
  EXPECT_EQ(LoadString(-1), "");
}

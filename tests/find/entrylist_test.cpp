// The entry listing behind the open dialog and the search: which files are
// listed, in which order, with which date text, and the page a name opens.

#include "find/entrylist.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <iterator>
#include <random>
#include <utility>

#include "data/entrydate.h"
#include "finddata.h"
#include "platform/asciicase.h"

namespace {

using Names = std::vector<std::string>;

TEST(EntryList, ListsTheChildsEntriesInFileNameOrderWithoutTheChest) {
  TFindFolder f;
  for (const char* n : {"010696.abc", "010595.abc", "010596.abc", "123199.abc", "chest.abc",
                        "CHEST.abc", "010595.xyz", "010595.abcd", "notes.txt"})
    ASSERT_TRUE(f.Page(n, "text"));
  // 5 January 1996 comes before 6 January 1995: month and day sort first.
  EXPECT_EQ(ListEntryNames(f.user.DataDirectory, f.user.Id),
            (Names{"010595.abc", "010596.abc", "010696.abc", "123199.abc"}));
}

TEST(EntryList, MatchesAnyCaseButKeepsTheNameOnDisk) {
  TFindFolder f;
  for (const char* n : {"030595.ABC", "020595.Abc", "040595.abc"}) ASSERT_TRUE(f.Page(n, "x"));
  EXPECT_EQ(ListEntryNames(f.user.DataDirectory, f.user.Id),
            (Names{"020595.Abc", "030595.ABC", "040595.abc"}));
}

TEST(EntryList, OrderIgnoresTheCaseOfLetters) {
  TFindFolder f;
  for (const char* n : {"C3.ABC", "b4.Abc", "B1.abc", "a2.abc"}) ASSERT_TRUE(f.Page(n, "x"));
  EXPECT_EQ(ListEntryNames(f.user.DataDirectory, f.user.Id),
            (Names{"a2.abc", "B1.abc", "b4.Abc", "C3.ABC"}));
}

// The list order said plainly: by the lower-case name, then by the name itself.
TEST(EntryList, SortInListOrderAgreesWithTheLowerCaseNameOrder) {
  std::mt19937 random(21);
  const std::string pieces[] = {"0", "1", "9", "a", "A", "z", "Z", "~", ".", "_", "\xc3\xa9", "\xff", "abc", "ABC"};
  Names names;
  for (int i = 0; i < 3000; ++i) {
    std::string name;
    const size_t length = random() % 14;
    while (name.size() < length) name += pieces[random() % std::size(pieces)];
    names.push_back(name);
    // Names that share their first eight bytes or differ only in case.
    if (i % 5 == 0) names.push_back(AsciiLowerCopy(name));
    if (i % 7 == 0) names.push_back(name.substr(0, 8) + "x");
  }
  std::vector<std::pair<std::string, std::string>> reference;
  for (const std::string& n : names) reference.emplace_back(AsciiLowerCopy(n), n);
  std::sort(reference.begin(), reference.end());
  Names expected;
  for (const auto& [lower, name] : reference) expected.push_back(name);
  SortInListOrder(names);
  EXPECT_EQ(names, expected);
}

TEST(EntryList, OnlyRegularFilesWithOneDotAndAShortNamePart) {
  TFindFolder f;
  ASSERT_TRUE(f.Page("010595.abc", "x"));
  ASSERT_TRUE(f.Page("7.abc", "x"));        // a short name part is listed
  ASSERT_TRUE(f.Page(".abc", "x"));         // a dot file is hidden
  ASSERT_TRUE(f.Page(".010595.abc", "x"));  // so is this one
  ASSERT_TRUE(f.Page("1.2.abc", "x"));      // two dots
  ASSERT_TRUE(f.Page("0105951.abc", "x"));  // seven characters
  ASSERT_TRUE(f.Folder("020595.abc"));
  ASSERT_EQ(::mkfifo(f.Path("030595.abc").c_str(), 0600), 0);
  EXPECT_EQ(ListEntryNames(f.user.DataDirectory, f.user.Id), (Names{"010595.abc", "7.abc"}));
}

TEST(EntryList, EmptyForAMissingFolderOrOnlyAChest) {
  TFindFolder f;
  ASSERT_TRUE(f.Page("chest.abc", "treasure"));
  EXPECT_TRUE(ListEntryNames(f.user.DataDirectory, f.user.Id).empty());
  EXPECT_TRUE(ListEntryNames(f.user.DataDirectory + "nowhere/", f.user.Id).empty());
}

TEST(EntryList, APrefixBeyondTheFolderStartsEveryName) {
  TFindFolder f;
  ASSERT_TRUE(f.Page("d-010595.abc", "x"));
  ASSERT_TRUE(f.Page("010695.abc", "x"));
  EXPECT_EQ(ListEntryNames(f.user.DataDirectory + "d-", f.user.Id), (Names{"010595.abc"}));
}

TEST(EntryList, LinesCarryTheDateTextAndTheName) {
  TFindFolder f;
  ASSERT_TRUE(f.Page("030595.abc", "x"));
  ASSERT_TRUE(f.Page("1x.abc", "x"));
  EXPECT_EQ(FillEntryList(f.user), (std::vector<TEntryLine>{{"March 05, 1995", "030595.abc"},
                                                            {"1x (no date)", "1x.abc"}}));
}

// Every name part of up to six characters is listed, whatever bytes it holds,
// with a line a child can read, and opens its own file.
TEST(EntryList, OddNamesAreListedReadablyAndOpenTheirOwnFile) {
  struct Case {
    std::string name;
    const char* dateText;  // Windows-1252
  };
  const Case cases[] = {
      {"a b.abc", "a b (no date)"},                         // a blank
      {"a=b.abc", "a=b (no date)"},                         // an equals sign
      {"=.abc", "= (no date)"},                             // nothing but one
      {" .abc", "  (no date)"},                             // nothing but a blank
      {"a\x01\tb.abc", "a??b (no date)"},                   // control codes
      {"a\x7f.abc", "a? (no date)"},                        // delete
      {"\xc3\xa9t\xc3\xa9.abc", "\xe9t\xe9 (no date)"},     // "été" in UTF-8
      {"\xe2\x82\xac\xe2\x9c\x93.abc", "\x80? (no date)"},  // a euro sign and a check mark
  };
  TFindFolder f;
  std::vector<TEntryLine> expected;
  for (const Case& c : cases) {
    ASSERT_TRUE(f.Page(c.name, "page of " + c.name));
    expected.push_back({c.dateText, c.name});
  }
  std::vector<TEntryLine> lines = FillEntryList(f.user);
  std::sort(lines.begin(), lines.end());
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(lines, expected);

  for (const Case& c : cases) {
    EXPECT_TRUE(IsListedName(c.name, "abc")) << c.name;
    const TPageIdentity page = EntryPageByName(c.name, f.user);
    EXPECT_EQ(page.EntryPath, f.Path(c.name));
    EXPECT_EQ(page.OpenDate, TEntryDate{});
    EXPECT_EQ(page.Title, std::string("Anna's entry for ") + c.dateText);
  }
  // A slash leads into another folder; a name that is no UTF-8 (Windows-1252
  // bytes, a cut character) could not be opened as a page.
  for (const char* name : {"a/b.abc", "\xe9t\xe9.abc", "ab\xe9.abc", "\x81.abc"}) {
    ASSERT_TRUE(std::string_view(name).find('/') != std::string_view::npos || f.Page(name, "x"));
    EXPECT_FALSE(IsListedName(name, "abc")) << name;
  }
  std::vector<TEntryLine> again = FillEntryList(f.user);
  std::sort(again.begin(), again.end());
  EXPECT_EQ(again, expected);
}

TEST(EntryList, ANameThatIsNoEntryOpensItsOwnFileWithoutADate) {
  TFindFolder f;
  struct Case {
    const char* name;
    TEntryDate date;  // all zero: no date
    const char* dateText;
  };
  const Case cases[] = {
      {"030595.abc", {1995, 5, 3}, "March 05, 1995"},
      {"030503.ABC", {2003, 5, 3}, "March 05, 2003"},
      {"1x0595.abc", {}, "1x0595 (no date)"},  // letters in the stamp
      {"130595.abc", {}, "130595 (no date)"},  // month 13
      {"023095.abc", {}, "023095 (no date)"},  // 30 February
      {"000000.abc", {}, "000000 (no date)"},  // the chest's date with pivot 0
      {"7.abc", {}, "7 (no date)"},            // a short name part
  };
  for (const Case& c : cases) {
    EXPECT_EQ(MakeEntryLine(c.name, f.user.BaseDate).dateText, c.dateText);
    const TPageIdentity page = EntryPageByName(c.name, f.user);
    EXPECT_EQ(page.EntryPath, f.Path(c.name)) << c.name;
    EXPECT_EQ(page.OpenDate, c.date) << c.name;
    EXPECT_EQ(page.Title, std::string("Anna's entry for ") + c.dateText);
    const TPageIdentity result = SearchResultPage(MakeEntryLine(c.name, f.user.BaseDate), f.user);
    EXPECT_EQ(result.Title, c.dateText);
    EXPECT_EQ(result.EntryPath, page.EntryPath);
    EXPECT_EQ(result.OpenDate, page.OpenDate);
  }
  f.user.BaseDate = 0;
  EXPECT_FALSE(IsChestDate(EntryPageByName("000000.abc", f.user).OpenDate));
}

}  // namespace

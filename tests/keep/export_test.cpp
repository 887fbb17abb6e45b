/*
 * Checks which pages an export picks, in what order and under what names and titles, and how they
 * are written as text files. The fixture scrambles a small diary onto disk; PagesToExport reads it
 * with the user's key and returns plain pages, which ExportTextFiles then writes out.
 */
#include <gtest/gtest.h>

#include "data/diaryuser.h"
#include "keep/export.h"
#include "tests/keep/keepdiary.h"

namespace {

class ExportTest : public ::testing::Test {
protected:
  // File names run month, day, year: 010296.ann is January 2, 1996, and sorts first by name but
  // last by date, which shows that the order comes from the date.
  void SetUp() override {
    d.AddChild("ann", "secret", "Ann");
    d.WritePage("010296.ann", "February, a year later", "secret");
    d.WritePage("030595.ann", "March", "secret");
    d.WritePage("030595~1.ann", "March, restored", "secret");
    d.WritePage("120195.ann", "December", "secret");
    d.WritePage("CHEST.ann", "gold", "secret");
    // May 5, 1995 lies inside several of the ranges below, yet is expected in none of the results:
    // an unreadable page is left out without spoiling the rest.
    WriteBytes(d.Data() + "050595.ann", std::string(70000, 'x'));  // cannot be read
    user.Id = "ann";
    user.Name = "Ann";
    user.Key = KeyFromText("secret");
    user.DataDirectory = d.Data();
  }
  std::vector<std::string> Files(const TExportChoice& c) {
    std::vector<std::string> names;
    for (const TExportPage& p : PagesToExport(user, c)) names.push_back(p.fileName);
    return names;
  }
  TKeepDiary d;
  TDiaryUser user;
};

// Dates are written as TEntryDate keeps them: year, day, month.
TEST_F(ExportTest, ChoosesTheRangeAndTheChestInDateOrder) {
  using V = std::vector<std::string>;
  // A choice is the dated switch, first day, last day and chest switch. The second row runs from
  // March 5 to December 1, 1995 and gets the pages of both days, so both ends count; the chest
  // comes last.
  struct Case {
    TExportChoice choice;
    V files;
  } cases[] = {
      {{true, {1995, 1, 1}, {1996, 31, 12}, false},
       V{"1995-03-05.txt", "1995-03-05 (restored).txt", "1995-12-01.txt", "1996-01-02.txt"}},
      {{true, {1995, 5, 3}, {1995, 1, 12}, true}, V{"1995-03-05.txt", "1995-03-05 (restored).txt", "1995-12-01.txt", "Treasure Chest.txt"}},
      {{false, {}, {}, true}, V{"Treasure Chest.txt"}},
      {{true, {1997, 1, 1}, {1997, 31, 12}, false}, V{}},
  };
  for (const Case& c : cases) EXPECT_EQ(Files(c.choice), c.files);

  // A range of a single day still finds the page and its restored copy.
  const std::vector<TExportPage> pages = PagesToExport(user, {true, {1995, 5, 3}, {1995, 5, 3}, true});
  ASSERT_EQ(pages.size(), 3u);
  EXPECT_EQ(pages[0].title, "March 05, 1995");
  EXPECT_EQ(pages[0].text, "March");  // unscrambled
  EXPECT_EQ(pages[1].title, "March 05, 1995 (restored)");
  EXPECT_EQ(pages[2].title, "Ann's Treasure Chest");
}

TEST_F(ExportTest, OffersTheWholeDiaryFirst) {
  const TExportChoice whole = WholeDiary(user, {2027, 2, 1});
  EXPECT_EQ(whole.from, (TEntryDate{1995, 5, 3}));
  EXPECT_EQ(whole.to, (TEntryDate{2027, 2, 1}));
  EXPECT_TRUE(whole.dated);
  EXPECT_FALSE(whole.chest);
  // The range ends on the later of today and the newest page: with today set to January 1, 1990 it
  // still reaches January 2, 1996.
  EXPECT_EQ(WholeDiary(user, {1990, 1, 1}).to, (TEntryDate{1996, 2, 1}));
}

TEST_F(ExportTest, TextFilesAreUtf8WithTheDesktopsLineBreaks) {
  // Stored bytes are Windows-1252, so 0x80 becomes the euro sign, three bytes in UTF-8, and each
  // CR LF becomes a single LF.
  EXPECT_EQ(PageAsUtf8("Caf\xe9\r\nna\xefve \x80"), "Caf\xc3\xa9\nna\xc3\xafve \xe2\x82\xac");
  const std::string out = d.Path("out");
  ASSERT_TRUE(QDir().mkpath(QString::fromStdString(out)));
  std::string why;
  const auto pages = PagesToExport(user, {true, {1995, 1, 1}, {1995, 31, 12}, true});
  EXPECT_EQ(ExportTextFiles(pages, out, why), pages.size()) << why;
  EXPECT_EQ(ReadBytes(out + "/1995-03-05.txt"), "March");
  EXPECT_EQ(ReadBytes(out + "/Treasure Chest.txt"), "gold");
  // A folder that is not there gives a count of 0 and a reason.
  EXPECT_EQ(ExportTextFiles(pages, d.Path("no/such/folder"), why), 0u);
  EXPECT_FALSE(why.empty());
}

}  // namespace

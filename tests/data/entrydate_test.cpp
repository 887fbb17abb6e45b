/*
 * Checks how a page's date becomes a file name, a title and a path, and how a name is read back as
 * a date. A name starts with a six-character stamp of month, day and two-digit year, and a pivot
 * chooses the century when the stamp is read. The tests go from single conversions through round
 * trips to page identities, which combine title, path and date, and end with calendar helpers
 * compared against QDate. They work on values alone and touch no page files.
 */
#include "data/entrydate.h"

#include <gtest/gtest.h>

#include <string>

// A two-digit year at or above the pivot belongs to the 1900s, one below it to the 2000s. With
// pivot 81, "81" gives 1981 and "80" gives 2080; with pivot 0 no year is below it, so "00" gives
// 1900.
TEST(FormatEntryDate, ExpandsTheYearWithThePivot) {
  struct Case {
    const char* stamp;
    int pivot;
    const char* text;
  };
  const Case cases[] = {
      {"010100", 81, "January 01, 2000"},
      {"123199", 81, "December 31, 1999"},
      {"010181", 81, "January 01, 1981"},  // equal to the pivot: the 1900s
      {"010180", 81, "January 01, 2080"},
      {"010100", 0, "January 01, 1900"},
      {"123199", 0, "December 31, 1999"},
      {"010198", 99, "January 01, 2098"},
      {"010199", 99, "January 01, 1999"},
      {"010190", 100, "January 01, 1990"},  // 100 and -1 act as 81
      {"010180", 100, "January 01, 2080"},
      {"010190", -1, "January 01, 1990"},
      {"030595.abc", 81, "March 05, 1995"},
      {"030503.abc", 81, "March 05, 2003"},
      {"09300x", 81, "September 30, 2000"},
      {" 9 195", 81, "September  1, 1995"},  // fields by the library rule, day shown as is
  };
  for (const Case& c : cases)
    EXPECT_EQ(FormatEntryDate(c.stamp, c.pivot), c.text) << c.stamp << " pivot " << c.pivot;
}

// A month outside 1 to 12 has no name to print, so the first six characters of the stamp are shown
// instead, or fewer if the text is shorter. That is why "CHEST.abc" keeps its dot but loses the
// extension.
TEST(FormatEntryDate, NameWithoutAMonthShowsItsStamp) {
  struct Case {
    // A std::string rather than a char pointer, because one case holds a zero byte and needs its
    // length given. The shown text ends at that byte. The literal is split there so that the digit
    // 5 isn't taken into the octal escape.
    std::string stamp;
    const char* text;
  };
  const Case cases[] = {
      {"000195.abc", "000195 (no date)"},
      {"130195.abc", "130195 (no date)"},
      {"990195", "990195 (no date)"},
      {"-10195", "-10195 (no date)"},
      {"CHEST.abc", "CHEST. (no date)"},
      {"0301", "0301 (no date)"},
      {"", " (no date)"},
      {std::string("03\0"
                   "595",
                   6),
       "03 (no date)"},
  };
  for (const Case& c : cases) EXPECT_EQ(FormatEntryDate(c.stamp, 81), c.text) << c.stamp;
}

TEST(EntryName, IsMadeAndParsedBackByTheStampRules) {
  struct Case {
    // The fields are in the order year, day, month, while the name puts the month first: {1995, 5,
    // 3} is March 5 and gives "030595".
    TEntryDate date;
    const char* name;
  };
  const Case cases[] = {
      {{1995, 5, 3}, "030595.abc"},
      {{2003, 5, 3}, "030503.abc"},
      {{1999, 31, 12}, "123199.abc"},
      {{2080, 1, 1}, "010180.abc"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(MakeEntryName(c.date, "abc"), c.name);
    EXPECT_EQ(ParseEntryName(c.name, 81), c.date) << c.name;
  }
}

// Each field is two characters wide and its number ends at the first character that isn't a digit;
// a field without digits, or past the end, counts as 0. In "5x1x9x" the fields are 5, 1 and 9, and
// since 9 is below the pivot the year is 2009. Nothing is rejected, so day and month can come back
// as 0.
TEST(EntryName, FieldsReadByTheLibraryRule) {
  struct Case {
    const char* name;
    TEntryDate date;
  };
  const Case cases[] = {
      {"080995.abc", {1995, 9, 8}},  // 08 and 09 are decimal
      {"5x1x9x", {2009, 1, 5}},     {"abcdef", {2000, 0, 0}},
      {"03", {2000, 0, 3}},         {"", {2000, 0, 0}},
  };
  for (const Case& c : cases) EXPECT_EQ(ParseEntryName(c.name, 81), c.date) << c.name;
}

TEST(EntryName, EveryDateOfThePivotsCenturyRoundTrips) {
  for (int pivot : {0, 1, 50, 81, 99}) {
    // A pivot gives each two-digit year exactly one full year, in a window of a hundred years
    // starting at 1900 + pivot. For 81 that is 1981 to 2080; a year outside it would come back a
    // century off.
    for (int year = 1900 + pivot; year <= 1999 + pivot; ++year)
      for (int month = 1; month <= 12; ++month)
        for (int day = 1; day <= 31; ++day) {
          // The casts are required because braces don't allow narrowing from int. The day runs to
          // 31 in each month, so dates such as February 31 must survive too: name and parser do no
          // calendar check.
          const TEntryDate d{static_cast<int16_t>(year), static_cast<uint8_t>(day),
                             static_cast<uint8_t>(month)};
          ASSERT_EQ(ParseEntryName(MakeEntryName(d, "abc"), pivot), d)
              << year << "-" << month << "-" << day << " pivot " << pivot;
        }
  }
}

TEST(IsTodayOpen, NeedsAllThreeFieldsEqual) {
  const TEntryDate today{1995, 5, 3};
  EXPECT_TRUE(IsTodayOpen(today, today));
  // The first three dates differ from today in one field each: year, day, then month. The chest's
  // date and a default date must not count as today either.
  for (const TEntryDate& other : {TEntryDate{1996, 5, 3}, TEntryDate{1995, 6, 3},
                                  TEntryDate{1995, 5, 4}, kChestDate, TEntryDate{}})
    EXPECT_FALSE(IsTodayOpen(other, today));
}

// Percent signs in a user's name must come out as typed, which would fail if the name were ever
// used as a format string.
TEST(PageTitle, FormatsTheNameLiterallyAndCutsTo69) {
  EXPECT_EQ(EntryTitle("Anna", "March 05, 1995"), "Anna's entry for March 05, 1995");
  EXPECT_EQ(ChestTitle("Anna"), "Anna's Treasure Chest");
  EXPECT_EQ(EntryTitle("100%s%d", "May 01, 1995"), "100%s%d's entry for May 01, 1995");
  EXPECT_EQ(ChestTitle("%s"), "%s's Treasure Chest");

  // 19 letters, 13 characters of "'s entry for " and 18 of the longest date make 50, well below
  // the cut at 69.
  const std::string longest = EntryTitle("ABCDEFGHIJKLMNOPQRS", "September 30, 1999");
  EXPECT_EQ(longest.size(), 50u);
  const std::string tooLong(80, 'n');
  EXPECT_EQ(EntryTitle(tooLong, "May 01, 1995"), tooLong.substr(0, 69));
  EXPECT_EQ(ChestTitle(tooLong), tooLong.substr(0, 69));
}

// The directory is joined as it stands, with no separator added, so a caller has to pass it with
// its final slash: "C:/DIARY" runs straight into the file name.
TEST(PagePath, AppendsToTheDirectoryAndCutsTo254) {
  EXPECT_EQ(EntryPath("./", "030595.abc"), "./030595.abc");
  EXPECT_EQ(EntryPath("C:/DIARY", "030595.abc"), "C:/DIARY030595.abc");
  EXPECT_EQ(ChestPath("/home/anna/", "abc"), "/home/anna/CHEST.abc");
  // 242 characters plus the 10 of "030595.abc" make 252, which still fits within 254.
  const std::string dir242 = "/" + std::string(240, 'd') + "/";
  EXPECT_EQ(EntryPath(dir242, "030595.abc"), dir242 + "030595.abc");
  EXPECT_EQ(ChestPath(dir242, "abc"), dir242 + "CHEST.abc");
  // Here the directory alone is over the limit, so the cut removes the whole file name.
  const std::string dir300(300, 'd');
  EXPECT_EQ(EntryPath(dir300, "030595.abc"), dir300.substr(0, 254));
  EXPECT_EQ(ChestPath(dir300, "abc"), dir300.substr(0, 254));
}

TEST(PageIdentity, EachWaySetsTitlePathAndDate) {
  // The pivot is needed even though the full year is known, because the title is built from the
  // two-digit year in the name.
  const TPageIdentity byDate = PageByDate({1995, 5, 3}, "abc", "Anna", "/d/", 81);
  EXPECT_EQ(byDate.Title, "Anna's entry for March 05, 1995");
  EXPECT_EQ(byDate.EntryPath, "/d/030595.abc");
  EXPECT_EQ(byDate.OpenDate, (TEntryDate{1995, 5, 3}));
  EXPECT_EQ(PageDateText(byDate.OpenDate, 81), "March 05, 1995");

  // A clock in 1980: the name says 80, which the default pivot reads as 2080,
  // while the page keeps the date it was opened for.
  const TPageIdentity y1980 = PageByDate({1980, 1, 1}, "abc", "Anna", "/d/", 81);
  EXPECT_EQ(y1980.Title, "Anna's entry for January 01, 2080");
  EXPECT_EQ(y1980.EntryPath, "/d/010180.abc");
  EXPECT_EQ(y1980.OpenDate, (TEntryDate{1980, 1, 1}));
  EXPECT_EQ(PageDateText(y1980.OpenDate, 81), "January 01, 2080");
  EXPECT_EQ(ParseEntryName("010180.abc", 81).Year, 2080);

  const TPageIdentity byName = PageByEntryName("123199.abc", "Anna", "/d/", 81);
  EXPECT_EQ(byName.Title, "Anna's entry for December 31, 1999");
  EXPECT_EQ(byName.EntryPath, "/d/123199.abc");
  EXPECT_EQ(byName.OpenDate, (TEntryDate{1999, 31, 12}));

  // An uncorrected pivot: title and date agree on the year.
  const TPageIdentity badPivot = PageByEntryName("010190.abc", "Anna", "/d/", 100);
  EXPECT_EQ(badPivot.Title, "Anna's entry for January 01, 1990");
  EXPECT_EQ(badPivot.OpenDate.Year, 1990);
  EXPECT_EQ(PageDateText(badPivot.OpenDate, 100), "January 01, 1990");

  // The chest goes by a special date instead of a day, so its date text is a fixed title and it
  // never matches today.
  const TPageIdentity chest = ChestPage("abc", "Anna", "/d/");
  EXPECT_EQ(chest.Title, "Anna's Treasure Chest");
  EXPECT_EQ(chest.EntryPath, "/d/CHEST.abc");
  EXPECT_TRUE(IsChestDate(chest.OpenDate));
  EXPECT_EQ(PageDateText(chest.OpenDate, 81), "Treasure Chest");
  EXPECT_FALSE(IsTodayOpen(chest.OpenDate, TEntryDate{1995, 5, 3}));
}

// QDate takes month before day, TEntryDate day before month, so a mixed-up order would show here.
// February 29, 1995 has no valid QDate because 1995 isn't a leap year.
TEST(QtDate, SameDayBothWaysAndNoDayForTheChest) {
  EXPECT_EQ(FromQDate(QDate(1996, 2, 29)), (TEntryDate{1996, 29, 2}));
  EXPECT_EQ(ToQDate(TEntryDate{2026, 22, 12}), QDate(2026, 12, 22));
  EXPECT_FALSE(ToQDate(kChestDate).isValid());
  EXPECT_FALSE(ToQDate(TEntryDate{1995, 29, 2}).isValid());
}

TEST(Gregorian, RulesAgreeWithQDate) {
  // 1900 and 2100 are divisible by 100 but not by 400, so they aren't leap years, while 1600 and
  // 2000 are.
  for (int year : {1600, 1900, 1981, 1996, 1999, 2000, 2024, 2080, 2100}) {
    EXPECT_EQ(IsLeapYear(year), QDate::isLeapYear(year)) << year;
    for (int month = 1; month <= 12; ++month) {
      const QDate first(year, month, 1);
      EXPECT_EQ(DaysInMonth(month, year), first.daysInMonth()) << year << "-" << month;
      // QDate counts Monday as 1 to Sunday as 7; the remainder by 7 turns Sunday into 0 and leaves
      // the other days alone.
      EXPECT_EQ(Weekday(year, month, 1), first.dayOfWeek() % 7) << year << "-" << month;
      EXPECT_EQ(Weekday(year, month, 28), QDate(year, month, 28).dayOfWeek() % 7);
    }
  }
  EXPECT_EQ(DaysInMonth(13, 2000), 0);
}

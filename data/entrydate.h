#pragma once
// Dates of diary pages and the Gregorian rules they follow, the MMDDYY.ID entry names, the readable date texts and
// the titles and file paths of pages.

#include <QDate>

#include <cstdint>
#include <string>
#include <string_view>

// The date of a page, in the layout of the system date record.
struct TEntryDate {
  int16_t Year = 0;
  uint8_t Day = 0;
  uint8_t Month = 0;
  bool operator==(const TEntryDate&) const = default;
};

// The same day as Qt's date; ToQDate gives an invalid date for a day that does
// not exist (the chest's date among them).
TEntryDate FromQDate(const QDate& date);
QDate ToQDate(const TEntryDate& date);

// The Gregorian rules, for any year of the proleptic calendar.
bool IsLeapYear(int year);
// 28 to 31; 0 for a month outside 1 to 12.
int DaysInMonth(int month, int year);
// 0 = Sunday to 6 = Saturday, for any Gregorian date.
int Weekday(int year, int month, int day);

// The treasure chest's date: it marks the chest as the open page.
inline constexpr TEntryDate kChestDate{1900, 0, 0};
inline bool IsChestDate(const TEntryDate& d) { return d == kChestDate; }

// Four-digit year of a two-digit year: 2000 + yy below the pivot, else 1900 + yy.
int16_t ExpandYear(int yy, int pivot);

// "March 05, 1995" from the first six characters MMDDYY of stamp (a whole entry
// name may be passed). A pivot outside 0 to 99 is taken as 81. A stamp whose month
// is not 1 to 12 gives "MMDDYY (no date)".
std::string FormatEntryDate(std::string_view stamp, int pivot);

// "030595.abc": month and day with two digits, the year's third and fourth
// characters, a dot and the ID.
std::string MakeEntryName(const TEntryDate& date, std::string_view id);

// The date of an entry name; the year expanded with the pivot.
TEntryDate ParseEntryName(std::string_view name, int pivot);

bool IsTodayOpen(const TEntryDate& open, const TEntryDate& today);

// "Anna's entry for March 05, 1995", cut to 69 characters.
std::string EntryTitle(std::string_view userName, std::string_view dateText);
// "Anna's Treasure Chest" (string 1006), cut to 69 characters.
std::string ChestTitle(std::string_view userName);
// What stands for a day where the chest has none: on its printed pages and on
// the lines of its restored copies.
inline constexpr std::string_view kChestDateText = "Treasure Chest";
// The open page's day as its title names it: "March 05, 1995", or
// kChestDateText for the chest.
std::string PageDateText(const TEntryDate& open, int pivot);

// Page paths: the data directory is a plain prefix, no separator is added.
// Cut to 254 characters.
std::string EntryPath(std::string_view dataDirectory, std::string_view entryName);
std::string ChestPath(std::string_view dataDirectory, std::string_view id);

// The identity of the page on screen.
struct TPageIdentity {
  std::string Title;
  std::string EntryPath;
  TEntryDate OpenDate;
};

// The three ways a page is chosen.
TPageIdentity PageByDate(const TEntryDate& date, std::string_view id, std::string_view userName,
                         std::string_view dataDirectory, int pivot);
TPageIdentity PageByEntryName(std::string_view entryName, std::string_view userName,
                              std::string_view dataDirectory, int pivot);
TPageIdentity ChestPage(std::string_view id, std::string_view userName,
                        std::string_view dataDirectory);

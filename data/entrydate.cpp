#include "data/entrydate.h"

#include "data/settings.h"
#include "platform/profile.h"
#include "resources/strings.h"

#include <array>

namespace {

constexpr int kChestTitleString = 1006;
constexpr size_t kStampLength = 6;

constexpr std::array<std::string_view, 12> kMonthNames = {
    "January", "February", "March",     "April",   "May",      "June",
    "July",    "August",   "September", "October", "November", "December"};

// The text as C code would see it: it ends at the first zero byte.
std::string_view UpToZero(std::string_view text) { return text.substr(0, text.find('\0')); }

// Characters pos and pos + 1 of the stamp, or fewer where the stamp ends.
std::string_view Field(std::string_view stamp, size_t pos) {
  return pos < stamp.size() ? stamp.substr(pos, 2) : std::string_view{};
}

int FieldValue(std::string_view stamp, size_t pos) {
  return profile_text::ParseInt(Field(stamp, pos));
}

// A number of at least two digits, as printf's "%02d" writes one.
void AppendTwoDigits(std::string& text, int n) {
  if (n < 0 || n > 99) {
    text += std::to_string(n);
    return;
  }
  text += static_cast<char>('0' + n / 10);
  text += static_cast<char>('0' + n % 10);
}

// fieldSize counts a closing zero, so a size of 70 keeps 69 characters; it must be at least 1.
std::string CutTo(std::string text, int fieldSize) {
  if (text.size() > static_cast<size_t>(fieldSize - 1)) text.resize(fieldSize - 1);
  return text;
}

}  // namespace

bool IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int DaysInMonth(int month, int year) {
  switch (month) {
    case 4:
    case 6:
    case 9:
    case 11: return 30;
    case 2: return IsLeapYear(year) ? 29 : 28;
    case 1:
    case 3:
    case 5:
    case 7:
    case 8:
    case 10:
    case 12: return 31;
    default: return 0;
  }
}

int Weekday(int year, int month, int day) {
  // Days since 1 March of year 0 of the proleptic Gregorian calendar, counting
  // March as the first month so the leap day ends a year.
  const int y = month <= 2 ? year - 1 : year;
  const int era = (y >= 0 ? y : y - 399) / 400;
  const int yoe = y - era * 400;
  const int mp = (month + 9) % 12;
  const int doy = (153 * mp + 2) / 5 + day - 1;
  const int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  const long long days = static_cast<long long>(era) * 146097 + doe;
  // 1 March of year 0 was a Wednesday.
  return static_cast<int>(((days + 3) % 7 + 7) % 7);
}

// With pivot 81, 80 gives 2080 and 81 gives 1981.
int16_t ExpandYear(int yy, int pivot) {
  return static_cast<int16_t>(yy < pivot ? 2000 + yy : 1900 + yy);
}

std::string FormatEntryDate(std::string_view stamp, int pivot) {
  pivot = CorrectBaseDate(pivot);
  stamp = UpToZero(stamp);
  const int month = FieldValue(stamp, 0);
  // A name that merely looks like an entry (a short one, or month 00 or 13) has no
  // month name; it is shown as its stamp so the child can still tell it apart.
  if (stamp.size() < kStampLength || month < 1 || month > 12)
    return std::string(stamp.substr(0, kStampLength)) + " (no date)";
  // The check above keeps month - 1 inside the table. For 030595 with pivot 81 this gives March,
  // the day as the text 05 with its zero, and 1995.
  const int year = ExpandYear(FieldValue(stamp, 4), pivot);
  return FormatText("%s %s, %d", {kMonthNames[month - 1], Field(stamp, 2), year});
}

std::string MakeEntryName(const TEntryDate& date, std::string_view id) {
  const std::string yearText = std::to_string(date.Year);
  const std::string_view yy = Field(yearText, 2);
  std::string name;
  AppendTwoDigits(name, date.Month);
  AppendTwoDigits(name, date.Day);
  name.append(yy);
  name += '.';
  name.append(UpToZero(id));
  return name;
}

// Uses the pivot as given, so a caller corrects it first. Month and day are not checked here.
TEntryDate ParseEntryName(std::string_view name, int pivot) {
  name = UpToZero(name);
  TEntryDate d;
  d.Month = static_cast<uint8_t>(FieldValue(name, 0));
  d.Day = static_cast<uint8_t>(FieldValue(name, 2));
  d.Year = ExpandYear(FieldValue(name, 4), pivot);
  return d;
}

// While the chest is open this is false for any real day, as the chest's month is 0.
bool IsTodayOpen(const TEntryDate& open, const TEntryDate& today) { return open == today; }

std::string EntryTitle(std::string_view userName, std::string_view dateText) {
  return CutTo(FormatText("%s's entry for %s", {UpToZero(userName), UpToZero(dateText)}),
               settings::kTitleSize);
}

std::string ChestTitle(std::string_view userName) {
  return CutTo(FormatString(kChestTitleString, {UpToZero(userName)}), settings::kTitleSize);
}

std::string PageDateText(const TEntryDate& open, int pivot) {
  if (IsChestDate(open)) return std::string(kChestDateText);
  return FormatEntryDate(MakeEntryName(open, ""), pivot);
}

std::string EntryPath(std::string_view dataDirectory, std::string_view entryName) {
  return CutTo(FormatText("%s%s", {UpToZero(dataDirectory), UpToZero(entryName)}),
               settings::kPathSize);
}

std::string ChestPath(std::string_view dataDirectory, std::string_view id) {
  return CutTo(FormatText("%sCHEST.%s", {UpToZero(dataDirectory), UpToZero(id)}),
               settings::kPathSize);
}

TPageIdentity PageByDate(const TEntryDate& date, std::string_view id, std::string_view userName,
                         std::string_view dataDirectory, int pivot) {
  const std::string name = MakeEntryName(date, id);
  TPageIdentity page;
  page.OpenDate = date;
  // The title's year is read back from the name's two digits, while OpenDate keeps the year it was
  // given.
  page.Title = EntryTitle(userName, FormatEntryDate(name, pivot));
  page.EntryPath = EntryPath(dataDirectory, name);
  return page;
}

TPageIdentity PageByEntryName(std::string_view entryName, std::string_view userName,
                              std::string_view dataDirectory, int pivot) {
  // The title corrects a pivot outside 0 to 99; the date must agree with it.
  pivot = CorrectBaseDate(pivot);
  TPageIdentity page;
  page.Title = EntryTitle(userName, FormatEntryDate(entryName, pivot));
  page.OpenDate = ParseEntryName(entryName, pivot);
  page.EntryPath = EntryPath(dataDirectory, entryName);
  return page;
}

TPageIdentity ChestPage(std::string_view id, std::string_view userName,
                        std::string_view dataDirectory) {
  TPageIdentity page;
  page.EntryPath = ChestPath(dataDirectory, id);
  page.OpenDate = kChestDate;
  page.Title = ChestTitle(userName);
  return page;
}

TEntryDate FromQDate(const QDate& date) {
  // TEntryDate holds the day before the month, unlike the order QDate's constructor takes.
  return TEntryDate{static_cast<int16_t>(date.year()), static_cast<uint8_t>(date.day()),
                    static_cast<uint8_t>(date.month())};
}

QDate ToQDate(const TEntryDate& date) { return QDate(date.Year, date.Month, date.Day); }

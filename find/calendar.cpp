/*
 * Holds the logic of a month calendar without drawing it: where each day lies, which day a point
 * hits and which date is chosen. HitDay searches a layout made by LayOutMonth, and its 0 for no
 * day is ignored by PickDay. TDateChooser keeps the day and the weekday of the 1st in step with
 * the month, which is why later changes of month go through SetMonth.
 */
#include "find/calendar.h"

#include <algorithm>
#include <limits>

TCalendarDate ToCalendarDate(const TEntryDate& d) {
  // The weekday stays 0 here; Result() works out a real one.
  return TCalendarDate{d.Month, d.Day, d.Year, 0};
}

TEntryDate FromCalendarDate(const TCalendarDate& d) {
  return TEntryDate{d.Year, static_cast<uint8_t>(d.Day), static_cast<uint8_t>(d.Month)};
}

TMonthLayout LayOutMonth(int firstWeekday, int days) {
  using namespace calendar;
  TMonthLayout layout;
  layout.days = std::clamp(days, 0, 31);
  int x = kLeft + 10 + kColumnWidth * std::clamp(firstWeekday, 0, 6);
  int y = kFirstRowY;
  for (int d = 1; d <= layout.days; ++d) {
    // The test is for equality, so the column steps must land exactly on kLeft + 220. With a width
    // of 30, a month that starts on Saturday has day 1 at kLeft + 190 and day 2 at the start of
    // the next row.
    if (x == kLeft + 220) {
      y += kRowHeight;
      x = kLeft + 10;
    }
    layout.pos[d] = QPoint(x, y);
    x += kColumnWidth;
  }
  return layout;
}

int HitDay(const TMonthLayout& layout, QPoint p) {
  using namespace calendar;
  if (p.x() < kLeft || p.x() >= kRight || p.y() < kTop || p.y() >= kBottom) return 0;
  for (int d = 1; d <= layout.days; ++d) {
    const QPoint at = layout.pos[d];
    // The comparisons are strict: a point exactly on the edge between two cells hits neither.
    if (at.x() < p.x() && p.x() < at.x() + kColumnWidth && at.y() < p.y() &&
        p.y() < at.y() + kRowHeight)
      return d;
  }
  return 0;
}

TDateChooser::TDateChooser(const TCalendarDate& record, const TCalendarDate& today, int firstYear,
                           int lastYear)
    : today_(today), firstYear_(firstYear), lastYear_(lastYear) {
  const bool given = record.Month != 0 && record.Day != 0 && record.Year != 0;
  const TCalendarDate& start = given ? record : today;
  // An unusable range is replaced by 100 years either side of the start: 1995 gives 1895 to 2095.
  if (firstYear_ == 0 || lastYear_ == 0 || firstYear_ > lastYear_ || lastYear_ - firstYear_ > 200) {
    firstYear_ = start.Year - 100;
    lastYear_ = start.Year + 100;
  }
  // Every year the list offers must fit the record given back, or a far-off
  // record's range would hand back a year wrapped round to another one.
  constexpr int kMinYear = std::numeric_limits<int16_t>::min();
  constexpr int kMaxYear = std::numeric_limits<int16_t>::max();
  // A record of the year 32700 gives 32600 to 32800, which is cut here to 32767.
  firstYear_ = std::clamp(firstYear_, kMinYear, kMaxYear);
  lastYear_ = std::clamp(lastYear_, kMinYear, kMaxYear);
  // A date the lists and the calendar cannot show opens at today instead.
  const bool showable = record.Month >= 1 && record.Month <= 12 && record.Day >= 1 &&
                        record.Day <= DaysInMonth(record.Month, record.Year) &&
                        record.Year >= firstYear_ && record.Year <= lastYear_;
  const TCalendarDate& chosen = given && showable ? record : today;
  month_ = std::clamp<int>(chosen.Month, 1, 12);
  year_ = chosen.Year;
  day_ = std::clamp<int>(chosen.Day, 1, DaysInMonth(month_, year_));
  firstWeekday_ = Weekday(year_, month_, 1);
}

int TDateChooser::YearIndexOf(int year) const {
  return year >= firstYear_ && year <= lastYear_ ? year - firstYear_ : -1;
}

int TDateChooser::YearIndex() const { return YearIndexOf(year_); }

bool TDateChooser::TodayEnabled() const {
  return month_ != today_.Month || day_ != today_.Day || year_ != today_.Year;
}

void TDateChooser::SetMonth(int month, int year) {
  month_ = month;
  year_ = year;
  // January 31 moved to February 1995 becomes the 28th, and stays the 28th when January comes
  // back. The month must be 1 to 12, since DaysInMonth gives 0 for others.
  day_ = std::min(day_, DaysInMonth(month_, year_));
  firstWeekday_ = Weekday(year_, month_, 1);
}

void TDateChooser::ListsClosed(int monthIndex, int yearIndex) {
  // A list without a selection keeps what the calendar shows.
  const int month = monthIndex >= 0 && monthIndex < 12 ? monthIndex + 1 : month_;
  const int year = yearIndex >= 0 && yearIndex < YearCount() ? firstYear_ + yearIndex : year_;
  SetMonth(month, year);
}

void TDateChooser::PickDay(int d) {
  if (d >= 1 && d <= DaysShown()) day_ = d;
}

// Works on copies, carrying whole months: March 5, 1995 less 10 days gives d = -5, and February's
// 28 days make it 23. A move that leaves the year range changes nothing.
void TDateChooser::MoveDays(int days) {
  int d = day_ + days, month = month_, year = year_;
  while (d < 1) {
    if (--month < 1) month = 12, --year;
    d += DaysInMonth(month, year);
  }
  while (d > DaysInMonth(month, year)) {
    d -= DaysInMonth(month, year);
    if (++month > 12) month = 1, ++year;
  }
  if (year < firstYear_ || year > lastYear_) return;
  day_ = 1;
  SetMonth(month, year);
  day_ = d;
}

void TDateChooser::GoToday() {
  day_ = 1;
  SetMonth(std::clamp<int>(today_.Month, 1, 12), today_.Year);
  // Comes after SetMonth, because DaysShown() must already count the new month's days.
  day_ = std::clamp<int>(today_.Day, 1, DaysShown());
}

TCalendarDate TDateChooser::Result() const {
  return TCalendarDate{static_cast<int16_t>(month_), static_cast<int16_t>(day_),
                       static_cast<int16_t>(year_),
                       static_cast<int16_t>(Weekday(year_, month_, day_))};
}

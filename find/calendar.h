#pragma once
// The date chooser's calendar: where each day of a month is drawn, which day a
// click hits, and the chooser's state from opening to OK.
// Positions are pixels of the dialog's client area. No widgets here.

#include <QPoint>
#include <QRect>

#include <array>
#include <cstdint>

#include "data/entrydate.h"

// The date record the chooser is given and gives back.
struct TCalendarDate {
  int16_t Month = 0;    // 1 to 12
  int16_t Day = 0;      // 1 to 31
  int16_t Year = 0;     // four digits
  int16_t Weekday = 0;  // 0 = Sunday to 6 = Saturday; given back only
};

// The page dates handed to the chooser and taken back from it.
TCalendarDate ToCalendarDate(const TEntryDate& d);
TEntryDate FromCalendarDate(const TCalendarDate& d);

namespace calendar {
// The calendar rectangle.
inline constexpr int kLeft = 10;
inline constexpr int kTop = 40;
inline constexpr int kRight = 230;
inline constexpr int kBottom = 200;
inline constexpr QRect kRect(QPoint(kLeft, kTop), QPoint(kRight - 1, kBottom - 1));
// Day names and their x positions, Sunday first; the row's text y.
inline constexpr std::array<int, 7> kDayNameX = {kLeft + 10,  kLeft + 40,  kLeft + 70, kLeft + 95,
                                                 kLeft + 130, kLeft + 160, kLeft + 190};
inline constexpr int kDayNameY = kTop + 5;
// The separator under the day names.
inline constexpr QPoint kSeparatorFrom{kLeft + 10, kTop + 25};
inline constexpr QPoint kSeparatorTo{kRight - 10, kTop + 25};
// The day grid, and the cell a click must fall inside.
inline constexpr int kColumnWidth = 30;
inline constexpr int kRowHeight = 20;
inline constexpr int kFirstRowY = kTop + 35;
// The Sunday and Saturday columns, where weekends are drawn.
inline constexpr int kSundayX = kLeft + 10;
inline constexpr int kSaturdayX = kLeft + 190;
// String numbers: the editor's caption for the chooser, "Choose a Date"; month
// names 9150 to 9161, day names 9162 ("Sun") to 9168.
inline constexpr int kStrCaption = 1002;
inline constexpr int kMonthNameString = 9150;
inline constexpr int kDayNameString = 9162;
}  // namespace calendar

// Where each day's number is drawn: index d for day d (index 0 unused).
struct TMonthLayout {
  int days = 0;
  std::array<QPoint, 32> pos{};
};

// The days of a month of days whose first day falls on firstWeekday.
TMonthLayout LayOutMonth(int firstWeekday, int days);

// The day whose cell holds point strictly inside (the cell's left and top edges
// belong to no day), or 0.
int HitDay(const TMonthLayout& layout, QPoint point);

// True when weekends are drawn at x.
inline bool IsWeekendColumn(int x) { return x == calendar::kSundayX || x == calendar::kSaturdayX; }

// The chooser's state. Today is given by the caller, read once.
class TDateChooser {
public:
  TDateChooser(const TCalendarDate& record, const TCalendarDate& today, int firstYear,
               int lastYear);

  int FirstYear() const { return firstYear_; }
  int LastYear() const { return lastYear_; }
  // Entries of the two lists for the chosen date; -1 when a year is not listed.
  int MonthIndex() const { return month_ - 1; }
  int YearIndex() const;
  int YearIndexOf(int year) const;
  int YearCount() const { return lastYear_ - firstYear_ + 1; }

  int Month() const { return month_; }
  int Day() const { return day_; }
  int Year() const { return year_; }
  int FirstWeekday() const { return firstWeekday_; }
  int DaysShown() const { return DaysInMonth(month_, year_); }
  TMonthLayout Layout() const { return LayOutMonth(firstWeekday_, DaysShown()); }

  bool TodayEnabled() const;

  // The lists show these entries (-1 for none), by a close or a key.
  void ListsClosed(int monthIndex, int yearIndex);
  // A click on day d (from a hit test); 0 changes nothing.
  void PickDay(int d);
  // Moves the chosen day by days, across month and year ends; a move that would
  // leave the listed years changes nothing.
  void MoveDays(int days);
  void GoToday();
  // The record given back on OK.
  TCalendarDate Result() const;

private:
  void SetMonth(int month, int year);

  TCalendarDate today_;
  int firstYear_, lastYear_;
  int month_ = 1, day_ = 1, year_ = 2000;
  int firstWeekday_ = 0;
};

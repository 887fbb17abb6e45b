// The calendar's layout and the date chooser's state from opening to OK,
// without the dialog.

#include "find/calendar.h"

#include <gtest/gtest.h>

#include <QDate>

namespace {

using namespace calendar;

constexpr TCalendarDate kToday{12, 22, 2026};

TEST(Calendar, LaysOutDaysInWeekdayColumns) {
  struct Case {
    int year, month;
    int lastDayY;  // the row of the last day
  };
  const Case cases[] = {
      {2026, 8, kFirstRowY + 5 * kRowHeight},   // 31 days from a Saturday: six rows
      {2027, 1, kFirstRowY + 5 * kRowHeight},   // 31 days from a Friday: six rows
      {2026, 5, kFirstRowY + 5 * kRowHeight},   // 31 days from a Friday
      {2025, 11, kFirstRowY + 5 * kRowHeight},  // 30 days from a Saturday
      {2026, 2, kFirstRowY + 3 * kRowHeight},   // 28 days from a Sunday: four rows
      {2026, 12, kFirstRowY + 4 * kRowHeight},
  };
  for (const Case& c : cases) {
    const int first = Weekday(c.year, c.month, 1);
    const TMonthLayout l = LayOutMonth(first, DaysInMonth(c.month, c.year));
    EXPECT_EQ(l.pos[1], QPoint(kLeft + 10 + kColumnWidth * first, kFirstRowY));
    EXPECT_EQ(l.pos[l.days].y(), c.lastDayY) << c.year << "-" << c.month;
    for (int d = 1; d <= l.days; ++d)
      EXPECT_EQ(l.pos[d].x(), kLeft + 10 + kColumnWidth * Weekday(c.year, c.month, d));
  }
  // A month that begins on a Saturday has one day in its first row.
  const TMonthLayout aug = LayOutMonth(6, 31);
  EXPECT_EQ(aug.pos[1], QPoint(kSaturdayX, kFirstRowY));
  EXPECT_EQ(aug.pos[2], QPoint(kSundayX, kFirstRowY + kRowHeight));
  EXPECT_EQ(aug.pos[31].y(), kTop + 135);
}

TEST(Calendar, AClickHitsTheInsideOfADaysCellOnly) {
  const TMonthLayout l = LayOutMonth(2, 31);  // day 1 on a Tuesday
  const QPoint d1 = l.pos[1];
  struct Case {
    QPoint at;
    int day;
  };
  const Case cases[] = {
      {d1 + QPoint(1, 1), 1},
      {d1 + QPoint(29, 19), 1},
      {d1, 0},                   // the cell's top-left corner
      {d1 + QPoint(0, 10), 0},   // its left edge
      {d1 + QPoint(10, 0), 0},   // its top edge
      {d1 + QPoint(30, 10), 0},  // the next cell's left edge
      {d1 + QPoint(31, 10), 2},
      {l.pos[31] + QPoint(5, 5), 31},
      {QPoint(kLeft + 15, kFirstRowY + 5), 0},  // an empty cell before day 1
      {QPoint(kLeft + 5, kTop + 5), 0},         // the day names
      {QPoint(kRight + 5, kFirstRowY + 5), 0},  // outside the rectangle
  };
  for (const Case& c : cases) EXPECT_EQ(HitDay(l, c.at), c.day) << c.at.x() << "," << c.at.y();
}

TEST(DateChooser, OpensAtTheRecordOrAtTodayForARecordItCannotShow) {
  struct Case {
    TCalendarDate record;
    int month, day, year;
  };
  const Case cases[] = {
      {{3, 5, 1995}, 3, 5, 1995},    {{0, 0, 1900}, 12, 22, 2026},  // the chest's date
      {{13, 5, 1995}, 12, 22, 2026},                                // no such month
      {{2, 30, 1995}, 12, 22, 2026},                                // no such day
      {{3, 5, 1900}, 12, 22, 2026},                                 // a year outside the list
  };
  for (const Case& c : cases) {
    TDateChooser ch(c.record, kToday, 1981, 2080);
    EXPECT_EQ(ch.Month(), c.month);
    EXPECT_EQ(ch.Day(), c.day);
    EXPECT_EQ(ch.Year(), c.year);
    EXPECT_EQ(ch.TodayEnabled(), c.year != 2026);
  }
}

TEST(DateChooser, YearListRangeAndItsReplacement) {
  TDateChooser pivot(kToday, kToday, 81 + 1900, 81 + 1999);
  EXPECT_EQ(pivot.FirstYear(), 1981);
  EXPECT_EQ(pivot.LastYear(), 2080);
  EXPECT_EQ(pivot.YearIndex(), 2026 - 1981);
  for (auto [first, last] : {std::pair{0, 2000}, {2000, 0}, {2001, 2000}, {1700, 2000}}) {
    TDateChooser ch({3, 5, 1995}, kToday, first, last);
    EXPECT_EQ(ch.FirstYear(), 1895);
    EXPECT_EQ(ch.LastYear(), 2095);
  }
}

// A record at the far end of what it can hold gets a year list that stays inside
// it: every year chosen from the list comes back as that year.
TEST(DateChooser, YearListNeverOffersAYearTheRecordCannotHold) {
  for (int16_t year : {int16_t(-32768), int16_t(32767)}) {
    TDateChooser ch({1, 9, year}, kToday, 0, 0);
    EXPECT_GE(ch.FirstYear(), -32768);
    EXPECT_LE(ch.LastYear(), 32767);
    for (int index : {0, ch.YearCount() - 1}) {
      ch.ListsClosed(0, index);
      EXPECT_EQ(ch.Result().Year, ch.FirstYear() + index) << year;
    }
  }
}

TEST(DateChooser, AMonthChangeKeepsTheDayInsideTheMonth) {
  struct Case {
    int year, day;
  };
  for (Case c : {Case{1995, 28}, Case{1996, 29}, Case{2000, 29}, Case{2080, 29}}) {
    TDateChooser ch({1, 31, static_cast<int16_t>(c.year)}, kToday, 1981, 2080);
    ch.ListsClosed(1, ch.YearIndex());
    EXPECT_EQ(ch.Month(), 2);
    EXPECT_EQ(ch.Day(), c.day) << c.year;
    EXPECT_EQ(ch.FirstWeekday(), Weekday(c.year, 2, 1));
  }
}

TEST(DateChooser, AListWithoutSelectionKeepsTheShownMonthAndYear) {
  TDateChooser ch({3, 5, 1995}, kToday, 1981, 2080);
  ch.ListsClosed(-1, -1);
  EXPECT_EQ(ch.Result().Month, 3);
  EXPECT_EQ(ch.Result().Year, 1995);
  ch.ListsClosed(6, -1);
  EXPECT_EQ(ch.Month(), 7);
  EXPECT_EQ(ch.Year(), 1995);
}

TEST(DateChooser, TodayIsEnabledExactlyWhileAnotherDateIsChosen) {
  TDateChooser ch(kToday, kToday, 1981, 2080);
  EXPECT_FALSE(ch.TodayEnabled());
  ch.PickDay(21);
  EXPECT_TRUE(ch.TodayEnabled());
  ch.PickDay(22);
  EXPECT_FALSE(ch.TodayEnabled());
  ch.ListsClosed(10, ch.YearIndex());
  EXPECT_TRUE(ch.TodayEnabled());
  ch.ListsClosed(11, ch.YearIndex());
  EXPECT_FALSE(ch.TodayEnabled());
  ch.ListsClosed(11, ch.YearIndex() - 1);  // today's month and day, a year before
  EXPECT_TRUE(ch.TodayEnabled());
  ch.ListsClosed(11, ch.YearIndex() + 1);
  EXPECT_FALSE(ch.TodayEnabled());
  ch.ListsClosed(1, 0);
  ch.PickDay(3);
  ch.GoToday();
  EXPECT_FALSE(ch.TodayEnabled());
  EXPECT_EQ(ch.Result().Day, 22);
}

TEST(DateChooser, MovingTheDayCrossesMonthAndYearEndsWithinTheListedYears) {
  struct Case {
    TCalendarDate from;
    int days;
    TCalendarDate to;
  };
  const Case cases[] = {
      {{3, 5, 1995}, 1, {3, 6, 1995}},
      {{1, 31, 1995}, 1, {2, 1, 1995}},
      {{3, 1, 2000}, -1, {2, 29, 2000}},  // a leap year's February
      {{3, 1, 2000}, -7, {2, 23, 2000}},
      {{12, 28, 1999}, 7, {1, 4, 2000}},
      {{1, 3, 2000}, -7, {12, 27, 1999}},
      {{1, 1, 1981}, -1, {1, 1, 1981}},  // before the first listed year: no move
      {{12, 31, 2080}, 1, {12, 31, 2080}},
  };
  for (const Case& c : cases) {
    TDateChooser ch(c.from, kToday, 1981, 2080);
    ch.MoveDays(c.days);
    const TCalendarDate r = ch.Result();
    EXPECT_EQ(r.Month, c.to.Month) << c.from.Month << "/" << c.from.Day << "/" << c.from.Year;
    EXPECT_EQ(r.Day, c.to.Day) << c.from.Month << "/" << c.from.Day << "/" << c.from.Year;
    EXPECT_EQ(r.Year, c.to.Year) << c.from.Month << "/" << c.from.Day << "/" << c.from.Year;
    EXPECT_EQ(ch.FirstWeekday(), Weekday(r.Year, r.Month, 1));
  }
}

TEST(DateChooser, ResultCarriesTheWeekday) {
  TDateChooser ch({3, 5, 1995}, kToday, 1981, 2080);
  ch.PickDay(32);  // no such day: nothing changes
  const TCalendarDate r = ch.Result();
  EXPECT_EQ(r.Day, 5);
  EXPECT_EQ(r.Weekday, 0);  // 5 March 1995 was a Sunday
}

}  // namespace

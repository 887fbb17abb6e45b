// The date chooser takes any date record (a page's date may come from any file
// name): whatever it is given and whatever is clicked, it gives back a real date
// with its right weekday.

#include <fuzzer/FuzzedDataProvider.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>

#include "find/calendar.h"

namespace {

// The weekday by the standard library's calendar, independent of our own rule.
int LibraryWeekday(int year, int month, int day) {
  using namespace std::chrono;
  const year_month_day ymd{std::chrono::year(year),
                           std::chrono::month(static_cast<unsigned>(month)),
                           std::chrono::day(static_cast<unsigned>(day))};
  return static_cast<int>(weekday(sys_days(ymd)).c_encoding());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzedDataProvider in(data, size);
  TCalendarDate record;
  record.Month = in.ConsumeIntegral<int16_t>();
  record.Day = in.ConsumeIntegral<int16_t>();
  record.Year = in.ConsumeIntegral<int16_t>();
  record.Weekday = in.ConsumeIntegral<int16_t>();
  // Today comes from the clock: always a real date.
  TCalendarDate today;
  today.Year = static_cast<int16_t>(in.ConsumeIntegralInRange(1900, 2200));
  today.Month = static_cast<int16_t>(in.ConsumeIntegralInRange(1, 12));
  today.Day =
      static_cast<int16_t>(in.ConsumeIntegralInRange(1, DaysInMonth(today.Month, today.Year)));
  const int firstYear = in.ConsumeIntegral<int16_t>();
  const int lastYear = in.ConsumeIntegral<int16_t>();

  TDateChooser chooser(record, today, firstYear, lastYear);
  auto check = [&chooser] {
    const TCalendarDate r = chooser.Result();
    if (r.Month < 1 || r.Month > 12) std::abort();
    if (r.Day < 1 || r.Day > DaysInMonth(r.Month, r.Year)) std::abort();
    if (r.Weekday != LibraryWeekday(r.Year, r.Month, r.Day)) std::abort();
    const TMonthLayout layout = chooser.Layout();
    (void)layout;
    const TEntryDate page = FromCalendarDate(r);
    if (page.Month != r.Month || page.Day != r.Day || page.Year != r.Year) std::abort();
  };
  check();
  while (in.remaining_bytes() > 0) {
    switch (in.ConsumeIntegralInRange(0, 2)) {
      case 0:
        chooser.ListsClosed(in.ConsumeIntegralInRange(-2, 13),
                            in.ConsumeIntegralInRange(-2, chooser.YearCount() + 1));
        break;
      case 1: chooser.PickDay(in.ConsumeIntegralInRange(-1, 33)); break;
      default: chooser.GoToday(); break;
    }
    check();
  }
  return 0;
}

// Entry names come from the data folder's listing and date texts from them: any
// name gives a date and a text, and a name of six digits survives the round trip.

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "data/entrydate.h"
#include "data/settings.h"

namespace {

bool Digits(std::string_view s) {
  for (char c : s)
    if (c < '0' || c > '9') return false;
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzedDataProvider in(data, size);
  const int pivot = in.ConsumeIntegral<int>();
  const std::string name = in.ConsumeRemainingBytesAsString();

  const std::string text = FormatEntryDate(name, pivot);
  const TEntryDate date = ParseEntryName(name, CorrectBaseDate(pivot));
  const std::string_view stamp = std::string_view(name).substr(0, name.find('\0'));
  const bool dated = stamp.size() >= 6 && date.Month >= 1 && date.Month <= 12;
  const std::string tail = " (no date)";
  if (!dated) {
    if (text.size() < tail.size() || text.compare(text.size() - tail.size(), tail.size(), tail))
      std::abort();
  } else {
    // The text's year is the name's year as the page's date reads it.
    const std::string year = ", " + std::to_string(date.Year);
    if (text.size() < year.size() || text.compare(text.size() - year.size(), year.size(), year))
      std::abort();
  }
  if (stamp.size() >= 6 && Digits(stamp.substr(0, 6)) && CorrectBaseDate(pivot) == pivot) {
    const std::string entry = std::string(stamp.substr(0, 6)) + ".abc";
    if (MakeEntryName(ParseEntryName(entry, pivot), "abc") != entry) std::abort();
  }
  return 0;
}

/*
 * Turns a text size into a drawing scale and moves a child's reading choices between a TReading
 * and the settings section named by id. Reading checks each stored value by itself, so one bad
 * value does not cost the child the other.
 */
#include "comfort/reading.h"

#include "platform/profile.h"

namespace {

// The family names as fontconfig knows them; the one chosen is stored as written.
constexpr std::string_view kPageFonts[] = {kStandardPageFont, "Andika", "OpenDyslexic",
                                           "Comic Neue"};

}  // namespace

double TextScale(TTextSize size) {
  switch (size) {
    case TTextSize::Normal: return 1.0;
    case TTextSize::Large: return 1.25;
    case TTextSize::Largest: return 1.5;
  }
  return 1.0;
}

std::span<const std::string_view> PageFonts() { return kPageFonts; }

TReading ReadReading(const TProfile& settings, std::string_view id) {
  TReading r;
  const int size = settings.GetInt(id, settings::kTextSize, 0);
  // The range is checked before the cast: a stored 2 becomes Largest, while 3 or -1 leaves the
  // default Normal.
  if (size >= 0 && size <= static_cast<int>(TTextSize::Largest)) r.size = TTextSize(size);
  const std::string font = settings.GetString(id, settings::kPageFont, kStandardPageFont);
  // Only an exact match with a listed name replaces the default font.
  for (std::string_view f : kPageFonts)
    if (f == font) r.pageFont = font;
  return r;
}

bool WriteReading(TProfile& settings, std::string_view id, const TReading& reading) {
  return settings.WriteStrings(
      id, {{settings::kTextSize, std::to_string(static_cast<int>(reading.size))},
           {settings::kPageFont, reading.pageFont}});
}

#pragma once
// Reading comfort, kept per child in the settings file: the text size of the
// page and of every dialog, and the font of the page (the standard one or a
// font made for early readers). No widgets here.

#include <span>
#include <string>
#include <string_view>

class TProfile;

enum class TTextSize { Normal = 0, Large = 1, Largest = 2 };

// How much larger than Normal the page's and the dialogs' text is drawn.
double TextScale(TTextSize size);

// The page fonts a child can choose; the first is the standard one.
std::span<const std::string_view> PageFonts();
inline constexpr std::string_view kStandardPageFont = "Arial";

struct TReading {
  TTextSize size = TTextSize::Normal;
  std::string pageFont{kStandardPageFont};
  bool operator==(const TReading&) const = default;
};

namespace settings {
inline constexpr std::string_view kTextSize = "TextSize";
inline constexpr std::string_view kPageFont = "PageFont";
}  // namespace settings

// The child's choice in section id; a value the program does not know (edited
// by hand, from a later version) reads as the standard choice.
TReading ReadReading(const TProfile& settings, std::string_view id);
bool WriteReading(TProfile& settings, std::string_view id, const TReading& reading);

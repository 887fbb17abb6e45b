#pragma once
// The printouts' drawing surface on a painter: Windows-1252 text measured and
// drawn in the painter's current font, in its device's pixels.

#include <QFontMetrics>

#include <functional>
#include <string>
#include <unordered_map>

#include "print/printlayout.h"

class QPainter;

class TPainterSurface : public TTextSurface {
public:
  // The painter's font is taken as it is now; a surface is made after the font
  // is chosen.
  explicit TPainterSurface(QPainter& painter);

  TTextExtent Extent(std::string_view text) override;
  void DrawText(int x, int y, std::string_view text) override;

private:
  struct THash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };

  QPainter& painter_;
  QFontMetrics metrics_;
  // A page repeats its words; each is shaped once per surface.
  std::unordered_map<std::string, int, THash, std::equal_to<>> widths_;
};

// Qt text of Windows-1252 bytes, by a table made once; a tab is drawn as a blank.
QString PrintedText(std::string_view text);

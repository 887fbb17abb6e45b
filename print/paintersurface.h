#pragma once
// The printouts' drawing surface on a painter: Windows-1252 text measured and
// drawn in the painter's current font, in its device's pixels.

#include <QFontMetrics>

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
  QPainter& painter_;
  QFontMetrics metrics_;
};

// Qt text of Windows-1252 bytes, by a table made once; a tab is drawn as a blank.
QString PrintedText(std::string_view text);

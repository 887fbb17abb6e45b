/*
 * Builds a plain Arial font by pixel height; heights below 1 become 1.
 */
#include "page/pagefont.h"

#include <algorithm>

QFont PageFont(int pixelHeight) {
  QFont f(QStringLiteral("Arial"));
  f.setPixelSize(std::max(1, pixelHeight));
  f.setWeight(QFont::Normal);
  f.setItalic(false);
  f.setUnderline(false);
  f.setStrikeOut(false);
  return f;
}

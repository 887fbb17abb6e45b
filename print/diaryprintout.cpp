#include "print/diaryprintout.h"

#include <QPaintDevice>
#include <QPainter>

#include <algorithm>

#include "print/paintersurface.h"

TDiaryPrintout::TDiaryPrintout(const std::string& title, std::string text,
                               const std::string& family)
    : TPrintout(title), pages_(title, std::move(text)), family_(QString::fromStdString(family)) {}

QFont TDiaryPrintout::EntryFont(int dpiY, const QString& family) {
  // "Arial" is served by a face with its metrics.
  QFont f(family);
  f.setPixelSize(std::max(1, print::EntryFontPixels(dpiY)));
  f.setWeight(QFont::Normal);
  f.setItalic(false);
  f.setUnderline(false);
  f.setStrikeOut(false);
  return f;
}

void TDiaryPrintout::Paginate() {
  QPainter* dc = DC();
  if (!dc) return;
  dc->save();
  dc->setFont(EntryFont(dc->device()->logicalDpiY(), family_));
  TPainterSurface surface(*dc);
  // One height for the whole run, so the page starts found here hold when drawing.
  const int h = surface.Extent("I").height;
  pages_.Paginate(TEntryGeometry{PageSize().width(), PageSize().height(), h}, surface);
  dc->restore();
}

void TDiaryPrintout::DrawPage(int page) {
  QPainter* dc = DC();
  if (!dc || !PageExists(page) || page < 1) return;
  dc->save();
  dc->setFont(EntryFont(dc->device()->logicalDpiY(), family_));
  TPainterSurface surface(*dc);
  pages_.DrawPage(page, surface);
  dc->restore();
}

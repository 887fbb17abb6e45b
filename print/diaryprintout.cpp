/*
 * Joins the page layout in pages_ to the painter of the print run. Paginate and DrawPage both set
 * the same entry font for the device and measure through a new surface, so lines break alike in
 * both. Paginate has to come first, as it leaves the geometry and the page starts that DrawPage
 * uses.
 */
#include "print/diaryprintout.h"

#include <QPaintDevice>
#include <QPainter>

#include "page/pagefont.h"
#include "print/paintersurface.h"

TDiaryPrintout::TDiaryPrintout(const std::string& title, std::string text,
                               const std::string& family, const std::string& subtitle)
    : TPrintout(title),
      pages_(title, std::move(text), subtitle),
      family_(QString::fromStdString(family)) {}

std::string TDiaryPrintout::FileTitle() const {
  const std::string& day = pages_.Subtitle();
  return day.empty() ? Title() : Title() + " - " + day;
}

QFont TDiaryPrintout::EntryFont(int dpiY, const QString& family) {
  return PageFont(print::EntryFontPixels(dpiY), family);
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
  // PageExists is true for 0 and below, so the lower end is tested here.
  if (!dc || !PageExists(page) || page < 1) return;
  dc->save();
  dc->setFont(EntryFont(dc->device()->logicalDpiY(), family_));
  TPainterSurface surface(*dc);
  pages_.DrawPage(page, surface);
  dc->restore();
}

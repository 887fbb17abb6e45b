#pragma once
// The printout of a diary page: a header with the page number and the child's
// name on every page, the page's day under it, then the page's text in 18
// points of the page's font (Arial unless the child chose another) filled word
// by word between fixed margins.

#include <QFont>

#include <string>

#include "platform/printer.h"
#include "print/printlayout.h"

class TDiaryPrintout : public TPrintout {
public:
  // title: the child's display name; text: the page as stored (Windows-1252,
  // CR LF line breaks). The printout keeps its own copy of both, so editing the
  // page while it prints or shows in a preview changes nothing of it.
  // family: the page's font (its size is the printout's own).
  // subtitle: the header's second line, and with the title the name of a PDF
  // file the page prints to ("Anna - March 05, 1995.pdf").
  TDiaryPrintout(const std::string& title, std::string text,
                 const std::string& family = "Arial", const std::string& subtitle = {});
  std::string FileTitle() const override;

  void Paginate() override;
  bool PageExists(int page) const override { return pages_.PageExists(page); }
  void DrawPage(int page) override;

  int PageCount() const { return pages_.PageCount(); }
  const TEntryPages& Pages() const { return pages_; }

  // The entry font for a device of dpiY dots per inch vertically.
  static QFont EntryFont(int dpiY, const QString& family = QStringLiteral("Arial"));

private:
  TEntryPages pages_;
  QString family_;
};

/*
 * Copies names and phones out of the list, then measures and draws them page by page through a
 * surface around the printer's painter.
 */
#include "contacts/contactprintout.h"

#include <QPainter>

#include "contacts/contactlist.h"
#include "print/paintersurface.h"

std::vector<TPhoneRow> PhoneRows(const TContactList& list) {
  std::vector<TPhoneRow> rows;
  rows.reserve(list.Size());
  for (const TContactList::TNode& node : list.Records())
    rows.push_back({std::string(node.record.Name()), std::string(node.record.Phone())});
  return rows;
}

TContactPrintout::TContactPrintout(const std::string& title, std::vector<TPhoneRow> rows)
    : TPrintout(title), pages_(std::move(rows)) {}

// Row height comes from the current device's font, so pages must be laid out again for another
// device. Without a painter the layout stays as it was.
void TContactPrintout::Paginate() {
  QPainter* dc = DC();
  if (!dc) return;
  TPainterSurface surface(*dc);
  pages_.Paginate(PageSize().width(), PageSize().height(),
                  surface.Extent("I").height + print::kLineGap);
}

void TContactPrintout::DrawPage(int page) {
  QPainter* dc = DC();
  if (!dc) return;
  TPainterSurface surface(*dc);
  pages_.DrawPage(page, surface);
}

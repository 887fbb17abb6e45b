/*
 * Joins one diary printout per page into a single run of sheets. Paginate must come before
 * PageCount, PageExists and DrawPage, which work from the table it builds.
 */
#include "keep/exportprintout.h"

#include <algorithm>

#include "print/diaryprintout.h"

TExportPrintout::TExportPrintout(const std::string& title, const std::vector<TExportPage>& pages)
    : TPrintout(title) {
  for (const TExportPage& p : pages) parts_.push_back(std::make_unique<TDiaryPrintout>(p.title, p.text));
}

// Defined here because destroying the parts needs the full TDiaryPrintout, which the header only
// declares.
TExportPrintout::~TExportPrintout() = default;

void TExportPrintout::SetPrintParams(QPainter* dc, QSize pageSize) {
  TPrintout::SetPrintParams(dc, pageSize);
  for (auto& part : parts_) part->SetPrintParams(dc, pageSize);
}

void TExportPrintout::Paginate() {
  firstPage_.clear();
  int next = 1;
  for (auto& part : parts_) {
    part->Paginate();
    firstPage_.push_back(next);
    // An empty page still gets its sheet, so its date shows.
    next += std::max(1, part->PageCount());
  }
  // One entry past the last part closes the table: parts of 2, 0 and 3 sheets give 1, 3, 4, 7, so
  // there are 6 sheets.
  firstPage_.push_back(next);
}

int TExportPrintout::PageCount() const { return firstPage_.empty() ? 0 : firstPage_.back() - 1; }

bool TExportPrintout::PageExists(int page) const { return page >= 1 && page <= PageCount(); }

void TExportPrintout::DrawPage(int page) {
  if (!PageExists(page)) return;
  const auto after = std::upper_bound(firstPage_.begin(), firstPage_.end(), page);
  const size_t part = static_cast<size_t>(after - firstPage_.begin()) - 1;
  parts_[part]->DrawPage(page - firstPage_[part] + 1);
}

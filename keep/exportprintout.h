#pragma once
// The printout of an export: the diary page printout of each page in turn, each
// starting on a new sheet with the page's title (its date) in the header.

#include <memory>
#include <vector>

#include "keep/export.h"
#include "platform/printer.h"

class TDiaryPrintout;

class TExportPrintout : public TPrintout {
public:
  TExportPrintout(const std::string& title, const std::vector<TExportPage>& pages);
  ~TExportPrintout() override;

  void SetPrintParams(QPainter* dc, QSize pageSize) override;
  void Paginate() override;
  bool PageExists(int page) const override;
  void DrawPage(int page) override;

  int PageCount() const;

private:
  std::vector<std::unique_ptr<TDiaryPrintout>> parts_;
  std::vector<int> firstPage_;  // the sheet each part starts on, after Paginate
};

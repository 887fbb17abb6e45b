#pragma once
// The phone list printout: every friend's name and phone number in two columns,
// under a heading with the page number and the page count, in the device's own
// font.

#include <vector>

#include "platform/printer.h"
#include "print/printlayout.h"

class TContactList;

// A copy of the list's names and phones, in list order.
std::vector<TPhoneRow> PhoneRows(const TContactList& list);

class TContactPrintout : public TPrintout {
public:
  TContactPrintout(const std::string& title, std::vector<TPhoneRow> rows);

  void Paginate() override;
  bool PageExists(int page) const override { return pages_.PageExists(page); }
  void DrawPage(int page) override;

  int PageCount() const { return pages_.PageCount(); }
  const TPhoneListPages& Pages() const { return pages_; }

private:
  TPhoneListPages pages_;
};

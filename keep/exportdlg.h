#pragma once
// The Export dialog: which pages (a range of dates, the chest or both) and in
// which form (one PDF file, or a text file for each page). It says plainly that
// the exported copy is not protected.

#include "keep/export.h"
#include "platform/dialog.h"

class QCheckBox;
class QDateEdit;
class QRadioButton;

class TExportDlg : public TDialog {
  Q_OBJECT
public:
  // choice: the pages offered first, and the child's choice after OK; pdf: the
  // form, likewise.
  TExportDlg(QWidget* parent, TExportChoice& choice, bool& pdf);

  QDateEdit* From() const { return from_; }
  QDateEdit* To() const { return to_; }

protected:
  void CmOk() override;
  void CmHelp() override;
  bool CanClose() override;

private:
  TExportChoice& choice_;
  bool& pdf_;
  QCheckBox* dated_;
  QDateEdit* from_;
  QDateEdit* to_;
  QCheckBox* chest_;
  QRadioButton* asPdf_;
  QRadioButton* asText_;
};

/*
 * Lets the child edit an export choice that the caller owns. The constructor fills the controls
 * from choice and pdf, and CmOk writes them back through the stored references, so both variables
 * must outlive the dialog. CanClose refuses a choice that has neither dated pages nor the chest.
 */
#include "keep/exportdlg.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QLabel>
#include <QRadioButton>

#include "keep/keepmessages.h"
#include "platform/help/helpwindow.h"
#include "resources/dialogs.h"

namespace {

QDateEdit* DateField(const QDate& date, const QString& name) {
  auto* edit = new QDateEdit(date);
  edit->setCalendarPopup(true);
  edit->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
  // A date before 1900 is raised to 1900-01-01 by this call.
  edit->setMinimumDate(QDate(1900, 1, 1));
  edit->setAccessibleName(name);
  return edit;
}

}  // namespace

TExportDlg::TExportDlg(QWidget* parent, TExportChoice& choice, bool& pdf)
    : TDialog(parent, kDlgExport),
      choice_(choice),
      pdf_(pdf),
      dated_(ControlAs<QCheckBox>(kIdExportDated)),
      from_(DateField(ToQDate(choice.from), QStringLiteral("From"))),
      to_(DateField(ToQDate(choice.to), QStringLiteral("To"))),
      chest_(ControlAs<QCheckBox>(kIdExportChest)),
      asPdf_(ControlAs<QRadioButton>(kIdExportPdf)),
      asText_(ControlAs<QRadioButton>(kIdExportText)) {
  SupplyControl(kIdExportFrom, from_);
  SupplyControl(kIdExportTo, to_);
  SetTabOrder({kIdExportDated, kIdExportFrom, kIdExportTo, kIdExportChest, kIdExportPdf,
               kIdExportText, kIdOk, kIdCancel, kIdHelp});
  dated_->setChecked(choice.dated);
  chest_->setChecked(choice.chest);
  (pdf ? asPdf_ : asText_)->setChecked(true);
  if (auto* warning = ControlAs<QLabel>(kIdExportWarning)) warning->setWordWrap(true);
  auto follow = [this] {
    from_->setEnabled(dated_->isChecked());
    to_->setEnabled(dated_->isChecked());
  };
  connect(dated_, &QCheckBox::toggled, this, follow);
  // The box was set before the signal was connected, so the date fields need this first call to
  // match it.
  follow();
  dated_->setFocus();
}

bool TExportDlg::CanClose() {
  if (dated_->isChecked() || chest_->isChecked()) return true;
  Message(keep::kMsgChooseExport, TMsgIcon::Exclamation);
  return false;
}

void TExportDlg::CmOk() {
  QDate from = from_->date(), to = to_->date();
  // Dates given the wrong way round still make a range: 1995-03-09 to 1995-03-02 becomes March 2
  // to March 9. PagesToExport relies on that order.
  if (from > to) std::swap(from, to);
  choice_.dated = dated_->isChecked();
  choice_.from = FromQDate(from);
  choice_.to = FromQDate(to);
  choice_.chest = chest_->isChecked();
  pdf_ = asPdf_->isChecked();
  TDialog::CmOk();
}

void TExportDlg::CmHelp() { ShowHelpContext(this, kHelpContextExport); }

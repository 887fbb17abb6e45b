/*
 * Runs the Find and the Replace form with one class and turns button presses into signals. Start
 * fills and shows the dialog; What, With and Options read the controls at the moment of the call,
 * so a receiver gets what is entered now. Requests go out only while their button is enabled,
 * which UpdateButtons ties to a search text that is not empty.
 */
#include "page/findreplacedlg.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>

#include "help/helpwindow.h"
#include "resources/dialogs.h"

TFindReplaceDlg::TFindReplaceDlg(QWidget* parent, bool withReplace)
    : TDialog(parent, withReplace ? kDlgReplace : kDlgFind),
      what_(ControlAs<QLineEdit>(kIdFindWhat)),
      with_(ControlAs<QLineEdit>(kIdReplaceWith)),
      matchCase_(ControlAs<QCheckBox>(kIdFindMatchCase)),
      wholeWord_(ControlAs<QCheckBox>(kIdFindWholeWord)),
      up_(ControlAs<QRadioButton>(kIdFindUp)),
      down_(ControlAs<QRadioButton>(kIdFindDown)),
      findNext_(ControlAs<QPushButton>(kIdOk)),
      replace_(ControlAs<QPushButton>(kIdReplace)),
      replaceAll_(ControlAs<QPushButton>(kIdReplaceAll)) {
  Q_ASSERT(what_ && matchCase_ && wholeWord_ && findNext_);
  // Each form must have its own controls; those of the other form may be null, so later code tests
  // these pointers before use.
  Q_ASSERT(withReplace ? with_ && replace_ && replaceAll_ : up_ && down_);
  setObjectName(withReplace ? QStringLiteral("replaceDialog") : QStringLiteral("findDialog"));
  setAccessibleName(windowTitle());
  // It stays open beside the page, which the child may go on writing in.
  setModal(false);
  if (down_) down_->setChecked(true);

  connect(what_, &QLineEdit::textChanged, this, &TFindReplaceDlg::UpdateButtons);
  // F3 finds the next match here as in the page.
  connect(new QShortcut(QKeySequence(Qt::Key_F3), this), &QShortcut::activated, this, [this] {
    if (findNext_->isEnabled()) emit FindNextPressed();
  });
  // No text change has been signalled yet, so the buttons get their first state here.
  UpdateButtons();
}

QString TFindReplaceDlg::What() const { return what_->text(); }

QString TFindReplaceDlg::With() const { return with_ ? with_->text() : QString(); }

TFindOptions TFindReplaceDlg::Options() const {
  TFindOptions o;
  o.matchCase = matchCase_->isChecked();
  o.wholeWord = wholeWord_->isChecked();
  // Without direction buttons the search runs down.
  o.up = up_ && up_->isChecked();
  return o;
}

void TFindReplaceDlg::Start(const QString& what, const TFindOptions& options) {
  // setText signals only a text that differs; with the same text the buttons are already right.
  what_->setText(what);
  matchCase_->setChecked(options.matchCase);
  wholeWord_->setChecked(options.wholeWord);
  if (up_) (options.up ? up_ : down_)->setChecked(true);
  show();
  raise();
  activateWindow();
  what_->setFocus();
  // With the old text selected, typing replaces it.
  what_->selectAll();
}

void TFindReplaceDlg::CmOk() {
  if (findNext_->isEnabled()) emit FindNextPressed();
}

void TFindReplaceDlg::CmHelp() { ShowHelpContext(this, kHelpContextFindReplace); }

void TFindReplaceDlg::Command(int id) {
  if (id == kIdReplace && replace_->isEnabled()) emit ReplacePressed();
  if (id == kIdReplaceAll && replaceAll_->isEnabled()) emit ReplaceAllPressed();
}

void TFindReplaceDlg::UpdateButtons() {
  const bool any = !what_->text().isEmpty();
  findNext_->setEnabled(any);
  if (replace_) replace_->setEnabled(any);
  if (replaceAll_) replaceAll_->setEnabled(any);
}

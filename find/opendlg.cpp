/*
 * Lists the child's entries and hands the chosen one's name back through the caller's string. The
 * constructor fills the list from FillEntryList, and CmOk recovers the name from the chosen item's
 * hidden line.
 */
#include "find/opendlg.h"

#include <QLabel>
#include <QListWidget>

#include "data/diaryuser.h"
#include "find/entrylist.h"
#include "find/entrylistbox.h"
#include "platform/animation.h"
#include "platform/help/helpwindow.h"
#include "resources/dialogs.h"

// user and name are kept as references, so both must outlive the dialog.
TOpenDlg::TOpenDlg(QWidget* parent, const TDiaryUser& user, std::string& name)
    : TDialog(parent, kDlgOpen),
      user_(user),
      name_(name),
      list_(ControlAs<QListWidget>(kIdOpenList)),
      animation_(MakeDialogAnimation(this, 25, 60, 1008, 1000)) {
  Q_ASSERT(list_);
  // The title covers the frame's line behind it.
  for (QLabel* label : findChildren<QLabel*>()) label->setAutoFillBackground(true);

  SetEntryLines(list_, FillEntryList(user_));
  if (list_->count() > 0) list_->setCurrentRow(0);
  connect(list_, &QListWidget::itemDoubleClicked, this, [this] { PressButton(kIdOk); });
  list_->setFocus();
}

void TOpenDlg::CmOk() {
  const QListWidgetItem* item = list_->currentItem();
  // The current item can be unselected, and an empty list has none; either way the dialog stays
  // open.
  if (!item || !item->isSelected()) return;
  std::string name;
  // Only a name of the form listed is handed on: nothing else can open.
  if (!NameOfLine(LineOfItem(item), name) || !IsListedName(name, user_.Id)) return;
  name_ = name;
  TDialog::CmOk();
}

void TOpenDlg::CmHelp() { ShowHelpContext(this, kHelpContextOpenEntry); }

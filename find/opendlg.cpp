#include "find/opendlg.h"

#include <QLabel>
#include <QListWidget>

#include "data/diaryuser.h"
#include "find/entrylistbox.h"
#include "platform/animation.h"
#include "platform/help/helpwindow.h"
#include "resources/dialogs.h"

TOpenDlg::TOpenDlg(QWidget* parent, const TDiaryUser& user)
    : TDialog(parent, kDlgOpen),
      user_(user),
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
  if (!item || !item->isSelected()) return;
  TEntryLine line = EntryLineOfItem(item);
  // Only a name of the form listed is handed on: nothing else can open.
  if (!IsListedName(line.name, user_.Id)) return;
  chosen_ = std::move(line);
  TDialog::CmOk();
}

void TOpenDlg::CmHelp() { ShowHelpContext(this, kHelpContextOpenEntry); }

/*
 * Lists the child's entries with the first row current, and on OK or a double click keeps a copy
 * of the chosen line for the caller to fetch. The user record is held by reference, so it must
 * outlive the dialog.
 */
#include "find/opendlg.h"

#include <QLabel>
#include <QListView>

#include "data/diaryuser.h"
#include "find/entrylistbox.h"
#include "platform/animation.h"
#include "platform/help/helpwindow.h"
#include "resources/dialogs.h"

TOpenDlg::TOpenDlg(QWidget* parent, const TDiaryUser& user)
    : TDialog(parent, kDlgOpen),
      user_(user),
      list_(ControlAs<QListView>(kIdOpenList)),
      animation_(MakeDialogAnimation(this, 25, 60, 1008, 1000)) {
  Q_ASSERT(list_);
  // The title covers the frame's line behind it.
  for (QLabel* label : findChildren<QLabel*>()) label->setAutoFillBackground(true);

  SetEntryLines(list_, FillEntryList(user_));
  TEntryListModel* model = EntryModel(list_);
  if (model->rowCount() > 0) list_->setCurrentIndex(model->index(0));
  connect(list_, &QListView::doubleClicked, this, [this] { PressButton(kIdOk); });
  list_->setFocus();
}

void TOpenDlg::CmOk() {
  const int row = SelectedCurrentRow(list_);
  // With no row both current and selected, as in an empty list, OK does nothing: chosen_ stays
  // empty and the dialog's own CmOk is not reached.
  if (row < 0) return;
  TEntryLine line = EntryLineAt(list_, row);
  // Only a name of the form listed is handed on: nothing else can open.
  if (!IsListedName(line.name, user_.Id)) return;
  chosen_ = std::move(line);
  TDialog::CmOk();
}

void TOpenDlg::CmHelp() { ShowHelpContext(this, kHelpContextOpenEntry); }

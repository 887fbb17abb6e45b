/*
 * Runs the friends dialog: four edit boxes show one record of list_, and the buttons move through,
 * add to, search, delete from or print that list. Text typed in the boxes reaches the list only
 * through Commit, which New, the moves, Search and Ok call first and which can stop them. Changes
 * stay in memory until CmOk saves the list, so the list must have been loaded before anything is
 * written back.
 */
#include "contacts/contactdlg.h"

#include <QLineEdit>
#include <QPushButton>

#include "contacts/contactprintout.h"
#include "platform/animation.h"
#include "platform/help/helpwindow.h"
#include "platform/printer.h"
#include "platform/textcodec.h"
#include "resources/dialogs.h"

namespace {

constexpr int kAnimationX = 30;
constexpr int kAnimationY = 50;
constexpr int kAnimationIntervalMs = 1000;

// Read aloud after the buttons' own texts, which are arrows.
struct TMoveHint {
  int id;
  const char* text;
};
constexpr TMoveHint kMoveHints[] = {
    {kIdContactFirst, "First friend"},
    {kIdContactPrevious, "Previous friend"},
    {kIdContactNext, "Next friend"},
    {kIdContactLast, "Last friend"},
};

}  // namespace

TContactDlg::TContactDlg(QWidget* parent, const TContactDlgInput& input)
    : TDialog(parent, kDlgContacts),
      printer_(input.printer),
      list_(TContactList::PathIn(input.dataDirectory)),
      nameEdit_(ControlAs<QLineEdit>(kIdContactName)),
      addressEdit_(ControlAs<QLineEdit>(kIdContactAddress)),
      phoneEdit_(ControlAs<QLineEdit>(kIdContactPhone)),
      notesEdit_(ControlAs<QLineEdit>(kIdContactNotes)),
      searchEdit_(ControlAs<QLineEdit>(kIdContactSearchName)) {
  Q_ASSERT(nameEdit_ && addressEdit_ && phoneEdit_ && notesEdit_ && searchEdit_);
  // Both boxes are labelled "Name:"; the frame tells them apart on screen.
  searchEdit_->setAccessibleName(QStringLiteral("Quick Search Name"));
  for (const TMoveHint& h : kMoveHints)
    if (QWidget* b = Control(h.id)) b->setAccessibleDescription(QString::fromLatin1(h.text));
  animation_ =
      MakeDialogAnimation(this, kAnimationX, kAnimationY, kContactFirstBitmap, kAnimationIntervalMs);
  SetTabOrder({kIdContactName, kIdContactAddress, kIdContactPhone, kIdContactNotes, kIdContactFirst,
               kIdContactPrevious, kIdContactNext, kIdContactLast, kIdContactNew, kIdContactDelete,
               kIdContactSearchName, kIdContactSearch, kIdOk, kIdCancel, kIdContactPrint,
               kIdContactPreview, kIdHelp});
  UpdateButtons();
}

bool TContactDlg::SetupWindow() {
  // The dialog can be shown more than once. Later calls return the first result, so the file is
  // not read again over changes held in memory.
  if (setUp_) return loaded_;
  setUp_ = true;
  loaded_ = list_.Load().ok;
  if (!loaded_) {
    Message(contacts::kMsgCannotOpen, TMsgIcon::Stop, TMsgButtons::Ok, {list_.Path()});
    return false;
  }
  // While the list is adding there is no stored record to show, so the boxes stay as they are for
  // a new friend.
  if (!list_.Adding()) ShowCurrent();
  UpdateButtons();
  nameEdit_->setFocus(Qt::OtherFocusReason);
  return true;
}

void TContactDlg::showEvent(QShowEvent* event) {
  TDialog::showEvent(event);
  // The close is queued so that done runs from the event loop, after this show event has been
  // handled, and not from inside it.
  if (!SetupWindow())
    QMetaObject::invokeMethod(
        this, [this] { done(IDCANCEL); }, Qt::QueuedConnection);
}

void TContactDlg::ShowCurrent() {
  const TContactRecord* r = list_.Current();
  // With no current record, as can happen after a delete, the boxes are cleared so that they don't
  // keep the text of a record that is gone.
  if (!r) {
    ShowEmpty();
    return;
  }
  nameEdit_->setText(FromWin1252(r->Name()));
  addressEdit_->setText(FromWin1252(r->Address()));
  phoneEdit_->setText(FromWin1252(r->Phone()));
  notesEdit_->setText(FromWin1252(r->Notes()));
}

void TContactDlg::ShowEmpty() {
  for (QLineEdit* e : {nameEdit_, addressEdit_, phoneEdit_, notesEdit_}) e->clear();
}

void TContactDlg::UpdateButtons() {
  const TContactButtons b = list_.Buttons();
  // Search has no state of its own: it is enabled and disabled together with Delete.
  const std::pair<int, bool> states[] = {
      {kIdContactDelete, b.remove}, {kIdContactSearch, b.remove}, {kIdContactFirst, b.first},
      {kIdContactLast, b.last},     {kIdContactNext, b.next},     {kIdContactPrevious, b.previous},
  };
  for (const auto& [id, enabled] : states)
    if (QWidget* w = Control(id)) w->setEnabled(enabled);
}

// Passes the boxes to the list as one record, in Windows-1252. False means the list refused them:
// the message has been shown, the typed text is still in the boxes, and the caller must stop
// without moving or closing.
bool TContactDlg::Commit() {
  const TContactRecord typed =
      TContactRecord::FromTexts(ToWin1252(nameEdit_->text()), ToWin1252(addressEdit_->text()),
                                ToWin1252(phoneEdit_->text()), ToWin1252(notesEdit_->text()));
  const TCommitResult r = list_.CommitFields(typed);
  if (!r.goOn) {
    Message(r.message, TMsgIcon::Stop);
    nameEdit_->setFocus(Qt::OtherFocusReason);
    return false;
  }
  // A commit can leave the adding state without storing anything; the boxes must
  // then show the record that the next commit would change.
  ShowCurrent();
  UpdateButtons();
  return true;
}

void TContactDlg::Command(int id) {
  switch (id) {
    case kIdContactNew: CmNew(); break;
    case kIdContactDelete: CmDelete(); break;
    case kIdContactFirst:
    case kIdContactPrevious:
    case kIdContactNext:
    case kIdContactLast: CmMove(id); break;
    case kIdContactSearch: CmSearch(); break;
    case kIdContactPrint: CmPrintList(); break;
    case kIdContactPreview: CmPreviewList(); break;
    default: break;
  }
}

void TContactDlg::CmNew() {
  // The commit has to come before StartAdding and ShowEmpty, since clearing the boxes would lose a
  // friend typed but not yet stored.
  if (!Commit()) return;
  list_.StartAdding();
  ShowEmpty();
  nameEdit_->setFocus(Qt::OtherFocusReason);
}

// Unlike the other commands that change the current record, this one does not commit first: edits
// in the boxes are dropped, and the boxes are filled again from whatever record is current after
// the delete.
void TContactDlg::CmDelete() {
  if (Message(contacts::kMsgDelete, TMsgIcon::Question, TMsgButtons::OkCancel) != IDOK) return;
  list_.DeleteCurrent();
  ShowCurrent();
  UpdateButtons();
}

void TContactDlg::CmMove(int id) {
  if (!Commit()) return;
  bool moved = false;
  switch (id) {
    case kIdContactFirst: moved = list_.First(); break;
    case kIdContactPrevious: moved = list_.Previous(); break;
    case kIdContactNext: moved = list_.Next(); break;
    case kIdContactLast: moved = list_.Last(); break;
    default: break;
  }
  // Nothing needs redrawing when the list did not move, because Commit has already shown the
  // current record and set the buttons.
  if (!moved) return;
  ShowCurrent();
  UpdateButtons();
}

void TContactDlg::CmSearch() {
  // Enter runs the search from any box: a friend typed and not yet stored is
  // stored first, never thrown away.
  if (!Commit()) return;
  // When the search fails, the boxes keep the record Commit left in them, and the focus returns to
  // the search text for another try.
  if (!list_.QuickSearch(ToWin1252(searchEdit_->text()))) {
    Message(contacts::kMsgInvalidSearch, TMsgIcon::Stop);
    searchEdit_->setFocus(Qt::OtherFocusReason);
    return;
  }
  ShowCurrent();
  UpdateButtons();
}

// Null means the reason has already been shown, so callers just return. An empty list is reported
// before the printer is asked for, and a missing printer_ function counts as having no printer.
TPrinter* TContactDlg::PrinterForList() {
  if (list_.Empty()) {
    Message(contacts::kMsgNoOneToPrint, TMsgIcon::Stop);
    return nullptr;
  }
  TPrinter* printer = printer_ ? printer_() : nullptr;
  if (!printer) Message(print::kMsgPrinterError, TMsgIcon::Stop);
  return printer;
}

// Prints what is stored: boxes typed and not yet committed are not part of it.
// The printout holds its own copy of the names and phones.
void TContactDlg::CmPrintList() {
  TPrinter* printer = PrinterForList();
  if (!printer) return;
  TContactPrintout printout("Wrenquill", PhoneRows(list_));
  printer->Print(this, printout, true, Runner());
}

void TContactDlg::CmPreviewList() {
  TPrinter* printer = PrinterForList();
  if (!printer) return;
  TContactPrintout printout("Wrenquill", PhoneRows(list_));
  printer->Preview(this, printout, Runner());
}

void TContactDlg::CmOk() {
  // A list that was never read must not be written over the file.
  if (!loaded_) {
    done(IDCANCEL);
    return;
  }
  if (!Commit()) return;
  const TContactSave save = list_.Save();
  if (!save.ok) {
    // The file is as it was; the child can press Ok again or Cancel.
    Message(contacts::kMsgCannotSave, TMsgIcon::Stop, TMsgButtons::Ok, {list_.Path()});
    return;
  }
  // The notice comes after a successful save and before done, while the dialog is still open to be
  // its parent.
  if (save.merged) Message(contacts::kMsgMerged, TMsgIcon::Information);
  done(IDOK);
}

void TContactDlg::CmHelp() { ShowHelpContext(this, kHelpContextAddressList); }

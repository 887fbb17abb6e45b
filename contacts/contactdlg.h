#pragma once
// The address and phone list (dialog 240): one friend at a time in four boxes,
// moves in name order, New, Delete, a quick search by name, and the list's
// printout. The dialog owns its list; PHONE.DAT is read when the dialog is set
// up and written only by Ok.

#include <functional>
#include <string>
#include <string_view>

#include "contacts/contactlist.h"
#include "platform/dialog.h"

class QLineEdit;
class QPushButton;
class TAnimation;
class TPrinter;

// The picture beside the record boxes.
inline constexpr int kContactFirstBitmap = 1006;

// What the dialog is given.
struct TContactDlgInput {
  std::string dataDirectory;    // the plain prefix of PHONE.DAT's name
  // Gives the printer when the list is printed (it is made then); nullptr, or
  // no function at all, when no printer could be set up.
  std::function<TPrinter*()> printer;
};

class TContactDlg : public TDialog {
  Q_OBJECT
public:
  TContactDlg(QWidget* parent, const TContactDlgInput& input);

  // Reads PHONE.DAT and shows its first record. False (after message 1096) when
  // the file is there but cannot be read: the dialog must then close as
  // cancelled, so the file is never written over. Runs once: before a modal run,
  // or when the dialog is shown.
  bool SetupWindow();
  bool ReadyToRun() override { return SetupWindow(); }

  const TContactList& List() const { return list_; }
  TAnimation* Animation() const { return animation_; }

protected:
  void CmOk() override;
  void CmHelp() override;
  void Command(int id) override;
  void showEvent(QShowEvent* event) override;

private:
  // Moves the four boxes into the list; false (after its message) when the
  // command that asked must stop. Afterwards the boxes show what the list holds.
  bool Commit();
  void ShowCurrent();
  void ShowEmpty();
  void UpdateButtons();
  void CmNew();
  void CmDelete();
  void CmMove(int id);
  void CmSearch();
  // Print List and Preview print the list as stored. The printer for it, or
  // nullptr (after its message) when there is nothing to print or no printer.
  TPrinter* PrinterForList();
  void CmPrintList();
  void CmPreviewList();

  std::function<TPrinter*()> printer_;
  TContactList list_;
  bool setUp_ = false;
  bool loaded_ = false;
  QLineEdit* nameEdit_;
  QLineEdit* addressEdit_;
  QLineEdit* phoneEdit_;
  QLineEdit* notesEdit_;
  QLineEdit* searchEdit_;
  TAnimation* animation_;
};

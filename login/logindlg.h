#pragma once
// The log-in (dialog 200) and, for a new diary, the question for the child's
// name (dialog 210). The caller owns the result buffers; the dialogs write them
// in place. Every message and the name dialog go through the dialog's runner.

#include <string>

#include "lab/presence.h"
#include "platform/dialog.h"
#include "platform/filelock.h"

// The log-in's title picture.
inline constexpr int kLogInPicture = 1003;

class QLineEdit;
class TProfile;

class TGetNameDlg : public TDialog {
  Q_OBJECT
public:
  // name receives the typed name (at most 19 characters, Windows-1252) on OK.
  TGetNameDlg(QWidget* parent, std::string& name);

protected:
  void CmOk() override;
  void CmHelp() override;
  bool CanClose() override;

private:
  std::string& name_;
  QLineEdit* nameEdit_;
};

class TLogInDlg : public TDialog {
  Q_OBJECT
public:
  // id (at most 3 characters), password (at most 10) and name (at most 19) are
  // Windows-1252 text; they hold the log-in's result when the run ends with OK.
  // settings is the file that knows the children.
  TLogInDlg(QWidget* parent, std::string& id, std::string& password, std::string& name,
            TProfile& settings);

  // After OK: the hold of the child's diary, to be kept while the child is logged in.
  TFileLock TakeDiaryHold() { return std::move(diaryHold_); }
  // After OK: this PC's presence beside the hold, to be stamped while it is kept.
  TPresence TakePresence() { return std::move(presence_); }

protected:
  void CmOk() override;
  void CmHelp() override;
  bool CanClose() override;
  void paintEvent(QPaintEvent* event) override;
  void done(int result) override;

private:
  // Asks for the name and stores the new child; false leaves the log-in open.
  bool CreateDiary();
  // False, after saying so, when another running copy has the child's diary.
  bool HoldDiary();

  std::string& id_;
  std::string& password_;
  std::string& name_;
  TProfile& settings_;
  TFileLock diaryHold_;
  TPresence presence_;
  QLineEdit* idEdit_;
  QLineEdit* passwordEdit_;
};

#pragma once
// "Search Multiple Entries" (dialog 230): the child's entries, all chosen at
// first, searched for a text; View opens one of the entries found. The search
// state lives with the caller and is written only by View.

#include "platform/dialog.h"

class QLineEdit;
class QListWidget;
class QPushButton;
class TAnimation;
struct TDiaryUser;
struct TSearchData;

class TSearchMultiDlg : public TDialog {
  Q_OBJECT
public:
  TSearchMultiDlg(QWidget* parent, const TDiaryUser& user, TSearchData& search);

  QListWidget* Entries() const { return entries_; }
  QListWidget* Results() const { return results_; }
  QLineEdit* TextField() const { return text_; }
  QPushButton* Toggle() const { return toggle_; }
  TAnimation* Animation() const { return animation_; }

protected:
  void CmOk() override;  // View
  void CmHelp() override;
  void Command(int id) override;

private:
  void Search();
  void ToggleSelection();

  const TDiaryUser& user_;
  TSearchData& search_;
  QLineEdit* text_;
  QListWidget* entries_;
  QListWidget* results_;
  QPushButton* toggle_;
  TAnimation* animation_;
  bool allSelected_ = true;
};

#pragma once
// "Search Multiple Entries" (dialog 230): the child's entries, all chosen at
// first, searched for a text; View opens one of the entries found. The search
// state lives with the caller, which takes the one View gives back.

#include <optional>

#include "find/entrysearch.h"
#include "platform/dialog.h"

class QLineEdit;
class QListView;
class QPushButton;
class TAnimation;
struct TDiaryUser;

class TSearchMultiDlg : public TDialog {
  Q_OBJECT
public:
  // last: the search the dialog opens with, its results and the line viewed.
  TSearchMultiDlg(QWidget* parent, const TDiaryUser& user, const TSearchData& last);

  // The search state View gives back; nothing before View or after Done.
  const std::optional<TSearchData>& Viewed() const { return viewed_; }

  QListView* Entries() const { return entries_; }
  QListView* Results() const { return results_; }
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
  std::optional<TSearchData> viewed_;
  QLineEdit* text_;
  QListView* entries_;
  QListView* results_;
  QPushButton* toggle_;
  TAnimation* animation_;
  bool allSelected_ = true;
};

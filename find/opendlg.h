#pragma once
// "Open File" (dialog 220): the child's entries by date; OK gives back the
// chosen line.

#include <optional>

#include "find/entrylist.h"
#include "platform/dialog.h"

class QListView;
class TAnimation;
struct TDiaryUser;

class TOpenDlg : public TDialog {
  Q_OBJECT
public:
  TOpenDlg(QWidget* parent, const TDiaryUser& user);

  // The line chosen with OK; nothing before OK or after Cancel.
  const std::optional<TEntryLine>& Chosen() const { return chosen_; }

  QListView* List() const { return list_; }
  TAnimation* Animation() const { return animation_; }

protected:
  void CmOk() override;
  void CmHelp() override;

private:
  const TDiaryUser& user_;
  std::optional<TEntryLine> chosen_;
  QListView* list_;
  TAnimation* animation_;
};

#pragma once
// "Open File" (dialog 220): the child's entries by date; OK gives back the entry
// name of the chosen line.

#include <string>

#include "platform/dialog.h"

class QListWidget;
class TAnimation;
struct TDiaryUser;

class TOpenDlg : public TDialog {
  Q_OBJECT
public:
  // name receives the chosen entry name on OK and is untouched otherwise.
  TOpenDlg(QWidget* parent, const TDiaryUser& user, std::string& name);

  QListWidget* List() const { return list_; }
  TAnimation* Animation() const { return animation_; }

protected:
  void CmOk() override;
  void CmHelp() override;

private:
  const TDiaryUser& user_;
  std::string& name_;
  QListWidget* list_;
  TAnimation* animation_;
};

#pragma once
// The page's Find and Replace dialogs (templates 1540 and 1541). They stay open
// beside the page while the child searches (the found text is selected in the
// page), and only ask: the page control does the searching and replacing when a
// button is pressed.

#include "page/findreplace.h"
#include "platform/dialog.h"

class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

class TFindReplaceDlg : public TDialog {
  Q_OBJECT
public:
  // withReplace: the Replace dialog; otherwise the Find dialog, which has a direction.
  TFindReplaceDlg(QWidget* parent, bool withReplace);

  QString What() const;
  QString With() const;
  TFindOptions Options() const;

  // Fills the fields, shows the dialog in front and puts the keyboard in "Find what".
  void Start(const QString& what, const TFindOptions& options);

signals:
  void FindNextPressed();
  void ReplacePressed();
  void ReplaceAllPressed();

protected:
  void CmOk() override;  // Find Next: the dialog stays open
  void CmHelp() override;
  void Command(int id) override;

private:
  void UpdateButtons();

  QLineEdit* what_ = nullptr;
  QLineEdit* with_ = nullptr;
  QCheckBox* matchCase_ = nullptr;
  QCheckBox* wholeWord_ = nullptr;
  QRadioButton* up_ = nullptr;
  QRadioButton* down_ = nullptr;
  QPushButton* findNext_ = nullptr;
  QPushButton* replace_ = nullptr;
  QPushButton* replaceAll_ = nullptr;
};

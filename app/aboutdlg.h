#pragma once

#include "platform/dialog.h"

// The About box: the program's icon and name, and Ok.
class TAboutDlg : public TDialog {
  Q_OBJECT
public:
  explicit TAboutDlg(QWidget* parent);
};

/*
 * Sets the About box in 8-point type over the dialog's own font.
 */
#include "app/aboutdlg.h"

#include "resources/dialogs.h"

TAboutDlg::TAboutDlg(QWidget* parent) : TDialog(parent, kDlgAbout) {
  QFont f = font();
  f.setPointSize(8);
  setFont(f);
}

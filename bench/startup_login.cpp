// Wrenquill's start as far as the visible log-in window: the program's own
// libraries, settings file and title picture, then one paint.

#include <QApplication>

#include "bench/firstpaint.h"
#include "data/settings.h"
#include "login/logindlg.h"
#include "platform/pictures.h"
#include "platform/profile.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  PreloadBitmap(kLogInPicture);
  QApplication::setApplicationName(QStringLiteral("Wrenquill"));
  TProfile settings(DefaultSettingsPath());
  std::string id, password, name;
  TLogInDlg login(nullptr, id, password, name, settings);
  TQuitAfterFirstPaint quit;
  login.installEventFilter(&quit);
  login.show();
  return app.exec();
}

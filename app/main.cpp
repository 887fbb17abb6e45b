#include <QApplication>

#include "app/mainframe.h"
#include "app/myapp.h"
#include "data/settings.h"
#include "platform/profile.h"
#include "platform/termination.h"
#include "app/diaryeditor.h"

int main(int argc, char** argv) {
  QApplication qapp(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Wrenquill"));
  QApplication::setDesktopFileName(QStringLiteral("wrenquill"));

  TProfile settings(DefaultSettingsPath());
  TMyApp app(settings, RealModalRunner());
  if (!app.InitMainWindow()) return 0;

  TMainFrame* frame = app.Frame();
  CloseOnTerminationRequest(frame, [frame] { return frame->ApproveClose(); });
  frame->show();
  return qapp.exec();
}

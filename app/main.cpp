#include <QApplication>

#include "app/mainframe.h"
#include "app/myapp.h"
#include "data/settings.h"
#include "lab/sharedfolder.h"
#include "login/logindlg.h"
#include "platform/desktopstart.h"
#include "platform/modal.h"
#include "platform/pictures.h"
#include "platform/privacy.h"
#include "platform/profile.h"
#include "platform/termination.h"
#include "platform/textcodec.h"

#include <csignal>

int main(int argc, char** argv) {
  // The password and the page are in memory: no core dump may keep them.
  KeepMemoryPrivate();
  // Past a file size limit a write should fail and the save say so, with the
  // text still on screen, rather than the program being killed.
  std::signal(SIGXFSZ, SIG_IGN);
  const std::unique_ptr<QApplication> qapp = StartOnDesktop(argc, argv);
  // The log-in's title picture decodes while the log-in is being built.
  PreloadBitmap(kLogInPicture);
  QApplication::setApplicationName(QStringLiteral("Wrenquill"));
  QApplication::setDesktopFileName(QStringLiteral("wrenquill"));

  // A machine-wide shared folder that cannot be used is said at once: starting
  // with this PC's own settings would keep its children apart from the others.
  const TMachineConfig machine = CurrentMachineConfig();
  if (!machine.problem.empty()) {
    MessageBox(RealModalRunner(), nullptr, lab::kMsgSharedFolderUnusable, TMsgIcon::Stop,
               TMsgButtons::Ok, {ToWin1252(QString::fromStdString(machine.problem))});
    return 1;
  }
  TSettingsFiles files(PlaceSettings(machine, DefaultSettingsPath()));
  TMyApp app(files.settings, RealModalRunner(), &files.placement);
  if (!app.InitMainWindow()) return 0;

  TMainFrame* frame = app.Frame();
  CloseOnTerminationRequest(frame, [frame] { return frame->ApproveClose(); });
  frame->show();
  return qapp->exec();
}

#include "platform/desktopstart.h"

#include <QList>
#include <QString>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

struct THeldMessage {
  QtMsgType type;
  std::string category;
  QString text;
};

QtMessageHandler previousHandler = nullptr;
QList<THeldMessage>* heldMessages = nullptr;

// While the application object is made, Qt's own messages are held back: when
// the desktop cannot be reached they would only bury the one line that matters.
void HoldWhileStarting(QtMsgType type, const QMessageLogContext& context, const QString& text) {
  if (type == QtFatalMsg) {
    std::fprintf(stderr, "%s\n", kNeedsDesktop);
    std::fflush(stderr);
    std::_Exit(1);
  }
  heldMessages->append({type, context.category ? context.category : "", text});
}

}  // namespace

std::unique_ptr<QApplication> StartOnDesktop(int& argc, char** argv) {
  QList<THeldMessage> held;
  heldMessages = &held;
  previousHandler = qInstallMessageHandler(HoldWhileStarting);
  auto app = std::make_unique<QApplication>(argc, argv);
  qInstallMessageHandler(previousHandler);
  heldMessages = nullptr;
  for (const THeldMessage& m : held) {
    const QMessageLogContext context(nullptr, 0, nullptr, m.category.c_str());
    previousHandler(m.type, context, m.text);
  }
  return app;
}

// The smallest Qt program that shows one dialog, for comparison with the
// program's start to its log-in window.

#include <QApplication>
#include <QDialog>
#include <QLabel>

#include "bench/firstpaint.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QDialog dialog;
  dialog.setWindowTitle(QStringLiteral("Log In"));
  QLabel label(QStringLiteral("Hello"), &dialog);
  TQuitAfterFirstPaint quit;
  dialog.installEventFilter(&quit);
  dialog.show();
  return app.exec();
}

#pragma once
// Ends the program right after a window has painted for the first time, so a
// whole start-up can be timed from the outside (hyperfine).

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QTimer>

class TQuitAfterFirstPaint : public QObject {
public:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint && !done_) {
      done_ = true;
      QTimer::singleShot(0, qApp, &QCoreApplication::quit);
    }
    return QObject::eventFilter(watched, event);
  }

private:
  bool done_ = false;
};

#include "platform/afterdrawing.h"

#include <QEvent>
#include <QTimer>

TAfterFirstDrawing::TAfterFirstDrawing(QWidget* window, std::function<void()> then)
    : window_(window), then_(std::move(then)) {
  if (then_) window_->installEventFilter(this);
}

bool TAfterFirstDrawing::eventFilter(QObject* watched, QEvent* event) {
  if (watched == window_ && event->type() == QEvent::Paint) {
    window_->removeEventFilter(this);
    // The painted picture goes to the screen when painting ends; the timer
    // comes after that.
    QTimer::singleShot(0, this, then_);
  }
  return false;
}

/*
 * Shows numbered bitmaps as a looping picture. The constructor loads the frames, the first showing
 * starts the timer, and each tick advances currentFrame_ and asks for a repaint.
 */
#include "platform/animation.h"

#include <QPainter>
#include <QTimerEvent>

#include <algorithm>

#include "platform/pictures.h"

TAnimation::TAnimation(QWidget* parent, int x, int y, int w, int h, int firstBitmap, int frameCount,
                       int timerId, int intervalMs)
    : QWidget(parent),
      timerId_(timerId),
      frameCount_(std::clamp(frameCount, 0, kMaxFrames)),
      frameWidth_(w),
      frameHeight_(h),
      interval_(intervalMs) {
  setGeometry(x, y, w, h);
  // Qt does not clear the background first with this attribute, so paintEvent fills it when there
  // is no picture.
  setAttribute(Qt::WA_OpaquePaintEvent);
  setAccessibleName(QStringLiteral("Animated picture"));
  for (int i = 0; i < frameCount_; ++i) frames_[i] = LoadBitmap(firstBitmap + i);
}

TAnimation::~TAnimation() {
  if (timerRunning_) killTimer(timerId_);
}

void TAnimation::showEvent(QShowEvent* event) {
  // Showing the widget again after hiding it must not start a second timer.
  if (!setUp_) SetupWindow();
  QWidget::showEvent(event);
}

void TAnimation::SetupWindow() {
  setUp_ = true;
  // Without a single picture there is nothing to flip: the background is painted
  // and no timer runs.
  bool anyFrame = std::any_of(frames_.begin(), frames_.begin() + frameCount_,
                              [](const QPixmap& p) { return !p.isNull(); });
  if (frameCount_ > 1 && anyFrame) {
    int id = startTimer(interval_);
    // Qt picks the id, so it replaces the one passed in; EvTimer and the destructor need the real
    // one. Zero means no timer started.
    timerId_ = id;
    timerRunning_ = id > 0;
  } else {
    timerRunning_ = false;
  }
}

void TAnimation::EvTimer(int id) {
  if (!timerRunning_ || id != timerId_) return;
  // Two frames run 0, 1, 0.
  if (++currentFrame_ >= frameCount_) currentFrame_ = 0;
  update();
}

void TAnimation::timerEvent(QTimerEvent* event) { EvTimer(event->timerId()); }

void TAnimation::paintEvent(QPaintEvent*) {
  QPainter p(this);
  const QPixmap* frame = frameCount_ > 0 ? &frames_[currentFrame_] : nullptr;
  // A single missing frame shows as background for its turn while the timer runs on.
  if (!frame || frame->isNull()) {
    p.fillRect(rect(), palette().window());
    return;
  }
  p.drawPixmap(QPoint(0, 0), *frame, QRect(0, 0, frameWidth_, frameHeight_));
}

TAnimation* MakeDialogAnimation(QWidget* dialog, int x, int y, int firstBitmap, int intervalMs) {
  constexpr int kSize = 70;
  return new TAnimation(dialog, x, y, kSize, kSize, firstBitmap, kDialogAnimationFrames, kDialogAnimationTimerId,
                        intervalMs);
}

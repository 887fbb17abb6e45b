#pragma once
// A small picture that flips through a few frames on a timer: the frames are the
// bitmaps numbered from a first number on, copied unscaled to the window's corner.

#include <QPixmap>
#include <QWidget>

#include <array>

class TAnimation : public QWidget {
public:
  static constexpr int kMaxFrames = 10;

  // x, y, w, h in pixels of the parent's client area; w and h are also the size
  // of the picture copied. The count is cut down to 10.
  TAnimation(QWidget* parent, int x, int y, int w, int h, int firstBitmap, int frameCount,
             int timerId, int intervalMs);
  ~TAnimation() override;

  int FrameCount() const { return frameCount_; }
  int CurrentFrame() const { return currentFrame_; }
  int TimerId() const { return timerId_; }
  bool TimerRunning() const { return timerRunning_; }
  int Interval() const { return interval_; }

  // One tick of the timer with this id.
  void EvTimer(int id);

protected:
  void showEvent(QShowEvent* event) override;
  void timerEvent(QTimerEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

private:
  void SetupWindow();

  int timerId_;
  int frameCount_;
  std::array<QPixmap, kMaxFrames> frames_;
  bool timerRunning_ = false;
  bool setUp_ = false;
  int frameWidth_;
  int frameHeight_;
  int currentFrame_ = 0;
  int interval_;
};

// The picture a dialog shows: two frames of 70 x 70 pixels from firstBitmap on,
// at x, y in the dialog's pixels, on the timer every dialog gives its picture.
inline constexpr int kDialogAnimationTimerId = 2371;
inline constexpr int kDialogAnimationFrames = 2;
TAnimation* MakeDialogAnimation(QWidget* dialog, int x, int y, int firstBitmap, int intervalMs);

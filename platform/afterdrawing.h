#pragma once
// Work that waits until a window is on screen: what the child does not see yet
// is made while the child looks at what is there.

#include <QObject>
#include <QWidget>

#include <functional>

// Runs then once, as soon as the event loop is free after the window's first
// drawing has gone to the screen; never when this object is gone before.
class TAfterFirstDrawing : public QObject {
public:
  TAfterFirstDrawing(QWidget* window, std::function<void()> then);

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  QWidget* window_;
  std::function<void()> then_;
};

#include "platform/locklights.h"

#include <QGuiApplication>

// Kept apart: the X headers define names (KeyRelease, Success, ...) that clash with Qt's.
#include <X11/XKBlib.h>

bool ReadLockLights(bool& caps, bool& num) {
  auto* x11 = qApp ? qApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  Display* display = x11 ? x11->display() : nullptr;
  if (!display) return false;
  unsigned int state = 0;
  if (XkbGetIndicatorState(display, XkbUseCoreKbd, &state) != Success) return false;
  caps = state & 0x01;
  num = state & 0x02;
  return true;
}

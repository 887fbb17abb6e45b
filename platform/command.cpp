#include "platform/command.h"

#include <QWidget>

TCommandHandler* RouteCommand(int id, QWidget* focus, TCommandHandler* last) {
  for (QWidget* w = focus; w; w = w->isWindow() ? nullptr : w->parentWidget()) {
    if (auto* h = dynamic_cast<TCommandHandler*>(w); h && h->HandlesCommand(id)) return h;
  }
  if (last && last->HandlesCommand(id)) return last;
  return nullptr;
}

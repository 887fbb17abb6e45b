/*
 * Keeps a handler's commands in a list that DeclareCommand fills, and sends a command outwards
 * from the focused widget to the first handler that lists it. Checkers and notes attach to an
 * entry already there, so declaring one before its command has no effect. RunCommand joins the
 * steps: route, ask the enabler, act.
 */
#include "platform/command.h"

#include <QWidget>

void TCommandHandler::DeclareCommand(int id, TAction action, TEnabler enabler) {
  commands_.push_back(TDeclared{id, std::move(action), std::move(enabler)});
}

const TCommandHandler::TDeclared* TCommandHandler::Find(int id) const {
  // The first match wins, so a second declaration of the same id is never reached.
  for (const TDeclared& c : commands_)
    if (c.id == id) return &c;
  return nullptr;
}

TCommandHandler::TDeclared* TCommandHandler::Find(int id) {
  for (TDeclared& c : commands_)
    if (c.id == id) return &c;
  return nullptr;
}

void TCommandHandler::DeclareChecked(int id, TChecker checker) {
  if (TDeclared* c = Find(id)) c->checker = std::move(checker);
}

void TCommandHandler::DeclareNote(int id, TNote note) {
  if (TDeclared* c = Find(id)) c->note = std::move(note);
}

std::optional<bool> TCommandHandler::CommandChecked(int id) const {
  const TDeclared* c = Find(id);
  if (!c || !c->checker) return std::nullopt;
  return c->checker();
}

std::string TCommandHandler::CommandNote(int id) const {
  const TDeclared* c = Find(id);
  return c && c->note ? c->note() : std::string();
}

bool TCommandHandler::HandlesCommand(int id) const { return Find(id) != nullptr; }

bool TCommandHandler::CommandEnabled(int id) const {
  const TDeclared* c = Find(id);
  return c && (!c->enabler || c->enabler());
}

void TCommandHandler::DoCommand(int id) {
  if (const TDeclared* c = Find(id); c && c->action) c->action();
}

TCommandHandler* RouteCommand(int id, QWidget* focus, TCommandHandler* last) {
  // The walk ends at the first window, so a dialog's commands do not reach its owner.
  for (QWidget* w = focus; w; w = w->isWindow() ? nullptr : w->parentWidget()) {
    if (auto* h = dynamic_cast<TCommandHandler*>(w); h && h->HandlesCommand(id)) return h;
  }
  if (last && last->HandlesCommand(id)) return last;
  return nullptr;
}

bool RunCommand(int id, QWidget* focus, TCommandHandler* last) {
  TCommandHandler* h = RouteCommand(id, focus, last);
  // A disabled handler ends the attempt; nobody further out is asked.
  if (!h || !h->CommandEnabled(id)) return false;
  h->DoCommand(id);
  return true;
}

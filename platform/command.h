#pragma once
// Command routing: a command goes to the window with the keyboard focus, then to
// its parents, and last to the application object. The first that handles the
// command carries it out and decides, through its enabler, whether it is available.

class QWidget;

class TCommandHandler {
public:
  virtual ~TCommandHandler() = default;
  virtual bool HandlesCommand(int id) const = 0;
  // Asked only for commands this handler handles; enabled unless it says otherwise.
  virtual bool CommandEnabled(int /*id*/) const { return true; }
  virtual void DoCommand(int id) = 0;
};

// The handler of id on the route from focus up to its top-level window, then
// last; nullptr when nobody handles it (the command is then unavailable).
TCommandHandler* RouteCommand(int id, QWidget* focus, TCommandHandler* last);

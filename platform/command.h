#pragma once
// Command routing: a command goes to the window with the keyboard focus, then to
// its parents, and last to the application object. The first that handles the
// command carries it out; the router asks its enabler first, so a handler's
// action runs only while its command is available.

#include <functional>
#include <vector>

class QWidget;

class TCommandHandler {
public:
  using TAction = std::function<void()>;
  using TEnabler = std::function<bool()>;

  TCommandHandler() = default;
  // The declared actions belong to this handler: a copy would run the original's.
  TCommandHandler(const TCommandHandler&) = delete;
  TCommandHandler& operator=(const TCommandHandler&) = delete;
  virtual ~TCommandHandler() = default;

  // From the commands the handler declared.
  bool HandlesCommand(int id) const;
  // Asked only for commands this handler handles; without an enabler, enabled.
  bool CommandEnabled(int id) const;
  void DoCommand(int id);

protected:
  // Each command once: what it does, and when it is available (always, without one).
  void DeclareCommand(int id, TAction action, TEnabler enabler = {});

private:
  struct TDeclared {
    int id;
    TAction action;
    TEnabler enabler;
  };
  const TDeclared* Find(int id) const;
  std::vector<TDeclared> commands_;
};

// The handler of id on the route from focus up to its top-level window, then
// last; nullptr when nobody handles it (the command is then unavailable).
TCommandHandler* RouteCommand(int id, QWidget* focus, TCommandHandler* last);

// Runs id along the route when its handler says it is available; true when it ran.
bool RunCommand(int id, QWidget* focus, TCommandHandler* last);

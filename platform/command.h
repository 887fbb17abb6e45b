#pragma once
// Command routing: a command goes to the window with the keyboard focus, then to
// its parents, and last to the application object. The first that handles the
// command carries it out; the router asks its enabler first, so a handler's
// action runs only while its command is available.

#include <functional>
#include <optional>
#include <string>
#include <vector>

class QWidget;

class TCommandHandler {
public:
  using TAction = std::function<void()>;
  using TEnabler = std::function<bool()>;
  using TChecker = std::function<bool()>;
  using TNote = std::function<std::string()>;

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
  // For a command that is switched on and off (a check mark in the menu): whether
  // it is on. Nothing for other commands.
  virtual std::optional<bool> CommandChecked(int id) const;
  // A word shown beside the command's menu text, saying why it is unavailable;
  // empty for most commands.
  virtual std::string CommandNote(int id) const;

protected:
  // Each command once: what it does, and when it is available (always, without one).
  void DeclareCommand(int id, TAction action, TEnabler enabler = {});
  // After DeclareCommand: the command is switched on and off, and checker says which.
  void DeclareChecked(int id, TChecker checker);
  // After DeclareCommand: the note beside the command's menu text.
  void DeclareNote(int id, TNote note);

private:
  struct TDeclared {
    int id;
    TAction action;
    TEnabler enabler;
    TChecker checker = {};
    TNote note = {};
  };
  const TDeclared* Find(int id) const;
  TDeclared* Find(int id);
  std::vector<TDeclared> commands_;
};

// The handler of id on the route from focus up to its top-level window, then
// last; nullptr when nobody handles it (the command is then unavailable).
TCommandHandler* RouteCommand(int id, QWidget* focus, TCommandHandler* last);

// Runs id along the route when its handler says it is available; true when it ran.
bool RunCommand(int id, QWidget* focus, TCommandHandler* last);

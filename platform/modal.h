#pragma once
// Every message box and modal dialog goes through a TModalRunner. Windows hold a
// pointer to one; the program uses the real runner, and a test gives a window a
// runner that answers in advance, so no test waits on a real modal loop.

#include <QString>

#include <functional>
#include <initializer_list>
#include <string>

#include "resources/strings.h"

class QDialog;
class QWidget;
class TDialog;

// Answers, as the platform's message box gives them.
inline constexpr int IDOK = 1;
inline constexpr int IDCANCEL = 2;
inline constexpr int IDYES = 6;
inline constexpr int IDNO = 7;
// The answers of a Restore / Discard question.
inline constexpr int IDRESTORE = IDYES;
inline constexpr int IDDISCARD = IDNO;

enum class TMsgIcon { Stop, Question, Exclamation, Information };
enum class TMsgButtons { Ok, YesNo, YesNoCancel, OkCancel, RestoreDiscard };

struct TMessage {
  int id = 0;        // the string's number
  std::string text;  // formatted, Windows-1252
  TMsgIcon icon = TMsgIcon::Information;
  TMsgButtons buttons = TMsgButtons::Ok;
};

class TModalRunner {
public:
  virtual ~TModalRunner() = default;
  // Shows a message box with the caption "Wrenquill", owned by owner; returns the answer.
  virtual int ShowMessage(QWidget* owner, const TMessage& message);
  // Runs one of the program's own dialogs modally and returns its result; the
  // messages and dialogs it raises in turn go through this runner too. A dialog
  // that is not ready to run (TDialog::ReadyToRun) gives IDCANCEL unopened.
  int RunDialog(TDialog& dialog);
  // Runs one of Qt's own dialogs (print, preview) modally.
  int RunDialog(QDialog& dialog) { return Exec(dialog); }

protected:
  // Where every modal dialog runs; a test's runner answers it here instead.
  virtual int Exec(QDialog& dialog);
};

// The runner that shows real windows.
TModalRunner& RealModalRunner();

// Loads string id, formats it with args and shows it through runner.
int MessageBox(TModalRunner& runner, QWidget* owner, int id, TMsgIcon icon, TMsgButtons buttons,
               std::initializer_list<TTextArg> args = {});

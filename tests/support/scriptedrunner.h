#pragma once
// A modal runner for tests: message boxes take their answers from a queue and are
// recorded; dialogs are answered by a callback instead of a modal loop.

#include <QDialog>

#include <deque>
#include <functional>
#include <vector>

#include "platform/modal.h"

class TScriptedRunner : public TModalRunner {
public:
  std::deque<int> answers;                // for message boxes; IDOK when empty
  std::vector<TMessage> shown;            // every message box, in order
  std::function<int(QDialog&)> onDialog;  // answers every dialog run; IDCANCEL when unset
  int dialogsRun = 0;

  int ShowMessage(QWidget*, const TMessage& message) override {
    shown.push_back(message);
    if (answers.empty()) return IDOK;
    int a = answers.front();
    answers.pop_front();
    return a;
  }

  int Exec(QDialog& dialog) override {
    ++dialogsRun;
    return onDialog ? onDialog(dialog) : IDCANCEL;
  }

  int LastId() const { return shown.empty() ? 0 : shown.back().id; }
};

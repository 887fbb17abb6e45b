#include "platform/modal.h"

#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>

#include "platform/textcodec.h"

namespace {

// Puts the keys back where they went before a modal window took them, once it
// has closed: the window system may otherwise give them to no window at all, and
// the child would type into nothing until a click.
class TFocusReturn {
public:
  explicit TFocusReturn(QWidget* owner) : focus_(QApplication::focusWidget()) {
    if (!focus_ && owner) focus_ = owner->window()->focusWidget();
  }
  TFocusReturn(const TFocusReturn&) = delete;
  TFocusReturn& operator=(const TFocusReturn&) = delete;
  ~TFocusReturn() {
    if (!focus_ || !focus_->isVisible()) return;
    focus_->window()->activateWindow();
    focus_->setFocus(Qt::ActiveWindowFocusReason);
  }

private:
  QPointer<QWidget> focus_;
};

}  // namespace

int TModalRunner::ShowMessage(QWidget* owner, const TMessage& message) {
  QMessageBox box(owner);
  box.setWindowTitle(QStringLiteral("Wrenquill"));
  // A name or a word from a file is shown as written, never read as markup.
  box.setTextFormat(Qt::PlainText);
  box.setText(FromWin1252(message.text));
  switch (message.icon) {
    case TMsgIcon::Stop: box.setIcon(QMessageBox::Critical); break;
    case TMsgIcon::Question: box.setIcon(QMessageBox::Question); break;
    case TMsgIcon::Exclamation: box.setIcon(QMessageBox::Warning); break;
    case TMsgIcon::Information: box.setIcon(QMessageBox::Information); break;
  }
  QPushButton* restore = nullptr;
  switch (message.buttons) {
    case TMsgButtons::Ok:
      box.setStandardButtons(QMessageBox::Ok);
      box.setDefaultButton(QMessageBox::Ok);
      break;
    case TMsgButtons::YesNo:
      box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
      box.setDefaultButton(QMessageBox::Yes);
      break;
    case TMsgButtons::YesNoCancel:
      box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
      box.setDefaultButton(QMessageBox::Yes);
      break;
    case TMsgButtons::OkCancel:
      box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
      box.setDefaultButton(QMessageBox::Ok);
      break;
    case TMsgButtons::RestoreDiscard:
      // Escape keeps what was found: nothing is thrown away without a choice.
      restore = box.addButton(QStringLiteral("&Restore"), QMessageBox::YesRole);
      box.addButton(QStringLiteral("&Discard"), QMessageBox::NoRole);
      box.setDefaultButton(restore);
      box.setEscapeButton(restore);
      break;
  }
  box.setAccessibleName(QStringLiteral("Wrenquill"));
  box.setAccessibleDescription(box.text());
  const TFocusReturn focusReturn(owner);
  const int answer = box.exec();
  if (restore) return box.clickedButton() == restore ? IDRESTORE : IDDISCARD;
  switch (answer) {
    case QMessageBox::Yes: return IDYES;
    case QMessageBox::No: return IDNO;
    case QMessageBox::Ok: return IDOK;
    default: return message.buttons == TMsgButtons::YesNo ? IDNO : IDCANCEL;
  }
}

int TModalRunner::Exec(QDialog& dialog) {
  const TFocusReturn focusReturn(dialog.parentWidget());
  return dialog.exec();
}

TModalRunner& RealModalRunner() {
  static TModalRunner runner;
  return runner;
}

int MessageBox(TModalRunner& runner, QWidget* owner, int id, TMsgIcon icon, TMsgButtons buttons,
               std::initializer_list<TTextArg> args) {
  TMessage m;
  m.id = id;
  m.text = FormatString(id, args);
  m.icon = icon;
  m.buttons = buttons;
  return runner.ShowMessage(owner, m);
}

#pragma once
// Modal dialogs built from the numbered templates in resources/dialogs. Buttons
// send their id as a command: kIdOk, kIdCancel and kIdHelp have their own
// handlers, any other goes to Command(). OK closes the dialog only when
// CanClose() allows. Enter presses the push button that has the focus, is OK on
// a chosen line of a one-choice list, and presses the default button from
// anywhere else; F1 is the Help button.

#include <QDialog>

#include <initializer_list>

#include "platform/modal.h"

struct TControlTemplate;
struct TDialogTemplate;

// Dialog units follow the dialogs' font, as on the system the templates come
// from: at the base font of 12 pixels a unit is 2 pixels each way, large enough
// for every picture that a dialog places in pixels; a larger font makes every
// dialog larger with its layout kept.
inline constexpr int kDialogUnitX = 2;
inline constexpr int kDialogUnitY = 2;
inline constexpr int kDialogBaseFontPixels = 12;
// The dialogs' text size, 1 at Normal; dialogs made afterwards follow it.
void SetDialogTextScale(double scale);
// The dialogs' font: the desktop's normal font, never smaller than the base
// font, times the text scale.
int DialogFontPixels();
// How much larger than at the base font the dialogs are drawn (1 at Normal with
// a desktop font of 12 pixels or less).
double DialogScale();
QRect DialogUnitsToPixels(int x, int y, int w, int h);
// The page's text at Normal, in pixels: what a child reads in a dialog (the word
// game's sentence, the calendar's days) is drawn no smaller, times DialogScale().
inline constexpr int kReadingTextPixels = 18;

// Draws the dialog of templateId once, off screen, so that the style's parts its
// controls are drawn from are ready when the real one first appears: done
// while the child looks at the window before it.
void PrepareDialogLook(int templateId);

class TDialog : public QDialog {
  Q_OBJECT
public:
  TDialog(QWidget* parent, int templateId);
  TDialog(QWidget* parent, const TDialogTemplate& t);

  // Puts control in the place of the template's Custom control id: its position,
  // size, id, accessible name (unless it has one) and place in the tab order.
  QWidget* SupplyControl(int id, QWidget* control);
  // Sets the tab order to the controls with these ids, in this order.
  void SetTabOrder(std::initializer_list<int> ids);

  // The control with this id, or nullptr.
  QWidget* Control(int id) const;
  template <class T>
  T* ControlAs(int id) const {
    return qobject_cast<T*>(Control(id));
  }

  TModalRunner& Runner() const { return *runner_; }
  // The runner that runs the dialog sets itself here (TModalRunner::RunDialog).
  void SetRunner(TModalRunner* runner) { runner_ = runner ? runner : &RealModalRunner(); }

  // The text scale the dialog was made at (DialogScale() then): a dialog kept
  // for another showing is made again when the text size has changed since.
  double MadeAtScale() const { return madeAtScale_; }

  // Runs just before the modal run, with the runner set; false (after telling
  // the child why) keeps the dialog from opening.
  virtual bool ReadyToRun() { return true; }

  // Shows a message box owned by this dialog.
  int Message(int id, TMsgIcon icon, TMsgButtons buttons = TMsgButtons::Ok,
              std::initializer_list<TTextArg> args = {});

  // What the buttons do; public so a test presses them as a person would.
  void PressButton(int id);

protected:
  virtual void CmOk();
  virtual void CmCancel();
  // The help for this dialog; without a topic of its own, the help's contents.
  virtual void CmHelp();
  virtual void Command(int /*id*/) {}
  virtual bool CanClose() { return true; }

  void reject() override { CmCancel(); }
  void showEvent(QShowEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

private:
  void Build(const TDialogTemplate& t);
  QWidget* MakeControl(const TControlTemplate& c);
  QRect templateRect_;
  double madeAtScale_ = 1.0;
  TModalRunner* runner_ = &RealModalRunner();
};

#pragma once
// The main window: menu, accelerators, tool bar, status bar with hints and the
// Caps Lock, Num Lock and overtype indicators, and the diary editor between them.
// It keeps the window's normal-state placement, which the editor's close check
// writes to the child's settings.

#include <QMainWindow>

#include <map>

#include "data/settings.h"
#include "platform/command.h"

class QAction;
class QLabel;
class QToolBar;
class TDiaryEditor;
class TProfile;

class TMainFrame : public QMainWindow, public TCommandHandler {
  Q_OBJECT
public:
  // app handles what no window on the route does (About, Help).
  TMainFrame(TDiaryEditor* editor, const TWindowPlacement& placement, TCommandHandler* app);
  ~TMainFrame() override;

  // The placement to open at: the stored one, unless it would show no part of the
  // window's title bar on any screen.
  static TWindowPlacement UsablePlacement(const TWindowPlacement& stored);

  // The last normal-state frame: position and size as the settings keep them.
  TWindowPlacement NormalPlacement() const { return normal_; }

  QAction* Action(int id) const;
  QToolBar* ToolBar() const { return toolBar_; }
  TDiaryEditor* Editor() const { return editor_; }

  // Runs a command along the route, as a menu item, button or key does.
  void Command(int id);
  // Sets every action's state from the enablers of the route.
  void UpdateCommands();

  // The close check, asked once: a later close goes through without asking again.
  bool ApproveClose();

  QString CapsIndicator() const;
  QString NumIndicator() const;
  QString OverwriteIndicator() const;

protected:
  void closeEvent(QCloseEvent* event) override;
  void moveEvent(QMoveEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  QAction* MakeAction(int id);
  void BuildMenu();
  void BuildToolBar();
  void BuildStatusBar();
  void RememberNormalPlacement();
  bool FitFrameToPlacement();
  void UpdateLockIndicators();
  QWidget* RouteStart() const;

  TDiaryEditor* editor_;
  TCommandHandler* app_;
  std::map<int, QAction*> actions_;
  QToolBar* toolBar_ = nullptr;
  QLabel* caps_ = nullptr;
  QLabel* num_ = nullptr;
  QLabel* ovr_ = nullptr;
  TWindowPlacement normal_;
  QSize decorations_;  // frame size minus inner size, as last seen
  bool placedAfterShow_ = false;
  bool closeApproved_ = false;
  bool capsOn_ = false;
  bool numOn_ = false;
};

#pragma once
// The application: the log-in first, then the main window around the diary
// editor. It handles the two commands that belong to no page, About and Help.

#include <memory>

#include "platform/command.h"
#include "lab/presence.h"
#include "platform/filelock.h"
#include "platform/modal.h"

class QTimer;
class QWidget;
class TDiaryEditor;
class TMainFrame;
class TProfile;

class TMyApp : public TCommandHandler {
public:
  // placement: where this PC keeps the window placement; settings when null.
  TMyApp(TProfile& settings, TModalRunner& runner, TProfile* placement = nullptr);
  ~TMyApp() override;

  // Runs the log-in and builds the main window. False when the log-in did not end
  // with OK: then nothing is built and the program ends.
  bool InitMainWindow();

  TMainFrame* Frame() const { return frame_.get(); }
  TDiaryEditor* Editor() const;

  void CmAbout();
  void CmHelp();

private:
  // Temporaries that saves killed before their end left in the settings folder
  // and the data folder.
  void RemoveLeftoversOfKilledSaves() const;

  TProfile& settings_;
  TProfile& placement_;
  TModalRunner& runner_;
  std::unique_ptr<TMainFrame> frame_;
  // Held for as long as the child is logged in, the presence stamped every
  // minute; the presence goes first, while the lock still keeps others out.
  TFileLock diaryHold_;
  TPresence presence_;
  std::unique_ptr<QTimer> presenceTimer_;
};

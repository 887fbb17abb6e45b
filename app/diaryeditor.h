#pragma once
// The diary page on screen: a paper scroll with a title strip, the page's edit
// control and an animated picture. It owns everything that belongs to the
// logged-in child, opens, saves and switches pages, and runs the close check that
// protects unsaved text.

#include <QWidget>

#include <functional>
#include <string>

#include "data/diaryuser.h"
#include "data/entrydate.h"
#include "data/settings.h"
#include "platform/command.h"
#include "platform/modal.h"

class TAnimation;
class TEditSearch;
class TProfile;

class TDiaryEditor : public QWidget, public TCommandHandler {
  Q_OBJECT
public:
  using TClock = std::function<TEntryDate()>;
  using TPlacementSource = std::function<TWindowPlacement()>;

  TDiaryEditor(QWidget* parent, TProfile& settings, const std::string& id,
               const std::string& password, const std::string& name);
  ~TDiaryEditor() override;

  // Seams a test sets before SetupWindow: the modal runner, the system date and
  // where the main window's normal placement comes from.
  void SetRunner(TModalRunner* runner);
  void SetClock(TClock clock) { clock_ = std::move(clock); }
  void SetPlacementSource(TPlacementSource source) { placement_ = std::move(source); }

  // Runs once before the main window is shown: the word game, then today's page.
  void SetupWindow();

  // The close check: the save question, then the placement is written.
  bool CanClose();

  bool LoadEntry();
  bool SaveEntry();
  bool SaveIfModified();
  bool ConfirmSave();

  void CmToday();
  void CmSave();
  void CmTreasureChest();
  void CmWordGame();

  bool HandlesCommand(int id) const override;
  bool CommandEnabled(int id) const override;
  void DoCommand(int id) override;

  const TDiaryUser& User() const { return user_; }
  const std::string& Title() const { return title_; }
  const std::string& EntryPath() const { return entryPath_; }
  const TEntryDate& OpenDate() const { return openDate_; }
  const TEntryDate& Today() const { return today_; }
  TEditSearch* Edit() const { return edit_; }
  TAnimation* Animation() const { return animation_; }

  // The title strip, in client pixels.
  QRect TitleStrip() const;

protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

private:
  void SetIdentity(const TPageIdentity& page);
  void SetCaption(int stringId);
  int Message(int id, TMsgIcon icon, TMsgButtons buttons, std::initializer_list<TTextArg> args);

  TProfile& settings_;
  TModalRunner* runner_ = &RealModalRunner();
  TClock clock_;
  TPlacementSource placement_;

  TEditSearch* edit_ = nullptr;
  TAnimation* animation_ = nullptr;
  TDiaryUser user_;
  std::string title_;
  std::string entryPath_;
  TEntryDate today_{};
  TEntryDate openDate_{};
  // The page's file was there but could not be shown; its next save keeps it aside.
  bool pageUnreadable_ = false;
};

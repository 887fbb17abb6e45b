#pragma once
// The diary page on screen: a paper scroll with a title strip, the page's edit
// control and an animated picture. It owns everything that belongs to the
// logged-in child, opens, saves and switches pages, and runs the close check that
// protects unsaved text.

#include <QWidget>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "comfort/reading.h"
#include "data/diaryuser.h"
#include "data/entrydate.h"
#include "data/filestamp.h"
#include "data/settings.h"
#include "find/entrysearch.h"
#include "platform/command.h"
#include "platform/modal.h"
#include "speech/speaker.h"

namespace spelling {
class TSpellHelp;
}
class TAnimation;
class TRecoveryKeeper;
class TEditSearch;
class TPageReader;
class TDiaryPrintout;
class TPrinter;
class TWordGameDlg;
class TProfile;

class TDiaryEditor : public QWidget, public TCommandHandler {
  Q_OBJECT
public:
  // The window's captions while a dated page and while the chest is open.
  static constexpr int kCaptionPage = 1000;
  // The animated picture's frames: bitmaps 1004 and 1005.
  static constexpr int kFirstPicture = 1004;
  static constexpr int kPictureCount = 2;
  static constexpr int kCaptionChest = 1003;
  // "%s has been changed.\nWould you like to save this entry?"
  static constexpr int kMsgSaveChanges = 1050;
  // "Can not save:%s\n\nPlease check the data directory."
  static constexpr int kMsgCannotSave = 1080;
  // "This page was also saved in another Wrenquill window... as %s."
  static constexpr int kMsgOtherVersionKept = 1282;
  // "Your reading aloud settings could not be saved. ..."
  static constexpr int kMsgCannotSaveSpeech = 1344;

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
  // Where the placement is written: this PC's own settings when the children's
  // live in a shared folder; the children's settings otherwise.
  void SetPlacementSettings(TProfile& placement) { placementSettings_ = &placement; }

  // Runs once before the main window is shown: the word game, then today's page.
  // Spelling help starts, and whileGameShows (when given) runs, once before
  // today's page: as soon as the game is on screen (the child reads its first
  // sentence meanwhile), or after the game when it never was drawn.
  void SetupWindow(const std::function<void()>& whileGameShows = {});

  // The close check: the save question, then the placement is written.
  bool CanClose();

  // The one way to another page: the close check, then the page's identity and
  // the window's caption (a string number), then the page is read. False when the
  // close check kept the old page.
  bool OpenPage(const TPageIdentity& page, int captionId = kCaptionPage);

  bool LoadEntry();
  bool SaveEntry();
  bool SaveIfModified();
  bool ConfirmSave();

  void CmToday();
  void CmOpenEntry();
  void CmSave();
  void CmTreasureChest();
  void CmPrint();
  void CmPrintPreview();
  void CmChooseDate();
  void CmNewSearch();
  void CmNextEntry();
  void CmPrevEntry();
  void CmPhoneList();
  void CmWordGame();
  void CmBackup();
  void CmRestore();
  void CmExport();
  void CmSpellHelp();
  void CmSpellSuggest();
  void CmSpellLanguage();
  // Reads the page aloud, or stops the reading under way.
  void CmReadAloud();
  void CmReadAloudSettings();

  // How the child has chosen to hear pages read.
  speech::TSpeechOptions SpeechOptions() const;
  // Says a spelling offered in the page's menu, unless the child turned that off.
  void SaySuggestion(const QString& word);

  TModalRunner& Runner() const { return *runner_; }
  const TDiaryUser& User() const { return user_; }
  const std::string& Title() const { return title_; }
  const std::string& EntryPath() const { return entryPath_; }
  const TEntryDate& OpenDate() const { return openDate_; }
  const TEntryDate& Today() const { return today_; }
  // The last search, kept for Next Entry and Previous Entry.
  const TSearchData& Search() const { return search_; }
  TEditSearch* Edit() const { return edit_; }
  TPageReader* Reader() const { return reader_; }
  // Says the spelling the child moves onto in the page's menu.
  TSpeaker& SuggestionVoice() { return suggestionVoice_; }
  // The printer the page and the phone list print on, made when first asked for
  // (making one loads the print system and asks the print service for its
  // printers); nullptr when none could be made.
  TPrinter* Printer();
  TAnimation* Animation() const { return animation_; }
  // What keeps the copy of unsaved writing.
  TRecoveryKeeper* Recovery() const { return recovery_; }
  // Spelling help on the page (its suggestions menu, for reading aloud).
  spelling::TSpellHelp* SpellHelp() const { return spellHelp_; }
  // The child's text size and page font, as shown and as printed.
  const TReading& Reading() const { return reading_; }
  // Shows the page and every dialog opened from now on with reading, and keeps it
  // in the child's settings.
  void ChooseReading(const TReading& reading);

  // The title strip, in client pixels.
  QRect TitleStrip() const;
  // The least height that shows the title strip and this many lines of the page.
  int HeightForLines(int lines) const;

signals:
  // A short note for the status bar: reading aloud began, or why it could not.
  void StatusMessage(const QString& text);

protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

private:
  void DeclareCommands();
  // Plays the word game; gives back the finished game, hidden.
  std::unique_ptr<TWordGameDlg> RunWordGame(const std::function<void()>& afterDrawn);
  // The printer, or nullptr after telling the child that there is none.
  TPrinter* PrinterOrSay();
  // Opens the child's dictionary (the language chosen, or the system's) with the
  // child's own words, the name and the word game's words.
  void StartSpelling();
  void ApplyReading();
  // A printout of the page as it stands, or nullptr after telling the child why not.
  std::unique_ptr<TDiaryPrintout> MakePrintout();
  // Opens search result i, if there is one, with the search text selected.
  void OpenResult(int i);
  void SetIdentity(const TPageIdentity& page);
  // Offers writing that a killed program left unsaved; true when the child
  // restored it, and its page is open.
  bool OfferRecovery();
  // Whether the open page's file still holds what was read onto the page.
  bool PageStillAsRead() const;
  void SetCaption(int stringId);
  int Message(int id, TMsgIcon icon, TMsgButtons buttons, std::initializer_list<TTextArg> args);

  TProfile& settings_;
  TProfile* placementSettings_;
  TModalRunner* runner_ = &RealModalRunner();
  TClock clock_;
  TPlacementSource placement_;

  TEditSearch* edit_ = nullptr;
  TPageReader* reader_ = nullptr;
  TSpeaker suggestionVoice_;
  TAnimation* animation_ = nullptr;
  // The first word game, finished, until the main window is drawn.
  std::unique_ptr<TWordGameDlg> finishedGame_;
  TRecoveryKeeper* recovery_ = nullptr;
  bool restoring_ = false;  // the recovered text is being put on the page
  spelling::TSpellHelp* spellHelp_ = nullptr;
  // The dictionaries installed when spelling help last started.
  std::vector<std::string> languages_;
  std::unique_ptr<TPrinter> printer_;
  TDiaryUser user_;
  TReading reading_;
  TSearchData search_;
  std::string title_;
  std::string entryPath_;
  TEntryDate today_{};
  TEntryDate openDate_{};
  // The page's file was there but could not be shown; its next save keeps it aside.
  bool pageUnreadable_ = false;
  // The page's file as it was read or last saved: a save that finds another
  // version there keeps that one too.
  TFileStamp pageStamp_;
};

#include "app/diaryeditor.h"

#include <QDate>
#include <QFontMetrics>
#include <QLocale>
#include <QPainter>
#include <QResizeEvent>
#include <QScrollBar>

#include <cmath>

#include "contacts/contactdlg.h"
#include "data/entryfile.h"
#include "data/scrambler.h"
#include "find/choosedatedlg.h"
#include "find/entrylist.h"
#include "find/opendlg.h"
#include "find/searchmultidlg.h"
#include "find/searchresult.h"
#include "keep/keepcommands.h"
#include "page/editsearch.h"
#include "page/pagefont.h"
#include "platform/afterdrawing.h"
#include "platform/animation.h"
#include "platform/dialog.h"
#include "platform/memory.h"
#include "platform/printer.h"
#include "platform/profile.h"
#include "platform/quickstyle.h"
#include "platform/textcodec.h"
#include "print/diaryprintout.h"
#include "recovery/recoverycopy.h"
#include "resources/commands.h"
#include "speech/pagereader.h"
#include "speech/speechchoice.h"
#include "speech/speechoptionsdlg.h"
#include "spelling/spellhelp.h"
#include "spelling/spelllanguagedlg.h"
#include "wordgame/wordgamedlg.h"
#include "wordgame/wordlist.h"

namespace {

// Where the page's parts sit, in client pixels.
constexpr int kEditLeft = 100;
constexpr int kEditTop = 40;
constexpr int kEditRightMargin = 15;
constexpr int kEditBottomMargin = 15;
constexpr int kAnimationX = 15;
constexpr int kAnimationY = 100;
constexpr int kAnimationSize = 70;
constexpr int kAnimationTimerId = 2370;
constexpr int kAnimationIntervalMs = 1500;
constexpr int kEditId = 100;
constexpr int kPagePixels = kReadingTextPixels;  // at Normal
constexpr int kTitlePixels = 20;

const QColor kBackground(192, 192, 192);
const QColor kCyan(0, 255, 255);

TEntryDate SystemDate() { return FromQDate(QDate::currentDate()); }

// The box of an arc as the drawing calls give it: left, top, right, bottom.
QRect Box(int l, int t, int r, int b) { return QRect(l, t, r - l, b - t); }

// The upper half of the ellipse inscribed in the box, from its right-middle point
// counter-clockwise to its left-middle point.
void UpperArc(QPainter& p, const QRect& box) { p.drawArc(box, 0, 180 * 16); }

}  // namespace

TDiaryEditor::TDiaryEditor(QWidget* parent, TProfile& settings, const std::string& id,
                           const std::string& password, const std::string& name)
    : QWidget(parent), settings_(settings), placementSettings_(&settings), clock_(SystemDate) {
  setObjectName(QStringLiteral("DiaryEditor"));
  animation_ = new TAnimation(this, kAnimationX, kAnimationY, kAnimationSize, kAnimationSize,
                              kFirstPicture, kPictureCount, kAnimationTimerId,
                              kAnimationIntervalMs);

  user_.Password = password.substr(0, settings::kPasswordSize - 1);
  user_.Id = id.substr(0, settings::kIdSize - 1);
  user_.Name = CutName(name);
  user_.Key = KeyFromText(user_.Password);
  user_.BaseDate = static_cast<int16_t>(ReadBaseDate(settings_, user_.Id));
  user_.DataDirectory = ReadDataDirectory(settings_);

  edit_ = new TEditSearch(this, kEditId, pagefile::kMaxText);
  UseQuickStyle(edit_->verticalScrollBar());
  reading_ = ReadReading(settings_, user_.Id);
  ApplyReading();
  edit_->setGeometry(10, 10, 10, 10);
  edit_->SetRunner(runner_);
  reader_ = new TPageReader(edit_);
  connect(reader_, &TPageReader::Status, this, &TDiaryEditor::StatusMessage);

  // While the page has unsaved changes a copy of them is kept beside the pages;
  // once they are saved or given up it goes.
  recovery_ = new TRecoveryKeeper(
      RecoveryPath(user_.DataDirectory, user_.Id), user_.Key,
      [this]() -> std::optional<std::string> {
        // Loading a page passes through a modified state that ends unannounced.
        if (!edit_->IsModified()) return std::nullopt;
        return edit_->GetStoredText();
      },
      this);
  connect(edit_->document(), &QTextDocument::contentsChanged, recovery_, [this] {
    if (edit_->IsModified()) recovery_->Changed();
  });
  connect(edit_->document(), &QTextDocument::modificationChanged, recovery_,
          [this](bool modified) {
            if (!modified && !restoring_) recovery_->Discard();
          });

  setAutoFillBackground(true);
  QPalette pal = palette();
  pal.setColor(QPalette::Window, kBackground);
  setPalette(pal);
  setAccessibleName(QStringLiteral("Diary"));
  spellHelp_ = new spelling::TSpellHelp(edit_, this);
  spellHelp_->SetRunner(runner_);
  connect(spellHelp_, &spelling::TSpellHelp::SuggestionHighlighted, this, &TDiaryEditor::SaySuggestion);
  connect(&suggestionVoice_, &TSpeaker::Failed, this, [this](TSpeaker::TFailure failure) {
    emit StatusMessage(FromWin1252(LoadString(TSpeaker::FailureText(failure))));
  });
  DeclareCommands();
}

void TDiaryEditor::StartSpelling() {
  std::string language = settings_.GetString(user_.Id, settings::kSpellingLanguage, "");
  languages_ = spelling::InstalledLanguages();
  if (language.empty())
    language = spelling::LanguageForLocale(QLocale::system().name().toStdString(), languages_);
  auto speller = std::make_unique<spelling::TSpeller>(spelling::OpenSpeller(language));
  spelling::TChildWords words;
  const std::string path = spelling::WordsFilePath(user_.DataDirectory, user_.Id);
  const bool readable = spelling::LoadChildWords(path, words);
  speller->SetChildWords(std::move(words), readable ? path : std::string());
  speller->SetName(user_.Name);
  TWordList game(user_.DataDirectory + std::string(wordgame::kFileName));
  game.ReadCount();
  speller->AddKnownWords(game.Words());
  spellHelp_->SetSpeller(std::move(speller), readable);
  spellHelp_->SetOn(settings_.GetInt(user_.Id, settings::kSpellingHelp, 1) != 0);
}

void TDiaryEditor::DeclareCommands() {
  DeclareCommand(CM_TODAY, [this] { CmToday(); }, [this] { return !IsTodayOpen(openDate_, today_); });
  DeclareCommand(CM_FILEOPEN, [this] { CmOpenEntry(); });
  DeclareCommand(CM_FILESAVE, [this] { CmSave(); }, [this] { return edit_->IsModified(); });
  DeclareCommand(CM_TREASURECHEST, [this] { CmTreasureChest(); },
                 [this] { return !IsChestDate(openDate_); });
  DeclareCommand(CM_FILEPRINT, [this] { CmPrint(); }, [this] { return !edit_->IsEmpty(); });
  DeclareCommand(CM_FILEPRINTPREVIEW, [this] { CmPrintPreview(); },
                 [this] { return !edit_->IsEmpty(); });
  DeclareCommand(CM_CHOOSEDATE, [this] { CmChooseDate(); });
  DeclareCommand(CM_NEWSEARCH, [this] { CmNewSearch(); });
  DeclareCommand(CM_NEXTENTRY, [this] { CmNextEntry(); }, [this] { return CanStepNext(search_); });
  DeclareCommand(CM_PREVENTRY, [this] { CmPrevEntry(); }, [this] { return CanStepPrev(search_); });
  DeclareCommand(CM_PHONELIST, [this] { CmPhoneList(); });
  DeclareCommand(CM_WORDGAME, [this] { CmWordGame(); });
  DeclareCommand(CM_BACKUP, [this] { CmBackup(); });
  DeclareCommand(CM_RESTORE, [this] { CmRestore(); });
  DeclareCommand(CM_READALOUD, [this] { CmReadAloud(); },
                 [this] { return reader_->IsReading() || !edit_->IsEmpty(); });
  DeclareCommand(CM_READALOUDSETTINGS, [this] { CmReadAloudSettings(); });
  DeclareCommand(CM_EXPORT, [this] { CmExport(); });
  DeclareCommand(CM_SPELLHELP, [this] { CmSpellHelp(); }, [this] { return spellHelp_->Available(); });
  DeclareChecked(CM_SPELLHELP, [this] { return spellHelp_->Available() && spellHelp_->IsOn(); });
  DeclareNote(CM_SPELLHELP, [this] {
    return spellHelp_->Available()
               ? std::string()
               : std::string(LoadString(spelling::TSpellHelp::kTextNoDictionary));
  });
  DeclareCommand(CM_SPELLSUGGEST, [this] { CmSpellSuggest(); },
                 [this] { return spellHelp_->Available() && spellHelp_->IsOn(); });
  DeclareCommand(CM_SPELLLANGUAGE, [this] { CmSpellLanguage(); },
                 [this] { return !languages_.empty(); });
  for (TTextSize size : {TTextSize::Normal, TTextSize::Large, TTextSize::Largest}) {
    const int id = CM_TEXTNORMAL + static_cast<int>(size);
    DeclareCommand(id, [this, size] {
      TReading r = reading_;
      r.size = size;
      ChooseReading(r);
    });
    DeclareChecked(id, [this, size] { return reading_.size == size; });
  }
  const auto fonts = PageFonts();
  for (size_t i = 0; i < fonts.size(); ++i) {
    const std::string family(fonts[i]);
    const int id = CM_FONTSTANDARD + static_cast<int>(i);
    DeclareCommand(id, [this, family] {
      TReading r = reading_;
      r.pageFont = family;
      ChooseReading(r);
    });
    DeclareChecked(id, [this, family] { return reading_.pageFont == family; });
  }
}

void TDiaryEditor::ApplyReading() {
  SetDialogTextScale(TextScale(reading_.size));
  edit_->setFont(PageFont(static_cast<int>(std::lround(kPagePixels * TextScale(reading_.size))),
                          QString::fromStdString(reading_.pageFont)));
}

void TDiaryEditor::ChooseReading(const TReading& reading) {
  if (reading == reading_) return;
  reading_ = reading;
  ApplyReading();
  WriteReading(settings_, user_.Id, reading_);
}

void TDiaryEditor::CmSpellHelp() {
  const bool on = !spellHelp_->IsOn();
  spellHelp_->SetOn(on);
  // Not written, the choice still holds till the program ends.
  settings_.WriteInt(user_.Id, settings::kSpellingHelp, on ? 1 : 0);
}

void TDiaryEditor::CmSpellSuggest() {
  edit_->setFocus();
  spellHelp_->OfferAtCursor();
}

void TDiaryEditor::CmSpellLanguage() {
  spelling::TSpellLanguageDlg dlg(this, spelling::InstalledLanguages(),
                                  settings_.GetString(user_.Id, settings::kSpellingLanguage, ""));
  dlg.SetRunner(runner_);
  if (runner_->RunDialog(dlg) != IDOK) return;
  settings_.WriteString(user_.Id, settings::kSpellingLanguage, dlg.Chosen());
  StartSpelling();
}

// Defined here because the header only forward-declares TPrinter, and unique_ptr needs the full
// type to delete it.
TDiaryEditor::~TDiaryEditor() = default;

void TDiaryEditor::SetRunner(TModalRunner* runner) {
  runner_ = runner ? runner : &RealModalRunner();
  edit_->SetRunner(runner_);
  spellHelp_->SetRunner(runner_);
}

int TDiaryEditor::Message(int id, TMsgIcon icon, TMsgButtons buttons,
                          std::initializer_list<TTextArg> args) {
  return MessageBox(*runner_, this, id, icon, buttons, args);
}

void TDiaryEditor::SetupWindow(const std::function<void()>& whileGameShows) {
  today_ = clock_();
  // What the game does not show is made once the game is on screen, while the
  // child reads it: the spelling dictionary, the font of the page's title, and
  // what the caller asks for.
  bool ran = false;
  bool prepared = false;
  auto runOnce = [&] {
    if (ran) return;
    ran = true;
    StartSpelling();
    QFontMetrics(PageFont(kTitlePixels)).height();
    if (whileGameShows) whileGameShows();
    // Today's page goes on the hidden window, laid out at its size, and the
    // window is drawn once off screen, so that nothing is left to work out when
    // it comes up. Not while writing that a killed program left unsaved waits to
    // be offered: putting a page on would let that go.
    if (!FindRecoveryCopy(user_.DataDirectory, user_.Id, user_.Key)) {
      PrepareLook(*window());
      CmToday();
      prepared = true;
    }
    PrepareLook(*window());
  };
  std::unique_ptr<TWordGameDlg> game = RunWordGame(runOnce);
  runOnce();
  // What was put on the page stands only while its file still holds what was
  // read then; a page changed meanwhile (from another PC, or restored from a
  // backup) is read again.
  if (!OfferRecovery() && !(prepared && PageStillAsRead())) {
    openDate_ = TEntryDate{};
    CmToday();
  }
  // The finished game is taken down once the window is drawn, not while the
  // child waits for the page.
  finishedGame_ = std::move(game);
  auto* takeDown = new TAfterFirstDrawing(window(), [this] { finishedGame_.reset(); });
  takeDown->setParent(window());
}

bool TDiaryEditor::PageStillAsRead() const {
  const TPageLoad again = ReadPageFile(entryPath_, user_.Key);
  return (again.state == TPageRead::Unreadable) == pageUnreadable_ && again.stamp == pageStamp_;
}

bool TDiaryEditor::OfferRecovery() {
  const std::optional<TRecovered> copy =
      FindRecoveryCopy(user_.DataDirectory, user_.Id, user_.Key);
  if (!copy) return false;
  const bool chest = copy->pageName == ChestPath("", user_.Id);
  const TPageIdentity page = chest ? ChestPage(user_.Id, user_.Name, user_.DataDirectory)
                                   : EntryPageByName(copy->pageName, user_);
  if (Message(recovery::kMsgFound, TMsgIcon::Question, TMsgButtons::RestoreDiscard,
              {page.Title}) != IDRESTORE) {
    recovery_->Discard();
    return false;
  }
  // The writing comes back unsaved: the child still decides whether to keep it.
  // The copy stays until the child saves the page or answers No; loading the
  // page and putting the text on it are no answer.
  restoring_ = true;
  const bool opened = OpenPage(page, chest ? kCaptionChest : kCaptionPage);
  if (opened) {
    edit_->SetStoredText(copy->text);
    edit_->document()->setModified(true);
  }
  restoring_ = false;
  return opened;
}

bool TDiaryEditor::CanClose() {
  if (!ConfirmSave()) return false;
  TWindowPlacement p = placement_ ? placement_() : TWindowPlacement{};
  // A placement that cannot be written is not worth stopping the child for.
  WriteWindowPlacement(*placementSettings_, user_.Id, p);
  return true;
}

void TDiaryEditor::SetCaption(int stringId) {
  window()->setWindowTitle(FromWin1252(LoadString(stringId)));
}

void TDiaryEditor::SetIdentity(const TPageIdentity& page) {
  title_ = page.Title;
  entryPath_ = page.EntryPath;
  openDate_ = page.OpenDate;
  if (entryPath_.starts_with(user_.DataDirectory))
    recovery_->SetPage(entryPath_.substr(user_.DataDirectory.size()));
}

// The check has to come before SetIdentity: SaveEntry writes to entryPath_, so with the new path
// already set the old page's text would land in the new page's file. True means the page was
// switched, not that its file could be read; LoadEntry's result is not passed on.
bool TDiaryEditor::OpenPage(const TPageIdentity& page, int captionId) {
  if (!CanClose()) return false;
  SetIdentity(page);
  SetCaption(captionId);
  LoadEntry();
  return true;
}

bool TDiaryEditor::LoadEntry() {
  TPageLoad load = ReadPageFile(entryPath_, user_.Key);
  pageUnreadable_ = load.state == TPageRead::Unreadable;
  pageStamp_ = load.stamp;
  edit_->SetStoredText(load.text);
  update(TitleStrip());
  edit_->setFocus();
  return load.state == TPageRead::Read;
}

bool TDiaryEditor::SaveEntry() {
  std::string text = edit_->GetStoredText();
  // The page's file name, for the names another version is kept under.
  const std::string name = entryPath_.substr(std::min(entryPath_.size(), user_.DataDirectory.size()));
  const TPageCheck check{pageStamp_, [&](int n) {
                           return user_.DataDirectory + RestoredCopyName(name, n);
                         }};
  TPageSave save =
      WritePageFile(entryPath_, user_.Key, text, pageUnreadable_, pageUnreadable_ ? nullptr : &check);
  if (!save.ok) return false;
  pageUnreadable_ = false;
  pageStamp_ = save.stamp;
  edit_->ClearModify();
  if (!save.otherPath.empty()) {
    const std::string kept = save.otherPath.substr(user_.DataDirectory.size());
    Message(kMsgOtherVersionKept, TMsgIcon::Information, TMsgButtons::Ok,
            {EntryDateText(kept, user_.BaseDate)});
  }
  return true;
}

// True means nothing is left unsaved, including when there was nothing to save.
bool TDiaryEditor::SaveIfModified() {
  if (!edit_->IsModified()) return true;
  if (SaveEntry()) return true;
  Message(kMsgCannotSave, TMsgIcon::Exclamation, TMsgButtons::Ok, {title_});
  return false;
}

bool TDiaryEditor::ConfirmSave() {
  if (!edit_->IsModified()) return true;
  switch (Message(kMsgSaveChanges, TMsgIcon::Question, TMsgButtons::YesNoCancel, {title_})) {
    case IDYES: return SaveIfModified();
    case IDNO:
      recovery_->Discard();
      return true;
    default: return false;
  }
}

void TDiaryEditor::CmToday() {
  if (IsTodayOpen(openDate_, today_)) return;
  OpenPage(PageByDate(today_, user_.Id, user_.Name, user_.DataDirectory, user_.BaseDate));
}

void TDiaryEditor::CmOpenEntry() {
  // The entry is picked first; the save question comes after.
  std::optional<TEntryLine> chosen;
  {
    TOpenDlg dlg(this, user_);
    if (Runner().RunDialog(dlg) == IDOK) chosen = dlg.Chosen();
  }
  // The list of every entry went with the dialog.
  ReturnFreedMemory();
  if (chosen) OpenPage(EntryPageByName(chosen->name, user_));
}

void TDiaryEditor::CmSave() { SaveIfModified(); }

void TDiaryEditor::CmTreasureChest() {
  OpenPage(ChestPage(user_.Id, user_.Name, user_.DataDirectory), kCaptionChest);
}

TPrinter* TDiaryEditor::Printer() {
  if (!printer_) {
    try {
      printer_ = std::make_unique<TPrinter>();
    } catch (const std::bad_alloc&) {
      // Without a printer the child is told so; the next print tries again.
    }
  }
  return printer_.get();
}

TPrinter* TDiaryEditor::PrinterOrSay() {
  TPrinter* printer = Printer();
  if (!printer) Message(print::kMsgPrinterError, TMsgIcon::Stop, TMsgButtons::Ok, {});
  return printer;
}

void TDiaryEditor::CmPrint() {
  TPrinter* printer = PrinterOrSay();
  if (!printer) return;
  // The printout keeps its own copy of the page: typing while it prints changes nothing.
  std::unique_ptr<TDiaryPrintout> printout = MakePrintout();
  if (printout) printer->Print(this, *printout, true, Runner());
}

void TDiaryEditor::CmPrintPreview() {
  TPrinter* printer = PrinterOrSay();
  if (!printer) return;
  std::unique_ptr<TDiaryPrintout> printout = MakePrintout();
  if (printout) printer->Preview(this, *printout, Runner());
}

std::unique_ptr<TDiaryPrintout> TDiaryEditor::MakePrintout() {
  std::string text;
  try {
    text = edit_->GetStoredText();
  } catch (const std::bad_alloc&) {
    Message(print::kMsgLockError, TMsgIcon::Stop, TMsgButtons::Ok, {});
    return nullptr;
  }
  try {
    return std::make_unique<TDiaryPrintout>(user_.Name, std::move(text), reading_.pageFont,
                                            PageDateText(openDate_, user_.BaseDate));
  } catch (const std::bad_alloc&) {
    Message(print::kMsgPrintoutError, TMsgIcon::Stop, TMsgButtons::Ok, {});
    return nullptr;
  }
}

void TDiaryEditor::CmChooseDate() {
  TChooseDateInput input;
  input.caption = std::string(LoadString(calendar::kStrCaption));
  input.date = ToCalendarDate(openDate_);
  input.firstYear = 1900 + user_.BaseDate;
  input.lastYear = 1999 + user_.BaseDate;
  input.weekends = true;
  input.today = ToCalendarDate(clock_());
  TChooseDateDlg dlg(this, input);
  if (Runner().RunDialog(dlg) != IDOK || !dlg.Chosen()) return;
  OpenPage(PageByDate(FromCalendarDate(*dlg.Chosen()), user_.Id, user_.Name, user_.DataDirectory,
                      user_.BaseDate));
}

void TDiaryEditor::CmNewSearch() {
  std::optional<TSearchData> viewed;
  {
    TSearchMultiDlg dlg(this, user_, search_);
    if (Runner().RunDialog(dlg) == IDOK) viewed = dlg.Viewed();
  }
  // The list of every entry went with the dialog.
  ReturnFreedMemory();
  if (!viewed) return;
  search_ = std::move(*viewed);
  OpenResult(search_.CurrentResult);
}

// The step counts even when the save question keeps the page on screen.
void TDiaryEditor::CmNextEntry() { OpenResult(++search_.CurrentResult); }

// The index moves first and is not range-checked here: from 5 it becomes 4, and OpenResult does
// nothing if that number has no result.
void TDiaryEditor::CmPrevEntry() { OpenResult(--search_.CurrentResult); }

void TDiaryEditor::OpenResult(int i) {
  const std::optional<TEntryLine> line = ResultLine(search_, i);
  if (!line) return;
  if (OpenPage(SearchResultPage(*line, user_))) SelectFirstOccurrence(edit_, search_.SearchText);
}

void TDiaryEditor::CmPhoneList() {
  TContactDlg dlg(this, {user_.DataDirectory, [this] { return Printer(); }});
  Runner().RunDialog(dlg);
}

void TDiaryEditor::CmBackup() {
  // What is on screen goes into the backup only once it is saved.
  if (!ConfirmSave()) return;
  RunBackup(this, Runner(), user_, settings_, clock_());
}

void TDiaryEditor::CmRestore() {
  // The restore may bring back the file of the page on screen: that page is read
  // again afterwards, so its text must not be left unsaved.
  if (!CanClose()) return;
  if (RunRestore(this, Runner(), user_, settings_)) LoadEntry();
}

void TDiaryEditor::CmExport() {
  // The export reads the pages as saved.
  if (!ConfirmSave()) return;
  RunExport(this, Runner(), user_, settings_, clock_());
}

void TDiaryEditor::CmWordGame() { RunWordGame({}); }

std::unique_ptr<TWordGameDlg> TDiaryEditor::RunWordGame(const std::function<void()>& afterDrawn) {
  reader_->Stop();
  // Before the main window is on screen the game has no owner: an owner that is
  // not shown would get a window of its own only to be the game's, which the
  // main window then replaces.
  auto dlg = std::make_unique<TWordGameDlg>(isVisible() ? this : nullptr, user_);
  dlg->SetSpeechOptions(SpeechOptions());
  connect(dlg.get(), &TWordGameDlg::Status, this, &TDiaryEditor::StatusMessage);
  TAfterFirstDrawing after(dlg.get(), afterDrawn);
  Runner().RunDialog(*dlg);
  return dlg;
}

speech::TSpeechOptions TDiaryEditor::SpeechOptions() const {
  return speech::OptionsFor(speech::ReadSpeechChoice(settings_, user_.Id));
}

void TDiaryEditor::SaySuggestion(const QString& word) {
  const speech::TSpeechChoice choice = speech::ReadSpeechChoice(settings_, user_.Id);
  if (!choice.speakSuggestions) return;
  reader_->Stop();
  suggestionVoice_.Speak(ToWin1252(word), speech::OptionsFor(choice));
}

void TDiaryEditor::CmReadAloud() {
  if (reader_->IsReading())
    reader_->Stop();
  else
    reader_->Start(SpeechOptions());
}

void TDiaryEditor::CmReadAloudSettings() {
  const speech::TSpeechChoice choice = speech::ReadSpeechChoice(settings_, user_.Id);
  TSpeechOptionsDlg dlg(this, choice, speech::Voices(speech::MainLanguage(speech::SystemLanguage())));
  if (Runner().RunDialog(dlg) != IDOK || dlg.Choice() == choice) return;
  if (!speech::WriteSpeechChoice(settings_, user_.Id, dlg.Choice()))
    Message(kMsgCannotSaveSpeech, TMsgIcon::Exclamation, TMsgButtons::Ok, {});
}

int TDiaryEditor::HeightForLines(int lines) const {
  return kEditTop + kEditBottomMargin + 2 * edit_->frameWidth() +
         2 * static_cast<int>(edit_->document()->documentMargin()) +
         lines * QFontMetrics(edit_->font()).lineSpacing();
}

// Painting and the repaint in LoadEntry share this box, so a new title covers the old one fully.
// At a width of 600 it runs from x = 99 to 584, 485 wide and 25 high.
QRect TDiaryEditor::TitleStrip() const { return Box(99, 15, width() - 16, 40); }

void TDiaryEditor::resizeEvent(QResizeEvent* event) {
  const QSize s = event->size();
  // A 600 by 400 window gives a control of 485 by 345 at (100, 40). The border follows the right
  // and bottom edges, so the whole window is repainted as well.
  edit_->setGeometry(kEditLeft, kEditTop, s.width() - kEditLeft - kEditRightMargin,
                     s.height() - kEditTop - kEditBottomMargin);
  update();
}

void TDiaryEditor::paintEvent(QPaintEvent*) {
  QPainter p(this);
  const int R = width();
  const int B = height();
  const QColor window = palette().color(QPalette::Base);

  p.fillRect(TitleStrip(), window);
  p.setFont(PageFont(kTitlePixels));
  p.setBackground(window);
  p.setPen(palette().color(QPalette::Text));
  p.drawText(QRect(104, 16, std::max(0, R - 16 - 104), 40), Qt::AlignLeft | Qt::AlignTop,
             FromWin1252(title_));

  // The scroll: a cyan and black double border around the page, rolled up at the
  // top-left and bottom-left corners.
  auto pen = [&p](const QColor& c, int w) {
    QPen pen(c, w, Qt::SolidLine);
    p.setPen(pen);
  };
  auto lines = [&p](std::initializer_list<QPoint> pts) {
    p.drawPolyline(pts.begin(), static_cast<int>(pts.size()));
  };
  p.setBrush(Qt::NoBrush);

  pen(kCyan, 5);
  lines({{100, 12}, {R - 10, 12}, {R - 10, B - 9}, {100, B - 9}});
  UpperArc(p, Box(2, 2, 100, 26));
  UpperArc(p, Box(2, B - 22, 100, B + 2));

  pen(Qt::black, 2);
  lines({{100, 9}, {R - 5, 9}, {R - 5, B - 5}, {100, B - 5}});
  lines({{100, 16}, {R - 14, 16}});
  lines({{R - 11, 20}, {R - 11, B - 11}, {100, B - 11}});
  UpperArc(p, Box(2, B - 28, 100, B + 2));
  UpperArc(p, Box(2, B - 18, 100, B + 12));
  UpperArc(p, Box(2, 6, 100, 30));
  UpperArc(p, Box(2, 1, 100, 20));
  lines({{2, 10}, {2, B - 7}});
  lines({{100, 10}, {100, B - 15}});

  pen(Qt::black, 1);
  lines({{R - 14, 15}, {R - 14, B - 14}, {100, B - 14}});
  UpperArc(p, Box(2, B - 24, 100, B + 6));
  UpperArc(p, Box(2, B - 26, 100, B + 4));
}

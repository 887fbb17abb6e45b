#include "app/myapp.h"

#include "app/aboutdlg.h"
#include "app/diaryeditor.h"
#include "app/mainframe.h"
#include "comfort/reading.h"
#include "data/settings.h"
#include "login/logindlg.h"
#include "page/editsearch.h"
#include "page/pagefont.h"
#include "platform/afterdrawing.h"
#include "platform/animation.h"
#include "platform/help/helpwindow.h"
#include "platform/pictures.h"
#include "platform/profile.h"
#include "platform/safefile.h"
#include "resources/commands.h"
#include "wordgame/wordgamedlg.h"

#include <QFontMetrics>
#include <QTimer>

#include <vector>

namespace {

// The pictures of the word game and of the main window around today's page.
std::vector<int> NextPictures() {
  std::vector<int> ids;
  for (int i = 0; i < kDialogAnimationFrames; ++i) ids.push_back(kWordGameFirstBitmap + i);
  for (int i = 0; i < TDiaryEditor::kPictureCount; ++i) ids.push_back(TDiaryEditor::kFirstPicture + i);
  for (int id : ToolBarButtons())
    if (id != 0) ids.push_back(id);
  return ids;
}

}  // namespace

TMyApp::TMyApp(TProfile& settings, TModalRunner& runner, TProfile* placement)
    : settings_(settings), placement_(placement ? *placement : settings), runner_(runner) {
  DeclareCommand(CM_ABOUT, [this] { CmAbout(); });
  DeclareCommand(CM_HELP, [this] { CmHelp(); });
}

TMyApp::~TMyApp() = default;

TDiaryEditor* TMyApp::Editor() const { return frame_ ? frame_->Editor() : nullptr; }

bool TMyApp::InitMainWindow() {
  std::string id, password, name;
  // Closed at OK, the log-in is destroyed once the word game is on screen:
  // taking its window down is not worth a wait before the game.
  auto login = std::make_unique<TLogInDlg>(nullptr, id, password, name, settings_);
  {
    // Once the log-in is on screen, while the child types, the pictures that
    // come next are decoded, the word game's look is made ready, the page's
    // usual font is loaded and an edit control is made once (the first one
    // made in a program takes longer than any after it).
    TAfterFirstDrawing preload(login.get(), [] {
      for (int id : NextPictures()) LoadBitmap(id);
      TWordGameDlg::PrepareLook();
      const QString standard = QString::fromUtf8(kStandardPageFont.data(),
                                                 static_cast<qsizetype>(kStandardPageFont.size()));
      QFontMetrics(PageFont(kReadingTextPixels, standard)).height();
      TEditSearch(nullptr, 0, 0);
    });
    if (runner_.RunDialog(*login) != IDOK) return false;
  }
  diaryHold_ = login->TakeDiaryHold();
  presence_ = login->TakePresence();
  if (presence_.Held()) {
    presenceTimer_ = std::make_unique<QTimer>();
    presenceTimer_->setInterval(std::chrono::milliseconds(lab::kPresenceRefresh));
    QObject::connect(presenceTimer_.get(), &QTimer::timeout, [this] { presence_.Refresh(); });
    presenceTimer_->start();
  }

  auto* editor = new TDiaryEditor(nullptr, settings_, id, password, name);
  editor->SetRunner(&runner_);
  editor->SetPlacementSettings(placement_);
  // The word game greets the child at once; the main window is built while
  // the game is on screen, so that Quit brings today's page up without a wait.
  // No page is saved before then, so the leftovers of killed saves can wait too.
  editor->SetupWindow([this, editor, id, &login] {
    login.reset();
    RemoveLeftoversOfKilledSaves();
    frame_ = std::make_unique<TMainFrame>(editor, ReadWindowPlacement(placement_, id), this);
    // Its window and the look of its parts are made now, not when it is shown.
    frame_->ensurePolished();
    frame_->winId();
  });
  return true;
}

void TMyApp::RemoveLeftoversOfKilledSaves() const {
  // Done once the word game is on screen, so the start is not held up by a
  // folder of many years of pages.
  if (const auto settingsFile = ResolveWriteTarget(settings_.Path(), TLinkRule::AnyRegularFile))
    RemoveLeftoverTemporaries(FolderOf(*settingsFile));
  RemoveLeftoverTemporaries(FolderOf(ReadDataDirectory(settings_) + "x"));
}

void TMyApp::CmAbout() {
  TAboutDlg about(frame_.get());
  runner_.RunDialog(about);
}

void TMyApp::CmHelp() { ShowHelpContents(frame_.get()); }

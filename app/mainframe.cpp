#include "app/mainframe.h"

#include <QAbstractEventDispatcher>
#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QStatusBar>
#include <QTextDocument>
#include <QToolBar>
#include <QToolButton>

#include <algorithm>

#include "app/diaryeditor.h"
#include "page/editsearch.h"
#include "platform/locklights.h"
#include "platform/pictures.h"
#include "platform/textcodec.h"
#include "platform/toolbarlook.h"
#include "resources/commands.h"
#include "resources/strings.h"

namespace {

// The height of the strip along a window's top that must stay reachable.
constexpr int kTitleBarHeight = 24;
constexpr int kMinimumPageLines = 3;

QFont GadgetFont(const QFont& base) {
  QFont f = base;
  f.setPointSize(10);
  f.setBold(false);
  f.setItalic(false);
  return f;
}

}  // namespace

TMainFrame::TMainFrame(TDiaryEditor* editor, const TWindowPlacement& placement,
                       TCommandHandler* app)
    : editor_(editor), app_(app) {
  setObjectName(QStringLiteral("MainFrame"));
  setWindowTitle(FromWin1252(LoadString(1000)));
  setWindowIcon(LoadIcon(kIconMain));
  setCentralWidget(editor_);

  normal_ = UsablePlacement(placement);
  move(normal_.x, normal_.y);
  resize(normal_.width, normal_.height);

  DeclareCommand(CM_EXIT, [this] { close(); });

  BuildMenu();
  BuildToolBar();
  BuildStatusBar();

  // The tool bar is the only way to some commands, so no menu offers to hide it.
  setContextMenuPolicy(Qt::NoContextMenu);
  toolBar_->toggleViewAction()->setVisible(false);
  // Never so small that a button of the tool bar or the page's first lines are cut
  // off; a stored size below that opens at this size.
  const int pageHeight = editor_->HeightForLines(kMinimumPageLines);
  setMinimumSize(toolBar_->sizeHint().width(), menuBar()->sizeHint().height() +
                                                   toolBar_->sizeHint().height() + pageHeight +
                                                   statusBar()->sizeHint().height());
  normal_.width = std::max(normal_.width, minimumWidth());
  normal_.height = std::max(normal_.height, minimumHeight());

  editor_->SetPlacementSource([this] { return NormalPlacement(); });

  // The enablers run whenever the program is about to wait for input.
  if (auto* dispatcher = QAbstractEventDispatcher::instance())
    connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, this, &TMainFrame::UpdateCommands);
  qApp->installEventFilter(this);
  UpdateLockIndicators();
  UpdateCommands();
}

TMainFrame::~TMainFrame() {
  if (qApp) qApp->removeEventFilter(this);
}

// A stored size of zero or less gives the default placement. Otherwise the top 24 pixels decide:
// with one screen starting at y = 0, a window at y = -10 still shows part of its strip and is
// kept, while one at y = -30 ends above the screen and is dropped.
TWindowPlacement TMainFrame::UsablePlacement(const TWindowPlacement& stored) {
  if (stored.width > 0 && stored.height > 0) {
    QRect titleBar(stored.x, stored.y, stored.width, kTitleBarHeight);
    for (QScreen* screen : QGuiApplication::screens())
      if (screen->geometry().intersects(titleBar)) return stored;
  }
  return TWindowPlacement{};
}

// A second request for the same id returns the first action, so a menu item and its button are
// enabled and disabled together.
QAction* TMainFrame::MakeAction(int id) {
  auto it = actions_.find(id);
  if (it != actions_.end()) return it->second;
  const TCommandLine* line = FindCommand(id);
  Q_ASSERT(line);
  // Q_ASSERT disappears in release builds, so an unknown id is still handled here and gives an
  // action without text.
  auto* a = new QAction(line ? FromWin1252(MenuItemText(*line)) : QString(), this);
  a->setData(id);
  a->setStatusTip(FromWin1252(LoadString(id)));
  if (line) a->setToolTip(FromWin1252(line->buttonName));
  a->setObjectName(QStringLiteral("cm%1").arg(id));
  QPixmap picture = LoadBitmap(id);
  if (!picture.isNull()) a->setIcon(QIcon(picture));
  a->setIconVisibleInMenu(false);  // the pictures belong to the tool bar
  QList<QKeySequence> keys;
  // One command may have several keys, so all matches are collected before they are set.
  for (const TAccelerator& acc : MainAccelerators())
    if (acc.id == id)
      keys << QKeySequence::fromString(QString::fromStdString(acc.key), QKeySequence::PortableText);
  a->setShortcuts(keys);
  a->setShortcutContext(Qt::WindowShortcut);
  // The status bar shows the hint of the highlighted item, even an empty one.
  connect(a, &QAction::hovered, this, [this, a] { statusBar()->showMessage(a->statusTip()); });
  connect(a, &QAction::triggered, this, [this, id] { Command(id); });
  // Adding the action to the window itself keeps its shortcuts working even when no menu carries
  // it.
  addAction(a);
  actions_[id] = a;
  return a;
}

QAction* TMainFrame::Action(int id) const {
  auto it = actions_.find(id);
  return it == actions_.end() ? nullptr : it->second;
}

// Turns the flat list into nested menus, with the innermost open popup at the back of the stack.
// Popup A, Item, Popup B, Item, EndPopup, EndPopup puts B inside A. Separators, items and ends use
// the back unchecked, so the list must have a popup open before them.
void TMainFrame::BuildMenu() {
  std::vector<QMenu*> stack;
  QMenuBar* bar = menuBar();
  for (const TMenuLine& line : MainMenu()) {
    const QString text = FromWin1252(line.text);
    switch (line.kind) {
      case TMenuKind::Popup: {
        QMenu* menu = stack.empty() ? bar->addMenu(text) : stack.back()->addMenu(text);
        connect(menu, &QMenu::aboutToShow, this, &TMainFrame::UpdateCommands);
        stack.push_back(menu);
        break;
      }
      case TMenuKind::EndPopup: stack.pop_back(); break;
      case TMenuKind::Separator: stack.back()->addSeparator(); break;
      case TMenuKind::Item: {
        QAction* a = MakeAction(line.id);
        // This is only a starting state; UpdateCommands at the end of the constructor sets every
        // action from its handler.
        a->setEnabled(!line.grayed);
        stack.back()->addAction(a);
        break;
      }
    }
  }
}

namespace {
// A tool bar picture and the button's frame.
constexpr int kToolButtonWidth = 43;
}  // namespace

void TMainFrame::BuildToolBar() {
  toolBar_ = new QToolBar(QStringLiteral("Tool bar"), this);
  toolBar_->setObjectName(QStringLiteral("ToolBar"));
  KeepPanelAsPicture(toolBar_);
  toolBar_->setMovable(false);
  toolBar_->setFloatable(false);
  toolBar_->setOrientation(Qt::Horizontal);
  toolBar_->setFont(GadgetFont(font()));
  toolBar_->setIconSize(QSize(40, 40));
  toolBar_->setContextMenuPolicy(Qt::PreventContextMenu);
  for (int id : ToolBarButtons()) {
    if (id == 0) {
      auto* gap = new QWidget(toolBar_);
      gap->setFixedWidth(kToolBarSeparatorSize);
      toolBar_->addWidget(gap);
      continue;
    }
    QAction* a = MakeAction(id);
    a->setEnabled(false);
    toolBar_->addAction(a);
    if (auto* button = qobject_cast<QToolButton*>(toolBar_->widgetForAction(a))) {
      // Snug around its picture, so every button fits the narrowest main window.
      button->setFixedWidth(kToolButtonWidth);
      button->setAutoRepeat(false);
      button->setCheckable(false);
      button->setAccessibleName(a->toolTip());
    }
  }
  addToolBar(Qt::TopToolBarArea, toolBar_);
}

void TMainFrame::BuildStatusBar() {
  QStatusBar* bar = statusBar();
  bar->setFont(GadgetFont(font()));
  bar->setSizeGripEnabled(true);
  auto indicator = [bar](const QString& name) {
    auto* label = new QLabel(bar);
    label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    label->setAlignment(Qt::AlignCenter);
    label->setMinimumWidth(label->fontMetrics().horizontalAdvance(QStringLiteral("CAPS")) + 12);
    label->setAccessibleName(name);
    bar->addPermanentWidget(label);
    return label;
  };
  caps_ = indicator(QStringLiteral("Caps Lock"));
  num_ = indicator(QStringLiteral("Num Lock"));
  ovr_ = indicator(QStringLiteral("Overtype"));
  connect(editor_->Edit(), &TEditSearch::OverwriteChanged, this,
          [this](bool on) { ovr_->setText(on ? QStringLiteral("OVR") : QString()); });
  connect(editor_->Edit(), &TEditSearch::Refused, this,
          [bar](const QString& why) { bar->showMessage(why, 5000); });
  connect(editor_, &TDiaryEditor::StatusMessage, this,
          [bar](const QString& text) { bar->showMessage(text, 5000); });
}

QString TMainFrame::CapsIndicator() const { return caps_->text(); }
QString TMainFrame::NumIndicator() const { return num_->text(); }
QString TMainFrame::OverwriteIndicator() const { return ovr_->text(); }

// Reads into copies, so a failed read leaves the remembered states alone and those are shown
// instead.
void TMainFrame::UpdateLockIndicators() {
  bool caps = capsOn_, num = numOn_;
  if (ReadLockLights(caps, num)) {
    capsOn_ = caps;
    numOn_ = num;
  }
  caps_->setText(capsOn_ ? QStringLiteral("CAPS") : QString());
  num_->setText(numOn_ ? QStringLiteral("NUM") : QString());
}

bool TMainFrame::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    case QEvent::KeyRelease: {
      auto* key = static_cast<QKeyEvent*>(event);
      if (key->key() == Qt::Key_CapsLock || key->key() == Qt::Key_NumLock) {
        // Where the lights cannot be read, the keys' presses are counted instead.
        bool caps = capsOn_, num = numOn_;
        if (!ReadLockLights(caps, num)) {
          if (key->key() == Qt::Key_CapsLock)
            capsOn_ = !capsOn_;
          else
            numOn_ = !numOn_;
        }
        UpdateLockIndicators();
      }
      break;
    }
    case QEvent::ApplicationActivate: UpdateLockIndicators(); break;
    default: break;
  }
  return QMainWindow::eventFilter(watched, event);
}

QWidget* TMainFrame::RouteStart() const {
  // Commands start at the page, even while the menu bar or a menu has the focus.
  QWidget* focus = QApplication::focusWidget();
  if (focus && (focus == editor_ || editor_->isAncestorOf(focus))) return focus;
  // With the focus outside the editor, the child widget that last had it there is used, and
  // failing that the edit control, so the route always has a start.
  if (QWidget* last = editor_->focusWidget()) return last;
  return editor_->Edit();
}

void TMainFrame::UpdateCommands() {
  QWidget* start = RouteStart();
  for (auto& [id, action] : actions_) {
    TCommandHandler* h = RouteCommand(id, start, app_);
    action->setEnabled(h && h->CommandEnabled(id));
    if (!h) continue;
    if (const std::optional<bool> on = h->CommandChecked(id)) {
      action->setCheckable(true);
      action->setChecked(*on);
    }
    // Only a command with a note can change its text.
    if (const TCommandLine* line = FindCommand(id)) {
      const QString text = FromWin1252(MenuItemText(*line, h->CommandNote(id)));
      if (text != action->text()) action->setText(text);
    }
  }
}

void TMainFrame::Command(int id) {
  RunCommand(id, RouteStart(), app_);
  // The command may have switched the page or changed the text, which alters what is enabled.
  UpdateCommands();
}

// Only approval is remembered. After a refusal the next attempt asks again, while a termination
// request followed by the window closing asks once.
bool TMainFrame::ApproveClose() {
  if (!closeApproved_) closeApproved_ = editor_->CanClose();
  return closeApproved_;
}

void TMainFrame::closeEvent(QCloseEvent* event) {
  if (ApproveClose()) {
    event->accept();
  } else {
    event->ignore();
  }
}

// Minimized, maximized and full-screen frames are skipped, so the last normal frame survives them.
void TMainFrame::RememberNormalPlacement() {
  if (windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen)) return;
  if (!isVisible()) return;
  QRect g = frameGeometry();
  normal_ = TWindowPlacement{g.x(), g.y(), g.width(), g.height()};
}

void TMainFrame::moveEvent(QMoveEvent* event) {
  QMainWindow::moveEvent(event);
  if (placedAfterShow_ && !FitFrameToPlacement()) RememberNormalPlacement();
}

void TMainFrame::resizeEvent(QResizeEvent* event) {
  QMainWindow::resizeEvent(event);
  if (placedAfterShow_ && !FitFrameToPlacement()) RememberNormalPlacement();
}

bool TMainFrame::FitFrameToPlacement() {
  // The stored size is the whole frame's, decorations included. The window
  // manager adds its decorations some time after the window is shown (and may
  // change them later), so whenever they change the inner size is set again to
  // keep the frame as stored. A move or resize with unchanged decorations is the
  // child's (or the window manager's) and is remembered instead.
  const QSize decorations = frameGeometry().size() - size();
  if (decorations == decorations_) return false;
  decorations_ = decorations;
  if (windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen))
    return true;
  resize(std::max(minimumWidth(), normal_.width - decorations.width()),
         std::max(minimumHeight(), normal_.height - decorations.height()));
  move(normal_.x, normal_.y);
  return true;
}

void TMainFrame::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  if (placedAfterShow_) return;
  placedAfterShow_ = true;
  FitFrameToPlacement();
}

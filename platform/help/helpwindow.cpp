/*
 * Shows the built-in help pages in one window that is reused for every request. A request fetches
 * or creates the window, attaches it to the asking window, loads the page and then presents it, in
 * that order. The window hangs on its owner as a child, so an event filter watches the owner and
 * moves the help window up the parent chain when the owner is hidden. g_help is the shared link to
 * the window and becomes null by itself when the window is destroyed.
 */
#include "help/helpwindow.h"

#include <QEvent>
#include <QFile>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QTextBrowser>
#include <QVBoxLayout>

#include <algorithm>
#include <array>
#include <mutex>
#include <utility>

// The pages live in a static library, so their resource data is registered by
// hand: nothing else would make the linker keep it.
static void RegisterHelpPages() {
  // Q_INIT_RESOURCE declares an outside function and so cannot stand inside a namespace, which is
  // why this function is kept out of the one below.
  static std::once_flag once;
  std::call_once(once, [] { Q_INIT_RESOURCE(help); });
}

namespace {

constexpr auto kTopics = std::to_array<std::pair<int, const char*>>({
    {kHelpContextLogIn, "login.html"},
    {kHelpContextName, "name.html"},
    {kHelpContextMultiSearch, "search.html"},
    {kHelpContextOpenEntry, "open.html"},
    {kHelpContextAddressList, "addresses.html"},
    {kHelpContextWordGame, "wordgame.html"},
});

QUrl HelpPage(const char* file) { return QUrl(QStringLiteral("qrc:/help/") + QLatin1String(file)); }

// QFile knows resources by a leading colon rather than the qrc scheme, so qrc:/help/name.html is
// looked up as :/help/name.html. A fragment is not part of the path and does not affect the test.
bool IsHelpPage(const QUrl& url) {
  return url.scheme() == QLatin1String("qrc") && url.path().startsWith(QLatin1String("/help/")) &&
         QFile::exists(QLatin1Char(':') + url.path());
}

QPointer<THelpWindow> g_help;

// The one help window, handed to the window that asks.
THelpWindow* HelpWindowFor(QWidget* owner, bool& fresh) {
  // Taken before the window is created, since afterwards g_help no longer tells a new window from
  // a reused one.
  fresh = !g_help;
  if (fresh) g_help = new THelpWindow;
  g_help->SetOwner(owner);
  return g_help;
}

// A new window starts its history at the page asked for, and beside the window
// that asked.
void Present(THelpWindow* help, bool fresh) {
  if (fresh) {
    // The constructor has already loaded the contents page; without this, Back would lead there
    // from a topic opened first.
    help->Browser()->clearHistory();
    if (QWidget* owner = help->parentWidget(); owner && owner->isVisible())
      help->setGeometry(HelpPlacement(owner->frameGeometry(), help->size(),
                                      owner->screen()->availableGeometry()));
  }
  help->show();
  help->raise();
  help->activateWindow();
  help->Browser()->setFocus(Qt::OtherFocusReason);
}

}  // namespace

// Tries the right side, then the left, then the roomier edge. On a screen 1920 wide, an owner
// covering 100 to 899 leaves 1919 - 899 - 8 = 1012 on the right, so a 640 wide window goes to x =
// 908. An owner covering 300 to 1599 leaves 312 and 292, both too little, so the window goes to
// the right edge at x = 1280.
QRect HelpPlacement(const QRect& owner, const QSize& size, const QRect& screen) {
  constexpr int kGap = 8;  // room for the window frames between the two
  const int width = std::min(size.width(), screen.width());
  const int height = std::min(size.height(), screen.height());
  // QRect::right() is the last column inside the rectangle, one less than left plus width, hence
  // the + 1 wherever a position is made from it.
  const int roomRight = screen.right() - owner.right() - kGap;
  const int roomLeft = owner.left() - screen.left() - kGap;
  int x;
  if (roomRight >= width)
    x = owner.right() + 1 + kGap;
  else if (roomLeft >= width)
    x = owner.left() - kGap - width;
  else if (roomRight >= roomLeft)
    x = screen.right() + 1 - width;
  else
    x = screen.left();
  // The height was cut to the screen's above, so the upper limit is not below the lower one, as
  // std::clamp requires.
  const int y = std::clamp(owner.top(), screen.top(), screen.bottom() + 1 - height);
  return QRect(x, y, width, height);
}

QUrl HelpContentsUrl() { return HelpPage("index.html"); }

QUrl HelpTopicUrl(int context) {
  for (const auto& [number, file] : kTopics) {
    if (number == context) return HelpPage(file);
  }
  return HelpContentsUrl();
}

THelpWindow::THelpWindow(QWidget* parent)
    : QWidget(parent, Qt::Window),
      browser_(new QTextBrowser(this)),
      contents_(new QPushButton(tr("&Contents"), this)),
      back_(new QPushButton(tr("&Back"), this)),
      forward_(new QPushButton(tr("&Forward"), this)) {
  // Must come before setSource below, which reads a page from these resources.
  RegisterHelpPages();
  setWindowTitle(tr("Wrenquill Help"));
  // An open help window must not keep the program running after its main window closed.
  setAttribute(Qt::WA_QuitOnClose, false);

  auto* close = new QPushButton(tr("Cl&ose"), this);
  for (QPushButton* button : {contents_, back_, forward_, close}) button->setAutoDefault(false);
  back_->setEnabled(false);
  forward_->setEnabled(false);

  browser_->setOpenLinks(true);
  browser_->setOpenExternalLinks(false);
  browser_->setAccessibleName(tr("Help page"));
  browser_->document()->setDocumentMargin(10);

  auto* buttons = new QHBoxLayout;
  buttons->addWidget(contents_);
  buttons->addWidget(back_);
  buttons->addWidget(forward_);
  buttons->addStretch(1);
  buttons->addWidget(close);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(buttons);
  layout->addWidget(browser_, 1);
  setTabOrder(browser_, contents_);
  setTabOrder(contents_, back_);
  setTabOrder(back_, forward_);
  setTabOrder(forward_, close);

  connect(contents_, &QPushButton::clicked, this, &THelpWindow::ShowContents);
  connect(back_, &QPushButton::clicked, browser_, &QTextBrowser::backward);
  connect(forward_, &QPushButton::clicked, browser_, &QTextBrowser::forward);
  connect(close, &QPushButton::clicked, this, &QWidget::close);
  // The browser reports changes in its history, and these links alone turn Back and Forward on and
  // off after the start.
  connect(browser_, &QTextBrowser::backwardAvailable, back_, &QPushButton::setEnabled);
  connect(browser_, &QTextBrowser::forwardAvailable, forward_, &QPushButton::setEnabled);

  connect(new QShortcut(QKeySequence(Qt::Key_Escape), this), &QShortcut::activated, this,
          &QWidget::close);
  connect(new QShortcut(QKeySequence::Back, this), &QShortcut::activated, browser_,
          &QTextBrowser::backward);
  connect(new QShortcut(QKeySequence::Forward, this), &QShortcut::activated, browser_,
          &QTextBrowser::forward);

  resize(640, 560);
  browser_->setSource(HelpContentsUrl());
}

void THelpWindow::ShowContents() { ShowTopic(HelpContentsUrl()); }

void THelpWindow::ShowContext(int context) { ShowTopic(HelpTopicUrl(context)); }

void THelpWindow::ShowTopic(const QUrl& page) {
  const QUrl target = IsHelpPage(page) ? page : HelpContentsUrl();
  // Leaving a page that is already on show alone keeps the reader's place in it.
  if (browser_->source() != target) browser_->setSource(target);
  browser_->setFocus(Qt::OtherFocusReason);
}

// Changing the parent hides a window and can move it, so its visibility and geometry are saved
// first and put back after. The window flags are passed along because setParent without them would
// turn it into a plain child widget. The event filter moves too, so that the former owner is no
// longer watched.
void THelpWindow::SetOwner(QWidget* owner) {
  QWidget* top = owner ? owner->window() : nullptr;
  if (top == this || top == parentWidget()) return;
  if (QWidget* old = parentWidget()) old->removeEventFilter(this);
  const bool shown = isVisible();
  const QByteArray geometry = saveGeometry();
  setParent(top, windowFlags());
  restoreGeometry(geometry);
  if (top) top->installEventFilter(this);
  if (shown) show();
}

// When the owner goes (its dialog closed), the help window moves on to the
// window below it instead of vanishing with it.
bool THelpWindow::eventFilter(QObject* watched, QEvent* event) {
  // A spontaneous hide comes from the window system, as when the owner is minimized, and changes
  // nothing. Acting on the hide gets the help window away before a closing owner can delete it as
  // its child. With no parent left, it stands alone.
  if (watched == parentWidget() && event->type() == QEvent::Hide && !event->spontaneous())
    SetOwner(parentWidget()->parentWidget());
  return QWidget::eventFilter(watched, event);
}

QString THelpWindow::CurrentTopicTitle() const { return browser_->documentTitle(); }

QUrl THelpWindow::CurrentSource() const { return browser_->source(); }

void ShowHelpContents(QWidget* owner) {
  bool fresh = false;
  THelpWindow* help = HelpWindowFor(owner, fresh);
  // The page is loaded before Present, which clears a new window's history and so leaves this page
  // as its start.
  help->ShowContents();
  Present(help, fresh);
}

void ShowHelpContext(QWidget* owner, int context) {
  bool fresh = false;
  THelpWindow* help = HelpWindowFor(owner, fresh);
  help->ShowContext(context);
  Present(help, fresh);
}

THelpWindow* HelpWindowInstance() { return g_help; }

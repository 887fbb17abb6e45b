#pragma once
// The program's help: its own pages (resources/help), shown in one help window.
// The Help command opens the contents; each dialog's Help button opens the topic
// of its context number.

#include <QRect>
#include <QSize>
#include <QString>
#include <QUrl>
#include <QWidget>

class QPushButton;
class QTextBrowser;

// Context numbers of the dialogs' Help buttons.
inline constexpr int kHelpContextLogIn = 100;
inline constexpr int kHelpContextName = 101;
inline constexpr int kHelpContextMultiSearch = 102;
inline constexpr int kHelpContextOpenEntry = 103;
inline constexpr int kHelpContextAddressList = 104;
inline constexpr int kHelpContextWordGame = 105;
// The date chooser and the page's Find and Replace boxes have no Help button;
// F1 there opens these topics.
inline constexpr int kHelpContextChooseDate = 106;
inline constexpr int kHelpContextFindReplace = 107;
inline constexpr int kHelpContextReadAloud = 108;
// The export dialog's Help button.
inline constexpr int kHelpContextExport = 120;

// The contents page, qrc:/help/index.html.
QUrl HelpContentsUrl();
// The topic page of a context number; the contents for a number without a topic.
QUrl HelpTopicUrl(int context);

// The help window's size when it opens, and the least it is made to fit beside
// a window.
inline constexpr QSize kHelpSize(640, 560);
inline constexpr QSize kHelpMinimumSize(360, 300);

// Where the help window's frame of size goes, given the frame of the window
// asking and the screen's free area: beside that window (right, left, below or
// above, the first with room), so that it hides none of it; where none has room
// for the whole size, smaller in the roomiest of them; on a screen too small for
// that, at the screen's edge on the roomier side.
QRect HelpPlacement(const QRect& owner, const QSize& size, const QRect& screen);

// The help window: a page browser with Contents, Back and Forward. Links between
// pages are followed inside it; Esc closes it.
class THelpWindow : public QWidget {
  Q_OBJECT
public:
  explicit THelpWindow(QWidget* parent = nullptr);

  void ShowContents();
  void ShowContext(int context);
  // Shows a help page; a page that is not among the help pages shows the contents.
  void ShowTopic(const QUrl& page);

  // Makes the help window a window of owner's top-level window (none for null),
  // so that it takes input while that window is modal, and keeps it on show.
  void SetOwner(QWidget* owner);

  // The <title> of the page on show, and its address.
  QString CurrentTopicTitle() const;
  QUrl CurrentSource() const;

  QTextBrowser* Browser() const { return browser_; }
  QPushButton* ContentsButton() const { return contents_; }
  QPushButton* BackButton() const { return back_; }
  QPushButton* ForwardButton() const { return forward_; }

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  QTextBrowser* browser_;
  QPushButton* contents_;
  QPushButton* back_;
  QPushButton* forward_;
};

// Opens the help window at the contents, or brings the one that is open to the
// front. owner is the window asking (a dialog or the main window; may be null):
// the help window belongs to owner's window, so it stays usable while a modal
// dialog is up; when that dialog closes, it moves on to the dialog's parent.
void ShowHelpContents(QWidget* owner);
// The same, at the topic of context (100 to 105); any other number shows the contents.
void ShowHelpContext(QWidget* owner, int context);

// The help window, or null while none has been opened.
THelpWindow* HelpWindowInstance();

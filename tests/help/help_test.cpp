// The help window: each dialog's context opens its own topic, every link between
// the help pages leads to a page that exists, and the window stays usable from a
// modal dialog.

#include "help/helpwindow.h"

#include <QDialog>
#include <QDir>
#include <QPushButton>
#include <QScreen>
#include <QSet>
#include <QSignalSpy>
#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextDocument>

#include <memory>

namespace {

// Every link target written on the page that the browser shows, resolved
// against the page's own address.
QList<QUrl> LinksOnPage(const QTextBrowser& browser) {
  QList<QUrl> links;
  const QUrl base = browser.source();
  for (QTextBlock block = browser.document()->begin(); block.isValid(); block = block.next()) {
    for (auto it = block.begin(); !it.atEnd(); ++it) {
      const QTextCharFormat format = it.fragment().charFormat();
      if (format.isAnchor() && !format.anchorHref().isEmpty()) {
        const QUrl link = base.resolved(QUrl(format.anchorHref()));
        if (!links.contains(link)) links.append(link);
      }
    }
  }
  return links;
}

QString PageFile(const QUrl& url) { return url.fileName(); }

// A click delivered as the window system delivers it, so that a window blocked by
// a modal dialog would lose it.
void ClickThroughWindowSystem(QWidget* button) {
  QWidget* window = button->window();
  QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {},
                    button->mapTo(window, button->rect().center()));
}

}  // namespace

class THelpTest : public QObject {
  Q_OBJECT

private slots:
  void cleanup() { delete HelpWindowInstance(); }

  void contextShowsItsTopic_data();
  void contextShowsItsTopic();
  void everyLinkLeadsToAHelpPage();
  void oneWindowKeepsItsHistory();
  void escapeClosesTheWindow();
  void helpStaysUsableAcrossModalDialogs();
  void placedBesideTheWindowAsking_data();
  void placedBesideTheWindowAsking();
  void newWindowCoversNoneOfTheMainWindow();
};

void THelpTest::contextShowsItsTopic_data() {
  QTest::addColumn<int>("context");
  QTest::addColumn<QString>("file");
  QTest::addColumn<QString>("title");
  QTest::addColumn<QString>("phrase");  // words that only that topic's page holds

  QTest::newRow("log-in") << 100 << "login.html"
                          << "Logging In and Starting a New Diary"
                          << "Unknown ID. Create a new diary?";
  QTest::newRow("name") << 101 << "name.html"
                        << "Telling Wrenquill Your Name"
                        << "Please enter your name.";
  QTest::newRow("multi-entry search") << 102 << "search.html"
                                      << "Searching Many Pages at Once"
                                      << "Entries containing text";
  QTest::newRow("open entry") << 103 << "open.html"
                              << "Opening an Old Page from the List of Dates"
                              << "Select a file to open...";
  QTest::newRow("address list") << 104 << "addresses.html"
                                << "Your Address and Phone List"
                                << "Quick Search";
  QTest::newRow("word game") << 105 << "wordgame.html"
                             << "The Word Game"
                             << "The missing word is:";
  QTest::newRow("date chooser") << 106 << "calendar.html"
                                << "Choosing a Date on the Calendar"
                                << "Jump to a specific date";
  QTest::newRow("find and replace") << 107 << "find.html"
                                    << "Finding and Changing Words on a Page"
                                    << "Find what";
  QTest::newRow("export") << 120 << "export.html"
                          << "Exporting Pages to Read Outside Wrenquill"
                          << "not protected";
  QTest::newRow("reading aloud") << 108 << "readaloud.html"
                                 << "Hearing Your Page Read Aloud"
                                 << "Say the spelling suggestions";
  for (int unknown : {0, 99, 109, 998, -1}) {
    QTest::newRow(qPrintable(QStringLiteral("unknown %1").arg(unknown)))
        << unknown << "index.html"
        << "Wrenquill Help: Contents"
        << "For grown-ups";
  }
}

void THelpTest::contextShowsItsTopic() {
  QFETCH(int, context);
  QFETCH(QString, file);
  QFETCH(QString, title);
  QFETCH(QString, phrase);

  ShowHelpContext(nullptr, context);
  THelpWindow* help = HelpWindowInstance();
  QVERIFY(help);
  QVERIFY(help->isVisible());
  QCOMPARE(help->windowTitle(), QStringLiteral("Wrenquill Help"));
  QCOMPARE(PageFile(help->CurrentSource()), file);
  QCOMPARE(help->CurrentTopicTitle(), title);
  const QString text = help->Browser()->toPlainText();
  QVERIFY2(text.contains(phrase), qPrintable(text.left(200)));
  QVERIFY(text.contains(QStringLiteral("Contents")));
}

// Walks every page that can be reached from the contents. Each must load with a
// title and text and lead back to the contents; the contents must reach every
// page that is shipped, and link each context's topic directly.
void THelpTest::everyLinkLeadsToAHelpPage() {
  QTextBrowser browser;
  const QUrl contents = HelpContentsUrl();
  browser.setSource(contents);
  QVERIFY(!browser.documentTitle().isEmpty());

  QSet<QString> linkedFromContents;
  for (const QUrl& link : LinksOnPage(browser)) linkedFromContents.insert(PageFile(link));
  for (int context = 100; context <= 107; ++context)
    QVERIFY2(linkedFromContents.contains(PageFile(HelpTopicUrl(context))),
             qPrintable(QString::number(context)));

  QList<QUrl> toVisit{contents};
  QSet<QString> visited;
  while (!toVisit.isEmpty()) {
    const QUrl page = toVisit.takeFirst();
    if (visited.contains(PageFile(page))) continue;
    visited.insert(PageFile(page));

    QCOMPARE(page.scheme(), QStringLiteral("qrc"));
    QVERIFY2(QFile::exists(QLatin1Char(':') + page.path()), qPrintable(page.toString()));
    browser.setSource(page);
    QVERIFY2(!browser.documentTitle().isEmpty(), qPrintable(page.toString()));
    QVERIFY2(browser.toPlainText().trimmed().size() > 100, qPrintable(page.toString()));

    const QList<QUrl> links = LinksOnPage(browser);
    if (page != contents) QVERIFY2(links.contains(contents), qPrintable(page.toString()));
    toVisit.append(links);
  }

  const QStringList shipped = QDir(QStringLiteral(":/help")).entryList({QStringLiteral("*.html")});
  QVERIFY(shipped.size() > 6);
  for (const QString& file : shipped) QVERIFY2(visited.contains(file), qPrintable(file));
}

void THelpTest::oneWindowKeepsItsHistory() {
  ShowHelpContext(nullptr, 104);
  THelpWindow* help = HelpWindowInstance();
  QVERIFY(!help->BackButton()->isEnabled());

  ShowHelpContents(nullptr);
  QCOMPARE(HelpWindowInstance(), help);
  QCOMPARE(PageFile(help->CurrentSource()), QStringLiteral("index.html"));

  QTest::mouseClick(help->BackButton(), Qt::LeftButton);
  QCOMPARE(PageFile(help->CurrentSource()), QStringLiteral("addresses.html"));
  QVERIFY(help->ForwardButton()->isEnabled());
  QTest::mouseClick(help->ForwardButton(), Qt::LeftButton);
  QCOMPARE(PageFile(help->CurrentSource()), QStringLiteral("index.html"));

  // A link followed inside the window is a step of the same history.
  QSignalSpy changed(help->Browser(), &QTextBrowser::sourceChanged);
  help->Browser()->setSource(help->CurrentSource().resolved(QUrl(QStringLiteral("keys.html"))));
  QCOMPARE(changed.size(), 1);
  QTest::mouseClick(help->ContentsButton(), Qt::LeftButton);
  QCOMPARE(PageFile(help->CurrentSource()), QStringLiteral("index.html"));
  QTest::mouseClick(help->BackButton(), Qt::LeftButton);
  QCOMPARE(PageFile(help->CurrentSource()), QStringLiteral("keys.html"));
}

void THelpTest::escapeClosesTheWindow() {
  ShowHelpContext(nullptr, 105);
  THelpWindow* help = HelpWindowInstance();
  QVERIFY(QTest::qWaitForWindowActive(help));

  QTest::keyClick(help->Browser(), Qt::Key_Left, Qt::AltModifier);  // nothing to go back to
  QCOMPARE(PageFile(help->CurrentSource()), QStringLiteral("wordgame.html"));
  QSignalSpy contentsPressed(help->ContentsButton(), &QPushButton::clicked);
  QTest::keyClick(help->Browser(), Qt::Key_C,
                  Qt::AltModifier);  // a button's key presses it a moment later
  QVERIFY(contentsPressed.wait());
  QCOMPARE(PageFile(help->CurrentSource()), QStringLiteral("index.html"));
  QTest::keyClick(help->Browser(), Qt::Key_Left, Qt::AltModifier);
  QCOMPARE(PageFile(help->CurrentSource()), QStringLiteral("wordgame.html"));

  QTest::keyClick(help->Browser(), Qt::Key_Escape);
  QVERIFY(!help->isVisible());

  // Opening again brings the same window back.
  ShowHelpContents(nullptr);
  QCOMPARE(HelpWindowInstance(), help);
  QVERIFY(help->isVisible());
}

// The dialogs' Help buttons ask while their dialog is modal: the help window must
// take input then, and must stay when that dialog closes, moving on to the window
// below it (the name dialog opens over the log-in dialog, itself modal).
void THelpTest::helpStaysUsableAcrossModalDialogs() {
  QWidget mainWindow;
  mainWindow.show();
  auto outer = std::make_unique<QDialog>(&mainWindow);
  outer->setWindowModality(Qt::ApplicationModal);
  outer->show();
  auto inner = std::make_unique<QDialog>(outer.get());
  inner->setWindowModality(Qt::ApplicationModal);
  inner->show();
  QVERIFY(QTest::qWaitForWindowExposed(inner.get()));

  ShowHelpContents(nullptr);  // a window opened earlier by nobody's request moves over
  ShowHelpContext(inner.get(), 101);
  QPointer<THelpWindow> help = HelpWindowInstance();
  QVERIFY(help->isVisible());
  QCOMPARE(PageFile(help->CurrentSource()), QStringLiteral("name.html"));
  ClickThroughWindowSystem(help->ContentsButton());
  QCOMPARE(PageFile(help->CurrentSource()), QStringLiteral("index.html"));

  inner.reset();
  QVERIFY(help);
  QVERIFY(help->isVisible());
  ClickThroughWindowSystem(help->BackButton());
  QCOMPARE(PageFile(help->CurrentSource()), QStringLiteral("name.html"));

  outer.reset();
  QVERIFY(help);
  QVERIFY(help->isVisible());
  QCOMPARE(HelpWindowInstance(), help.data());
}

void THelpTest::placedBesideTheWindowAsking_data() {
  QTest::addColumn<QRect>("owner");
  QTest::addColumn<QRect>("screen");
  QTest::addColumn<QRect>("help");  // for a help window of 640 x 560
  const QRect wide(0, 0, 1920, 1080);
  QTest::newRow("room on the right") << QRect(0, 0, 640, 480) << wide << QRect(648, 0, 640, 560);
  QTest::newRow("room on the left only")
      << QRect(1200, 100, 640, 480) << wide << QRect(552, 100, 640, 560);
  QTest::newRow("low on the screen")
      << QRect(0, 700, 640, 300) << wide << QRect(648, 520, 640, 560);
  QTest::newRow("room below only")
      << QRect(0, 0, 1280, 400) << QRect(0, 0, 1280, 1024) << QRect(0, 408, 640, 560);
  QTest::newRow("room above only")
      << QRect(300, 600, 1280, 400) << QRect(0, 0, 1280, 1024) << QRect(300, 32, 640, 560);
  QTest::newRow("owner wider than the screen's top edge")
      << QRect(0, -40, 1280, 300) << QRect(0, 0, 1280, 1024) << QRect(0, 268, 640, 560);
  // The address list over a main window at the top left of a 1280 x 1024 screen.
  QTest::newRow("no whole room, smaller on the right")
      << QRect(56, 78, 592, 435) << QRect(0, 0, 1280, 1024) << QRect(656, 78, 624, 560);
  QTest::newRow("no whole room, right the roomier")
      << QRect(100, 0, 1400, 800) << wide << QRect(1508, 0, 412, 560);
  QTest::newRow("no whole room, left the roomier")
      << QRect(500, 0, 1400, 800) << wide << QRect(0, 0, 492, 560);
  QTest::newRow("second screen") << QRect(1920, 0, 600, 480) << QRect(1920, 0, 1280, 1024)
                                 << QRect(2528, 0, 640, 560);
  QTest::newRow("screen smaller than the window")
      << QRect(0, 0, 300, 200) << QRect(0, 0, 600, 400) << QRect(0, 0, 600, 400);
}

void THelpTest::placedBesideTheWindowAsking() {
  QFETCH(QRect, owner);
  QFETCH(QRect, screen);
  QFETCH(QRect, help);
  QCOMPARE(HelpPlacement(owner, QSize(640, 560), screen), help);
}

void THelpTest::newWindowCoversNoneOfTheMainWindow() {
  QWidget mainWindow;
  const QRect screen = mainWindow.screen()->availableGeometry();
  // Narrow enough to leave room for the help window on its right.
  mainWindow.setGeometry(screen.left(), screen.top() + 40, std::max(100, screen.width() - 700),
                         200);
  mainWindow.show();
  QVERIFY(QTest::qWaitForWindowExposed(&mainWindow));
  ShowHelpContents(&mainWindow);
  THelpWindow* help = HelpWindowInstance();
  QVERIFY(QTest::qWaitForWindowExposed(help));
  QVERIFY(!help->frameGeometry().intersects(mainWindow.frameGeometry()));
  QVERIFY(screen.contains(help->geometry()));
}

QTEST_MAIN(THelpTest)
#include "help_test.moc"

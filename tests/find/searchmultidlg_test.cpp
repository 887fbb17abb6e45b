// The search dialog over real, scrambled page files: the entries chosen, the
// search and its two refusals, View and Done and what they leave in the state.

#include "find/searchmultidlg.h"

#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "find/entrysearch.h"
#include "finddata.h"
#include "listview.h"
#include "platform/animation.h"
#include "platform/help/helpwindow.h"
#include "resources/dialogs.h"
#include "tests/support/scriptedrunner.h"

namespace {

// Notes whether the busy cursor was still up when a message showed.
class TCursorRunner : public TScriptedRunner {
public:
  // Once true it stays true, so one check after several messages covers them all.
  bool busyAtMessage = false;
  int ShowMessage(QWidget* owner, const TMessage& m) override {
    busyAtMessage = busyAtMessage || QGuiApplication::overrideCursor() != nullptr;
    // The base class still handles the message, which keeps shown and LastId() usable in the
    // tests.
    return TScriptedRunner::ShowMessage(owner, m);
  }
};

// Bundles the dialog with the state and the runner it works with. The order of the members
// matters: they are built in the order of declaration, so state exists when dlg's constructor
// receives it, and they are destroyed in reverse, so the runner given to SetRunner outlives the
// dialog.
struct TSearch {
  explicit TSearch(const TFindFolder& f) : dlg(nullptr, f.user, state) {
    dlg.SetRunner(&runner);
    dlg.show();
  }
  // Replaces whatever the field held and presses the search button directly, so it works wherever
  // the focus is.
  void Run(const QString& text) {
    dlg.TextField()->setText(text);
    dlg.PressButton(kIdSearchGo);
  }
  // The caller's search state once the dialog has closed.
  TSearchData After() const { return dlg.Viewed().value_or(state); }
  // After() falls back to this whenever Viewed() is empty, so a test can tell a stored search from
  // one that was dropped.
  TSearchData state;
  TCursorRunner runner;
  TSearchMultiDlg dlg;
};

// Pages of the child: three hold "ducks" in some case, one does not.
void Pages(const TFindFolder& f) {
  QVERIFY(f.Page("010195.abc", "We saw DUCKS at the lake.\r\n"));
  QVERIFY(f.Page("010295.abc", "a goose"));
  QVERIFY(f.Page("040596.abc", "ducks, ducks and more ducks"));
  QVERIFY(f.Page("013100.abc", "at the very end: Ducks"));
  // The chest holds the word too, so a search that wrongly reached it would show up as an extra
  // result.
  QVERIFY(f.Page("chest.abc", "ducks in the chest"));
}

}  // namespace

class TSearchMultiDlgTest : public QObject {
  Q_OBJECT

private slots:
  void cleanup() { delete HelpWindowInstance(); }

  void opensWithEveryEntryChosen() {
    TFindFolder f;
    Pages(f);
    TSearch s(f);
    // The order is that of the file names 010195, 010295, 013100 and 040596, so January 2000
    // stands before April 1996. The chest has no line.
    QCOMPARE(Shown(s.dlg.Entries()), QStringList({"January 01, 1995", "January 02, 1995",
                                                  "January 31, 2000", "April 05, 1996"}));
    QCOMPARE(SelectedCount(s.dlg.Entries()), 4);
    QCOMPARE(s.dlg.Toggle()->text(), QStringLiteral("UnSelect &All"));
    QCOMPARE(RowCount(s.dlg.Results()), 0);
    QCOMPARE(s.dlg.Entries()->accessibleName(), QStringLiteral("Entries to search"));
    QCOMPARE(s.dlg.Results()->accessibleName(), QStringLiteral("Entries containing text"));
    QCOMPARE(s.dlg.TextField()->accessibleName(), QStringLiteral("Text to find"));
    QCOMPARE(s.dlg.TextField()->maxLength(), 49);
    QCOMPARE(s.dlg.Animation()->Interval(), 500);
  }

  void searchListsTheEntriesHoldingTheText() {
    TFindFolder f;
    Pages(f);
    TSearch s(f);
    // The odd capitals match DUCKS, ducks and Ducks alike. The April page holds the word three
    // times and is still listed once.
    s.Run(QStringLiteral("dUcKs"));
    // In the order of their date texts: April before January.
    QCOMPARE(Shown(s.dlg.Results()),
             QStringList({"April 05, 1996", "January 01, 1995", "January 31, 2000"}));
    QCOMPARE(SelectedCount(s.dlg.Results()), 0);
    // The busy cursor must be gone again once the search is over, and a search that finds
    // something shows no message.
    QVERIFY(!QGuiApplication::overrideCursor());
    QVERIFY(s.runner.shown.empty());

    // Only the chosen lines are searched.
    Deselect(s.dlg.Entries(), 0);
    // Row 0 was January 01, 1995, so that page drops out. The new results replace the three
    // earlier ones and are not added to them.
    s.Run(QStringLiteral("ducks"));
    QCOMPARE(Shown(s.dlg.Results()), QStringList({"April 05, 1996", "January 31, 2000"}));
  }

  void refusalsKeepTheResults_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("toggle");
    QTest::addColumn<int>("message");
    // Each row breaks one condition only: here all entries stay chosen and the text is empty,
    // while the other row has a text but presses the toggle to clear the entries.
    QTest::newRow("no text") << QString() << false << entrysearch::kMsgNoText;
    QTest::newRow("no entry chosen")
        << QStringLiteral("goose") << true << entrysearch::kMsgNoEntries;
  }
  void refusalsKeepTheResults() {
    QFETCH(QString, text);
    QFETCH(bool, toggle);
    QFETCH(int, message);
    TFindFolder f;
    Pages(f);
    TSearch s(f);
    // This first search leaves three results, which the refused one below must not clear.
    s.Run(QStringLiteral("ducks"));
    if (toggle) s.dlg.PressButton(kIdSearchToggle);
    s.Run(text);
    QCOMPARE(s.runner.LastId(), message);
    QCOMPARE(s.runner.shown.back().icon, TMsgIcon::Information);
    QCOMPARE(s.runner.shown.back().text, std::string(LoadString(message)));
    // The message has to appear with no busy cursor over it, and none may be left behind
    // afterwards either.
    QVERIFY(!s.runner.busyAtMessage);
    QVERIFY(!QGuiApplication::overrideCursor());
    QCOMPARE(RowCount(s.dlg.Results()), 3);
    QVERIFY(s.dlg.isVisible());
  }

  void theToggleFlipsEveryLine() {
    TFindFolder f;
    Pages(f);
    TSearch s(f);
    // All four lines start out chosen, so the first press clears them and the label changes to
    // offer the opposite.
    s.dlg.PressButton(kIdSearchToggle);
    QCOMPARE(SelectedCount(s.dlg.Entries()), 0);
    QCOMPARE(s.dlg.Toggle()->text(), QStringLiteral("Select &All"));
    QCOMPARE(s.dlg.Toggle()->accessibleName(), QStringLiteral("Select All"));
    // Lines chosen by hand leave the toggle as it is.
    QListView* entries = s.dlg.Entries();
    QTest::mouseClick(entries->viewport(), Qt::LeftButton, {},
                      RowCenter(entries, 2));
    QCOMPARE(SelectedCount(entries), 1);
    QCOMPARE(s.dlg.Toggle()->text(), QStringLiteral("Select &All"));
    // With one of the four lines chosen by hand, the press selects all of them and does not clear
    // that one.
    QTest::mouseClick(s.dlg.Toggle(), Qt::LeftButton);
    QCOMPARE(SelectedCount(entries), 4);
    QCOMPARE(s.dlg.Toggle()->text(), QStringLiteral("UnSelect &All"));
  }

  void viewStoresTheResultsAndTheTextAsTyped() {
    TFindFolder f;
    Pages(f);
    TSearch s(f);
    s.dlg.PressButton(kIdOk);  // no result yet: nothing happens
    QCOMPARE(s.dlg.result(), 0);
    s.Run(QStringLiteral("Ducks"));
    s.dlg.PressButton(kIdOk);  // no result chosen
    QCOMPARE(s.dlg.result(), 0);
    // Nothing has been viewed, so After() gives back state, where CurrentResult is still -1.
    QCOMPARE(s.After().CurrentResult, -1);

    QListView* results = s.dlg.Results();
    // The text changes after the search without a new one being run. The results stay those for
    // "Ducks", while View stores the field as it reads at that moment, "the lake".
    s.dlg.TextField()->setText(QStringLiteral("the lake"));
    const QPoint second = RowCenter(results, 1);
    QTest::mouseClick(results->viewport(), Qt::LeftButton, {}, second);
    QTest::mouseDClick(results->viewport(), Qt::LeftButton, {}, second);
    QCOMPARE(s.dlg.result(), IDOK);
    // The click was on the second line, January 01, 1995, so both CurrentResult and
    // FoundList.selected are 1, counted from zero.
    QCOMPARE(s.After().CurrentResult, 1);
    QCOMPARE(s.After().ResultCount, 3);
    QCOMPARE(s.After().FoundList.selected, 1);
    QCOMPARE(s.After().FoundList.lines,
             (std::vector<TEntryLine>{{"April 05, 1996", "040596.abc"},
                                      {"January 01, 1995", "010195.abc"},
                                      {"January 31, 2000", "013100.abc"}}));
    QCOMPARE(s.After().SearchText, std::string("the lake"));

    // Opening again shows that search, with the viewed line chosen.
    TSearchMultiDlg again(nullptr, f.user, s.After());
    // The second dialog is never shown: its lists and text field are already filled when the
    // constructor returns.
    QCOMPARE(Shown(again.Results()),
             QStringList({"April 05, 1996", "January 01, 1995", "January 31, 2000"}));
    QCOMPARE(again.Results()->currentIndex().row(), 1);
    QVERIFY(RowSelected(again.Results(), 1));
    QCOMPARE(again.TextField()->text(), QStringLiteral("the lake"));
    // The choice of entries is not carried over as the results are; all four are chosen in the new
    // dialog.
    QCOMPARE(SelectedCount(again.Entries()), 4);
  }

  void doneKeepsTheOldSearch() {
    TFindFolder f;
    Pages(f);
    TSearchData old;
    // One line with row 0 selected, unlike the three lines that the search for "ducks" finds, so a
    // stored new search could not pass for the old one.
    old.FoundList = {{{"January 02, 1995", "010295.abc"}}, 0};
    old.SearchText = "goose";
    old.CurrentResult = 0;
    old.ResultCount = 1;
    TSearch s(f);
    s.state = old;
    s.Run(QStringLiteral("ducks"));
    // With a result chosen, View would have something to store, so it is Escape that leaves the
    // old search in place.
    SetCurrentRow(s.dlg.Results(), 0);
    QTest::keyClick(&s.dlg, Qt::Key_Escape);
    QCOMPARE(s.dlg.result(), IDCANCEL);
    QCOMPARE(s.After().FoundList.lines, old.FoundList.lines);
    QCOMPARE(s.After().SearchText, old.SearchText);
    QCOMPARE(s.After().CurrentResult, 0);
    QCOMPARE(s.After().ResultCount, 1);
  }

  void enterInTheTextFieldSearches() {
    TFindFolder f;
    Pages(f);
    TSearch s(f);
    QTest::keyClicks(s.dlg.TextField(), QStringLiteral("goose"));
    QTest::keyClick(s.dlg.TextField(), Qt::Key_Return);
    QCOMPARE(Shown(s.dlg.Results()), QStringList({"January 02, 1995"}));
    // Return must run the search without also closing the dialog through one of its buttons.
    QVERIFY(s.dlg.isVisible());
  }

  // With no mouse: Down picks a line of the results, and Enter there or on the
  // focused View button views it instead of searching again.
  void theResultsAreChosenAndViewedWithKeys_data() {
    QTest::addColumn<bool>("onView");
    QTest::newRow("Enter on the line") << false;
    QTest::newRow("Enter on View") << true;
  }
  void theResultsAreChosenAndViewedWithKeys() {
    QFETCH(bool, onView);
    TFindFolder f;
    Pages(f);
    TSearch s(f);
    s.dlg.activateWindow();
    // Focus takes effect only in the active window, so the setFocus() calls below depend on this
    // wait.
    QVERIFY(QTest::qWaitForWindowActive(&s.dlg));
    s.Run(QStringLiteral("ducks"));
    QListView* results = s.dlg.Results();
    results->setFocus();  // marks the first line, without choosing it
    QTest::keyClick(results, Qt::Key_Down);
    QCOMPARE(results->currentIndex().row(), 1);
    QVERIFY(RowSelected(results, 1));
    QWidget* target = results;
    if (onView) {
      target = s.dlg.Control(kIdOk);
      target->setFocus();
    }
    // Had Return started another search, the dialog would still be open with a result() of 0.
    QTest::keyClick(target, Qt::Key_Return);
    QCOMPARE(s.dlg.result(), IDOK);
    QCOMPARE(s.After().CurrentResult, 1);
  }

  void helpOpensTheSearchTopic() {
    TFindFolder f;
    TSearch s(f);
    // Help needs neither entries nor a search, so the folder stays empty here.
    s.dlg.PressButton(kIdHelp);
    QVERIFY(HelpWindowInstance());
    QCOMPARE(HelpWindowInstance()->CurrentSource(), HelpTopicUrl(kHelpContextMultiSearch));
  }
};

QTEST_MAIN(TSearchMultiDlgTest)
#include "searchmultidlg_test.moc"

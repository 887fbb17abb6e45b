// The open dialog over a data folder of real page files, driven with the mouse
// and the keyboard as a child would.

#include "find/opendlg.h"

#include <QTest>

#include "finddata.h"
#include "listview.h"
#include "platform/animation.h"
#include "platform/help/helpwindow.h"
#include "resources/dialogs.h"
#include "tests/support/scriptedrunner.h"

// The cases fill a TFindFolder before the dialog is built on it, then act on the dialog and
// compare what result() and Chosen() report. The dialog is opened with show(), which returns at
// once, so the test body can go on sending input. A result() still at 0 means that nothing has
// closed the dialog. Chosen() holds a line after OK and is empty after Cancel or Escape.
class TOpenDlgTest : public QObject {
  Q_OBJECT

private slots:
  void cleanup() { delete HelpWindowInstance(); }

  void listsTheChildsEntriesByDateInFileNameOrder() {
    TFindFolder f;
    // Of these five files the list keeps three: chest.abc is left out by its name and 010595.xyz
    // by its extension, while 1x.abc stays although its name gives no date.
    for (const char* n : {"010695.abc", "010596.abc", "chest.abc", "010595.xyz", "1x.abc"})
      QVERIFY(f.Page(n, "x"));
    TOpenDlg dlg(nullptr, f.user);
    dlg.show();
    QListView* list = dlg.List();
    // 5 January 1996 first: the names sort by month and day before the year.
    QCOMPARE(Shown(list), QStringList({"January 05, 1996", "January 06, 1995", "1x (no date)"}));
    QCOMPARE(list->currentIndex().row(), 0);
    QVERIFY(RowSelected(list, 0));
    QCOMPARE(list->accessibleName(), QStringLiteral("Select a file to open"));
    QCOMPARE(dlg.Animation()->geometry(), QRect(25, 60, 70, 70));
    QCOMPARE(dlg.Animation()->Interval(), 1000);

    // Down moves from row 0 to row 1, so Return takes January 06, 1995.
    QTest::keyClick(list, Qt::Key_Down);
    QTest::keyClick(list, Qt::Key_Return);
    QCOMPARE(dlg.result(), IDOK);
    QCOMPARE(dlg.Chosen(), (TEntryLine{"January 06, 1995", "010695.abc"}));
  }

  void doubleClickOpensTheLineAsOkDoes() {
    TFindFolder f;
    for (const char* n : {"010195.abc", "030595.ABC", "040595.abc"}) QVERIFY(f.Page(n, "x"));
    TOpenDlg dlg(nullptr, f.user);
    dlg.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));
    QListView* list = dlg.List();
    const QPoint at = RowCenter(list, 1);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
    QCOMPARE(dlg.result(), IDOK);
    QCOMPARE(dlg.Chosen()->name, std::string("030595.ABC"));  // the name as it is on disk
  }

  void anEmptyListOnlyCancels_data() {
    QTest::addColumn<bool>("chest");
    QTest::newRow("no files") << false;
    QTest::newRow("only the chest") << true;
  }
  void anEmptyListOnlyCancels() {
    QFETCH(bool, chest);
    TFindFolder f;
    // Written in capitals here, so the chest must be left out whatever the case of its name.
    if (chest) QVERIFY(f.Page("CHEST.abc", "treasure"));
    TOpenDlg dlg(nullptr, f.user);
    dlg.show();
    QCOMPARE(RowCount(dlg.List()), 0);
    dlg.PressButton(kIdOk);
    QVERIFY(dlg.isVisible());
    QCOMPARE(dlg.result(), 0);
    dlg.PressButton(kIdCancel);
    QCOMPARE(dlg.result(), IDCANCEL);
    QVERIFY(!dlg.Chosen());
  }

  void okWithoutASelectedLineDoesNothing() {
    TFindFolder f;
    QVERIFY(f.Page("010195.abc", "x"));
    TOpenDlg dlg(nullptr, f.user);
    dlg.show();
    // clearSelection() leaves the current index where it was, so OK has to go by the selection and
    // not by the current line.
    dlg.List()->clearSelection();
    dlg.PressButton(kIdOk);
    QCOMPARE(dlg.result(), 0);
    QVERIFY(!dlg.Chosen());
  }

  void escapeCancelsWithoutALine() {
    TFindFolder f;
    QVERIFY(f.Page("010195.abc", "x"));
    TOpenDlg dlg(nullptr, f.user);
    dlg.show();
    // A line is current before Escape, so the empty Chosen() below comes from cancelling and not
    // from an empty list.
    QCOMPARE(dlg.List()->currentIndex().row(), 0);
    QTest::keyClick(dlg.List(), Qt::Key_Escape);
    QCOMPARE(dlg.result(), IDCANCEL);
    QVERIFY(!dlg.isVisible());
    QVERIFY(!dlg.Chosen());
  }

  void helpOpensTheOpenTopic() {
    TFindFolder f;
    TOpenDlg dlg(nullptr, f.user);
    dlg.PressButton(kIdHelp);
    QVERIFY(HelpWindowInstance());
    QCOMPARE(HelpWindowInstance()->CurrentSource(), HelpTopicUrl(kHelpContextOpenEntry));
  }
};

QTEST_MAIN(TOpenDlgTest)
#include "opendlg_test.moc"

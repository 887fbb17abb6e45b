// The editor's side of finding entries: Open, Choose a Date, New Search and
// stepping through the results, each through the one way to another page.

#include <QLineEdit>
#include <QTest>

#include "app/diaryeditor.h"
#include "data/entryfile.h"
#include "find/choosedatedlg.h"
#include "find/opendlg.h"
#include "find/searchmultidlg.h"
#include "finddata.h"
#include "listview.h"
#include "page/editsearch.h"
#include "platform/profile.h"
#include "resources/commands.h"
#include "resources/dialogs.h"
#include "tests/support/scriptedrunner.h"
#include "tests/support/testeditor.h"

namespace {

// Answers the dialogs of this feature through a step of the test; anything
// else (the word game at start-up) is cancelled.
template <class Dlg>
std::function<int(QDialog&)> Answer(std::function<void(Dlg&)> step) {
  // The returned function runs while the dialog is up. The cast tells the awaited dialog from
  // others, and the step has to press the button that ends it, because the dialog's own result is
  // handed back as the user's answer.
  return [step](QDialog& d) {
    auto* dlg = qobject_cast<Dlg*>(&d);
    if (!dlg) return IDCANCEL;
    step(*dlg);
    return dlg->result();
  };
}

}  // namespace

// Each test drives a real editor through its commands while the runner plays the user: onDialog
// acts inside a dialog and answers holds the replies to message boxes. Pages lie on disk in a
// temporary folder, so what opens can be checked by path, title and text.
class TFindEditorTest : public QObject {
  Q_OBJECT

  std::unique_ptr<TFindFolder> folder;
  std::unique_ptr<TProfile> settings;
  TScriptedRunner runner;

  // The editor uses the fixture's own runner, so a test can still change onDialog and answers
  // after this call and before the next command.
  std::unique_ptr<TDiaryEditor> MakeEditor() {
    auto e = MakeTestEditor(*settings, runner);
    e->resize(640, 400);
    e->SetupWindow();
    return e;
  }
  QString Text(const TDiaryEditor& e) const { return e.Edit()->toPlainText(); }
  // Runs a whole New Search: type the text, press Search, then view the result in row view, or
  // leave with Cancel if view is negative. The step captures its values by copy because it stays
  // in runner.onDialog after this method returns.
  void Search(TDiaryEditor& e, const QString& text, int view) {
    runner.onDialog = Answer<TSearchMultiDlg>([text, view](TSearchMultiDlg& d) {
      d.TextField()->setText(text);
      d.PressButton(kIdSearchGo);
      if (view >= 0) SetCurrentRow(d.Results(), view);
      d.PressButton(view >= 0 ? kIdOk : kIdCancel);
    });
    e.DoCommand(CM_NEWSEARCH);
  }

private slots:
  // Qt Test calls this before every test and every data row, so no page, setting or scripted
  // answer carries over from one to the next.
  void init() {
    folder = std::make_unique<TFindFolder>();
    settings = std::make_unique<TProfile>(folder->Path("WRENQIL.INI"));
    settings->WriteString("File Locations", "DiaryDirectory", folder->user.DataDirectory);
    runner = TScriptedRunner{};
    // Three of the four pages hold "heron", each in a different case. By file name the list runs
    // 010695, 013100, 020200, 040596, while results go by date text, which puts April 1996 before
    // January 1995.
    QVERIFY(folder->Page("010695.abc", "A grey heron by the pond."));
    QVERIFY(folder->Page("040596.abc", "Lunch, then the HERON again,\r\nand a heron chick."));
    QVERIFY(folder->Page("013100.abc", "New year. Herons? No, a goose."));
    QVERIFY(folder->Page("020200.abc", "Nothing to see."));
  }

  void theFeaturesCommandsAreAvailable() {
    auto e = MakeEditor();
    QVERIFY(e->CommandEnabled(CM_FILEOPEN));
    QVERIFY(e->CommandEnabled(CM_CHOOSEDATE));
    QVERIFY(e->CommandEnabled(CM_NEWSEARCH));
    // Stepping needs search results, and a new editor has none.
    QVERIFY(!e->CommandEnabled(CM_NEXTENTRY));
    QVERIFY(!e->CommandEnabled(CM_PREVENTRY));
  }

  void openAsksTheSaveQuestionOnlyAfterTheChoice() {
    auto e = MakeEditor();
    e->Edit()->insertPlainText(QStringLiteral("unsaved"));
    // Cancelling the list must leave no message box behind, although the page has unsaved text.
    runner.onDialog = Answer<TOpenDlg>([](TOpenDlg& d) { d.PressButton(kIdCancel); });
    e->DoCommand(CM_FILEOPEN);
    QVERIFY(runner.shown.empty());

    auto pickSecond = Answer<TOpenDlg>([](TOpenDlg& d) {
      // Rows count from 0 in file name order, so row 1 is 013100.abc.
      SetCurrentRow(d.List(), 1);
      d.PressButton(kIdOk);
    });
    runner.onDialog = pickSecond;
    // Cancel at the save question keeps the old page and its text; No, further down, drops the
    // text and opens the chosen entry.
    runner.answers = {IDCANCEL};
    e->DoCommand(CM_FILEOPEN);
    QCOMPARE(runner.LastId(), 1050);
    QCOMPARE(Text(*e), QStringLiteral("unsaved"));

    runner.answers = {IDNO};
    e->DoCommand(CM_FILEOPEN);
    QCOMPARE(QString::fromStdString(e->Title()),
             QStringLiteral("Anna's entry for January 31, 2000"));
    QCOMPARE(e->EntryPath(), folder->Path("013100.abc"));
    // The fields run year, day, month.
    QCOMPARE(e->OpenDate(), (TEntryDate{2000, 31, 1}));
    QCOMPARE(Text(*e), QStringLiteral("New year. Herons? No, a goose."));
  }

  void chooseDateFromTheChestStartsAtToday() {
    auto e = MakeEditor();
    e->DoCommand(CM_TREASURECHEST);
    // Starts as zeros, so the checks after the command also fail if the dialog never came up.
    TCalendarDate started{};
    runner.onDialog = Answer<TChooseDateDlg>([&started](TChooseDateDlg& d) {
      started = d.Chooser().Result();
      QCOMPARE(d.windowTitle(), QStringLiteral("Choose a Date"));
      QCOMPARE(d.Chooser().FirstYear(), 1981);
      QCOMPARE(d.Chooser().LastYear(), 2080);
      QVERIFY(d.Weekends());
      // The positions are indexed by day of the month: index 3 picks the 3rd, and month and year
      // stay as they were.
      d.ClickAt(d.Chooser().Layout().pos[3] + QPoint(4, 4));
      d.PressButton(kIdOk);
    });
    e->DoCommand(CM_CHOOSEDATE);
    QCOMPARE(started.Day, 22);
    QCOMPARE(started.Month, 12);
    QCOMPARE(QString::fromStdString(e->Title()),
             QStringLiteral("Anna's entry for December 03, 2026"));
    // No such page was written beforehand; a date without a file still opens under the name built
    // from it.
    QCOMPARE(e->EntryPath(), folder->Path("120326.abc"));
    QVERIFY(e->CommandEnabled(CM_TREASURECHEST));
  }

  void viewAndTheStepsOpenResultsWithTheTextSelected() {
    auto e = MakeEditor();
    Search(*e, QStringLiteral("heron"), 0);
    // Results by date text: April 05, 1996; January 06, 1995; January 31, 2000.
    QCOMPARE(QString::fromStdString(e->Title()), QStringLiteral("April 05, 1996"));
    QCOMPARE(e->Edit()->textCursor().selectedText(), QStringLiteral("HERON"));
    // "Lunch, then the " is 16 characters long, so this is the first match on the page and not the
    // later "heron chick".
    QCOMPARE(e->Edit()->textCursor().selectionStart(), 16);
    QVERIFY(!e->CommandEnabled(CM_PREVENTRY));
    QVERIFY(e->CommandEnabled(CM_NEXTENTRY));

    e->DoCommand(CM_NEXTENTRY);
    QCOMPARE(QString::fromStdString(e->Title()), QStringLiteral("January 06, 1995"));
    QCOMPARE(e->Edit()->textCursor().selectedText(), QStringLiteral("heron"));
    QVERIFY(e->CommandEnabled(CM_PREVENTRY));
    e->DoCommand(CM_NEXTENTRY);
    QCOMPARE(QString::fromStdString(e->Title()), QStringLiteral("January 31, 2000"));
    // The match may be part of a longer word, here "Herons", and is selected in the page's own
    // case.
    QCOMPARE(e->Edit()->textCursor().selectedText(), QStringLiteral("Heron"));
    QVERIFY(!e->CommandEnabled(CM_NEXTENTRY));

    // Done after another search leaves the old results to step through.
    Search(*e, QStringLiteral("goose"), -1);
    // The search for "goose" does find a page, but Cancel must not let it replace the three
    // earlier results.
    QCOMPARE(e->Search().ResultCount, 3);
    // The current result was the last, index 2, so one step back gives index 1.
    e->DoCommand(CM_PREVENTRY);
    QCOMPARE(QString::fromStdString(e->Title()), QStringLiteral("January 06, 1995"));
  }

  void aRefusedSaveQuestionStillMovesTheStep() {
    auto e = MakeEditor();
    Search(*e, QStringLiteral("heron"), 0);
    e->Edit()->insertPlainText(QStringLiteral("changed "));
    runner.answers = {IDCANCEL};
    e->DoCommand(CM_NEXTENTRY);
    QCOMPARE(QString::fromStdString(e->Title()), QStringLiteral("April 05, 1996"));
    // The index goes from 0 to 1 although the page stayed. The next step therefore opens index 2,
    // January 31, and January 06 is passed over.
    QCOMPARE(e->Search().CurrentResult, 1);
    runner.answers = {IDNO};
    e->DoCommand(CM_NEXTENTRY);
    QCOMPARE(QString::fromStdString(e->Title()), QStringLiteral("January 31, 2000"));
  }

  // A file whose name part holds a blank, an equals sign, a control code or
  // letters beyond ASCII is listed, searched, opened and saved back as itself.
  void oddNamesOpenFromTheListAndTheSearch_data() {
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<QString>("shown");
    QTest::newRow("blank") << QByteArray("a b.abc") << QStringLiteral("a b (no date)");
    QTest::newRow("equals") << QByteArray("=x=.abc") << QStringLiteral("=x= (no date)");
    QTest::newRow("control") << QByteArray("a\tb.abc") << QStringLiteral("a?b (no date)");
    QTest::newRow("utf-8") << QByteArray("\xc3\xa9t\xc3\xa9.abc")
                           << QStringLiteral("\u00e9t\u00e9 (no date)");
  }
  void oddNamesOpenFromTheListAndTheSearch() {
    QFETCH(QByteArray, name);
    QFETCH(QString, shown);
    const std::string file = name.toStdString();
    QVERIFY(folder->Page(file, "An odd little kingfisher."));
    auto e = MakeEditor();

    QStringList listed;
    runner.onDialog = Answer<TOpenDlg>([&](TOpenDlg& d) {
      listed = Shown(d.List());
      // If the line is missing, indexOf gives -1 and no entry is chosen; the check after the
      // command then prints what was listed.
      SetCurrentRow(d.List(), static_cast<int>(listed.indexOf(shown)));
      d.PressButton(kIdOk);
    });
    e->DoCommand(CM_FILEOPEN);
    QVERIFY2(listed.contains(shown), qPrintable(listed.join(QLatin1Char('|'))));
    QCOMPARE(e->EntryPath(), folder->Path(file));
    QCOMPARE(Text(*e), QStringLiteral("An odd little kingfisher."));
    QCOMPARE(e->OpenDate(), TEntryDate{});

    // Leaves the odd page first, so that finding its path again shows the search opened it.
    e->DoCommand(CM_TODAY);
    Search(*e, QStringLiteral("kingfisher"), 0);
    QCOMPARE(e->Search().ResultCount, 1);
    QCOMPARE(e->EntryPath(), folder->Path(file));
    QCOMPARE(e->Edit()->textCursor().selectedText(), QStringLiteral("kingfisher"));

    // The found word is still selected, so the insertion replaces "kingfisher" with "bird".
    e->Edit()->insertPlainText(QStringLiteral("bird"));
    e->DoCommand(CM_FILESAVE);
    QVERIFY(!e->Edit()->IsModified());
    // Reading the file from disk with the child's key shows that the save went to the odd name
    // itself.
    TPageLoad back = ReadPageFile(folder->Path(file), folder->user.Key);
    QCOMPARE(back.text, std::string("An odd little bird."));
  }

  void anEmptiedTextSelectsNothing() {
    auto e = MakeEditor();
    Search(*e, QStringLiteral("heron"), 1);
    QCOMPARE(QString::fromStdString(e->Title()), QStringLiteral("January 06, 1995"));
    runner.onDialog = Answer<TSearchMultiDlg>([](TSearchMultiDlg& d) {
      d.TextField()->clear();
      d.PressButton(kIdOk);  // the last View's line is chosen again
    });
    e->DoCommand(CM_NEWSEARCH);
    QCOMPARE(QString::fromStdString(e->Title()), QStringLiteral("January 06, 1995"));
    // The first search had selected "heron" on this same page, so a missing selection shows the
    // page was opened afresh with no text to find.
    QVERIFY(!e->Edit()->textCursor().hasSelection());
  }
};

// The test class is declared in a .cpp file, so its moc output has to be included here as well.
QTEST_MAIN(TFindEditorTest)
#include "findeditor_test.moc"

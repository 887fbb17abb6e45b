// Back Up My Diary, Restore From a Backup and Export as the child reaches them:
// through the File menu's actions, the dialogs, the file chooser and the message
// that tells how it went.


#include <QAction>
#include <QCheckBox>
#include <QDateEdit>
#include <QFileDialog>
#include <QProcess>
#include <QRadioButton>
#include <QTest>

#include "app/diaryeditor.h"
#include "app/mainframe.h"
#include "data/entryfile.h"
#include "data/scrambler.h"
#include "keep/exportdlg.h"
#include "keep/keepmessages.h"
#include "resources/dialogs.h"
#include "page/editsearch.h"
#include "resources/commands.h"
#include "tests/support/scriptedrunner.h"
#include "tests/support/testdiary.h"
#include "tests/support/testeditor.h"

namespace {

// The PDF's text, page by page, as pdftotext gives it.
QStringList PdfPages(const QString& path) {
  // Has pdftotext write to standard output, where a form feed ends each page. Two pages split into
  // three pieces, the last one empty, so that piece is dropped. A tool that fails to start, takes
  // over 30 seconds or reports an error gives an empty list, which the callers' page count then
  // catches.
  QProcess p;
  p.start(QStringLiteral(PDFTOTEXT), {path, QStringLiteral("-")});
  if (!p.waitForFinished(30000) || p.exitCode() != 0) return {};
  QStringList pages = QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\f'));
  if (!pages.isEmpty() && pages.last().trimmed().isEmpty()) pages.removeLast();
  return pages;
}

}  // namespace

// One object serves all the tests, so init() builds a fresh diary, runner, editor and frame for
// each and cleanup() takes the frame down. A test sets chosen and perhaps onExport, triggers a
// menu action, and then looks at the messages the runner recorded and at the files on disk.
class KeepEditorTest : public QObject {
  Q_OBJECT

  std::unique_ptr<TTestDiary> diary;
  // Stands in for running dialogs: it passes each one to onDialog for an answer and records the
  // messages shown. Declared before the frame so that it outlives it.
  TScriptedRunner runner;
  std::unique_ptr<TMainFrame> frame;
  // Not owned here: init() hands the editor over to the frame, so this pointer is good only until
  // cleanup().
  TDiaryEditor* editor = nullptr;
  QString chosen;       // what the file chooser answers; empty: Cancel
  QString offeredName;  // the name the chooser offered
  // How the export dialog is answered; unset: Cancel.
  std::function<void(TExportDlg&)> onExport;

  // Refreshes the enabled states first, as they depend on the editor's present state, and refuses
  // a disabled action, since triggering one would do nothing. A failed check returns from this
  // helper only; the test itself goes on.
  void Trigger(int id) {
    QAction* a = frame->Action(id);
    QVERIFY2(a, "missing action");
    frame->UpdateCommands();
    QVERIFY2(a->isEnabled(), "action disabled");
    a->trigger();
  }

  // The text is taken by value because ScrambleText works in place. The password must be the one
  // init() stores for abc, or the editor could not read the page.
  void WritePage(const QString& name, std::string text) {
    ScrambleText(text, KeyFromText("secret"));
    QVERIFY(WriteFileBytes(diary->DataPath(name), QByteArray::fromStdString(text)));
  }
  std::string PageText(const QString& name) {
    return ReadPageFile(diary->DataPath(name).toStdString(), KeyFromText("secret")).text;
  }

private slots:
  void init() {
    diary = std::make_unique<TTestDiary>();
    // The child has to be in the settings before the editor is built on them.
    QVERIFY(StorePassword(diary->Settings(), "abc", "secret", "Anna"));
    runner = TScriptedRunner{};
    runner.onDialog = [this](QDialog& d) {
      auto* chooser = qobject_cast<QFileDialog*>(&d);
      if (!chooser || chosen.isEmpty()) return IDCANCEL;
      // The suggested name is read before selectFile() replaces it with the test's own choice.
      offeredName = chooser->selectedFiles().value(0);
      chooser->selectFile(chosen);
      return IDOK;
    };
    editor = MakeTestEditor(diary->Settings(), runner).release();
    frame = std::make_unique<TMainFrame>(editor, TWindowPlacement{}, nullptr);
    // Wraps the file chooser's answer in one that also knows the export dialog. The earlier
    // handler is copied into first before the assignment replaces it; any other dialog is
    // cancelled.
    runner.onDialog = [this, first = runner.onDialog](QDialog& d) {
      if (auto* exportDlg = qobject_cast<TExportDlg*>(&d)) {
        if (!onExport) return IDCANCEL;
        onExport(*exportDlg);
        // Presses the real OK button, so the dialog's own checks run and may refuse; result() then
        // tells what came of it.
        exportDlg->PressButton(kIdOk);
        return exportDlg->result();
      }
      return qobject_cast<QFileDialog*>(&d) ? first(d) : IDCANCEL;
    };
    editor->SetupWindow();
  }
  void cleanup() {
    // The frame goes first, since the next init() replaces the diary and runner its editor works
    // on. chosen is not cleared, so each test that reaches the chooser must set it.
    frame.reset();
    onExport = nullptr;
  }

  void backUpThenRestoreBringsBackWhatWasLost() {
    WritePage("030595.abc", "first");
    WritePage("040595.abc", "second");
    chosen = diary->Path("backup.zip");
    Trigger(CM_BACKUP);
    QCOMPARE(runner.LastId(), keep::kMsgBackupDone);
    // The offered name is the child's name and the test editor's fixed day, December 22, 2026.
    QVERIFY(offeredName.endsWith("Anna 2026-12-22.zip"));
    QVERIFY(QFile::exists(chosen));
    // The folder is remembered in the child's own section of the settings.
    QCOMPARE(diary->Settings().GetString("abc", "BackupFolder", ""), QFileInfo(chosen).absolutePath().toStdString());

    QVERIFY(QFile::remove(diary->DataPath("030595.abc")));
    WritePage("040595.abc", "second, changed");
    Trigger(CM_RESTORE);
    QCOMPARE(runner.LastId(), keep::kMsgRestoreDone);
    // One page added (the deleted March 5), none identical and one kept aside: April 5 differs, so
    // the changed page stays and the backup's version lands in 040595~1.abc.
    QCOMPARE(runner.shown.back().text,
             FormatString(keep::kMsgRestoreDone, {1, 0, 1}));
    QCOMPARE(PageText("030595.abc"), std::string("first"));
    QCOMPARE(PageText("040595.abc"), std::string("second, changed"));
    QCOMPARE(PageText("040595~1.abc"), std::string("second"));
  }

  void aRestoreReadsTheOpenPageAgain() {
    // Today's page is on screen, empty, with no file yet; the backup has it.
    WritePage("122226.abc", "written elsewhere");
    chosen = diary->Path("backup.zip");
    Trigger(CM_BACKUP);
    // With the file gone and the entry loaded again, the editor shows an empty page. The text can
    // then only come back if the restore reloads the page on screen.
    QVERIFY(QFile::remove(diary->DataPath("122226.abc")));
    editor->LoadEntry();
    QVERIFY(editor->Edit()->IsEmpty());
    Trigger(CM_RESTORE);
    QCOMPARE(editor->Edit()->GetStoredText(), std::string("written elsewhere"));
  }

  void exportToPdfPutsEachPageOnItsOwnSheetWithItsDate() {
    WritePage("030595.abc", "The first page");
    WritePage("040595.abc", "The second page");
    WritePage("050595.abc", "Outside the dates");
    WritePage("CHEST.abc", "My treasure");
    onExport = [](TExportDlg& dlg) {
      // QDate takes year, month, day, so this runs from March 5 to April 5, 1995. Both end days
      // are exported and May 5 is not, which with the chest makes three sheets.
      dlg.From()->setDate(QDate(1995, 3, 5));
      dlg.To()->setDate(QDate(1995, 4, 5));
      dlg.ControlAs<QCheckBox>(kIdExportChest)->setChecked(true);
      dlg.ControlAs<QRadioButton>(kIdExportPdf)->setChecked(true);
    };
    chosen = diary->Path("diary.pdf");
    Trigger(CM_EXPORT);
    QCOMPARE(runner.LastId(), keep::kMsgExportDone);
    QVERIFY(offeredName.endsWith("Anna's diary.pdf"));
    const QStringList pages = PdfPages(chosen);
    // Stops the test on a wrong count, before the pages are indexed.
    QCOMPARE(pages.size(), 3);
    QVERIFY2(pages[0].contains("Entry for March 05, 1995") && pages[0].contains("The first page"),
             qPrintable(pages[0]));
    QVERIFY(pages[1].contains("April 05, 1995") && pages[1].contains("The second page"));
    QVERIFY(pages[2].contains("Anna's Treasure Chest") && pages[2].contains("My treasure"));
    // Nothing but the PDF is left beside it.
    QCOMPARE(QDir(diary->Path("")).entryList({"diary.pdf*"}), QStringList{"diary.pdf"});
  }

  void exportToTextFilesWritesOnePerPageNamedByDate() {
    WritePage("030595.abc", "Caf\xe9");
    onExport = [](TExportDlg& dlg) {
      dlg.From()->setDate(QDate(1995, 1, 1));
      dlg.To()->setDate(QDate(1995, 12, 31));
      dlg.ControlAs<QRadioButton>(kIdExportText)->setChecked(true);
    };
    // For text files the chooser answers with a folder, and the export names the files in it.
    chosen = diary->Path("");
    Trigger(CM_EXPORT);
    QCOMPARE(runner.LastId(), keep::kMsgExportDone);
    QCOMPARE(ReadFileBytes(diary->Path("1995-03-05.txt")), QByteArray("Caf\xc3\xa9"));
  }

  void anExportWithNothingChosenAsksAgainAndAnEmptyRangeSaysSo() {
    onExport = [this](TExportDlg& dlg) {
      dlg.ControlAs<QCheckBox>(kIdExportDated)->setChecked(false);
      dlg.ControlAs<QCheckBox>(kIdExportChest)->setChecked(false);
      // The first OK, with both boxes off, must bring up the message and leave the dialog
      // unaccepted. The handler then picks two days in 1990 without pages, and the OK pressed in
      // init()'s handler accepts that.
      dlg.PressButton(kIdOk);
      QCOMPARE(runner.LastId(), keep::kMsgChooseExport);
      QVERIFY(dlg.isVisible() || dlg.result() != IDOK);
      dlg.ControlAs<QCheckBox>(kIdExportDated)->setChecked(true);
      dlg.From()->setDate(QDate(1990, 1, 1));
      dlg.To()->setDate(QDate(1990, 1, 2));
    };
    chosen = diary->Path("none.pdf");
    Trigger(CM_EXPORT);
    // The reason is set inside the general failure message, so the whole text is compared and not
    // just the last ID.
    QCOMPARE(runner.shown.back().text,
             FormatString(keep::kMsgExportFailed, {FormatString(keep::kMsgNothingToExport, {})}));
    QVERIFY(!QFile::exists(chosen));
  }

  void aCancelledChooserDoesNothing() {
    // Cleared by hand because an earlier test's path is still in it. The runner is new for each
    // test, so an empty record means that neither action said anything.
    chosen.clear();
    Trigger(CM_BACKUP);
    Trigger(CM_RESTORE);
    QVERIFY(runner.shown.empty());
  }

  void aForeignFileIsRefusedAndSaysWhy() {
    chosen = diary->Path("photo.zip");
    QVERIFY(WriteFileBytes(chosen, "not a backup"));
    Trigger(CM_RESTORE);
    QCOMPARE(runner.LastId(), keep::kMsgRestoreFailed);
    QCOMPARE(runner.shown.back().text,
             FormatString(keep::kMsgRestoreFailed, {FormatString(keep::kMsgNotBackup, {})}));
  }
};

// The test class is declared in this source file, so the moc output has to be included after it
// for the class to link.
QTEST_MAIN(KeepEditorTest)
#include "keepeditor_test.moc"

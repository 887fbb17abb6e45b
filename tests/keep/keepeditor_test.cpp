// Back Up My Diary and Restore From a Backup as the child reaches them: through
// the File menu's actions, the file chooser and the message that tells how it went.

#include <QAction>
#include <QFileDialog>
#include <QTest>

#include "app/diaryeditor.h"
#include "app/mainframe.h"
#include "data/entryfile.h"
#include "data/scrambler.h"
#include "keep/keepmessages.h"
#include "page/editsearch.h"
#include "resources/commands.h"
#include "tests/support/scriptedrunner.h"
#include "tests/support/testdiary.h"
#include "tests/support/testeditor.h"

class KeepEditorTest : public QObject {
  Q_OBJECT

  std::unique_ptr<TTestDiary> diary;
  TScriptedRunner runner;
  std::unique_ptr<TMainFrame> frame;
  TDiaryEditor* editor = nullptr;
  QString chosen;       // what the file chooser answers; empty: Cancel
  QString offeredName;  // the name the chooser offered

  void Trigger(int id) {
    QAction* a = frame->Action(id);
    QVERIFY2(a, "missing action");
    frame->UpdateCommands();
    QVERIFY2(a->isEnabled(), "action disabled");
    a->trigger();
  }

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
    QVERIFY(StorePassword(diary->Settings(), "abc", "secret", "Anna"));
    runner = TScriptedRunner{};
    runner.onDialog = [this](QDialog& d) {
      auto* chooser = qobject_cast<QFileDialog*>(&d);
      if (!chooser || chosen.isEmpty()) return IDCANCEL;
      offeredName = chooser->selectedFiles().value(0);
      chooser->selectFile(chosen);
      return IDOK;
    };
    editor = MakeTestEditor(diary->Settings(), runner).release();
    frame = std::make_unique<TMainFrame>(editor, TWindowPlacement{}, nullptr);
    runner.onDialog = [this, first = runner.onDialog](QDialog& d) {
      return qobject_cast<QFileDialog*>(&d) ? first(d) : IDCANCEL;
    };
    editor->SetupWindow();
  }
  void cleanup() { frame.reset(); }

  void backUpThenRestoreBringsBackWhatWasLost() {
    WritePage("030595.abc", "first");
    WritePage("040595.abc", "second");
    chosen = diary->Path("backup.zip");
    Trigger(CM_BACKUP);
    QCOMPARE(runner.LastId(), keep::kMsgBackupDone);
    QVERIFY(offeredName.endsWith("Anna 2026-12-22.zip"));
    QVERIFY(QFile::exists(chosen));
    QCOMPARE(diary->Settings().GetString("abc", "BackupFolder", ""), QFileInfo(chosen).absolutePath().toStdString());

    QVERIFY(QFile::remove(diary->DataPath("030595.abc")));
    WritePage("040595.abc", "second, changed");
    Trigger(CM_RESTORE);
    QCOMPARE(runner.LastId(), keep::kMsgRestoreDone);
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
    QVERIFY(QFile::remove(diary->DataPath("122226.abc")));
    editor->LoadEntry();
    QVERIFY(editor->Edit()->IsEmpty());
    Trigger(CM_RESTORE);
    QCOMPARE(editor->Edit()->GetStoredText(), std::string("written elsewhere"));
  }

  void aCancelledChooserDoesNothing() {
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

QTEST_MAIN(KeepEditorTest)
#include "keepeditor_test.moc"

// The editor's Address/Phone List command: it runs the list dialog over the
// data folder's PHONE.DAT, and runs nothing when the file cannot be read.

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

#include "app/diaryeditor.h"
#include "contacts/contactdlg.h"
#include "platform/profile.h"
#include "resources/commands.h"
#include "resources/dialogs.h"
#include "tests/support/scriptedrunner.h"
#include "tests/support/testeditor.h"

// Each test starts without a PHONE.DAT, builds its editor through MakeEditor(), sends the command
// and then reads from runner what was run.
class PhoneListCommandTest : public QObject {
  Q_OBJECT

  QTemporaryDir dir;
  QString DataPath(const QString& name) const {
    return dir.filePath(QStringLiteral("data/") + name);
  }

  std::unique_ptr<TProfile> settings;
  TScriptedRunner runner;

  std::unique_ptr<TDiaryEditor> MakeEditor() {
    auto e = MakeTestEditor(*settings, runner);
    e->SetPlacementSource([] { return TWindowPlacement{11, 22, 700, 500}; });
    e->SetupWindow();
    // Drops whatever setup recorded, so dialogsRun counts only what the test itself causes. This
    // also clears onDialog, so a test must set its handler after calling MakeEditor().
    runner = TScriptedRunner{};
    return e;
  }

private slots:
  void init() {
    QVERIFY(dir.isValid());
    QDir(dir.path()).mkpath(QStringLiteral("data"));
    QFile::remove(DataPath(QStringLiteral("PHONE.DAT")));
    // The tests share one directory, and anUnreadableListIsNotOpened leaves a folder under this
    // name. QFile::remove does not delete a folder, so both kinds of removal are needed.
    QDir(DataPath(QStringLiteral("PHONE.DAT"))).removeRecursively();
    settings =
        std::make_unique<TProfile>(dir.filePath(QStringLiteral("WRENQIL.INI")).toStdString());
    settings->WriteString("File Locations", "DiaryDirectory", DataPath(QString()).toStdString());
  }

  void runsTheListOverTheDataFolder() {
    auto e = MakeEditor();
    QVERIFY(e->CommandEnabled(CM_PHONELIST));
    std::string path;
    runner.onDialog = [&](QDialog& d) {
      auto* dlg = qobject_cast<TContactDlg*>(&d);
      // With another kind of dialog, path stays empty and the comparison below fails.
      if (!dlg) return IDCANCEL;
      path = dlg->List().Path();
      dlg->ControlAs<QLineEdit>(kIdContactName)->setText(QStringLiteral("Adams"));
      dlg->PressButton(kIdOk);
      return dlg->result();
    };
    e->DoCommand(CM_PHONELIST);
    QCOMPARE(runner.dialogsRun, 1);
    QCOMPARE(QString::fromStdString(path), DataPath(QStringLiteral("PHONE.DAT")));
    QFile f(DataPath(QStringLiteral("PHONE.DAT")));
    QVERIFY(f.open(QIODevice::ReadOnly));
    QByteArray expected("Adams");
    // The whole file is the 5 letters of the name followed by 200 zero bytes, 205 in all.
    expected.resize(205, '\0');
    QCOMPARE(f.readAll(), expected);
  }

  void anUnreadableListIsNotOpened() {
    // A folder under the file's name cannot be read as a file, whatever rights the test runs with.
    QVERIFY(QDir().mkdir(DataPath(QStringLiteral("PHONE.DAT"))));
    auto e = MakeEditor();
    e->DoCommand(CM_PHONELIST);
    QCOMPARE(runner.dialogsRun, 0);
    QCOMPARE(runner.LastId(), 1096);
  }
};

QTEST_MAIN(PhoneListCommandTest)
#include "phonelist_command_test.moc"

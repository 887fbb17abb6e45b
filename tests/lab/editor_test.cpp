// The diary editor over a folder that other copies of the program share: the
// window placement stays in this PC's own settings, and a page that another
// copy saved while it was open here is kept beside the one saved here.

#include <QTest>

#include "app/diaryeditor.h"
#include "data/entryfile.h"
#include "page/editsearch.h"
#include "data/settings.h"
#include "platform/profile.h"
#include "tests/support/scriptedrunner.h"
#include "tests/support/testdiary.h"
#include "tests/support/testeditor.h"

class SharedEditorTest : public QObject {
  Q_OBJECT

private slots:
  void placementGoesToThisPcsSettings() {
    TTestDiary diary;
    TProfile thisPc(diary.Path(QStringLiteral("pc/WRENQIL.INI")).toStdString());
    TScriptedRunner runner;
    auto e = MakeTestEditor(diary.Settings(), runner);
    e->SetPlacementSettings(thisPc);
    e->SetPlacementSource([] { return TWindowPlacement{11, 22, 700, 500}; });
    e->SetupWindow();
    QVERIFY(e->CanClose());
    QVERIFY(ReadWindowPlacement(thisPc, "abc") == (TWindowPlacement{11, 22, 700, 500}));
    QVERIFY(!diary.Settings().HasKey("abc", "WindowPosX"));
  }

  void aPageSavedElsewhereMeanwhileIsKeptBesideIt() {
    TTestDiary diary;
    TScriptedRunner runner;
    auto e = MakeTestEditor(diary.Settings(), runner);
    const std::string page = diary.DataPath(QStringLiteral("122226.abc")).toStdString();
    std::string first = "Morning.";
    QVERIFY(WritePageFile(page, e->User().Key, first, false).ok);
    e->SetupWindow();
    QCOMPARE(e->Edit()->GetStoredText(), std::string("Morning."));

    // Another copy saves the page: the same length, within the same second.
    std::string other = "Evening.";
    QVERIFY(WritePageFile(page, e->User().Key, other, false).ok);
    e->Edit()->setFocus();
    e->Edit()->insertPlainText(QStringLiteral("Noon. "));
    runner.shown.clear();
    QVERIFY(e->SaveEntry());

    QCOMPARE(ReadPageFile(page, e->User().Key).text, std::string("Noon. Morning."));
    const std::string copy = diary.DataPath(QStringLiteral("122226~1.abc")).toStdString();
    QCOMPARE(ReadPageFile(copy, e->User().Key).text, std::string("Evening."));
    QCOMPARE(runner.LastId(), TDiaryEditor::kMsgOtherVersionKept);
    QVERIFY(runner.shown.back().text.find("as December 22, 2026 (restored).") != std::string::npos);

    // The next save finds the file it wrote: nothing more is kept.
    e->Edit()->insertPlainText(QStringLiteral("Later. "));
    runner.shown.clear();
    QVERIFY(e->SaveEntry());
    QVERIFY(runner.shown.empty());
    QVERIFY(!QFile::exists(diary.DataPath(QStringLiteral("122226~2.abc"))));
  }
};

QTEST_MAIN(SharedEditorTest)
#include "editor_test.moc"

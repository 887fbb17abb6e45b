// With the children's settings in a shared folder, the diary editor keeps the
// window placement in this PC's own settings.

#include <QTest>

#include "app/diaryeditor.h"
#include "data/settings.h"
#include "platform/profile.h"
#include "tests/support/scriptedrunner.h"
#include "tests/support/testdiary.h"
#include "tests/support/testeditor.h"

class PlacementTest : public QObject {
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
};

QTEST_MAIN(PlacementTest)
#include "placement_test.moc"

#include <QTest>
#include <QWidget>

#include <memory>

#include "platform/afterdrawing.h"

// Work put off until a window is on screen runs once, after its first drawing,
// and never for a window that is gone first.
class AfterDrawingTest : public QObject {
  Q_OBJECT
private slots:
  void runsOnceAfterTheFirstDrawing() {
    QWidget window;
    int runs = 0, paintedBefore = -1;
    TAfterFirstDrawing after(&window, [&] {
      ++runs;
      paintedBefore = window.isVisible();
    });
    QTest::qWait(20);
    QCOMPARE(runs, 0);  // not before the window is shown
    window.show();
    QTRY_COMPARE_WITH_TIMEOUT(runs, 1, 5000);
    QCOMPARE(paintedBefore, 1);
    window.update();
    window.repaint();
    QTest::qWait(20);
    QCOMPARE(runs, 1);
  }

  void neverRunsWhenGoneBeforeTheTimer() {
    QWidget window;
    int runs = 0;
    {
      auto after = std::make_unique<TAfterFirstDrawing>(&window, [&] { ++runs; });
      window.show();
      window.repaint();  // painted now; the work waits for the event loop
    }
    QTest::qWait(50);
    QCOMPARE(runs, 0);
  }
};

QTEST_MAIN(AfterDrawingTest)
#include "afterdrawing_test.moc"

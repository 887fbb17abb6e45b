#include <QTest>

#include "platform/animation.h"
#include "platform/pictures.h"

// The animated picture as a person sees it: what is on screen, as time goes by.
class AnimationTest : public QObject {
  Q_OBJECT

  static QImage Shown(TAnimation& a) { return a.grab().toImage().convertToFormat(QImage::Format_RGB32); }
  static QImage Frame(int bitmap) {
    return LoadBitmap(bitmap).toImage().convertToFormat(QImage::Format_RGB32);
  }

private slots:
  void flipsFramesOnTheRunningTimer() {
    QWidget parent;
    TAnimation a(&parent, 25, 60, 70, 70, 1008, 2, 2371, 30);
    parent.show();
    QVERIFY(QTest::qWaitForWindowExposed(&parent));
    QVERIFY(a.TimerRunning());
    QCOMPARE(a.geometry(), QRect(25, 60, 70, 70));
    QCOMPARE(Shown(a), Frame(1008));
    QVERIFY(Frame(1008) != Frame(1009));
    // The timer itself moves the picture on, and back to the first after the last.
    QTRY_COMPARE_WITH_TIMEOUT(a.CurrentFrame(), 1, 2000);
    QCOMPARE(Shown(a), Frame(1009));
    QTRY_COMPARE_WITH_TIMEOUT(a.CurrentFrame(), 0, 2000);
    QCOMPARE(Shown(a), Frame(1008));
  }

  void anotherTimersTickChangesNothing() {
    QWidget parent;
    TAnimation a(&parent, 0, 0, 70, 70, 1004, 2, 2370, 100000);
    parent.show();
    QVERIFY(QTest::qWaitForWindowExposed(&parent));
    a.EvTimer(a.TimerId() + 1);
    QCOMPARE(a.CurrentFrame(), 0);
    a.EvTimer(a.TimerId());
    QCOMPARE(a.CurrentFrame(), 1);
  }

  void countsAndMissingPictures() {
    QWidget parent;
    QPalette pal = parent.palette();
    pal.setColor(QPalette::Window, QColor(12, 34, 56));
    parent.setPalette(pal);
    TAnimation many(&parent, 0, 0, 70, 70, 1004, 25, 1, 100000);
    TAnimation still(&parent, 0, 0, 70, 70, 1004, 1, 2, 20);
    TAnimation none(&parent, 0, 0, 70, 70, 5000, 2, 3, 20);
    parent.show();
    QVERIFY(QTest::qWaitForWindowExposed(&parent));
    QCOMPARE(many.FrameCount(), 10);
    QVERIFY(many.TimerRunning());
    // One picture stays still: no timer, and the first frame stays on show.
    QVERIFY(!still.TimerRunning());
    QTest::qWait(100);
    QCOMPARE(still.CurrentFrame(), 0);
    QCOMPARE(Shown(still), Frame(1004));
    // Pictures that cannot be loaded show the owner's background, and nothing flips.
    QVERIFY(!none.TimerRunning());
    QImage shot = Shown(none);
    QCOMPARE(shot.size(), QSize(70, 70));
    QCOMPARE(shot.pixelColor(0, 0), QColor(12, 34, 56));
    QCOMPARE(shot.pixelColor(69, 69), QColor(12, 34, 56));
  }
};

QTEST_MAIN(AnimationTest)
#include "animation_test.moc"

// The date chooser: its lists, the painted calendar, clicks on it, Today, and
// what OK gives back.

#include "find/choosedatedlg.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QPushButton>
#include <QTest>

#include "resources/dialogs.h"

namespace {

using namespace calendar;

// A fixed today, in the order month, day, year, keeps the results independent of the clock. It is
// a Tuesday.
constexpr TCalendarDate kToday{12, 22, 2026};

struct TChooser {
  explicit TChooser(TCalendarDate record, bool weekends = true)
      : record(record),
        dlg(nullptr, TChooseDateInput{"Choose a Date", record, 1981, 2080, weekends, kToday}) {
    dlg.show();
  }
  // What the caller ends with: the date chosen with OK, or the one it gave.
  TCalendarDate Date() const { return dlg.Chosen().value_or(record); }
  // The point inside day d's cell, offset from where its number is drawn.
  QPoint Day(int d, QPoint offset = QPoint(5, 5)) const {
    return dlg.Chooser().Layout().pos[size_t(d)] + offset;
  }
  void Click(QPoint clientPoint) {
    QTest::mouseClick(dlg.Calendar(), Qt::LeftButton, {}, clientPoint - QPoint(kLeft, kTop));
  }
  // Opens a list, picks entry index and closes it, as the mouse does.
  void Choose(QComboBox* list, int index) {
    list->showPopup();
    list->setCurrentIndex(index);
    list->hidePopup();
    QCoreApplication::processEvents();
  }

  TCalendarDate record;
  TChooseDateDlg dlg;
};

// How many pixels of colour lie in the box where day d's number is drawn, or in
// a box of another size.
int PixelsOf(const QImage& image, QPoint at, QColor colour, QSize box = QSize(16, 14)) {
  int n = 0;
  for (int y = at.y(); y < at.y() + box.height(); ++y)
    for (int x = at.x(); x < at.x() + box.width(); ++x)
      if (image.pixelColor(x, y) == colour) ++n;
  return n;
}

}  // namespace

class TChooseDateDlgTest : public QObject {
  Q_OBJECT

private slots:
  void opensAtTheRecordWithItsLists() {
    TChooser c({3, 5, 1995});
    QCOMPARE(c.dlg.windowTitle(), QStringLiteral("Choose a Date"));
    QComboBox* months = c.dlg.MonthList();
    QComboBox* years = c.dlg.YearList();
    QCOMPARE(months->count(), 12);
    QCOMPARE(months->itemText(0), QStringLiteral("January"));
    QCOMPARE(months->currentText(), QStringLiteral("March"));
    QCOMPARE(years->count(), 100);
    QCOMPARE(years->itemText(0), QStringLiteral("1981"));
    QCOMPARE(years->itemText(99), QStringLiteral("2080"));
    QCOMPARE(years->currentText(), QStringLiteral("1995"));
    QVERIFY(c.dlg.TodayButton()->isEnabled());
    // The calendar fits inside the dialog with the buttons below it.
    QCOMPARE(c.dlg.Calendar()->geometry(),
             QRect(QPoint(kLeft, kTop), QPoint(kRight - 1, kBottom - 1)));
    QVERIFY(c.dlg.rect().contains(c.dlg.Calendar()->geometry()));
    QVERIFY(c.dlg.TodayButton()->geometry().top() >= kBottom);
    QVERIFY(months->height() < 40);
    QCOMPARE(c.dlg.Calendar()->accessibleName(), QStringLiteral("Calendar"));
    QCOMPARE(c.dlg.Calendar()->accessibleDescription(), QStringLiteral("March 1995, day 5 chosen"));
  }

  void theChestsDateOpensAtToday() {
    // Month 0 and day 0 form no date the calendar could show, so the dialog falls back to today
    // and has nothing for the Today button to do.
    TChooser c({0, 0, 1900});
    QCOMPARE(c.dlg.MonthList()->currentText(), QStringLiteral("December"));
    QCOMPARE(c.dlg.YearList()->currentText(), QStringLiteral("2026"));
    QVERIFY(!c.dlg.TodayButton()->isEnabled());
  }

  void aClickPicksTheDayWhoseCellItHits_data() {
    QTest::addColumn<int>("day");
    QTest::addColumn<QPoint>("offset");
    QTest::addColumn<int>("chosen");
    QTest::newRow("inside") << 9 << QPoint(5, 5) << 9;
    QTest::newRow("bottom-right corner") << 9 << QPoint(29, 19) << 9;
    QTest::newRow("left edge") << 9 << QPoint(0, 5) << 5;
    QTest::newRow("top edge") << 9 << QPoint(5, 0) << 5;
    QTest::newRow("beyond the last day") << 31 << QPoint(35, 5) << 5;
  }
  void aClickPicksTheDayWhoseCellItHits() {
    QFETCH(int, day);
    QFETCH(QPoint, offset);
    QFETCH(int, chosen);
    TChooser c({3, 5, 1995});
    c.Click(c.Day(day, offset));
    QCOMPARE(c.dlg.Chooser().Day(), chosen);
    c.dlg.PressButton(kIdOk);
    QCOMPARE(c.Date().Day, chosen);
    QCOMPARE(c.Date().Month, 3);
  }

  void clicksSetTodaysEnabling() {
    TChooser c(kToday);
    QVERIFY(!c.dlg.TodayButton()->isEnabled());
    c.Click(c.Day(21));
    QVERIFY(c.dlg.TodayButton()->isEnabled());
    c.Click(c.Day(22));
    QVERIFY(!c.dlg.TodayButton()->isEnabled());
    // Outside the calendar nothing happens.
    c.dlg.ClickAt(QPoint(kRight + 2, kTop + 50));
    // That point lies outside the calendar widget, which is why it was handed to ClickAt directly
    // instead of being sent as a mouse click.
    QCOMPARE(c.dlg.Chooser().Day(), 22);
  }

  void aClosedListTakesItsChoice() {
    TChooser c({1, 31, 2000});
    c.Choose(c.dlg.MonthList(), 1);
    QCOMPARE(c.dlg.Chooser().Month(), 2);
    QCOMPARE(c.dlg.Chooser().Day(), 29);  // 2000 is a leap year
    QCOMPARE(c.dlg.Calendar()->accessibleDescription(),
             QStringLiteral("February 2000, day 29 chosen"));
    c.Choose(c.dlg.YearList(), 2001 - 1981);
    QCOMPARE(c.dlg.Chooser().Day(), 28);

    // A change with the arrow keys on a closed list counts at once: the calendar
    // and OK use what the lists show.
    QTest::keyClick(c.dlg.MonthList(), Qt::Key_Down);
    QCOMPARE(c.dlg.MonthList()->currentText(), QStringLiteral("March"));
    QCOMPARE(c.dlg.Chooser().Month(), 3);
    QTest::keyClick(c.dlg.YearList(), Qt::Key_Up);
    QCOMPARE(c.dlg.YearList()->currentText(), QStringLiteral("2000"));
    QCOMPARE(c.dlg.Calendar()->accessibleDescription(),
             QStringLiteral("March 2000, day 28 chosen"));
    c.dlg.PressButton(kIdOk);
    QCOMPARE(c.Date().Month, 3);
    QCOMPARE(c.Date().Year, 2000);
    QCOMPARE(c.Date().Weekday, 2);  // 28 March 2000 was a Tuesday
  }

  // The calendar is reached with Tab after the lists; its keys move the chosen
  // day and the lists follow; Enter there is OK.
  void theCalendarTakesKeys_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("presses");
    QTest::addColumn<QString>("month");
    QTest::addColumn<int>("day");
    // From 30 January 2000.
    QTest::newRow("Right") << int(Qt::Key_Right) << 1 << "January" << 31;
    QTest::newRow("Right over the month's end") << int(Qt::Key_Right) << 2 << "February" << 1;
    QTest::newRow("Left") << int(Qt::Key_Left) << 1 << "January" << 29;
    QTest::newRow("Down a week, into February") << int(Qt::Key_Down) << 1 << "February" << 6;
    QTest::newRow("Up a week") << int(Qt::Key_Up) << 1 << "January" << 23;
    QTest::newRow("Home") << int(Qt::Key_Home) << 1 << "January" << 1;
    QTest::newRow("End") << int(Qt::Key_End) << 1 << "January" << 31;
  }
  void theCalendarTakesKeys() {
    QFETCH(int, key);
    QFETCH(int, presses);
    QFETCH(QString, month);
    QFETCH(int, day);
    TChooser c({1, 30, 2000});
    c.dlg.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&c.dlg));
    QVERIFY(c.dlg.MonthList()->hasFocus());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QVERIFY(c.dlg.Calendar()->hasFocus());
    for (int i = 0; i < presses; ++i) QTest::keyClick(c.dlg.Calendar(), Qt::Key(key));
    QCOMPARE(c.dlg.MonthList()->currentText(), month);
    QCOMPARE(c.dlg.YearList()->currentText(), QStringLiteral("2000"));
    QCOMPARE(c.dlg.Chooser().Day(), day);
    QTest::keyClick(c.dlg.Calendar(), Qt::Key_Return);
    QCOMPARE(c.dlg.result(), IDOK);
    QCOMPARE(c.Date().Day, day);
    QCOMPARE(c.Date().Month, c.dlg.MonthList()->currentIndex() + 1);
  }

  // Closing a list re-decides whether Today has anywhere to go.
  void aClosedListSetsTodaysEnabling() {
    TChooser c(kToday);
    QVERIFY(!c.dlg.TodayButton()->isEnabled());
    c.Choose(c.dlg.YearList(), 2025 - 1981);  // 22 December, a year before
    QVERIFY(c.dlg.TodayButton()->isEnabled());
    c.Choose(c.dlg.YearList(), 2026 - 1981);
    QVERIFY(!c.dlg.TodayButton()->isEnabled());
    c.Choose(c.dlg.MonthList(), 10);
    QVERIFY(c.dlg.TodayButton()->isEnabled());
  }

  void todayGoesBackToTodaysDate() {
    TChooser c({3, 5, 1995});
    c.dlg.PressButton(kIdDateToday);
    QCOMPARE(c.dlg.MonthList()->currentText(), QStringLiteral("December"));
    QCOMPARE(c.dlg.YearList()->currentText(), QStringLiteral("2026"));
    QVERIFY(!c.dlg.TodayButton()->isEnabled());
    c.dlg.PressButton(kIdOk);
    QCOMPARE(c.Date().Month, 12);
    QCOMPARE(c.Date().Day, 22);
    QCOMPARE(c.Date().Year, 2026);
    QCOMPARE(c.Date().Weekday, 2);
  }

  void cancelLeavesTheRecordAndDoubleClickIsOk() {
    TChooser cancelled({3, 5, 1995});
    cancelled.Click(cancelled.Day(9));
    QTest::keyClick(&cancelled.dlg, Qt::Key_Escape);
    QCOMPARE(cancelled.dlg.result(), IDCANCEL);
    QVERIFY(!cancelled.dlg.Chosen());

    TChooser c({3, 5, 1995});
    const QPoint at = c.Day(17) - QPoint(kLeft, kTop);
    QTest::mouseClick(c.dlg.Calendar(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(c.dlg.Calendar(), Qt::LeftButton, {}, at);
    QCOMPARE(c.dlg.result(), IDOK);
    QCOMPARE(c.Date().Day, 17);

    // Anywhere in the dialog outside its controls too.
    TChooser outside({3, 5, 1995});
    QTest::mouseDClick(&outside.dlg, Qt::LeftButton, {}, QPoint(kRight + 10, kBottom + 15));
    QCOMPARE(outside.dlg.result(), IDOK);
    QCOMPARE(outside.Date().Day, 5);
  }

  void paintsTheChosenDayAndTheWeekends() {
    // March 1995: the 4th is a Saturday, the 5th a Sunday, the 6th a Monday.
    TChooser c({3, 4, 1995});
    QVERIFY(QTest::qWaitForWindowExposed(&c.dlg));
    const QColor highlight =
        c.dlg.Calendar()->palette().color(QPalette::Active, QPalette::Highlight);
    const QColor red(255, 0, 0);
    QImage image = c.dlg.grab().toImage();
    QVERIFY(PixelsOf(image, c.Day(4, {}), highlight) > 0);
    QCOMPARE(PixelsOf(image, c.Day(4, {}), red), 0);
    QVERIFY(PixelsOf(image, c.Day(5, {}), red) > 0);
    QCOMPARE(PixelsOf(image, c.Day(6, {}), red), 0);
    QVERIFY(PixelsOf(image, c.Day(6, {}), Qt::black) > 0);

    c.Click(c.Day(6));
    image = c.dlg.grab().toImage();
    QVERIFY(PixelsOf(image, c.Day(4, {}), red) > 0);  // back to red
    QCOMPARE(PixelsOf(image, c.Day(4, {}), highlight), 0);
    QVERIFY(PixelsOf(image, c.Day(6, {}), highlight) > 0);

    TChooser plain({3, 4, 1995}, false);
    image = plain.dlg.grab().toImage();
    QCOMPARE(PixelsOf(image, plain.Day(5, {}), red), 0);
  }

  // The day names, Sunday and Saturday in red while weekends are, under them a
  // black separator, and the black frame of the calendar on white.
  void paintsTheDayNamesTheSeparatorAndTheFrame() {
    const QColor red(255, 0, 0);
    const QSize nameBox(28, 16);
    auto nameAt = [](int weekday) { return QPoint(kDayNameX[size_t(weekday)], kDayNameY); };
    for (bool weekends : {true, false}) {
      TChooser c({3, 4, 1995}, weekends);
      QVERIFY(QTest::qWaitForWindowExposed(&c.dlg));
      const QImage image = c.dlg.grab().toImage();
      for (int w = 0; w < 7; ++w) {
        const bool weekend = w == 0 || w == 6;
        QCOMPARE(PixelsOf(image, nameAt(w), red, nameBox) > 0, weekends && weekend);
        QCOMPARE(PixelsOf(image, nameAt(w), Qt::black, nameBox) > 0, !weekends || !weekend);
      }
      for (int x = kSeparatorFrom.x() + 1; x < kSeparatorTo.x(); x += 7)
        QCOMPARE(image.pixelColor(x, kSeparatorFrom.y()), QColor(Qt::black));
      for (int y = kTop + 2; y < kBottom - 2; y += 9) {
        QCOMPARE(image.pixelColor(kLeft, y), QColor(Qt::black));
        QCOMPARE(image.pixelColor(kRight - 1, y), QColor(Qt::black));
        QCOMPARE(image.pixelColor(kLeft + 1, y), QColor(Qt::white));
      }
      for (int x = kLeft + 2; x < kRight - 2; x += 9) {
        QCOMPARE(image.pixelColor(x, kTop), QColor(Qt::black));
        QCOMPARE(image.pixelColor(x, kBottom - 1), QColor(Qt::black));
      }
    }
  }
};

// Supplies main with the QApplication that widgets need. The moc include has to follow the class,
// because Q_OBJECT is used in a source file and not in a header.
QTEST_MAIN(TChooseDateDlgTest)
#include "choosedatedlg_test.moc"

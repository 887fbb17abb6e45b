// Parts drawn by the quick style look exactly as the standard style draws them,
// in every state they are put in, and follow changes.

#include <QApplication>
#include <QImage>
#include <QLayout>
#include <QMainWindow>
#include <QScrollBar>
#include <QStyleFactory>
#include <QTest>
#include <QToolBar>

#include "platform/quickstyle.h"

namespace {

// Renders a widget that is never shown into an image of its own size, for comparison pixel by
// pixel.
QImage Drawn(QWidget& widget) {
  // A hidden widget may have layout changes still pending, such as after a resize. They are
  // applied first, so that the children are drawn in their final places.
  if (QLayout* layout = widget.layout()) layout->activate();
  QImage image(widget.size(), QImage::Format_RGB32);
  // A new QImage holds undefined pixels. The fill gives both images of a comparison the same
  // ground and makes unpainted spots stand out.
  image.fill(Qt::magenta);
  widget.render(&image);
  return image;
}

// A main window with a tool bar along its top, as the diary's.
struct TWindow {
  QMainWindow window;
  // The window becomes the parent of the bar, and of the central widget, when they are added
  // below, and deletes them with itself.
  QToolBar* bar = new QToolBar(QStringLiteral("Tool bar"));
  TWindow() {
    bar->setMovable(false);
    bar->addAction(QStringLiteral("One"));
    bar->addSeparator();
    bar->addAction(QStringLiteral("Two"));
    window.addToolBar(Qt::TopToolBarArea, bar);
    window.setCentralWidget(new QWidget);
    window.resize(480, 200);
  }
};

// Starts from the widget's present palette, so the colours not set here stay. Set on a window, the
// palette also reaches the bar inside it.
void SetDark(QWidget& widget) {
  QPalette dark = widget.palette();
  dark.setColor(QPalette::Window, QColor(40, 40, 48));
  dark.setColor(QPalette::Button, QColor(60, 60, 70));
  dark.setColor(QPalette::WindowText, Qt::white);
  widget.setPalette(dark);
}

}  // namespace

class QuickStyleTest : public QObject {
  Q_OBJECT

private slots:
  // Set before any widget is made, so that the comparison does not depend on the desktop's own
  // style.
  void initTestCase() { QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion"))); }

  void theToolBarPanelIsDrawnAsTheStyleDrawsIt_data() {
    QTest::addColumn<QString>("change");
    QTest::newRow("as made") << "";
    QTest::newRow("wider") << "wider";
    QTest::newRow("dark colours") << "dark";
    QTest::newRow("disabled") << "disabled";
    QTest::newRow("right to left") << "rtl";
  }
  void theToolBarPanelIsDrawnAsTheStyleDrawsIt() {
    QFETCH(QString, change);
    TWindow plain, quick;
    // Only this bar gets the quick style; everything else in the two windows is alike, so a
    // difference comes from the bar.
    UseQuickStyle(quick.bar);
    // Drawn once before the change, so that a picture kept from before must not
    // stand after it.
    QCOMPARE(Drawn(quick.window), Drawn(plain.window));
    for (TWindow* w : {&plain, &quick}) {
      if (change == QLatin1String("wider")) w->window.resize(640, 200);
      if (change == QLatin1String("dark")) SetDark(w->window);
      if (change == QLatin1String("disabled")) w->window.setEnabled(false);
      if (change == QLatin1String("rtl")) w->window.setLayoutDirection(Qt::RightToLeft);
    }
    const QImage expected = Drawn(plain.window);
    QCOMPARE(Drawn(quick.window), expected);
    // Drawn again with nothing changed, so a picture kept from the drawing just before must be
    // right as well.
    QCOMPARE(Drawn(quick.window), expected);
  }

  // Sizes of one tile, of several, and not a whole number of tiles.
  void aScrollBarIsDrawnAsTheStyleDrawsIt_data() {
    QTest::addColumn<int>("orientation");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("maximum");
    QTest::addColumn<int>("value");
    QTest::addColumn<QString>("state");
    // Held as int to fit the column type, and cast back to Qt::Orientation in the test.
    const int v = Qt::Vertical, h = Qt::Horizontal;
    QTest::newRow("page, top") << v << QSize(14, 327) << 17 << 0 << "";
    QTest::newRow("page, middle") << v << QSize(14, 327) << 17 << 9 << "";
    QTest::newRow("page, bottom") << v << QSize(14, 327) << 17 << 17 << "";
    QTest::newRow("nothing to scroll") << v << QSize(14, 327) << 0 << 0 << "";
    QTest::newRow("long page") << v << QSize(17, 900) << 5000 << 2500 << "";
    QTest::newRow("one tile") << v << QSize(14, 50) << 3 << 1 << "";
    QTest::newRow("across") << h << QSize(333, 16) << 40 << 13 << "";
    QTest::newRow("disabled") << v << QSize(14, 327) << 17 << 5 << "disabled";
    QTest::newRow("dark colours") << v << QSize(14, 327) << 17 << 5 << "dark";
    QTest::newRow("right to left") << h << QSize(333, 16) << 40 << 13 << "rtl";
  }
  void aScrollBarIsDrawnAsTheStyleDrawsIt() {
    QFETCH(int, orientation);
    QFETCH(QSize, size);
    QFETCH(int, maximum);
    QFETCH(int, value);
    QFETCH(QString, state);
    QScrollBar plain(static_cast<Qt::Orientation>(orientation)), quick(plain.orientation());
    UseQuickStyle(&quick);
    for (QScrollBar* bar : {&plain, &quick}) {
      bar->resize(size);
      // The range must come before the value, which is clamped to it: a new scroll bar ends at 99,
      // so 2500 set first would be lost.
      bar->setRange(0, maximum);
      // The page step sets the slider's length against the range: about 20/37 of the groove for a
      // maximum of 17, the shortest slider the style allows for 5000, and the whole groove for 0.
      bar->setPageStep(20);
      bar->setValue(value);
      if (state == QLatin1String("disabled")) bar->setEnabled(false);
      if (state == QLatin1String("dark")) SetDark(*bar);
      if (state == QLatin1String("rtl")) bar->setLayoutDirection(Qt::RightToLeft);
    }
    QCOMPARE(Drawn(quick), Drawn(plain));
  }
};

QTEST_MAIN(QuickStyleTest)
#include "quickstyle_test.moc"

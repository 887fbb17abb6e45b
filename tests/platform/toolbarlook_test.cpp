// The tool bar whose panel is copied from a picture looks exactly like one drawn
// the usual way, in every state a main window puts it in, and follows changes.

#include <QApplication>
#include <QImage>
#include <QLayout>
#include <QMainWindow>
#include <QStyleFactory>
#include <QTest>
#include <QToolBar>

#include "platform/toolbarlook.h"

namespace {

// A main window with a tool bar along its top, as the diary's.
struct TWindow {
  QMainWindow window;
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
  QImage Drawn() {
    window.layout()->activate();
    QImage image(window.size(), QImage::Format_RGB32);
    image.fill(Qt::magenta);
    window.render(&image);
    return image;
  }
};

}  // namespace

class ToolBarLookTest : public QObject {
  Q_OBJECT

private slots:
  void initTestCase() { QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion"))); }

  void thePanelIsDrawnAsTheStyleDrawsIt_data() {
    QTest::addColumn<QString>("change");
    QTest::newRow("as made") << "";
    QTest::newRow("wider") << "wider";
    QTest::newRow("dark colours") << "dark";
    QTest::newRow("disabled") << "disabled";
    QTest::newRow("right to left") << "rtl";
  }
  void thePanelIsDrawnAsTheStyleDrawsIt() {
    QFETCH(QString, change);
    TWindow plain, kept;
    KeepPanelAsPicture(kept.bar);
    // Drawn once before the change, so that a picture kept from before must not
    // stand after it.
    QCOMPARE(kept.Drawn(), plain.Drawn());
    for (TWindow* w : {&plain, &kept}) {
      if (change == QLatin1String("wider")) w->window.resize(640, 200);
      if (change == QLatin1String("dark")) {
        QPalette dark = w->window.palette();
        dark.setColor(QPalette::Window, QColor(40, 40, 48));
        dark.setColor(QPalette::WindowText, Qt::white);
        w->window.setPalette(dark);
      }
      if (change == QLatin1String("disabled")) w->window.setEnabled(false);
      if (change == QLatin1String("rtl")) w->window.setLayoutDirection(Qt::RightToLeft);
    }
    const QImage expected = plain.Drawn();
    QCOMPARE(kept.Drawn(), expected);
    QCOMPARE(kept.Drawn(), expected);
  }
};

QTEST_MAIN(ToolBarLookTest)
#include "toolbarlook_test.moc"

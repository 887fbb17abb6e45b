/*
 * Runs one check over a table of picture numbers and edge lengths, then a separate check of the
 * program icon. Qt Test calls the slot ending in _data first and repeats the slot of the same name
 * for each row, so a new picture needs only a row. The moc file is included at the end because the
 * Q_OBJECT class is defined in this source file.
 */
#include <QTest>

#include "platform/pictures.h"

// Every picture the program shows is found by its number, at its size, in at
// most 16 colours.
class PicturesTest : public QObject {
  Q_OBJECT
private slots:
  void everyPictureLoadsByNumber_data() {
    QTest::addColumn<int>("id");
    QTest::addColumn<int>("size");
    for (int id : {400, 403, 404, 407, 408, 409, 440, 998, 24332, 24333, 24337})
      QTest::addRow("tool bar %d", id) << id << 40;
    for (int id : {405, 406}) QTest::addRow("tool bar %d", id) << id << 38;
    // Frames come in pairs with the even number first: 1004 is compared with 1005, and so on up to
    // 1012 with 1013.
    for (int id = 1004; id <= 1013; ++id) QTest::addRow("animation %d", id) << id << 70;
    QTest::addRow("log-in 1003") << 1003 << 300;
    QTest::addRow("icon 1001") << 1001 << 32;
    QTest::addRow("icon 18006") << 18006 << 32;
  }
  void everyPictureLoadsByNumber() {
    QFETCH(int, id);
    QFETCH(int, size);
    QPixmap p = (id == 1001 || id == 18006) ? LoadIconPixmap(id) : LoadBitmap(id);
    QVERIFY(!p.isNull());
    QCOMPARE(p.size(), QSize(size, size));
    QImage img = p.toImage();
    QSet<QRgb> colours;
    for (int y = 0; y < img.height(); ++y)
      for (int x = 0; x < img.width(); ++x) colours.insert(img.pixel(x, y));
    QVERIFY2(colours.size() <= 16, qPrintable(QString::number(colours.size())));
    // two frames of one animation differ, so the flip shows
    if (id >= 1004 && id <= 1013 && id % 2 == 0) QVERIFY(LoadBitmap(id + 1).toImage() != img);
  }

  void theProgramIconHasTheDesktopSizes() {
    QIcon icon = LoadIcon(1001);
    for (int s : {32, 48, 64, 128, 256}) QVERIFY(icon.availableSizes().contains(QSize(s, s)));
    QVERIFY(LoadBitmap(4242).isNull());
  }
};

QTEST_MAIN(PicturesTest)
#include "pictures_test.moc"

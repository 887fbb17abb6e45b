#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "platform/modal.h"

// The real message box, answered by a person through its buttons.
class ModalTest : public QObject {
  Q_OBJECT

private slots:
  void messageShowsItsTextAsWrittenAndGivesTheAnswer() {
    QWidget owner;
    owner.show();
    QString shownText;
    QString caption;
    QTimer::singleShot(0, [&] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      QVERIFY(box);
      caption = box->windowTitle();
      // what a person reads is the label's text as it is drawn
      for (QLabel* label : box->findChildren<QLabel*>())
        if (label->text().contains(QStringLiteral("Sam"))) {
          QCOMPARE(label->textFormat(), Qt::PlainText);
          shownText = label->text();
        }
      box->button(QMessageBox::No)->click();
    });
    TMessage m;
    m.text = "Sorry <b>Sam</b>, try again?";
    m.icon = TMsgIcon::Question;
    m.buttons = TMsgButtons::YesNo;
    QCOMPARE(RealModalRunner().ShowMessage(&owner, m), IDNO);
    QCOMPARE(caption, QStringLiteral("Wrenquill"));
    QCOMPARE(shownText, QStringLiteral("Sorry <b>Sam</b>, try again?"));
  }
};

QTEST_MAIN(ModalTest)
#include "modal_test.moc"

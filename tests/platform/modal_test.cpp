/*
 * Opens real message boxes through RealModalRunner() and answers them from inside. ShowMessage
 * blocks until the box is closed, so each test first queues a zero timer; it fires in the box's
 * own event loop, finds the box as the active modal widget, notes what it shows and presses
 * something. The checks after the call compare the answer and the notes.
 */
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
          // As plain text the <b> marks are shown literally instead of turning the name bold.
          QCOMPARE(label->textFormat(), Qt::PlainText);
          shownText = label->text();
        }
      // Closes the box, which lets ShowMessage return.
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

  // Restore and Discard are two buttons of their own; Enter and Escape both
  // restore, so nothing found is thrown away without a choice.
  void restoreOrDiscardIsAskedWithButtonsOfItsOwn_data() {
    // "Return" and "Escape" stand for keys; the other values are button texts.
    QTest::addColumn<QString>("press");
    QTest::addColumn<int>("answer");
    QTest::newRow("Restore") << "Restore" << IDRESTORE;
    QTest::newRow("Discard") << "Discard" << IDDISCARD;
    QTest::newRow("Enter") << "Return" << IDRESTORE;
    QTest::newRow("Escape") << "Escape" << IDRESTORE;
  }
  void restoreOrDiscardIsAskedWithButtonsOfItsOwn() {
    QFETCH(QString, press);
    QFETCH(int, answer);
    QWidget owner;
    owner.show();
    QStringList buttons;
    QTimer::singleShot(0, [&] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      QVERIFY(box);
      // Gathered before the press, while the box is still open. The & that marks a shortcut letter
      // is taken out to compare plain words.
      for (QAbstractButton* b : box->buttons()) buttons << b->text().remove(QLatin1Char('&'));
      if (press == QLatin1String("Return")) {
        QTest::keyClick(box, Qt::Key_Return);
      } else if (press == QLatin1String("Escape")) {
        QTest::keyClick(box, Qt::Key_Escape);
      } else {
        for (QAbstractButton* b : box->buttons())
          if (b->text().remove(QLatin1Char('&')) == press) b->click();
      }
    });
    TMessage m;
    m.text = "Wrenquill found writing that was not saved";
    m.icon = TMsgIcon::Question;
    m.buttons = TMsgButtons::RestoreDiscard;
    QCOMPARE(RealModalRunner().ShowMessage(&owner, m), answer);
    // The order of the buttons can differ between platforms, so they are compared sorted.
    buttons.sort();
    QCOMPARE(buttons, QStringList({QStringLiteral("Discard"), QStringLiteral("Restore")}));
  }
};

QTEST_MAIN(ModalTest)
#include "modal_test.moc"

/*
 * Checks dialogs built from templates, both a small one made here and the program's own from
 * DialogTemplates(). A test constructs a dialog, then reads back geometry, text, focus or painted
 * pixels, or sends it clicks and keys and looks at the ids TRecordingDlg gathered. Text scale,
 * palette and application font are shared by the whole process, so a test that changes one puts it
 * back before its first check, because a failed check returns from the test at once.
 */
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include <cstdlib>

#include "platform/dialog.h"
#include "platform/framebox.h"
#include "platform/textcodec.h"
#include "resources/dialogs.h"
#include "tests/support/scriptedrunner.h"

namespace {

using K = TControlKind;

// A test finds a control by these numbers, so no two may be equal within the template. The labels
// share -1 and have no number of their own.
constexpr int kIdName = 301;
constexpr int kIdShout = 302;
constexpr int kIdNotes = 303;
constexpr int kIdOne = 304;
constexpr int kIdMany = 305;
constexpr int kIdChoice = 306;
constexpr int kIdOwn = 307;
constexpr int kIdFrame = 308;
constexpr int kIdGray = 309;
constexpr int kIdOther = 310;

// The order of the rows matters: a label stands right before the field it names, and Tab goes
// through the controls in this order. The four numbers after the text are x, y, width and height
// in dialog units. The 5 that follows them for kIdName is its text limit.
constexpr TControlTemplate kControls[] = {
    {K::BlackFrame, kIdFrame, "Friend", 2, 2, 100, 60},
    {K::GrayFrame, kIdGray, "", 104, 2, 50, 60},
    {K::Label, -1, "&Name:", 5, 10, 30, 8},
    {K::Edit, kIdName, "", 40, 10, 60, 12, 5},
    {K::Label, -1, "Answer:", 5, 25, 30, 8},
    {K::Edit, kIdShout, "", 40, 25, 60, 12, 19, 0, kStyleUpperCase},
    {K::MultiLineEdit, kIdNotes, "Some words", 5, 40, 95, 20, 0, 0, kStyleReadOnly | kStyleVScroll},
    {K::Label, -1, "Entries:", 5, 65, 30, 8},
    {K::ListBox, kIdOne, "", 5, 75, 60, 40},
    {K::MultiListBox, kIdMany, "", 70, 75, 60, 40},
    {K::Label, -1, "Month:", 5, 120, 30, 8},
    {K::DropDownList, kIdChoice, "", 40, 120, 60, 50},
    {K::Custom, kIdOwn, "", 5, 140, 40, 20},
    {K::Button, kIdOther, "&Another", 50, 160, 40, 12},
    {K::DefaultButton, kIdOk, "&Ok", 5, 175, 40, 12},
    {K::Button, kIdCancel, "&Cancel", 50, 175, 40, 12},
    {K::Button, kIdHelp, "&Help", 95, 175, 40, 12},
};
// At scale 1.0 a dialog unit is two pixels both ways, so 160 by 190 units give a window of 320 by
// 380.
constexpr TDialogTemplate kTemplate{999, "Every Kind", 10, 10, 160, 190, true, kControls};

// Types text as key presses, each carrying its character, whatever the keyboard.
void TypeText(QWidget* w, const QString& text) {
  // A QChar is one UTF-16 unit, so a character beyond 16 bits, such as an emoji, goes out as two
  // key presses with half a character in each.
  for (QChar ch : text) {
    QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(ch));
    QCoreApplication::sendEvent(w, &press);
  }
}

// The next control the Tab key reaches.
QWidget* NextTabStop(QWidget* w) {
  // The focus chain is a ring, so coming back to w means no other widget takes Tab. Labels and
  // other widgets without Tab focus are passed over.
  for (QWidget* n = w->nextInFocusChain(); n && n != w; n = n->nextInFocusChain())
    if (n->focusPolicy() & Qt::TabFocus) return n;
  return nullptr;
}

// Where control c lands in a dialog built at scale.
QRect DialogUnitsToPixelsAt(const TControlTemplate& c, double scale) {
  // The scale is a global setting that the conversion reads, so it is set just for this call and
  // then put back to 1.0, which the other tests count on.
  SetDialogTextScale(scale);
  const QRect r = DialogUnitsToPixels(c.x, c.y, c.w, c.h);
  SetDialogTextScale(1.0);
  return r;
}

// Notes which handler a button or key reached. The base handlers are not called, so pressing Ok or
// Cancel here does nothing but add an id, and one dialog can take several presses in a row.
class TRecordingDlg : public TDialog {
public:
  using TDialog::TDialog;
  // Ids in the order they came; a press handled twice would show up as two entries.
  std::vector<int> pressed;

protected:
  void CmOk() override { pressed.push_back(kIdOk); }
  void CmCancel() override { pressed.push_back(kIdCancel); }
  void CmHelp() override { pressed.push_back(kIdHelp); }
  void Command(int id) override { pressed.push_back(id); }
};

// Asks a question before its run, as a dialog does that reads a file first.
class TAskingDlg : public TDialog {
public:
  using TDialog::TDialog;
  bool ready = true;
  // The message is asked before the answer is given, so it reaches the runner even when ready is
  // false and the dialog does not run.
  bool ReadyToRun() override {
    Message(1096, TMsgIcon::Stop, TMsgButtons::Ok, {"PHONE.DAT"});
    return ready;
  }
};

}  // namespace

class DialogTest : public QObject {
  Q_OBJECT

private slots:
  void buildsEveryKindAtItsPlace() {
    TRecordingDlg d(nullptr, kTemplate);
    QCOMPARE(d.windowTitle(), QStringLiteral("Every Kind"));
    QCOMPARE(d.size(), QSize(320, 380));
    QCOMPARE(d.Control(kIdName)->geometry(), QRect(80, 20, 120, 24));

    auto* frame = d.ControlAs<TFrameBox>(kIdFrame);
    // A failed QVERIFY leaves the test here, before a null frame could be used below.
    QVERIFY(frame);
    QCOMPARE(frame->Title(), QStringLiteral("Friend"));
    QVERIFY(frame->Black());
    QVERIFY(!d.ControlAs<TFrameBox>(kIdGray)->Black());

    QCOMPARE(d.ControlAs<QLineEdit>(kIdName)->maxLength(), 5);
    auto* notes = d.ControlAs<QPlainTextEdit>(kIdNotes);
    QVERIFY(notes->isReadOnly());
    QCOMPARE(notes->toPlainText(), QStringLiteral("Some words"));
    QCOMPARE(notes->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);

    auto* one = d.ControlAs<QListView>(kIdOne);
    auto* many = d.ControlAs<QListView>(kIdMany);
    QCOMPARE(one->selectionMode(), QAbstractItemView::SingleSelection);
    QCOMPARE(many->selectionMode(), QAbstractItemView::MultiSelection);
    QCOMPARE(one->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    QVERIFY(!d.ControlAs<QComboBox>(kIdChoice)->isEditable());
    QVERIFY(d.ControlAs<QPushButton>(kIdOk)->isDefault());
    QVERIFY(!d.ControlAs<QPushButton>(kIdCancel)->isDefault());
  }

  // The name comes from the label before the field, without the & mark and the closing colon:
  // "&Name:" becomes "Name". Buttons and titled frames are named by their own text.
  void fieldsAreNamedByTheirLabels() {
    TRecordingDlg d(nullptr, kTemplate);
    QCOMPARE(d.Control(kIdName)->accessibleName(), QStringLiteral("Name"));
    QCOMPARE(d.Control(kIdOne)->accessibleName(), QStringLiteral("Entries"));
    QCOMPARE(d.Control(kIdChoice)->accessibleName(), QStringLiteral("Month"));
    QCOMPARE(d.Control(kIdOk)->accessibleName(), QStringLiteral("Ok"));
    QCOMPARE(d.Control(kIdOther)->accessibleName(), QStringLiteral("Another"));
    QCOMPARE(d.Control(kIdFrame)->accessibleName(), QStringLiteral("Friend"));
  }

  void editsKeepWhatTheDiaryCanStore() {
    TRecordingDlg d(nullptr, kTemplate);
    d.show();
    auto* name = d.ControlAs<QLineEdit>(kIdName);
    auto* shout = d.ControlAs<QLineEdit>(kIdShout);
    name->setFocus();
    // Both halves of the emoji are refused, but the spaces on either side of it are kept: Z, o, ë,
    // space, space makes the five characters that kIdName allows.
    TypeText(name, QStringLiteral("Zoë 😀 and more"));
    QCOMPARE(name->text(), QStringLiteral("Zoë  "));  // the emoji refused, cut at five
    shout->setFocus();
    TypeText(shout, QStringLiteral("cat"));
    QCOMPARE(shout->text(), QStringLiteral("CAT"));
  }

  void buttonsSendTheirIds() {
    TRecordingDlg d(nullptr, kTemplate);
    for (int id : {kIdOk, kIdCancel, kIdHelp, kIdOther})
      QTest::mouseClick(d.ControlAs<QPushButton>(id), Qt::LeftButton);
    // Comparing the whole list checks the order too, and that a click sends its id just once.
    QCOMPARE(d.pressed, (std::vector<int>{kIdOk, kIdCancel, kIdHelp, kIdOther}));
  }

  // Enter presses the push button that has the focus; from anywhere else it
  // presses the default button. F1 is Help wherever the focus is.
  void enterPressesTheFocusedButtonAndF1IsHelp_data() {
    // The columns are int, and QTest wants the streamed values to have exactly the column's type,
    // hence the casts of the key values in the rows.
    QTest::addColumn<int>("focus");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("pressed");
    QTest::newRow("Enter on Another") << kIdOther << int(Qt::Key_Return) << kIdOther;
    QTest::newRow("keypad Enter on Cancel") << kIdCancel << int(Qt::Key_Enter) << kIdCancel;
    QTest::newRow("Enter on Help") << kIdHelp << int(Qt::Key_Return) << kIdHelp;
    QTest::newRow("Enter on the default") << kIdOk << int(Qt::Key_Return) << kIdOk;
    QTest::newRow("Enter in a field") << kIdName << int(Qt::Key_Return) << kIdOk;
    QTest::newRow("Enter in a list without a chosen line") << kIdMany << int(Qt::Key_Return) << kIdOk;
    QTest::newRow("F1 in a field") << kIdName << int(Qt::Key_F1) << kIdHelp;
    QTest::newRow("F1 on a button") << kIdOther << int(Qt::Key_F1) << kIdHelp;
  }
  void enterPressesTheFocusedButtonAndF1IsHelp() {
    QFETCH(int, focus);
    QFETCH(int, key);
    QFETCH(int, pressed);
    TRecordingDlg d(nullptr, kTemplate);
    d.show();
    d.activateWindow();
    // Keyboard focus and shortcuts work only in the active window, so the key must wait until the
    // window system has made this one active.
    QVERIFY(QTest::qWaitForWindowActive(&d));
    d.Control(focus)->setFocus();
    // The keypad's Enter is a key of its own, Key_Enter, and comes with the keypad modifier as it
    // does from a real keyboard.
    QTest::keyClick(d.Control(focus), Qt::Key(key),
                    key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
    // Exactly one id is expected, so a key handled both by the focused button and by the dialog's
    // default would fail.
    QCOMPARE(d.pressed, std::vector<int>{pressed});
  }

  // Every dialog at every text size: larger text makes the whole dialog larger
  // with its layout kept, and no control's text is cut off.
  void everyDialogFitsItsTextAtEverySize_data() {
    QTest::addColumn<int>("dialog");
    QTest::addColumn<double>("scale");
    // Gives one row for each pair of template and scale, named by both, so a failure tells which
    // dialog broke at which size.
    for (const TDialogTemplate& t : DialogTemplates())
      for (double scale : {1.0, 1.25, 1.5})
        QTest::newRow(qPrintable(QStringLiteral("%1 at %2").arg(t.id).arg(scale))) << t.id << scale;
  }
  void everyDialogFitsItsTextAtEverySize() {
    QFETCH(int, dialog);
    QFETCH(double, scale);
    // The dialog takes the scale while it is constructed and keeps it, so the global value can go
    // back to 1.0 right after, ahead of the checks.
    SetDialogTextScale(scale);
    const TDialogTemplate& t = *FindDialogTemplate(dialog);
    TRecordingDlg d(nullptr, t);
    SetDialogTextScale(1.0);
    QCOMPARE(d.font().pixelSize(), qRound(kDialogBaseFontPixels * scale));
    QCOMPARE(d.width(), qRound(t.w * kDialogUnitX * scale));
    QCOMPARE(d.height(), qRound(t.h * kDialogUnitY * scale));
    for (const TControlTemplate& c : t.controls) {
      const QString text = FromWin1252(c.text).remove(QLatin1Char('&'));
      // An unnumbered control without text has nothing that could be cut off.
      if (c.id < 0 && text.isEmpty()) continue;
      // A drop-down list's template height is that of its opened list: closed,
      // the box is one line high, at its place and width.
      const QRect place = DialogUnitsToPixelsAt(c, scale);
      QWidget* w = nullptr;
      // Labels all have the id -1, so a control is found by its expected rectangle instead. Only
      // direct children are searched, since inner parts such as a list's viewport have coordinates
      // relative to another widget.
      for (QWidget* child : d.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        auto* combo = qobject_cast<QComboBox*>(child);
        if (combo ? child->geometry() == QRect(place.topLeft(),
                                               QSize(place.width(), combo->sizeHint().height()))
                  : child->geometry() == place)
          w = child;
      }
      QVERIFY2(w, qPrintable(QString::number(c.id) + text));
      QVERIFY2(d.rect().contains(w->geometry()), qPrintable(QString::number(c.id) + text));
      const QFontMetrics m(w->font());
      if (auto* label = qobject_cast<QLabel*>(w)) {
        // The height of 10000 is as good as no limit: wrapped text takes as many lines as the
        // label's width calls for, and the result is then held against the real height. Without
        // word wrap, a line that is too long shows as too much width.
        const QRect needed = m.boundingRect(QRect(0, 0, label->width(), 10000),
                                            label->wordWrap() ? Qt::TextWordWrap : 0, text);
        QVERIFY2(needed.width() <= label->width() && needed.height() <= label->height(),
                 qPrintable(QStringLiteral("%1: %2x%3 in %4x%5").arg(text).arg(needed.width())
                                .arg(needed.height()).arg(label->width()).arg(label->height())));
      } else if (auto* button = qobject_cast<QPushButton*>(w)) {
        // The button must leave 4 pixels beyond its text, so a text 40 pixels wide needs a button
        // of at least 44.
        QVERIFY2(m.horizontalAdvance(text) + 4 <= button->width() &&
                     m.height() <= button->height(),
                 qPrintable(QStringLiteral("%1: %2 in %3x%4").arg(text)
                                .arg(m.horizontalAdvance(text)).arg(button->width())
                                .arg(button->height())));
      } else if (auto* edit = qobject_cast<QLineEdit*>(w)) {
        // Only the height counts here, as a line edit scrolls text that is too wide.
        QVERIFY2(m.height() <= edit->height(), qPrintable(QString::number(c.id)));
      }
    }
  }

  // A frame's lines lie on its rectangle, its title stands on the top line, and
  // the lines show under a light and a dark palette alike: black frames in the
  // window's text colour, gray ones clearly apart from the window's colour.
  void framesAreDrawnOnTheirRectangleInColoursThatShow_data() {
    QTest::addColumn<QColor>("window");
    QTest::addColumn<QColor>("text");
    QTest::newRow("light") << QColor(239, 239, 239) << QColor(Qt::black);
    QTest::newRow("dark") << QColor(40, 40, 40) << QColor(230, 230, 230);
  }
  void framesAreDrawnOnTheirRectangleInColoursThatShow() {
    QFETCH(QColor, window);
    QFETCH(QColor, text);
    // The palette must be set before the dialog is made and stay until grab() has painted it. It
    // is restored right after the picture is taken, before a check can leave the test.
    const QPalette before = QApplication::palette();
    QPalette palette = before;
    palette.setColor(QPalette::Window, window);
    palette.setColor(QPalette::WindowText, text);
    QApplication::setPalette(palette);
    const TDialogTemplate& t = *FindDialogTemplate(kDlgContacts);
    TRecordingDlg d(nullptr, t);
    const QImage shot = d.grab().toImage();
    QApplication::setPalette(before);
    // Lightness runs from 0 to 255. With the 60 asked for below, a gray line may be at most 179 on
    // the light window of 239, and must be at least 100 on the dark one of 40.
    auto apart = [](const QColor& a, const QColor& b) { return std::abs(a.lightness() - b.lightness()); };
    // Counted so that the test cannot pass by finding no frames to look at.
    int frames = 0;
    for (const TControlTemplate& c : t.controls) {
      if (c.kind != K::BlackFrame && c.kind != K::GrayFrame) continue;
      ++frames;
      const QRect r = DialogUnitsToPixels(c.x, c.y, c.w, c.h);
      const QString what = FromWin1252(c.text) + QStringLiteral(" at %1,%2").arg(c.x).arg(c.y);
      // The top line near the right end (clear of a title), the left and the bottom.
      for (const QPoint& on : {QPoint(r.right() - 3, r.top()), QPoint(r.left(), r.center().y()),
                               QPoint(r.center().x(), r.bottom())}) {
        const QColor line = shot.pixelColor(on);
        if (c.kind == K::BlackFrame)
          QVERIFY2(line == text, qPrintable(what + QStringLiteral(": ") + line.name()));
        else
          QVERIFY2(apart(line, window) >= 60, qPrintable(what + QStringLiteral(": ") + line.name()));
      }
      // Just inside the lines is the window.
      QCOMPARE(shot.pixelColor(r.right() - 3, r.top() + 3), window);
      QCOMPARE(shot.pixelColor(r.left() + 3, r.center().y()), window);
      // The remaining checks are about the title, which an empty text does not have.
      if (FromWin1252(c.text).isEmpty()) continue;
      const QLabel* title = nullptr;
      // The template gives no link to the widget, so the frame is recognised by its rectangle.
      for (const TFrameBox* f : d.findChildren<TFrameBox*>())
        if (f->geometry() == r) title = f->TitleLabel();
      QVERIFY2(title, qPrintable(what));
      QCOMPARE(title->text(), FromWin1252(c.text));
      // The title straddles the line: it begins above the frame's top edge and ends below it.
      QVERIFY2(title->geometry().top() < r.top() && title->geometry().bottom() > r.top(),
               qPrintable(what));
      QVERIFY(r.contains(title->geometry().left(), r.top()));
    }
    QCOMPARE(frames, 4);
  }

  // A desktop whose normal text is larger than the dialogs' own gets its size in
  // every dialog, and the dialog grows with it.
  void dialogTextIsNeverSmallerThanTheDesktops() {
    const QFont before = QGuiApplication::font();
    QFont big = before;
    big.setPixelSize(16);
    QGuiApplication::setFont(big);
    // Made at scale 1.0, so its 16 pixels come from the application font alone.
    TRecordingDlg d(nullptr, kTemplate);
    SetDialogTextScale(1.5);
    // The scale multiplies the desktop's size when that is the larger one: 16 * 1.5 = 24, not 12 *
    // 1.5 = 18.
    const int largest = DialogFontPixels();
    SetDialogTextScale(1.0);
    QGuiApplication::setFont(before);
    QCOMPARE(d.font().pixelSize(), 16);
    // Sizes grow by 16/12 from the base font of 12 pixels: 320 becomes 426.67, rounded to 427, and
    // 380 becomes 506.67, rounded to 507.
    QCOMPARE(d.size(), QSize(qRound(160 * 2 * 16 / 12.0), qRound(190 * 2 * 16 / 12.0)));
    QCOMPARE(largest, 24);
  }

  void tabOrderFollowsTheTemplateAndCanBeSet() {
    TRecordingDlg d(nullptr, kTemplate);
    auto* own = new QCheckBox(QStringLiteral("Weekends"));
    // The supplied widget becomes a child of the dialog, which then owns and deletes it, and takes
    // over the place at 5,140 of 40 by 20 units, doubled to pixels.
    QCOMPARE(d.SupplyControl(kIdOwn, own), own);
    QCOMPARE(d.Control(kIdOwn), own);
    QCOMPARE(own->geometry(), QRect(10, 280, 80, 40));
    QCOMPARE(own->parentWidget(), &d);
    // the supplied control sits where the template put its place
    QCOMPARE(NextTabStop(d.Control(kIdChoice)), own);
    QCOMPARE(NextTabStop(d.Control(kIdName)), d.Control(kIdShout));

    // Only the listed controls are put in sequence: Cancel now follows the name field, where
    // kIdShout came before.
    d.SetTabOrder({kIdOk, kIdName, kIdCancel});
    QCOMPARE(NextTabStop(d.Control(kIdOk)), d.Control(kIdName));
    QCOMPARE(NextTabStop(d.Control(kIdName)), d.Control(kIdCancel));
  }

  // The runner that runs a dialog is the one its messages go to, so a test's
  // runner answers them too and no real message box opens.
  void theRunnerThatRunsADialogAnswersItsMessages_data() {
    QTest::addColumn<bool>("ready");
    QTest::newRow("ready") << true;
    QTest::newRow("not ready") << false;
  }
  void theRunnerThatRunsADialogAnswersItsMessages() {
    QFETCH(bool, ready);
    TAskingDlg d(nullptr, kTemplate);
    d.ready = ready;
    TScriptedRunner runner;
    // The single scripted answer is used up by the message from ReadyToRun. The question asked
    // during the run finds none left and gets IDOK, which is why asked is IDOK and not IDNO below.
    runner.answers = {IDNO};
    int asked = 0;
    // Stands in for the user while the dialog runs; its return value becomes the result of
    // RunDialog.
    runner.onDialog = [&](QDialog&) {
      asked = d.Message(1050, TMsgIcon::Question, TMsgButtons::YesNoCancel, {"Today"});
      return IDOK;
    };
    // When ReadyToRun says no, the run gives IDCANCEL and onDialog is not called, so one message
    // is shown instead of two.
    QCOMPARE(runner.RunDialog(d), ready ? IDOK : IDCANCEL);
    QCOMPARE(&d.Runner(), &runner);
    QCOMPARE(runner.dialogsRun, ready ? 1 : 0);
    // ReadyToRun asks first, with the runner already set.
    QCOMPARE(runner.shown.size(), size_t{ready ? 2u : 1u});
    QCOMPARE(runner.shown.front().id, 1096);
    if (ready) QCOMPARE(asked, IDOK);
  }
};

// QTEST_MAIN supplies main() with a QApplication. The moc file must be included after the class,
// because Q_OBJECT stands in a .cpp file.
QTEST_MAIN(DialogTest)
#include "dialog_test.moc"

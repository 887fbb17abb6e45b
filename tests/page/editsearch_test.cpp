/*
 * Drives a real diary page editor in a shown window and checks what it stores, refuses, finds and
 * replaces. Text goes in as stored bytes, by key events, through the clipboard or from an input
 * method, and is read back as bytes, so that the size limit and the character set are tested at
 * the point where they matter. Refusals are seen through the Refused signal, and message boxes
 * through a scripted runner that collects them. QtTest calls init and cleanup around each data
 * row, so rows share no window, editor or messages; the clipboard and the dialog text scale belong
 * to the whole process and are reset by hand.
 */
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>
#include <QTextCursor>

#include <memory>
#include <string>

#include "page/editsearch.h"
#include "page/findreplace.h"
#include "page/findreplacedlg.h"
#include "platform/help/helpwindow.h"
#include "resources/commands.h"
#include "resources/dialogs.h"
#include "tests/support/scriptedrunner.h"

namespace {

// Counted in stored bytes, not in characters on the screen: a line break is stored as CR LF and
// uses two.
constexpr long kLimit = 65534;
const QString kPageFull = QStringLiteral("This page is full.");
// For text that is refused as it stands: typed, sent by an input method or given as a replacement.
// The page stays as it was.
const QString kCannotKeep = QStringLiteral("That character cannot be kept in the diary.");
// For pasted text, which is not refused but brought into a form the page can keep.
const QString kChanged =
    QStringLiteral("Characters the diary cannot keep were changed or left out.");

// The three routes by which text reaches the page. They arrive as different Qt events and follow
// different rules when the text does not fit, so the tables name the route.
enum class TWay { Typed, Pasted, InputMethod };

QByteArray Stored(const TEditSearch& e) {
  std::string s = e.GetStoredText();
  return QByteArray(s.data(), static_cast<qsizetype>(s.size()));
}

// The size is passed along, so a zero byte inside the text would not cut it short.
void SetStored(TEditSearch& e, const QByteArray& bytes) {
  e.SetStoredText(std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())));
}

// Equal positions give a bare cursor, different ones a selection. textCursor() returns a copy, so
// nothing moves until it is set back.
void PlaceCursor(TEditSearch& e, int anchor, int position) {
  QTextCursor c = e.textCursor();
  c.setPosition(anchor);
  c.setPosition(position, QTextCursor::KeepAnchor);
  e.setTextCursor(c);
}

// Sends the press with its text attached, because characters such as "ő" or an emoji have no key
// code that QTest::keyClick could press.
void Type(TEditSearch& e, const QString& text) {
  QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, text);
  QApplication::sendEvent(&e, &press);
}

void Commit(TEditSearch& e, const QString& text) {
  QInputMethodEvent ev;
  ev.setCommitString(text);
  QApplication::sendEvent(&e, &ev);
}

void Insert(TEditSearch& e, TWay way, const QString& text) {
  switch (way) {
    case TWay::Typed: Type(e, text); break;
    case TWay::Pasted:
      QGuiApplication::clipboard()->setText(text);
      e.DoCommand(CM_EDITPASTE);
      break;
    case TWay::InputMethod: Commit(e, text); break;
  }
}

// Null until the dialog has been made, so callers check the result before using it.
TFindReplaceDlg* Dialog(TEditSearch& e, const char* name) {
  return e.findChild<TFindReplaceDlg*>(QLatin1String(name));
}

// Ends the whole run when the control is missing. QVERIFY cannot be used here, as it returns
// without a value, and a null pointer would crash the caller with no hint of the cause.
template <class T>
T* Part(TFindReplaceDlg* dlg, int id) {
  T* w = dlg->ControlAs<T>(id);
  if (!w) qFatal("the dialog has no control %d", id);
  return w;
}

}  // namespace

// Lets a TWay travel through the QVariant of a data column. The macro has to stand outside the
// namespace.
Q_DECLARE_METATYPE(TWay)

class EditSearchTest : public QObject {
  Q_OBJECT

  std::unique_ptr<QMainWindow> window;
  // Owned by the window as its child, so it is not deleted here and dangles once the window is
  // gone.
  TEditSearch* edit = nullptr;
  // Takes the place of real message boxes, which would wait for a click; what would have been
  // shown is kept in its list.
  TScriptedRunner runner;

  // Fills the Replace dialog's fields and presses one of its buttons.
  void PressReplace(int button, const QString& what, const QString& with,
                    bool matchCase = false, bool wholeWord = false) {
    edit->DoCommand(CM_EDITREPLACE);
    TFindReplaceDlg* dlg = Dialog(*edit, "replaceDialog");
    // A failure here leaves just this helper; the calling test goes on and fails at its own
    // checks.
    QVERIFY(dlg && dlg->isVisible());
    Part<QLineEdit>(dlg, kIdFindWhat)->setText(what);
    Part<QLineEdit>(dlg, kIdReplaceWith)->setText(with);
    Part<QCheckBox>(dlg, kIdFindMatchCase)->setChecked(matchCase);
    Part<QCheckBox>(dlg, kIdFindWholeWord)->setChecked(wholeWord);
    Part<QPushButton>(dlg, button)->click();
  }

  QString Selected() const { return edit->textCursor().selectedText(); }

  // "hello world!" with "hello" selected, the "!" typed (so there is an undo
  // step) and "clip" on the clipboard: every edit key would change something.
  void PrepareForKeys() {
    SetStored(*edit, "hello world");
    PlaceCursor(*edit, 11, 11);
    // Typed rather than stored, since setting the stored text leaves nothing to undo.
    QTest::keyClick(edit, Qt::Key_Exclam);
    PlaceCursor(*edit, 0, 5);
    QGuiApplication::clipboard()->setText(QStringLiteral("clip"));
  }

private slots:
  void init() {
    // A new runner forgets the messages of the row before, so tests can count from zero.
    runner = TScriptedRunner{};
    window = std::make_unique<QMainWindow>();
    edit = new TEditSearch(window.get(), 100, kLimit);
    edit->SetRunner(&runner);
    window->setCentralWidget(edit);
    window->resize(500, 300);
    window->show();
    window->activateWindow();
    // Keyboard focus needs an active window; without the wait, the first key presses could be
    // lost.
    QVERIFY(QTest::qWaitForWindowActive(window.get()));
    edit->setFocus();
    // The clipboard outlives the window, and text left by an earlier test would enable Paste.
    QGuiApplication::clipboard()->clear();
  }

  void cleanup() {
    // Runs after a failed test too, so a scale left at 1.5 halfway through does not reach the next
    // one.
    SetDialogTextScale(1.0);
    edit = nullptr;
    window.reset();
  }

  void storedTextRoundTrip_data() {
    QTest::addColumn<QByteArray>("stored");
    QTest::addColumn<QByteArray>("expected");
    QTest::addColumn<int>("lines");
    // The 128 bytes from 128 to 255, among them the few that Windows-1252 leaves unassigned: these
    // must come back unchanged too, or opening and saving a page would alter it.
    QByteArray high;
    for (int b = 128; b < 256; ++b) high += static_cast<char>(b);
    QTest::newRow("empty") << QByteArray() << QByteArray() << 1;
    QTest::newRow("CR LF") << QByteArray("Dear diary,\r\nsunny.\r\n")
                           << QByteArray("Dear diary,\r\nsunny.\r\n") << 3;
    QTest::newRow("bytes 128-255") << high + "\r\n" + high << high + "\r\n" + high << 2;
    // A lone CR, a lone LF and a CR LF pair are one break apiece. The input has four breaks and so
    // five lines, the last two empty, and is stored with four CR LF pairs: 3 + 8 = 11 bytes.
    QTest::newRow("lone CR and LF")
        << QByteArray("a\rb\nc\r\n\r") << QByteArray("a\r\nb\r\nc\r\n\r\n") << 5;
  }
  void storedTextRoundTrip() {
    QFETCH(QByteArray, stored);
    QFETCH(QByteArray, expected);
    QFETCH(int, lines);
    SetStored(*edit, stored);
    QCOMPARE(edit->blockCount(), lines);
    QCOMPARE(Stored(*edit), expected);
    // StoredSize has to agree with the bytes really written, because the limit is judged by it.
    QCOMPARE(edit->StoredSize(), expected.size());
    QCOMPARE(edit->IsEmpty(), expected.isEmpty());
  }

  void storedTextShowsTheCharacters() {
    SetStored(*edit, QByteArray("caf\xe9 \x80 5\r\nend"));
    QCOMPARE(edit->toPlainText(), QStringLiteral(u"café € 5\nend"));
  }

  void setStoredTextStartsAFreshPage() {
    SetStored(*edit, "first page");
    QTest::keyClicks(edit, "abc");
    QVERIFY(edit->IsModified());
    QVERIFY(edit->CommandEnabled(CM_EDITUNDO));

    SetStored(*edit, "second page");
    QVERIFY(!edit->IsModified());
    QVERIFY(!edit->CommandEnabled(CM_EDITUNDO));
    // Called although the command is disabled: it must do nothing, or undo would bring the first
    // page's text into the second.
    edit->DoCommand(CM_EDITUNDO);
    QCOMPARE(Stored(*edit), QByteArray("second page"));

    QTest::keyClick(edit, Qt::Key_X);
    QVERIFY(edit->IsModified());
    edit->ClearModify();
    QVERIFY(!edit->IsModified());
  }

  // With the limit at 65534, one letter on 65533 bytes just fits, while Return there would need
  // 65535 and is refused; on 65532 bytes it fits exactly. Replacing one selected character or
  // overwriting one adds no bytes, so both work on a full page.
  void typingAtTheLimit_data() {
    QTest::addColumn<int>("length");
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("selectFirst");
    QTest::addColumn<bool>("overwrite");
    QTest::addColumn<bool>("refused");
    const int k = static_cast<int>(kLimit);
    QTest::newRow("last byte") << k - 1 << int(Qt::Key_Y) << false << false << false;
    QTest::newRow("full page") << k << int(Qt::Key_Y) << false << false << true;
    QTest::newRow("line break takes two") << k - 1 << int(Qt::Key_Return) << false << false << true;
    QTest::newRow("line break fits") << k - 2 << int(Qt::Key_Return) << false << false << false;
    QTest::newRow("over a selection") << k << int(Qt::Key_Y) << true << false << false;
    QTest::newRow("overwriting") << k << int(Qt::Key_Y) << false << true << false;
    QTest::newRow("tab on a full page") << k << int(Qt::Key_Tab) << false << false << true;
  }
  void typingAtTheLimit() {
    QFETCH(int, length);
    QFETCH(int, key);
    QFETCH(bool, selectFirst);
    QFETCH(bool, overwrite);
    QFETCH(bool, refused);
    SetStored(*edit, QByteArray(length, 'x'));
    if (overwrite) QTest::keyClick(edit, Qt::Key_Insert);
    // Overwriting starts at the front, because at the end of the page there is no character to
    // replace and the key would have to insert.
    if (selectFirst)
      PlaceCursor(*edit, 0, 1);
    else if (overwrite)
      PlaceCursor(*edit, 0, 0);
    else
      PlaceCursor(*edit, length, length);
    QSignalSpy spy(edit, &TEditSearch::Refused);

    QTest::keyClick(edit, Qt::Key(key));
    QCOMPARE(spy.count(), refused ? 1 : 0);
    if (refused) {
      QCOMPARE(spy.at(0).at(0).toString(), kPageFull);
      QCOMPARE(edit->StoredSize(), length);
      // A refused key must not mark the page as changed, or the child would seem to have something
      // to save.
      QVERIFY(!edit->IsModified());
    } else {
      QVERIFY(edit->IsModified());
      QCOMPARE(edit->StoredSize(), Stored(*edit).size());
      QVERIFY(edit->StoredSize() <= kLimit);
    }
  }

  // A paste keeps as much of its start as fits, whereas an input method's text goes in whole or
  // not at all. Room is the number of free bytes, and a selection adds its own length to it, since
  // it is replaced.
  void insertingPastTheLimit_data() {
    QTest::addColumn<TWay>("way");
    QTest::addColumn<int>("room");
    QTest::addColumn<int>("selected");  // characters selected at the page's end
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("inserted");  // what the page gains
    QTest::addColumn<bool>("full");
    QTest::newRow("paste fits") << TWay::Pasted << 4 << 0 << "abcd" << QByteArray("abcd") << false;
    QTest::newRow("paste keeps what fits")
        << TWay::Pasted << 4 << 0 << "abcde" << QByteArray("abcd") << true;
    // 2 letters, 2 bytes for the break and 2 letters make 6. Were CR and LF taken as two breaks,
    // this would need 8.
    QTest::newRow("pasted CR LF is one break")
        << TWay::Pasted << 6 << 0 << "ab\r\ncd" << QByteArray("ab\r\ncd") << false;
    // The lone LF grows to CR LF: 2 + 2 + 1 fill the 5 bytes, and the "d" is dropped.
    QTest::newRow("pasted LF takes two")
        << TWay::Pasted << 5 << 0 << "ab\ncd" << QByteArray("ab\r\nc") << true;
    // After "ab" one byte is free, but the break needs two, so the paste stops there and the byte
    // stays unused.
    QTest::newRow("no half line break")
        << TWay::Pasted << 3 << 0 << "ab\ncd" << QByteArray("ab") << true;
    QTest::newRow("paste on a full page")
        << TWay::Pasted << 0 << 0 << "abc" << QByteArray() << true;
    // The page is full, but the two selected characters make way for "ab"; the "c" finds no room.
    QTest::newRow("paste over a selection")
        << TWay::Pasted << 0 << 2 << "abc" << QByteArray("ab") << true;
    // Two things happen at once: "ł" becomes "l", and "z" no longer fits. One message is given,
    // and it is the one about the full page.
    QTest::newRow("changed and full") << TWay::Pasted << 2 << 0 << QStringLiteral(u"\u0142\u20acz")
                                      << QByteArray("l\x80") << true;
    QTest::newRow("input method fits")
        << TWay::InputMethod << 2 << 0 << "ab" << QByteArray("ab") << false;
    QTest::newRow("input method too long is refused whole")
        << TWay::InputMethod << 2 << 0 << "abc" << QByteArray() << true;
  }
  void insertingPastTheLimit() {
    QFETCH(TWay, way);
    QFETCH(int, room);
    QFETCH(int, selected);
    QFETCH(QString, text);
    QFETCH(QByteArray, inserted);
    QFETCH(bool, full);
    const int length = static_cast<int>(kLimit) - room;
    SetStored(*edit, QByteArray(length, 'x'));
    PlaceCursor(*edit, length - selected, length);
    QSignalSpy spy(edit, &TEditSearch::Refused);

    Insert(*edit, way, text);
    QCOMPARE(spy.count(), full ? 1 : 0);
    if (full) QCOMPARE(spy.at(0).at(0).toString(), kPageFull);
    // When nothing goes in, the selection must survive as well, so the whole page is expected
    // back.
    const QByteArray kept = inserted.isEmpty() ? QByteArray(length, 'x')
                                               : QByteArray(length - selected, 'x') + inserted;
    QCOMPARE(Stored(*edit), kept);
    QCOMPARE(edit->StoredSize(), kept.size());
    QCOMPARE(edit->IsModified(), !inserted.isEmpty());
  }

  void charactersOutsideTheCodePage_data() {
    QTest::addColumn<TWay>("way");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("page");    // afterwards
    QTest::addColumn<QString>("reason");  // empty: nothing said
    QTest::newRow("typed euro") << TWay::Typed << QStringLiteral(u"€") << QStringLiteral(u"page€")
                                << QString();
    QTest::newRow("typed o double acute")
        << TWay::Typed << QStringLiteral(u"ő") << QStringLiteral("page") << kCannotKeep;
    QTest::newRow("typed emoji") << TWay::Typed << QStringLiteral(u"😀") << QStringLiteral("page")
                                 << kCannotKeep;
    // The same "ő" that is refused when typed becomes "o" when pasted. The emoji has no close form
    // and is left out, while the spaces on both sides of it stay, hence two spaces before "é".
    QTest::newRow("pasted strangers in their closest form")
        << TWay::Pasted << QStringLiteral(u" ő ł 😀 é") << QStringLiteral(u"page o l  é")
        << kChanged;
    // Nothing is left to insert, so the page stays unmodified, but the child is still told why.
    QTest::newRow("pasted emoji alone")
        << TWay::Pasted << QStringLiteral(u"😀") << QStringLiteral("page") << kChanged;
    QTest::newRow("pasted zero character")
        << TWay::Pasted << QStringLiteral("a") + QChar(0) + QStringLiteral("b")
        << QStringLiteral("pageab") << kChanged;
    QTest::newRow("pasted no-break space") << TWay::Pasted << QStringLiteral(u"a\u00a0b")
                                           << QStringLiteral(u"pagea\u00a0b") << QString();
    QTest::newRow("input method") << TWay::InputMethod << QStringLiteral(u"日本")
                                  << QStringLiteral("page") << kCannotKeep;
    QTest::newRow("zero character")
        << TWay::InputMethod << QString(QChar(0)) << QStringLiteral("page") << kCannotKeep;
  }
  void charactersOutsideTheCodePage() {
    QFETCH(TWay, way);
    QFETCH(QString, text);
    QFETCH(QString, page);
    QFETCH(QString, reason);
    SetStored(*edit, "page");
    PlaceCursor(*edit, 4, 4);
    QSignalSpy spy(edit, &TEditSearch::Refused);

    Insert(*edit, way, text);
    // toRawText, because toPlainText turns a no-break space into a plain one and would hide the
    // difference.
    QCOMPARE(edit->document()->toRawText(), page);
    QCOMPARE(edit->StoredSize(), Stored(*edit).size());
    QCOMPARE(edit->IsModified(), page != QStringLiteral("page"));
    QCOMPARE(spy.count(), reason.isEmpty() ? 0 : 1);
    if (!reason.isEmpty()) QCOMPARE(spy.at(0).at(0).toString(), reason);
  }

  // Left to itself, Qt's editor answers Shift+Enter with a line separator inside the same block.
  // Here it has to start a new block like Enter does, so that the break is stored as CR LF: "a",
  // CR, LF, "b" make 4 bytes.
  void everyLineBreakIsANewLine_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::newRow("Enter") << int(Qt::Key_Return) << int(Qt::NoModifier);
    QTest::newRow("Shift+Enter") << int(Qt::Key_Return) << int(Qt::ShiftModifier);
    QTest::newRow("keypad Enter") << int(Qt::Key_Enter) << int(Qt::KeypadModifier);
  }
  void everyLineBreakIsANewLine() {
    QFETCH(int, key);
    QFETCH(int, modifiers);
    SetStored(*edit, "ab");
    PlaceCursor(*edit, 1, 1);
    QTest::keyClick(edit, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QCOMPARE(edit->blockCount(), 2);
    QCOMPARE(Stored(*edit), QByteArray("a\r\nb"));
    QCOMPARE(edit->StoredSize(), 4);
  }

  void clearAllIsOneUndoStep() {
    SetStored(*edit, "line one\r\nline two");
    QVERIFY(edit->CommandEnabled(CM_EDITCLEAR));
    edit->DoCommand(CM_EDITCLEAR);
    QVERIFY(edit->IsEmpty());
    QVERIFY(edit->IsModified());
    QVERIFY(!edit->CommandEnabled(CM_EDITCLEAR));
    edit->DoCommand(CM_EDITUNDO);
    QCOMPARE(Stored(*edit), QByteArray("line one\r\nline two"));
    // Undo is spent after one step, which shows that clearing was not recorded in several pieces.
    QVERIFY(!edit->CommandEnabled(CM_EDITUNDO));
  }

  void replaceAll_data() {
    QTest::addColumn<QByteArray>("page");
    QTest::addColumn<QString>("what");
    QTest::addColumn<QString>("with");
    QTest::addColumn<bool>("matchCase");
    QTest::addColumn<bool>("wholeWord");
    QTest::addColumn<QByteArray>("expected");
    // The search must go on behind the text just put in. Otherwise the new "a" would match again
    // and the replacing would not end; three "a" become six.
    QTest::newRow("replacement holds the search") << QByteArray("aaa") << "a"
                                                  << "aa" << false << false << QByteArray("aaaaaa");
    QTest::newRow("any case") << QByteArray("Cat cat CAT") << "cat"
                              << "dog" << false << false << QByteArray("dog dog dog");
    QTest::newRow("match case") << QByteArray("Cat cat CAT") << "cat"
                                << "dog" << true << false << QByteArray("Cat dog CAT");
    // A full stop ends a word, so "cat." matches, while "cats" and "concat" do not.
    QTest::newRow("whole word") << QByteArray("cat cats concat cat.") << "cat"
                                << "dog" << false << true << QByteArray("dog cats concat dog.");
    QTest::newRow("over lines, to nothing") << QByteArray("a-b\r\n-c-") << "-"
                                            << "" << false << false << QByteArray("ab\r\nc");
  }
  void replaceAll() {
    QFETCH(QByteArray, page);
    QFETCH(QString, what);
    QFETCH(QString, with);
    QFETCH(bool, matchCase);
    QFETCH(bool, wholeWord);
    QFETCH(QByteArray, expected);
    SetStored(*edit, page);
    PressReplace(kIdReplaceAll, what, with, matchCase, wholeWord);
    QCOMPARE(Stored(*edit), expected);
    QVERIFY(edit->IsModified());
    // A successful run shows no message.
    QVERIFY(runner.shown.empty());
    edit->DoCommand(CM_EDITUNDO);
    QCOMPARE(Stored(*edit), page);
    QVERIFY(!edit->CommandEnabled(CM_EDITUNDO));
  }

  // The size is judged for the outcome as a whole. If matches were replaced until the page was
  // full, "all, page full" would leave it half changed; instead the bytes and the modified flag
  // stay as they were. For the single replacement, "aaaa" for "a" adds 3 bytes where 2 are free.
  void replacingPastTheLimitIsRefused_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("with");
    QTest::addColumn<QString>("reason");
    QTest::newRow("all, page full") << "replaceAll"
                                    << "aa" << kPageFull;
    QTest::newRow("all, stranger") << "replaceAll" << QStringLiteral(u"ő") << kCannotKeep;
    QTest::newRow("one, page full") << "replace"
                                    << "aaaa" << kPageFull;
    QTest::newRow("one, stranger") << "replace" << QStringLiteral(u"ő") << kCannotKeep;
  }
  void replacingPastTheLimitIsRefused() {
    QFETCH(QString, button);
    QFETCH(QString, with);
    QFETCH(QString, reason);
    // Three matches and two bytes of room: "aa" for each would need three.
    const QByteArray page = QByteArray(static_cast<int>(kLimit) - 8, 'x') + " a a a";
    SetStored(*edit, page);
    const int last = static_cast<int>(page.size()) - 1;
    // Selects the last "a", so that Replace has a match in hand and acts at the first press
    // instead of just finding one.
    PlaceCursor(*edit, last, last + 1);
    QSignalSpy spy(edit, &TEditSearch::Refused);
    PressReplace(button == QLatin1String("replace") ? kIdReplace : kIdReplaceAll, "a", with);
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).toString(), reason);
    QCOMPARE(Stored(*edit), page);
    QVERIFY(!edit->IsModified());
  }

  // A press replaces the selection if it is a match and then moves to the next one. The matches
  // with this case start at 5 and 10, and "dog" is as long as "cat", so the second start does not
  // shift.
  void replaceStepsThroughTheMatches() {
    SetStored(*edit, "Cat, cat, cat");
    PlaceCursor(*edit, 0, 3);
    // The selection is no match with Match case, so the first press only finds.
    PressReplace(kIdReplace, "cat", "dog", true);
    QCOMPARE(Stored(*edit), QByteArray("Cat, cat, cat"));
    QCOMPARE(edit->textCursor().selectionStart(), 5);
    QCOMPARE(Selected(), QStringLiteral("cat"));
    TFindReplaceDlg* dlg = Dialog(*edit, "replaceDialog");
    Part<QPushButton>(dlg, kIdReplace)->click();
    QCOMPARE(Stored(*edit), QByteArray("Cat, dog, cat"));
    QCOMPARE(edit->textCursor().selectionStart(), 10);
    Part<QPushButton>(dlg, kIdReplace)->click();
    QCOMPARE(Stored(*edit), QByteArray("Cat, dog, dog"));
    // The last replacement is made first, and then the search for another match fails and says so.
    QCOMPARE(runner.shown.size(), size_t(1));
    QCOMPARE(QString::fromStdString(runner.shown[0].text), QStringLiteral("Cannot find \"cat\"."));
    // Stepwise replacements are undone one at a time, unlike Replace All.
    edit->DoCommand(CM_EDITUNDO);
    QCOMPARE(Stored(*edit), QByteArray("Cat, dog, cat"));
  }

  // "First" is the start of the match found from the cursor, "then" the one after it. The search
  // does not wrap round: "dog cat" searched down from 1 finds no "dog", as the one at 0 lies
  // behind.
  void findNext_data() {
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("what");
    QTest::addColumn<bool>("matchCase");
    QTest::addColumn<bool>("wholeWord");
    QTest::addColumn<bool>("up");
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("first");  // -1: not found
    QTest::addColumn<int>("then");   // where find next goes on to
    QTest::newRow("down, any case") << "Cat cat CAT"
                                    << "cat" << false << false << false << 0 << 0 << 4;
    QTest::newRow("down, match case") << "Cat cat CAT cat"
                                      << "cat" << true << false << false << 0 << 4 << 12;
    QTest::newRow("whole word") << "cats cat concat cat"
                                << "cat" << false << true << false << 0 << 5 << 16;
    QTest::newRow("up from the end") << "cat cat cat"
                                     << "cat" << false << false << true << 11 << 8 << 4;
    // The second "cat" covers 4 to 7 and so reaches past the cursor at 6. Going up, a match must
    // end at or before the cursor, which leaves the one at 0.
    QTest::newRow("up, not overlapping") << "cat cat"
                                         << "cat" << false << false << true << 6 << 0 << -1;
    // From 19, the end of "concat" is no whole word, 9 is one, "cats" at 4 is passed over, and 0
    // is the next.
    QTest::newRow("up, whole word") << "cat cats cat concat"
                                    << "cat" << false << true << true << 19 << 9 << 0;
    QTest::newRow("down, none after") << "dog cat"
                                      << "dog" << false << false << false << 1 << -1 << -1;
    QTest::newRow("whole word, none") << "cats"
                                      << "cat" << false << true << false << 0 << -1 << -1;
  }
  void findNext() {
    QFETCH(QString, page);
    QFETCH(QString, what);
    QFETCH(bool, matchCase);
    QFETCH(bool, wholeWord);
    QFETCH(bool, up);
    QFETCH(int, from);
    QFETCH(int, first);
    QFETCH(int, then);
    SetStored(*edit, page.toLatin1());
    PlaceCursor(*edit, from, from);

    edit->DoCommand(CM_EDITFIND);
    TFindReplaceDlg* dlg = Dialog(*edit, "findDialog");
    QVERIFY(dlg && dlg->isVisible());
    Part<QLineEdit>(dlg, kIdFindWhat)->setText(what);
    Part<QCheckBox>(dlg, kIdFindMatchCase)->setChecked(matchCase);
    Part<QCheckBox>(dlg, kIdFindWholeWord)->setChecked(wholeWord);
    Part<QRadioButton>(dlg, up ? kIdFindUp : kIdFindDown)->setChecked(true);
    Part<QPushButton>(dlg, kIdOk)->click();

    // Counts the messages expected so far. A search that finds something must add none, so both
    // branches compare the number.
    size_t messages = 0;
    auto check = [&](int expected) {
      if (expected < 0) {
        QCOMPARE(runner.shown.size(), ++messages);
        const TMessage& m = runner.shown.back();
        QCOMPARE(m.id, page::kMsgNotFound);
        QCOMPARE(QString::fromStdString(m.text), QStringLiteral("Cannot find \"%1\".").arg(what));
        QCOMPARE(m.icon, TMsgIcon::Information);
        QCOMPARE(m.buttons, TMsgButtons::Ok);
      } else {
        QCOMPARE(runner.shown.size(), messages);
        QCOMPARE(edit->textCursor().selectionStart(), expected);
        QCOMPARE(edit->textCursor().selectionEnd(), expected + what.size());
      }
    };
    check(first);
    // A failed QCOMPARE inside the lambda returns from the lambda alone, so the test has to stop
    // here itself.
    if (QTest::currentTestFailed()) return;
    // Find Next must work from the remembered search, with the dialog put away.
    dlg->hide();
    edit->DoCommand(CM_EDITFINDNEXT);  // the same search again, with the same options
    check(then);
    QVERIFY(!edit->IsModified());
  }

  void findNextWithoutASearchOpensFind() {
    QVERIFY(edit->CommandEnabled(CM_EDITFINDNEXT));
    edit->DoCommand(CM_EDITFINDNEXT);
    TFindReplaceDlg* dlg = Dialog(*edit, "findDialog");
    QVERIFY(dlg && dlg->isVisible());
    // OK stays disabled while the field is empty, so an empty search cannot be started.
    QVERIFY(!Part<QPushButton>(dlg, kIdOk)->isEnabled());
    QVERIFY(runner.shown.empty());
  }

  // The dialogs are built from their templates like every other: fields named
  // by their labels, only characters a page can keep, Escape closes, F1 helps,
  // and the page can still be written in beside them.
  void findAndReplaceDialogsAreBuiltLikeTheOthers_data() {
    QTest::addColumn<int>("command");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("caption");
    QTest::newRow("find") << static_cast<int>(CM_EDITFIND) << "findDialog" << "Find";
    QTest::newRow("replace") << static_cast<int>(CM_EDITREPLACE) << "replaceDialog" << "Replace";
  }
  void findAndReplaceDialogsAreBuiltLikeTheOthers() {
    QFETCH(int, command);
    QFETCH(QString, name);
    QFETCH(QString, caption);
    edit->DoCommand(command);
    TFindReplaceDlg* dlg = Dialog(*edit, name.toLatin1().constData());
    QVERIFY(dlg && dlg->isVisible());
    QCOMPARE(dlg->windowTitle(), caption);
    QVERIFY(!dlg->isModal());
    auto* what = Part<QLineEdit>(dlg, kIdFindWhat);
    QCOMPARE(what->accessibleName(), QStringLiteral("Find what"));
    // The focus may arrive only after the window system has answered, so up to two seconds are
    // allowed for it.
    QVERIFY(what->hasFocus() || QTest::qWaitFor([&] { return what->hasFocus(); }, 2000));
    // The characters are sent singly as key events, so the field judges them as it would typing:
    // "ő" is dropped and the others stay.
    for (QChar ch : QStringLiteral(u"caf\u00e9 \u0151k"))
      QTest::sendKeyEvent(QTest::Click, what, Qt::Key_unknown, QString(ch), Qt::NoModifier);
    QCOMPARE(what->text(), QStringLiteral(u"café k"));  // "ő" has no Windows-1252 code
    // The Find dialog has no such field, and Part would end the run looking for it.
    if (command == CM_EDITREPLACE)
      QCOMPARE(Part<QLineEdit>(dlg, kIdReplaceWith)->accessibleName(),
               QStringLiteral("Replace with"));
    QTest::keyClick(what, Qt::Key_F1);
    QVERIFY(HelpWindowInstance());
    QCOMPARE(HelpWindowInstance()->CurrentSource(), HelpTopicUrl(kHelpContextFindReplace));
    // Deleted at once, so that Escape below and the next row do not meet a help window still open.
    delete HelpWindowInstance();
    QTest::keyClick(what, Qt::Key_Escape);
    QVERIFY(!dlg->isVisible());
  }

  // A dialog put away is made again at the text size the child chose since; one
  // still open stays the same dialog.
  void findAndReplaceFollowTheTextSize_data() { findAndReplaceDialogsAreBuiltLikeTheOthers_data(); }
  void findAndReplaceFollowTheTextSize() {
    QFETCH(int, command);
    QFETCH(QString, name);
    // The expected sizes come from the template, in dialog units times the pixels of a unit, so a
    // changed layout does not break this test.
    const TDialogTemplate& t =
        *FindDialogTemplate(command == CM_EDITFIND ? kDlgFind : kDlgReplace);
    edit->DoCommand(command);
    TFindReplaceDlg* dlg = Dialog(*edit, name.toLatin1().constData());
    QVERIFY(dlg);
    QCOMPARE(dlg->size(), QSize(t.w * kDialogUnitX, t.h * kDialogUnitY));
    SetDialogTextScale(1.5);
    edit->DoCommand(command);
    QCOMPARE(Dialog(*edit, name.toLatin1().constData()), dlg);
    QCOMPARE(dlg->size(), QSize(t.w * kDialogUnitX, t.h * kDialogUnitY));
    dlg->hide();
    edit->DoCommand(command);
    // Set back right after the dialog is made; the one just built keeps the size of 1.5.
    SetDialogTextScale(1.0);
    // Looked up afresh, since dlg may point to a deleted dialog by now. Finding exactly one also
    // shows that the old dialog is gone and does not linger beside the new one.
    const QList<TFindReplaceDlg*> all = edit->findChildren<TFindReplaceDlg*>(name);
    QCOMPARE(all.size(), 1);
    QVERIFY(all[0]->isVisible());
    QCOMPARE(all[0]->size(), QSize(qRound(t.w * kDialogUnitX * 1.5), qRound(t.h * kDialogUnitY * 1.5)));
    QCOMPARE(all[0]->font().pixelSize(), qRound(kDialogBaseFontPixels * 1.5));
  }

  // Calls the search function directly at the ends of the text. Upwards from 2, "ab" in "ab" ends
  // right at the cursor and is found at 0, but in "xab" it ends at 3 and is not. An empty search
  // gives -1 rather than a match of no length.
  void findTextKeepsWithinThePage_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("what");
    QTest::addColumn<bool>("up");
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("found");
    QTest::newRow("at the very start, up") << "ab"
                                           << "ab" << true << 2 << 0;
    QTest::newRow("at the very end, down") << "xab"
                                           << "ab" << false << 1 << 1;
    QTest::newRow("up from before any") << "xab"
                                        << "ab" << true << 2 << -1;
    QTest::newRow("empty search") << "ab"
                                  << "" << false << 0 << -1;
    QTest::newRow("longer than the page") << "ab"
                                          << "abc" << true << 2 << -1;
  }
  void findTextKeepsWithinThePage() {
    QFETCH(QString, text);
    QFETCH(QString, what);
    QFETCH(bool, up);
    QFETCH(int, from);
    QFETCH(int, found);
    TFindOptions o;
    o.up = up;
    QCOMPARE(FindText(text, what, from, o), qsizetype(found));
  }

  void enablers() {
    for (int id : {CM_EDITUNDO, CM_EDITCUT, CM_EDITCOPY, CM_EDITPASTE, CM_EDITDELETE, CM_EDITCLEAR,
                   CM_EDITFIND, CM_EDITREPLACE, CM_EDITFINDNEXT})
      QVERIFY(edit->HandlesCommand(id));
    QVERIFY(!edit->HandlesCommand(CM_FILESAVE));

    // These three stay enabled on an empty page too, unlike the commands that need text, a
    // selection, an undo step or a filled clipboard.
    const int always[] = {CM_EDITFIND, CM_EDITREPLACE, CM_EDITFINDNEXT};
    for (int id : always) QVERIFY(edit->CommandEnabled(id));
    for (int id : {CM_EDITUNDO, CM_EDITCUT, CM_EDITCOPY, CM_EDITDELETE, CM_EDITCLEAR, CM_EDITPASTE})
      QVERIFY2(!edit->CommandEnabled(id), qPrintable(QString::number(id)));

    QTest::keyClicks(edit, "hello world");
    QVERIFY(edit->CommandEnabled(CM_EDITUNDO));
    QVERIFY(edit->CommandEnabled(CM_EDITCLEAR));
    QVERIFY(!edit->CommandEnabled(CM_EDITCOPY));

    // Selects "hello " with its space, so that deleting leaves "world". The selection is then
    // gone, and Delete is disabled again.
    PlaceCursor(*edit, 0, 6);
    for (int id : {CM_EDITCUT, CM_EDITCOPY, CM_EDITDELETE}) QVERIFY(edit->CommandEnabled(id));
    edit->DoCommand(CM_EDITDELETE);
    QCOMPARE(edit->toPlainText(), QStringLiteral("world"));
    QVERIFY(!edit->CommandEnabled(CM_EDITDELETE));

    QGuiApplication::clipboard()->setText(QStringLiteral("clip"));
    QVERIFY(edit->CommandEnabled(CM_EDITPASTE));
    for (int id : always) QVERIFY(edit->CommandEnabled(id));
  }

  // The rows come from the program's own accelerator table, so a key added there is tested without
  // a change here.
  void windowAcceleratorsWinOverTheEdit_data() {
    QTest::addColumn<QKeySequence>("key");
    for (const TAccelerator& a : MainAccelerators()) {
      const QString text = QString::fromStdString(a.key);
      QTest::newRow(qPrintable(text)) << QKeySequence::fromString(text, QKeySequence::PortableText);
    }
  }
  void windowAcceleratorsWinOverTheEdit() {
    QFETCH(QKeySequence, key);
    auto* action = new QAction(window.get());
    // A focused text editor normally claims its own editing keys before window shortcuts are
    // tried. The shortcut fires here only if the page lets the key pass.
    action->setShortcut(key);
    action->setShortcutContext(Qt::WindowShortcut);
    window->addAction(action);
    QSignalSpy triggered(action, &QAction::triggered);

    PrepareForKeys();
    QVERIFY(edit->hasFocus());

    QTest::keyClick(edit, key[0].key(), key[0].keyboardModifiers());
    QCOMPARE(triggered.count(), 1);
    // The action ran, and the editor must not have acted as well. The text, the clipboard and the
    // selection were prepared so that an editing key would leave a trace in one of them.
    QCOMPARE(edit->toPlainText(), QStringLiteral("hello world!"));
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("clip"));
    QCOMPARE(Selected(), QStringLiteral("hello"));
  }

  // The older editing keys, which the page handles itself. Ctrl+Del empties the whole page, where
  // Qt's own binding would delete up to the end of a word. Alt+Backspace takes back the typed "!".
  void editKeysWithoutAWindowShortcut_data() {
    QTest::addColumn<QKeySequence>("key");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("clipboard");
    QTest::newRow("Shift+Del cuts") << QKeySequence(Qt::SHIFT | Qt::Key_Delete) << " world!"
                                    << "hello";
    QTest::newRow("Ctrl+Ins copies") << QKeySequence(Qt::CTRL | Qt::Key_Insert) << "hello world!"
                                     << "hello";
    QTest::newRow("Shift+Ins pastes") << QKeySequence(Qt::SHIFT | Qt::Key_Insert) << "clip world!"
                                      << "clip";
    QTest::newRow("Ctrl+Del clears all") << QKeySequence(Qt::CTRL | Qt::Key_Delete) << ""
                                         << "clip";
    QTest::newRow("Alt+Backspace undoes")
        << QKeySequence(Qt::ALT | Qt::Key_Backspace) << "hello world"
        << "clip";
  }
  void editKeysWithoutAWindowShortcut() {
    QFETCH(QKeySequence, key);
    QFETCH(QString, text);
    QFETCH(QString, clipboard);
    PrepareForKeys();
    QTest::keyClick(edit, key[0].key(), key[0].keyboardModifiers());
    QCOMPARE(edit->toPlainText(), text);
    QCOMPARE(QGuiApplication::clipboard()->text(), clipboard);
  }

  // In overwrite mode "z" takes the place of "a"; after the second Insert, "y" goes in between and
  // the text grows. The signal carries the new state, true and then false.
  void insertSwitchesOverwrite() {
    QSignalSpy spy(edit, &TEditSearch::OverwriteChanged);
    SetStored(*edit, "abc");
    PlaceCursor(*edit, 0, 0);
    QTest::keyClick(edit, Qt::Key_Insert);
    QVERIFY(edit->IsOverwrite());
    QTest::keyClick(edit, Qt::Key_Z);
    QCOMPARE(edit->toPlainText(), QStringLiteral("zbc"));
    QTest::keyClick(edit, Qt::Key_Insert);
    QVERIFY(!edit->IsOverwrite());
    QTest::keyClick(edit, Qt::Key_Y);
    QCOMPARE(edit->toPlainText(), QStringLiteral("zybc"));
    QCOMPARE(spy.count(), 2);
    QCOMPARE(spy.at(0).at(0).toBool(), true);
    QCOMPARE(spy.at(1).at(0).toBool(), false);
  }

  // The inactive highlight is set to another colour, and the editor must put the active one in its
  // place. Otherwise a match would fade as soon as the Find dialog has the focus, which is just
  // when it has to be seen.
  void selectionStaysVisibleWithoutFocus() {
    QPalette p = edit->palette();
    p.setColor(QPalette::Active, QPalette::Highlight, Qt::darkGreen);
    p.setColor(QPalette::Inactive, QPalette::Highlight, Qt::lightGray);
    edit->setPalette(p);
    QCOMPARE(edit->palette().color(QPalette::Inactive, QPalette::Highlight), QColor(Qt::darkGreen));
    QCOMPARE(edit->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    QCOMPARE(edit->lineWrapMode(), QPlainTextEdit::WidgetWidth);
    // The name is made from the control number 100 given to the constructor in init.
    QCOMPARE(edit->objectName(), QStringLiteral("ctl100"));
    QCOMPARE(edit->accessibleName(), QStringLiteral("Diary page"));
  }

  // Two features mark words at once: each one's marks stay while the other's
  // change, and none of them touches the text, the cursor or the modified flag.
  void marksOfEachOwnerStayApart() {
    SetStored(*edit, "one two three");
    PlaceCursor(*edit, 2, 2);
    // Builds a mark from its own cursor on the document, so the cursor of the child is not moved.
    auto mark = [this](int from, int to) {
      QTextEdit::ExtraSelection m;
      m.cursor = QTextCursor(edit->document());
      m.cursor.setPosition(from);
      m.cursor.setPosition(to, QTextCursor::KeepAnchor);
      m.format.setBackground(Qt::yellow);
      return m;
    };
    // Sorted, because the order in which the owners' marks are kept does not matter here.
    auto marked = [this] {
      QStringList words;
      for (const QTextEdit::ExtraSelection& m : edit->extraSelections())
        words << m.cursor.selectedText();
      words.sort();
      return words;
    };
    edit->SetMarks(QStringLiteral("spelling"), {mark(8, 13)});
    edit->SetMarks(QStringLiteral("reading"), {mark(0, 3)});
    QCOMPARE(marked(), (QStringList{"one", "three"}));
    // A new list replaces the earlier one of the same owner, and an empty list removes it; "three"
    // belongs to the other owner and stays through both.
    edit->SetMarks(QStringLiteral("reading"), {mark(4, 7)});
    QCOMPARE(marked(), (QStringList{"three", "two"}));
    edit->SetMarks(QStringLiteral("reading"), {});
    QCOMPARE(marked(), (QStringList{"three"}));
    QCOMPARE(edit->toPlainText(), QStringLiteral("one two three"));
    QCOMPARE(edit->textCursor().position(), 2);
    QVERIFY(!edit->IsModified());
  }
};

// Starts a QApplication and runs the private slots as tests; a slot ending in _data supplies the
// rows for the one named before it. The moc output is included below because the Q_OBJECT class
// lives in a source file.
QTEST_MAIN(EditSearchTest)
#include "editsearch_test.moc"

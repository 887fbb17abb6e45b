// Reading the page aloud as a child uses it: the lit word follows the voice
// (on a clock the test moves), the child's cursor, text and modified flag stay,
// the page scrolls to the word, and Escape, typing or a change stop it.

#include "speech/pagereader.h"

#include <QMainWindow>
#include <QScrollBar>
#include <QSignalSpy>
#include <QtTest>

#include "page/editsearch.h"
#include "platform/textcodec.h"
#include "resources/strings.h"
#include "tests/support/fakesound.h"

class PageReaderTest : public QObject {
  Q_OBJECT

  std::unique_ptr<QMainWindow> window_;
  // The window owns the page once it is the central widget, so this pointer is dead after
  // cleanup() and init() sets it anew for the next test or data row.
  TEditSearch* page_ = nullptr;
  TPageReader* reader_ = nullptr;
  std::unique_ptr<TFakeSoundDevice> device_;

  // A plain setPosition moves anchor and position together; KeepAnchor then moves the position
  // alone. An anchor above the position therefore makes a backward selection: 15 and 5 in "Cats
  // nap. Dogs run fast." cover "nap. Dogs ". Equal values leave a bare cursor.
  void Show(const char* stored, int anchor, int position) {
    page_->SetStoredText(stored);
    QTextCursor c = page_->textCursor();
    c.setPosition(anchor);
    c.setPosition(position, QTextCursor::KeepAnchor);
    page_->setTextCursor(c);
  }

  // Plays on until the reading is over, noting each word as it is lit.
  QStringList PlayToTheEnd() {
    QStringList lit;
    // Rendered to the end first, so every word is known before any is heard.
    if (!QTest::qWaitFor([this] { return device_->drained.load(); }, 5000)) return {"(not rendered)"};
    const std::int64_t step = speech::SampleRate() / 20;
    // The bound on heard ends the loop shortly past the written sound even if the reading does not
    // end by itself, which the wait below then notes as "(not ended)".
    while (reader_->IsReading() && device_->heard <= device_->written + step) {
      device_->heard += step;
      reader_->Speaker().Poll();
      const QString word = reader_->LitWord().selectedText();
      // Several polls can find the same word still lit, so a word equal to the last one noted is
      // left out. A text that says one word twice running would show it once here.
      if (!word.isEmpty() && (lit.isEmpty() || lit.back() != word)) lit << word;
    }
    // All heard: the reading ends once its threads are done, at a poll.
    if (!QTest::qWaitFor([this] { return !reader_->IsReading(); }, 5000)) lit << "(not ended)";
    return lit;
  }

  // The lit word as the page draws it.
  QStringList Marked() const {
    // Read from the page's own extra selections and not from LitWord(), so a test can tell that
    // the mark itself is gone and not just the reader's idea of it.
    QStringList words;
    for (const QTextEdit::ExtraSelection& m : page_->extraSelections()) words << m.cursor.selectedText();
    return words;
  }

private slots:
  void init() {
    window_ = std::make_unique<QMainWindow>();
    page_ = new TEditSearch(window_.get(), 100, 64000);
    window_->setCentralWidget(page_);
    // Small enough that the forty lines of the scrolling test overflow it. The window must also be
    // exposed before rectangles and scroll positions mean anything.
    window_->resize(400, 200);
    window_->show();
    QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
    page_->setFocus();
    reader_ = new TPageReader(page_);
    device_ = std::make_unique<TFakeSoundDevice>();
    device_->Attach(reader_->Speaker());
  }

  void cleanup() {
    // The window goes first and takes the page with it, while the device attached to the reader's
    // speaker still exists.
    window_.reset();
    device_.reset();
  }

  void theLitWordFollowsTheVoiceFromTheCursor_data() {
    QTest::addColumn<QByteArray>("stored");
    QTest::addColumn<int>("anchor");
    QTest::addColumn<int>("position");
    QTest::addColumn<QStringList>("lit");
    QTest::newRow("from the cursor") << QByteArray("Cats nap. Dogs run fast.") << 10 << 10
                                     << QStringList{"Dogs", "run", "fast"};
    // Here "nap" ends at position 8, so at 11 no word is left to read and the reading falls back
    // to the whole page.
    QTest::newRow("the whole page when no word follows the cursor")
        << QByteArray("Cats nap.\r\n ") << 11 << 11 << QStringList{"Cats", "nap"};
    QTest::newRow("the selection only") << QByteArray("Cats nap. Dogs run fast.") << 15 << 5
                                        << QStringList{"nap", "Dogs"};
    // The words after the break show that places in the stored bytes and places in the page stay
    // in step: a slip at the "\r\n" would light the wrong letters from "No" on.
    QTest::newRow("Windows-1252 letters, over a line break")
        << QByteArray("Zo\xEB ate cr\xE8me.\r\nNo caf\xE9 today.") << 0 << 0
        << QStringList{QString::fromUtf8("Zoë"), "ate", QString::fromUtf8("crème"), "No",
                       QString::fromUtf8("café"), "today"};
  }
  void theLitWordFollowsTheVoiceFromTheCursor() {
    QFETCH(QByteArray, stored);
    QFETCH(int, anchor);
    QFETCH(int, position);
    QFETCH(QStringList, lit);
    Show(stored.constData(), anchor, position);
    const QString text = page_->toPlainText();
    QVERIFY(reader_->Start({}));
    QCOMPARE(PlayToTheEnd(), lit);
    // Over: nothing is lit, and the page is as the child left it.
    QVERIFY(!reader_->IsReading());
    QVERIFY(Marked().isEmpty());
    QCOMPARE(page_->toPlainText(), text);
    // Anchor and position are compared apart, so a backward selection such as 15 to 5 must stay
    // backward and not merely cover the same text.
    QCOMPARE(page_->textCursor().anchor(), anchor);
    QCOMPARE(page_->textCursor().position(), position);
    QVERIFY(!page_->IsModified());
  }

  void aChangedPageStaysChanged() {
    Show("Hello there.", 0, 0);
    QTest::keyClick(page_, Qt::Key_End);
    QTest::keyClicks(page_, " Bye.");
    QVERIFY(page_->IsModified());
    // Home puts the cursor before "Hello", so the three words come from the reading that starts at
    // the cursor and not from the fallback to the whole page.
    QTest::keyClick(page_, Qt::Key_Home);
    QVERIFY(reader_->Start({}));
    QCOMPARE(PlayToTheEnd(), (QStringList{"Hello", "there", "Bye"}));
    QVERIFY(page_->IsModified());
  }

  void thePageScrollsToTheWord() {
    QByteArray stored;
    for (int i = 1; i <= 40; ++i) stored += "Line " + QByteArray::number(i) + ".\r\n";
    Show(stored.constData(), 0, 0);
    QScrollBar* bar = page_->verticalScrollBar();
    QCOMPARE(bar->value(), 0);
    QVERIFY(reader_->Start({}));
    QTRY_VERIFY_WITH_TIMEOUT(device_->drained.load(), 10000);
    // Taken once, before any scrolling: the viewport's rectangle and cursorRect() both use
    // viewport coordinates, so this one stays right while the page moves under it.
    const QRect view = page_->viewport()->rect();
    bool scrolled = false;
    const std::int64_t step = speech::SampleRate() / 10;
    while (reader_->IsReading()) {
      device_->heard += step;
      reader_->Speaker().Poll();
      const QTextCursor word = reader_->LitWord();
      // No word is lit at this moment, so there is no place to check.
      if (word.isNull()) continue;
      QVERIFY2(view.contains(page_->cursorRect(word)), qPrintable(word.selectedText()));
      scrolled = scrolled || bar->value() > 0;
    }
    // Without this the test would also pass if the page never moved, for instance because no word
    // was lit at all.
    QVERIFY(scrolled);
    QCOMPARE(page_->textCursor().position(), 0);
  }

  void escapeTypingOrAChangeStopAtOnce_data() {
    // The number picks the case in the switch of the test, and the text is what the page must hold
    // afterwards. A typed letter both stops the reading and goes in at the cursor, hence "xCats".
    QTest::addColumn<int>("how");
    QTest::addColumn<QString>("text");
    QTest::newRow("Escape") << 0 << "Cats nap. Dogs run fast.";
    QTest::newRow("typing") << 1 << "xCats nap. Dogs run fast.";
    QTest::newRow("a paste") << 2 << "clipCats nap. Dogs run fast.";
    QTest::newRow("another page") << 3 << "Other page.";
  }
  void escapeTypingOrAChangeStopAtOnce() {
    QFETCH(int, how);
    QFETCH(QString, text);
    Show("Cats nap. Dogs run fast.", 0, 0);
    QVERIFY(reader_->Start({}));
    // Waits for the first sound and not for the end of rendering, so the stop may come while more
    // is still being made.
    QTRY_VERIFY_WITH_TIMEOUT(device_->written > 0, 5000);
    // A fifth of a second in, the voice is still on the first word, "Cats".
    device_->heard = speech::SampleRate() / 5;
    reader_->Speaker().Poll();
    QCOMPARE(Marked(), QStringList{"Cats"});
    switch (how) {
      case 0: QTest::keyClick(page_, Qt::Key_Escape); break;
      case 1: QTest::keyClick(page_, Qt::Key_X); break;
      case 2: page_->insertPlainText(QStringLiteral("clip")); break;
      default: page_->SetStoredText("Other page."); break;
    }
    QVERIFY(!reader_->IsReading());
    QVERIFY(Marked().isEmpty());
    QCOMPARE(page_->toPlainText(), text);
    // Far past the end of the sound: a poll after the stop must not light a later word.
    device_->heard = 1 << 30;
    reader_->Speaker().Poll();
    QVERIFY(Marked().isEmpty());
  }

  void whyNothingIsReadIsSaid_data() {
    // A cursor of -1 stands for an empty page and -2 for a selection of blanks; other values are
    // the cursor's place in "Hello there."
    QTest::addColumn<bool>("soundDevice");
    QTest::addColumn<int>("cursor");
    QTest::addColumn<int>("message");
    QTest::newRow("an empty page") << true << -1 << kMsgNothingToRead;
    QTest::newRow("blanks selected") << true << -2 << kMsgNothingToRead;
    QTest::newRow("no sound device") << false << 0 << kMsgNoSoundDevice;
  }
  void whyNothingIsReadIsSaid() {
    QFETCH(bool, soundDevice);
    QFETCH(int, cursor);
    QFETCH(int, message);
    device_->present = soundDevice;
    // Positions 12 to 15 are the three blanks between the sentences. There are words on both
    // sides, so this also shows that a blank selection is not widened to the whole page.
    if (cursor == -2)
      Show("Hello there.   Bye.", 12, 15);
    else
      Show(cursor < 0 ? "" : "Hello there.", std::max(cursor, 0), std::max(cursor, 0));
    QSignalSpy status(reader_, &TPageReader::Status);
    // The result is not looked at, because the outcome is judged by the last Status message,
    // whether it comes at once or later.
    reader_->Start({});
    QTRY_VERIFY_WITH_TIMEOUT(!reader_->IsReading(), 5000);
    QVERIFY(!status.isEmpty());
    QCOMPARE(status.back().at(0).toString(), FromWin1252(LoadString(message)));
    QVERIFY(Marked().isEmpty());
    QCOMPARE(device_->written.load(), 0);
  }
};

// The page is a widget, so this needs the main function that creates a full QApplication.
QTEST_MAIN(PageReaderTest)
#include "pagereader_test.moc"

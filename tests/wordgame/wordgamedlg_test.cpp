// The word game dialog, played as a child would, over a WORDS.DAT in a
// temporary data folder. The random source is scripted, so each test knows
// which sentence comes; message boxes are answered by a scripted runner.

#include "wordgame/wordgamedlg.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QSignalSpy>
#include <QTest>

#include <deque>
#include <memory>

#include "data/diaryuser.h"
#include "platform/animation.h"
#include "platform/help/helpwindow.h"
#include "resources/dialogs.h"
#include "resources/strings.h"
#include "platform/textcodec.h"
#include "tests/support/fakesound.h"
#include "tests/support/scriptedrunner.h"

// The macro specialises a Qt template, so it has to stand at global scope, outside the unnamed
// namespace below.
Q_DECLARE_METATYPE(TMsgIcon)
Q_DECLARE_METATYPE(TMsgButtons)

namespace {

// What the dialog shows in place of a sentence when the first pick fails, whatever the cause: no
// file, no count, or a sentence without its word.
const QString kNoWords = QStringLiteral("Sorry, I have no words, please click Quit to continue.");

// Two sentences: r = 0 picks the first, r = 32767 the second.
const char kTwoSentences[] =
    "[Words]\r\nNumWords=2\r\n"
    "Question1=The ___ says meow.\r\nWord1=CAT\r\n"
    "Question2=A ___ has a long trunk.\r\nWord2=ELEPHANT\r\n";
// The draws are scaled to the number of sentences. By the formula of DrawFor in the shipped words
// test, sentence 2 of 2 is reached from (32768 + 1) / 2 = 16384 on, so 32767 lies well inside the
// second half.
constexpr int kFirst = 0;
constexpr int kSecond = 32767;

// Sends each letter as a key press and release straight to the field, so the box's own rules on
// capitals and length apply, which setText could pass by. The field does not need the focus for
// this.
void TypeInto(QWidget* field, const QString& text) {
  for (QChar c : text)
    QTest::sendKeyEvent(QTest::Click, field, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

// One game: the child, the runner, the scripted draws and the dialog on show.
struct TGame {
  // The user is filled in before the dialog is made from it. The folder gets a closing slash
  // because file names are appended to it directly.
  TGame(const QString& dataDir, std::deque<int> picks) : draws(std::move(picks)) {
    user.Name = "Anna";
    user.DataDirectory = QDir(dataDir).absolutePath().toStdString() + "/";
    dlg = std::make_unique<TWordGameDlg>(nullptr, user);
    dlg->SetRunner(&runner);
    // Set before show(), since the tests count on the first scripted draw for the opening
    // sentence. Once the script is used up, each further draw picks the first sentence. The
    // function holds this, so a TGame must stay where it was built.
    dlg->WordList().SetRandom([this](std::uint16_t) {
      int r = draws.empty() ? kFirst : draws.front();
      if (!draws.empty()) draws.pop_front();
      return r;
    });
    // Shown without a modal loop, so the test goes on and presses the buttons itself; the dialog's
    // result can still be read after it closes.
    dlg->show();
  }

  QLineEdit* Answer() const { return dlg->ControlAs<QLineEdit>(kIdWordAnswer); }
  QString Question() const { return dlg->ControlAs<QLabel>(kIdWordQuestion)->text(); }
  bool Open() const { return dlg->isVisible(); }
  // The text of the latest message box, or an empty string when none was shown.
  QString LastText() const {
    return runner.shown.empty() ? QString() : QString::fromStdString(runner.shown.back().text);
  }

  // The dialog is declared last and so destroyed first, while the user, the runner and the draws
  // that it was given still exist.
  TDiaryUser user;
  TScriptedRunner runner;
  std::deque<int> draws;
  std::unique_ptr<TWordGameDlg> dlg;
};

}  // namespace

// Qt Test runs the private slots in order, each between init() and cleanup(). A slot ending in
// _data fills the table for the slot of the same name, which then runs once for each row, with a
// new folder each time.
class TWordGameDlgTest : public QObject {
  Q_OBJECT

private slots:
  void init();
  void cleanup();

  void builtAsTheTemplateSays();
  void withoutWordsQuitAndAnotherClose_data();
  void withoutWordsQuitAndAnotherClose();
  void answerWithoutWordsGivesAnEmptyWord();
  void rightAnswerClosesOnEnter();
  void nearMissOnQuit_data();
  void nearMissOnQuit();
  void wrongAnswerOnAnother_data();
  void wrongAnswerOnAnother();
  void rightAnswerOnAnotherBringsANewSentence();
  void emptyBox();
  void answerGivesTheWordAndANewSentence();
  void failedLaterPickKeepsTheSentence();
  void enterRunsQuitOrTheFocusedButtonAndEscapeCancels();
  void helpOpensTheGamesTopic();
  void hearItSaysTheGapAsBlank();
  void hearItWithoutASoundDeviceSaysSo();

private:
  void WriteWords(const QByteArray& bytes);
  std::unique_ptr<QTemporaryDir> dir_;
};

void TWordGameDlgTest::init() {
  dir_ = std::make_unique<QTemporaryDir>();
  QVERIFY(dir_->isValid());
}

void TWordGameDlgTest::cleanup() {
  // Takes away a help window that a test opened, so the next test does not meet it. For the tests
  // that opened none this deletes null, which does nothing.
  delete HelpWindowInstance();
  dir_.reset();
}

// Writes the bytes unchanged, line ends included. It has to run before the TGame is built, because
// the dialog reads the list when it opens. A failed check here leaves only this helper, and the
// calling test runs on.
void TWordGameDlgTest::WriteWords(const QByteArray& bytes) {
  QFile f(dir_->filePath(QStringLiteral("WORDS.DAT")));
  QVERIFY(f.open(QIODevice::WriteOnly));
  QCOMPARE(f.write(bytes), bytes.size());
}

void TWordGameDlgTest::builtAsTheTemplateSays() {
  WriteWords(kTwoSentences);
  // Taken after WORDS.DAT is written and with hidden files included, so that anything the game
  // adds to the folder shows up in the comparison at the end.
  const QStringList before = QDir(dir_->path()).entryList(QDir::AllEntries | QDir::Hidden);
  TGame game(dir_->path(), {kFirst});
  QCOMPARE(game.dlg->windowTitle(), QStringLiteral("Wrenquill - Word Game"));
  QVERIFY(game.dlg->Ready());
  QCOMPARE(game.Question(), QStringLiteral("The ___ says meow."));
  QVERIFY(game.dlg->ControlAs<QLabel>(kIdWordQuestion)->wordWrap());

  // Typed letters come out as capitals; the box holds at most 19 of them.
  QTRY_VERIFY(game.Answer()->hasFocus());
  TypeInto(game.Answer(), QStringLiteral("cat"));
  QCOMPARE(game.Answer()->text(), QStringLiteral("CAT"));
  QCOMPARE(game.Answer()->maxLength(), 19);
  QCOMPARE(game.Answer()->accessibleName(), QStringLiteral("The missing word is"));

  // The tab order: answer box, Quit, Another, Answer, Help, Hear It, and round again.
  const int order[] = {kIdWordAnswer, kIdOk,         kIdWordAnother, kIdWordShowAnswer,
                       kIdHelp,       kIdWordHearIt, kIdWordAnswer};
  // The answer box stands at both ends of the list, so the last step checks that the order closes
  // into a ring. The loop stops one short because each step looks at order[i + 1].
  for (size_t i = 0; i + 1 < std::size(order); ++i) {
    QWidget* w = game.dlg->Control(order[i]);
    QWidget* next = w->nextInFocusChain();
    // Qt's focus chain also runs through labels and hidden widgets, which Tab passes over, so they
    // are skipped here. The search ends at the latest when it comes round to w itself.
    while (next->focusPolicy() == Qt::NoFocus || !next->isVisible())
      next = next->nextInFocusChain();
    QCOMPARE(next, game.dlg->Control(order[i + 1]));
  }
  const struct {
    int id;
    const char* name;
  } buttons[] = {{kIdOk, "Quit"},
                 {kIdWordAnother, "Another"},
                 {kIdWordShowAnswer, "Answer"},
                 {kIdHelp, "Help"},
                 {kIdWordHearIt, "Hear It"}};
  for (const auto& b : buttons)
    QCOMPARE(game.dlg->ControlAs<QPushButton>(b.id)->accessibleName(), QString(b.name));

  TAnimation* animation = game.dlg->Animation();
  QVERIFY(animation);
  QCOMPARE(animation->geometry(), QRect(20, 50, 70, 70));
  QVERIFY(animation->TimerRunning());
  QCOMPARE(animation->FrameCount(), 2);
  QCOMPARE(animation->Interval(), 1000);

  // "CAT" is still in the box, so Quit judges it right and shows a message, which the runner
  // answers with IDOK as no answer is queued. Judging and closing are thus covered by the check
  // that nothing is written.
  game.dlg->PressButton(kIdOk);
  // The game only reads.
  QCOMPARE(QDir(dir_->path()).entryList(QDir::AllEntries | QDir::Hidden), before);
}

void TWordGameDlgTest::withoutWordsQuitAndAnotherClose_data() {
  QTest::addColumn<QByteArray>("words");  // empty: no WORDS.DAT at all
  QTest::addColumn<int>("button");
  QTest::addColumn<QString>("typed");
  // Sentence 1 has no Word1, so the draw of kFirst finds a question but no answer, and the pick
  // fails.
  const QByteArray gap = "[Words]\r\nNumWords=2\r\nQuestion1=The ___ says meow.\r\n";
  QTest::newRow("no file, Quit") << QByteArray() << kIdOk << "CAT";
  QTest::newRow("no file, Another") << QByteArray() << kIdWordAnother << "";
  QTest::newRow("no NumWords, Quit") << QByteArray("[Words]\r\nWord1=CAT\r\n") << kIdOk << "C";
  QTest::newRow("missing word, Another") << gap << kIdWordAnother << "CAT";
  // The length of 9 is given because the data starts with a zero byte. Without it the array would
  // end there and be empty, which this table uses for no file.
  QTest::newRow("binary, Quit") << QByteArray("\x00\xff\x01[\x80=\r\n\x7f", 9) << kIdOk << "X";
}

void TWordGameDlgTest::withoutWordsQuitAndAnotherClose() {
  QFETCH(QByteArray, words);
  QFETCH(int, button);
  QFETCH(QString, typed);
  if (!words.isEmpty()) WriteWords(words);
  TGame game(dir_->path(), {kFirst});
  QVERIFY(!game.dlg->Ready());
  QCOMPARE(game.Question(), kNoWords);
  // Some rows type a word first, to show that with no sentence on show there is nothing to judge:
  // the dialog closes without a message.
  TypeInto(game.Answer(), typed);
  game.dlg->PressButton(button);
  QVERIFY(!game.Open());
  QVERIFY(game.runner.shown.empty());
}

void TWordGameDlgTest::answerWithoutWordsGivesAnEmptyWord() {
  // No file is written and no draws are scripted, so the dialog opens without a sentence.
  TGame game(dir_->path(), {});
  game.dlg->PressButton(kIdWordShowAnswer);
  QCOMPARE(game.runner.LastId(), 1251);
  // The empty word leaves a space right before the full stop. Unlike Quit and Another, Answer
  // keeps the dialog open even when there is no sentence to follow.
  QCOMPARE(game.LastText(), QStringLiteral("Ok.. If you really want to cheat Anna, the answer is "
                                           ".\n\nNow I'll have to give you a new word."));
  QVERIFY(game.Open());
  QCOMPARE(game.Question(), kNoWords);
}

void TWordGameDlgTest::rightAnswerClosesOnEnter() {
  WriteWords(kTwoSentences);
  TGame game(dir_->path(), {kFirst});
  QTRY_VERIFY(game.Answer()->hasFocus());
  TypeInto(game.Answer(), QStringLiteral("cat"));
  // Enter in the answer box acts as Quit, which judges the typed word before it closes.
  QTest::keyClick(game.Answer(), Qt::Key_Return);
  QCOMPARE(game.runner.shown.size(), size_t(1));
  QCOMPARE(game.runner.LastId(), 1099);
  QCOMPARE(game.runner.shown.back().icon, TMsgIcon::Information);
  QCOMPARE(game.runner.shown.back().buttons, TMsgButtons::Ok);
  QCOMPARE(game.LastText(), QStringLiteral("Very Good Anna!!!\n\nYou entered the right word and "
                                           "you spelled it correctly."));
  QVERIFY(!game.Open());
  // The result can still be read because closing only hides the dialog; TGame deletes it later.
  QCOMPARE(game.dlg->result(), IDOK);
}

// Both rows type the same near miss; only the reply to the question differs.
void TWordGameDlgTest::nearMissOnQuit_data() {
  QTest::addColumn<int>("reply");
  QTest::addColumn<bool>("staysOpen");
  QTest::newRow("Yes: spell it again") << IDYES << true;
  QTest::newRow("No: stop") << IDNO << false;
}

void TWordGameDlgTest::nearMissOnQuit() {
  QFETCH(int, reply);
  QFETCH(bool, staysOpen);
  WriteWords(kTwoSentences);
  TGame game(dir_->path(), {kFirst});
  TypeInto(game.Answer(), QStringLiteral("CATS"));
  // Queued before the button is pressed, because the question is asked and answered inside
  // PressButton. With an empty queue the runner would reply IDOK, which is neither Yes nor No.
  game.runner.answers = {reply};
  game.dlg->PressButton(kIdOk);
  QCOMPARE(game.runner.LastId(), 1098);
  QCOMPARE(game.runner.shown.back().icon, TMsgIcon::Question);
  QCOMPARE(game.runner.shown.back().buttons, TMsgButtons::YesNo);
  QCOMPARE(game.LastText(),
           QStringLiteral("Oh... That's not correct Anna, but I think you have the right word."
                          "\n\nWould you like to try to spell it correctly?"));
  QCOMPARE(game.Open(), staysOpen);
  // After Yes the misspelled word stays in the box to be corrected, under the same sentence and
  // with the focus back on it.
  if (staysOpen) {
    QCOMPARE(game.Answer()->text(), QStringLiteral("CATS"));
    QCOMPARE(game.Question(), QStringLiteral("The ___ says meow."));
    QTRY_VERIFY(game.Answer()->hasFocus());
  }
}

// Each row names the sentence and the box contents expected after the reply: Yes leaves both as
// they were, while No brings the second sentence and an empty box.
void TWordGameDlgTest::wrongAnswerOnAnother_data() {
  QTest::addColumn<int>("reply");
  QTest::addColumn<QString>("question");
  QTest::addColumn<QString>("box");
  QTest::newRow("Yes: try again") << IDYES << "The ___ says meow."
                                  << "DOG";
  QTest::newRow("No: a new sentence") << IDNO << "A ___ has a long trunk."
                                      << "";
}

void TWordGameDlgTest::wrongAnswerOnAnother() {
  QFETCH(int, reply);
  QFETCH(QString, question);
  QFETCH(QString, box);
  WriteWords(kTwoSentences);
  // The second draw is used up only in the row that answers No.
  TGame game(dir_->path(), {kFirst, kSecond});
  TypeInto(game.Answer(), QStringLiteral("DOG"));
  game.runner.answers = {reply};
  game.dlg->PressButton(kIdWordAnother);
  // "DOG" gets message 1097, the plain wrong answer, where "CATS" in the near-miss test gets 1098.
  // Both ask Yes or No, so the number is what tells them apart.
  QCOMPARE(game.runner.LastId(), 1097);
  QCOMPARE(game.runner.shown.back().buttons, TMsgButtons::YesNo);
  QCOMPARE(game.LastText(), QStringLiteral("Sorry Anna, that's not the right word.\n\nWould you "
                                           "like to try again?"));
  QVERIFY(game.Open());
  QCOMPARE(game.Question(), question);
  QCOMPARE(game.Answer()->text(), box);
  QTRY_VERIFY(game.Answer()->hasFocus());
}

void TWordGameDlgTest::rightAnswerOnAnotherBringsANewSentence() {
  WriteWords(kTwoSentences);
  TGame game(dir_->path(), {kFirst, kSecond});
  TypeInto(game.Answer(), QStringLiteral("cat"));
  // A right answer gets the same praise as on Quit, but the game goes on: the next draw is taken
  // and the box is emptied.
  game.dlg->PressButton(kIdWordAnother);
  QCOMPARE(game.runner.LastId(), 1099);
  QCOMPARE(game.runner.shown.size(), size_t(1));
  QVERIFY(game.Open());
  QCOMPARE(game.Question(), QStringLiteral("A ___ has a long trunk."));
  QCOMPARE(game.Answer()->text(), QString());
  QTRY_VERIFY(game.Answer()->hasFocus());
}

void TWordGameDlgTest::emptyBox() {
  WriteWords(kTwoSentences);
  {
    // Quit with nothing typed stops without a word.
    TGame game(dir_->path(), {kFirst});
    game.dlg->PressButton(kIdOk);
    QVERIFY(!game.Open());
    QVERIFY(game.runner.shown.empty());
  }
  // Another judges even an empty box: it is wrong, and Yes keeps the sentence.
  TGame game(dir_->path(), {kFirst, kSecond});
  // The second draw is scripted but must stay unused: a new sentence in spite of the Yes would
  // show the elephant.
  game.runner.answers = {IDYES};
  game.dlg->PressButton(kIdWordAnother);
  QCOMPARE(game.runner.LastId(), 1097);
  QVERIFY(game.Open());
  QCOMPARE(game.Question(), QStringLiteral("The ___ says meow."));
}

void TWordGameDlgTest::answerGivesTheWordAndANewSentence() {
  // A word written in lower case is given away, and judged, in capitals.
  WriteWords(
      "[Words]\r\nNumWords=2\r\nQuestion1=The ___ says meow.\r\nWord1=cat\r\n"
      "Question2=A ___ has a long trunk.\r\nWord2=ELEPHANT\r\n");
  TGame game(dir_->path(), {kFirst, kSecond});
  // A half-typed word is neither judged nor kept: one message appears, and the box is empty under
  // the new sentence.
  TypeInto(game.Answer(), QStringLiteral("CA"));
  game.dlg->PressButton(kIdWordShowAnswer);
  QCOMPARE(game.runner.shown.size(), size_t(1));
  QCOMPARE(game.runner.LastId(), 1251);
  QCOMPARE(game.runner.shown.back().icon, TMsgIcon::Information);
  QCOMPARE(game.LastText(), QStringLiteral("Ok.. If you really want to cheat Anna, the answer is "
                                           "CAT.\n\nNow I'll have to give you a new word."));
  QCOMPARE(game.Question(), QStringLiteral("A ___ has a long trunk."));
  QCOMPARE(game.Answer()->text(), QString());
  QTRY_VERIFY(game.Answer()->hasFocus());

  // The new sentence is judged by its own word.
  TypeInto(game.Answer(), QStringLiteral("ELEFANT"));
  // "ELEFANT" must count as a near miss of ELEPHANT, message 1098. Had the game held on to CAT, it
  // would be a plain wrong answer and show 1097.
  game.runner.answers = {IDYES};
  game.dlg->PressButton(kIdOk);
  QCOMPARE(game.runner.LastId(), 1098);
}

void TWordGameDlgTest::failedLaterPickKeepsTheSentence() {
  // Sentence 2 has no word: the pick fails and sentence 1 stays with its word.
  WriteWords(
      "[Words]\r\nNumWords=2\r\nQuestion1=The ___ says meow.\r\nWord1=CAT\r\n"
      "Question2=A ___ has a long trunk.\r\n");
  // The first draw opens the game with the complete sentence; the second leads Another to the one
  // without a word.
  TGame game(dir_->path(), {kFirst, kSecond});
  TypeInto(game.Answer(), QStringLiteral("DOG"));
  game.runner.answers = {IDNO};
  game.dlg->PressButton(kIdWordAnother);
  QCOMPARE(game.Question(), QStringLiteral("The ___ says meow."));
  // The box is emptied only when a new sentence comes, so the typed word stays after a failed
  // pick.
  QCOMPARE(game.Answer()->text(), QStringLiteral("DOG"));
  QVERIFY(game.dlg->Ready());

  // Typing the right answer to sentence 1 shows that its word survived the failed pick along with
  // its question. A word lost or replaced would not give message 1099.
  game.Answer()->clear();
  TypeInto(game.Answer(), QStringLiteral("CAT"));
  game.dlg->PressButton(kIdOk);
  QCOMPARE(game.runner.LastId(), 1099);
  QVERIFY(!game.Open());
}

void TWordGameDlgTest::enterRunsQuitOrTheFocusedButtonAndEscapeCancels() {
  WriteWords(kTwoSentences);
  {
    // Enter on a focused button presses that button: Another brings a new
    // sentence and the game goes on.
    TGame game(dir_->path(), {kFirst, kSecond});
    // A widget gets the keyboard focus only in an active window, so the wait for the button's
    // focus below depends on this.
    QVERIFY(QTest::qWaitForWindowActive(game.dlg.get()));
    TypeInto(game.Answer(), QStringLiteral("CAT"));
    auto* another = game.dlg->ControlAs<QPushButton>(kIdWordAnother);
    another->setFocus();
    QTRY_VERIFY(another->hasFocus());
    // "CAT" is right, so Enter taken as Quit would have shown the same message 1099. Only the open
    // dialog and the new sentence prove that Another was pressed.
    QTest::keyClick(another, Qt::Key_Return);
    QCOMPARE(game.runner.LastId(), 1099);
    QVERIFY(game.Open());
    QCOMPARE(game.Question(), QStringLiteral("A ___ has a long trunk."));
  }
  {
    // Enter in the answer box is Quit.
    TGame game(dir_->path(), {kFirst});
    QVERIFY(QTest::qWaitForWindowActive(game.dlg.get()));
    TypeInto(game.Answer(), QStringLiteral("CATS"));
    // No to the near miss lets Quit close the dialog, so both the message and the closing show
    // which button Enter stood for.
    game.runner.answers = {IDNO};
    QTest::keyClick(game.Answer(), Qt::Key_Return);
    QCOMPARE(game.runner.LastId(), 1098);
    QVERIFY(!game.Open());
  }
  TGame game(dir_->path(), {kFirst});
  TypeInto(game.Answer(), QStringLiteral("CAT"));
  // Escape leaves without judging: even the right word in the box brings no message, and the
  // result is IDCANCEL where Quit gives IDOK.
  QTest::keyClick(game.Answer(), Qt::Key_Escape);
  QVERIFY(!game.Open());
  QCOMPARE(game.dlg->result(), IDCANCEL);
  QVERIFY(game.runner.shown.empty());
}

void TWordGameDlgTest::helpOpensTheGamesTopic() {
  WriteWords(kTwoSentences);
  TGame game(dir_->path(), {kFirst});
  game.dlg->PressButton(kIdHelp);
  QVERIFY(HelpWindowInstance());
  // The window must show this game's own topic and not just any page. The game stays open behind
  // it.
  QCOMPARE(HelpWindowInstance()->CurrentSource(), HelpTopicUrl(105));
  QVERIFY(game.Open());
}

// Hear It reads the sentence on show, the gap said as "blank", and never the word;
// the answer box keeps the focus and nothing is judged.
void TWordGameDlgTest::hearItSaysTheGapAsBlank() {
  WriteWords(kTwoSentences);
  TGame game(dir_->path(), {kFirst, kSecond});
  TFakeSoundDevice device;
  // Puts the fake device in place before the first Hear It, so that no real sound output is used.
  device.Attach(game.dlg->Speaker());
  TypeInto(game.Answer(), QStringLiteral("CA"));
  game.dlg->PressButton(kIdWordHearIt);
  // The text is known as soon as the button is pressed, before the sound is done. The three
  // underscores have become the word "blank".
  QCOMPARE(QString::fromStdString(game.dlg->Speaker().Text()), QStringLiteral("The blank says meow."));
  QTRY_VERIFY_WITH_TIMEOUT(device.drained.load(), 5000);
  // Half the sample rate is half a second of sound, enough to show that speech was really made and
  // not just an empty stream.
  QVERIFY(device.written > speech::SampleRate() / 2);
  QVERIFY(game.runner.shown.empty());
  QCOMPARE(game.Answer()->text(), QStringLiteral("CA"));
  QTRY_VERIFY(game.Answer()->hasFocus());
  // A new sentence silences the old one; Hear It then reads the new one.
  game.runner.answers = {IDOK};
  // Answer draws kSecond. Silence is checked straight after the press, without a wait, so the old
  // sentence has to stop before PressButton returns.
  game.dlg->PressButton(kIdWordShowAnswer);
  QVERIFY(!game.dlg->Speaker().IsSpeaking());
  game.dlg->PressButton(kIdWordHearIt);
  QCOMPARE(QString::fromStdString(game.dlg->Speaker().Text()), QStringLiteral("A blank has a long trunk."));
}

void TWordGameDlgTest::hearItWithoutASoundDeviceSaysSo() {
  WriteWords(kTwoSentences);
  TGame game(dir_->path(), {kFirst});
  TFakeSoundDevice device;
  // Makes Open fail, which is how the speaker finds out that there is no sound device.
  device.present = false;
  device.Attach(game.dlg->Speaker());
  // The spy is connected before the press so that a report sent at once would be counted as well.
  QSignalSpy status(game.dlg.get(), &TWordGameDlg::Status);
  game.dlg->PressButton(kIdWordHearIt);
  // The report may come only after the press has returned, so the event loop runs until it
  // arrives, for at most five seconds.
  QTRY_COMPARE_WITH_TIMEOUT(status.count(), 1, 5000);
  QCOMPARE(status[0][0].toString(), FromWin1252(LoadString(kMsgNoSoundDevice)));
  // The news goes out through the Status signal only; a message box would break into the game.
  QVERIFY(game.runner.shown.empty());
  QVERIFY(game.Open());
}

// Supplies main() with the QApplication that widgets need. The .moc file is included after it
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TWordGameDlgTest)
#include "wordgamedlg_test.moc"

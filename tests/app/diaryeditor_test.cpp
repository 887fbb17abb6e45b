/*
 * Drives a whole diary editor against a fresh test diary on disk, with a scripted runner giving
 * the answers a person would give to messages and dialogs. Each test makes its own editor and
 * calls SetupWindow, which may itself ask questions or run the word game, so answers and dialog
 * handlers must be set before the call that needs them. Outcomes are then read from the editor's
 * widgets, from the runner's record of what was shown, and from the settings and page files. The
 * clock is replaced too, so titles and file names can be compared with fixed text.
 */
#include <QDateTime>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QCheckBox>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>

#include "app/diaryeditor.h"
#include "data/entryfile.h"
#include "data/scrambler.h"
#include "page/editsearch.h"
#include "platform/animation.h"
#include "platform/profile.h"
#include "recovery/recoverycopy.h"
#include "resources/commands.h"
#include "resources/dialogs.h"
#include "tests/support/scriptedrunner.h"
#include "tests/support/testdiary.h"
#include "tests/support/testeditor.h"
#include "speech/pagereader.h"
#include "speech/speechchoice.h"
#include "speech/speechoptionsdlg.h"
#include "spelling/spellhelp.h"
#include "tests/support/fakesound.h"
#include "wordgame/wordgamedlg.h"

class DiaryEditorTest : public QObject {
  Q_OBJECT

  std::unique_ptr<TTestDiary> diary;
  // Points into the current diary, so it must be set again whenever the diary is replaced.
  TProfile* settings = nullptr;
  TScriptedRunner runner;
  // The order is year, day, month: {2026, 22, 12} is December 22, 2026, whose page file is
  // 122226.abc.
  TEntryDate today{2026, 22, 12};

  QString DataPath(const QString& name) const { return diary->DataPath(name); }

  // The id serves both as the extension of the page files and as the name of the child's settings
  // section. The clock reads the member at each call, so a test can change today after the editor
  // exists. The fixed placement gives the numbers that tests look for in the settings, such as 11
  // for WindowPosX.
  std::unique_ptr<TDiaryEditor> MakeEditor(const char* id = "abc") {
    auto e = MakeTestEditor(*settings, runner, id);
    e->SetClock([this] { return today; });
    e->SetPlacementSource([] { return TWindowPlacement{11, 22, 700, 500}; });
    e->resize(640, 400);
    return e;
  }

  // Inserts at the cursor as an edit, so the page becomes modified just as it would from typing; a
  // second call continues after the first text.
  void Type(TDiaryEditor& e, const QString& text) {
    e.Edit()->setFocus();
    e.Edit()->insertPlainText(text);
  }

private slots:
  // Runs before each test, and again for each row of a data-driven one, so no file, setting,
  // queued answer or changed date carries over.
  void init() {
    diary = std::make_unique<TTestDiary>();
    settings = &diary->Settings();
    runner = TScriptedRunner{};
    today = TEntryDate{2026, 22, 12};
  }

  void startOpensTodaysPageAndWritesThePlacement() {
    auto e = MakeEditor();
    e->SetupWindow();
    QCOMPARE(QString::fromStdString(e->Title()),
             QStringLiteral("Anna's entry for December 22, 2026"));
    QCOMPARE(QString::fromStdString(e->EntryPath()), DataPath("122226.abc"));
    // The page on screen is already today's and holds no changes, so neither command has anything
    // to do.
    QVERIFY(!e->CommandEnabled(CM_TODAY));
    QVERIFY(!e->CommandEnabled(CM_FILESAVE));
    QVERIFY(e->CommandEnabled(CM_TREASURECHEST));
    QVERIFY(runner.shown.empty());
    // the close check at start-up stores the placement
    QCOMPARE(settings->GetInt("abc", "WindowPosX", -1), 11);
    QCOMPARE(settings->GetInt("abc", "WindowHeight", -1), 500);
    // an empty page that was never saved leaves no file behind
    QVERIFY(!QFile::exists(DataPath("122226.abc")));
  }

  // Compares the file byte for byte, which pins down both the line ending and the scrambling,
  // while the text on screen must stay readable.
  void saveWritesTheScrambledPageAndKeepsTheText() {
    auto e = MakeEditor();
    e->SetupWindow();
    Type(*e, QStringLiteral("Dear diary,\nToday was fun!"));
    QVERIFY(e->CommandEnabled(CM_FILESAVE));
    e->DoCommand(CM_FILESAVE);
    QVERIFY(!e->CommandEnabled(CM_FILESAVE));
    QCOMPARE(e->Edit()->toPlainText(), QStringLiteral("Dear diary,\nToday was fun!"));
    std::string expected = "Dear diary,\r\nToday was fun!";
    // Scrambles the expected text in place. The carriage return has to be in it already, since the
    // file holds "\r\n" where the edit control has "\n".
    ScrambleText(expected, KeyFromText("secret"));
    QCOMPARE(ReadFileBytes(DataPath("122226.abc")), QByteArray::fromStdString(expected));
  }

  // Yes saves and closes, No closes without saving, and Cancel does neither.
  void closeCheckFollowsTheAnswer_data() {
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("allowed");
    QTest::addColumn<bool>("saved");
    QTest::newRow("yes") << IDYES << true << true;
    QTest::newRow("no") << IDNO << true << false;
    QTest::newRow("cancel") << IDCANCEL << false << false;
  }
  void closeCheckFollowsTheAnswer() {
    QFETCH(int, answer);
    QFETCH(bool, allowed);
    QFETCH(bool, saved);
    auto e = MakeEditor();
    e->SetupWindow();
    // SetupWindow has already stored 11 here. Overwriting it with -1 lets the last checks tell a
    // new write from the old one.
    settings->WriteString("abc", "WindowPosX", "-1");
    Type(*e, QStringLiteral("hello"));
    runner.answers = {answer};
    QCOMPARE(e->CanClose(), allowed);
    QCOMPARE(runner.LastId(), 1050);
    QCOMPARE(runner.shown.back().icon, TMsgIcon::Question);
    QCOMPARE(QString::fromStdString(runner.shown.back().text),
             QStringLiteral("Anna's entry for December 22, 2026 has been changed.\nWould you like "
                            "to save this entry?"));
    QCOMPARE(QFile::exists(DataPath("122226.abc")), saved);
    // only an allowed close writes the placement
    QCOMPARE(settings->GetInt("abc", "WindowPosX", 0), allowed ? 11 : -1);
    // Only a save clears the modified flag. After No the close is allowed, yet the page still
    // counts as changed.
    QCOMPARE(e->Edit()->IsModified(), !saved);
  }

  // While the page has unsaved changes a copy of them is kept, scrambled; saving
  // the page or answering No takes it away.
  void unsavedWritingIsKeptUntilSavedOrGivenUp() {
    auto e = MakeEditor();
    e->SetupWindow();
    e->Recovery()->SetTimes(20, 1000);
    const std::string copyPath = e->Recovery()->Path();
    QCOMPARE(QString::fromStdString(copyPath), DataPath(".wrenquill-abc.recovery"));
    // A page just opened has nothing unsaved, so no copy is made of it.
    QTest::qWait(200);
    // The wait gives a wrongly made copy time to appear; checking at once would pass even if one
    // were on its way.
    QVERIFY(!QFile::exists(QString::fromStdString(copyPath)));
    const int16_t key = KeyFromText("secret");
    // Yields the page name and text joined by a colon, or an empty string while no copy can be
    // found, so the retrying comparisons below can poll it until the copy is written.
    auto copyText = [&]() -> QString {
      const auto copy = FindRecoveryCopy(DataPath("").toStdString(), "abc", key);
      return copy ? QString::fromStdString(copy->pageName + ":" + copy->text) : QString();
    };
    Type(*e, QStringLiteral("hello"));
    QTRY_COMPARE_WITH_TIMEOUT(copyText(), QStringLiteral("122226.abc:hello"), 5000);
    // The plain word must not occur in the raw bytes, which shows that the copy on disk is
    // scrambled.
    QVERIFY(!ReadFileBytes(QString::fromStdString(copyPath)).contains("hello"));
    e->DoCommand(CM_FILESAVE);
    QVERIFY(!QFile::exists(QString::fromStdString(copyPath)));

    Type(*e, QStringLiteral(" again"));
    // The copy holds the whole page, including the part already saved, not just the words added
    // since.
    QTRY_COMPARE_WITH_TIMEOUT(copyText(), QStringLiteral("122226.abc:hello again"), 5000);
    runner.answers = {IDNO};
    // No gives the writing up, so the copy has to go even though nothing was saved.
    QVERIFY(e->CanClose());
    QVERIFY(!QFile::exists(QString::fromStdString(copyPath)));
  }

  // Writing that a killed program left unsaved is offered at the next start, and
  // only to its own child. Restore opens its page with it, unsaved, and the page
  // file stays as it was until the child saves; Discard throws it away.
  // Today's own page with writing on it is the case where putting the page on
  // before the offer would let the copy go.
  void writingLeftUnsavedIsOfferedAtTheNextStart_data() {
    // Each answer is tried with yesterday's page and with today's, because today's page is the one
    // a normal start would open anyway.
    QTest::addColumn<int>("answer");
    QTest::addColumn<QString>("pageName");
    QTest::addColumn<QString>("pageDate");
    QTest::newRow("restore") << IDRESTORE << "122126.abc" << "December 21, 2026";
    QTest::newRow("discard") << IDDISCARD << "122126.abc" << "December 21, 2026";
    QTest::newRow("restore today's") << IDRESTORE << "122226.abc" << "December 22, 2026";
    QTest::newRow("discard today's") << IDDISCARD << "122226.abc" << "December 22, 2026";
  }
  void writingLeftUnsavedIsOfferedAtTheNextStart() {
    QFETCH(int, answer);
    QFETCH(QString, pageName);
    QFETCH(QString, pageDate);
    const int16_t key = KeyFromText("secret");
    std::string old = "old words";
    QVERIFY(WritePageFile(DataPath(pageName).toStdString(), key, old, false).ok);
    // Taken before any editor starts, so that a later comparison shows whether the offer alone
    // altered the page file.
    const QByteArray page = ReadFileBytes(DataPath(pageName));
    const std::string copyPath = RecoveryPath(DataPath("").toStdString(), "abc");
    QVERIFY(WriteRecoveryCopy(copyPath, pageName.toStdString(), "old words and lost words", key));
    // The copy is the newer of the two, as a copy of later typing is.
    QFile copyFile(QString::fromStdString(copyPath));
    // QFile can set a file time only while the file is open.
    QVERIFY(copyFile.open(QIODevice::ReadWrite));
    QVERIFY(copyFile.setFileTime(QDateTime::currentDateTime().addSecs(5),
                                 QFileDevice::FileModificationTime));
    copyFile.close();

    // Another child starts first, while abc's copy is there to be found. That start must ask
    // nothing and must also leave the copy alone, or the offer to abc further down would not
    // appear.
    auto other = MakeEditor("bob");
    other->SetupWindow();
    QVERIFY(runner.shown.empty());

    // SetupWindow asks the question itself, so the answer has to be queued before it runs.
    runner.answers = {answer};
    auto e = MakeEditor();
    e->SetupWindow();
    QCOMPARE(runner.LastId(), recovery::kMsgFound);
    QCOMPARE(QString::fromStdString(runner.shown.back().text),
             QStringLiteral("Wrenquill found writing that was not saved on Anna's entry for ") +
                 pageDate + QStringLiteral(".\n\nWould you like to restore it, or discard it?"));
    QCOMPARE(runner.shown.back().buttons, TMsgButtons::RestoreDiscard);
    QCOMPARE(ReadFileBytes(DataPath(pageName)), page);
    if (answer == IDDISCARD) {
      // After Discard the start goes on as usual with today's page, whichever page the copy
      // belonged to.
      QCOMPARE(QString::fromStdString(e->EntryPath()), DataPath("122226.abc"));
      QVERIFY(!QFile::exists(QString::fromStdString(copyPath)));
      return;
    }
    QCOMPARE(QString::fromStdString(e->EntryPath()), DataPath(pageName));
    QCOMPARE(e->Edit()->toPlainText(), QStringLiteral("old words and lost words"));
    // The restored words are not yet in the page file, so the page must count as changed for Save
    // to be enabled and for closing to ask.
    QVERIFY(e->Edit()->IsModified());
    QVERIFY(e->CommandEnabled(CM_FILESAVE));
    // Until the save, the copy is still the only place on disk that has the restored words.
    QVERIFY(QFile::exists(QString::fromStdString(copyPath)));
    e->DoCommand(CM_FILESAVE);
    QCOMPARE(ReadPageFile(DataPath(pageName).toStdString(), key).text,
             std::string("old words and lost words"));
    QVERIFY(!QFile::exists(QString::fromStdString(copyPath)));
  }

  // Walks from today's page to the chest and back, with unsaved text on the page so that leaving
  // it has to ask first.
  void chestChangesCaptionTitleAndEnablers() {
    auto e = MakeEditor();
    e->SetupWindow();
    Type(*e, QStringLiteral("today"));
    // Cancel must stop the switch, not only the save: the title still names today's page.
    runner.answers = {IDCANCEL};
    e->DoCommand(CM_TREASURECHEST);
    QCOMPARE(QString::fromStdString(e->Title()),
             QStringLiteral("Anna's entry for December 22, 2026"));
    runner.answers = {IDYES};
    e->DoCommand(CM_TREASURECHEST);
    QCOMPARE(e->windowTitle(), QStringLiteral("Wrenquill - Treasure Chest"));
    QCOMPARE(QString::fromStdString(e->Title()), QStringLiteral("Anna's Treasure Chest"));
    QCOMPARE(QString::fromStdString(e->EntryPath()), DataPath("CHEST.abc"));
    QVERIFY(!e->CommandEnabled(CM_TREASURECHEST));
    QVERIFY(e->CommandEnabled(CM_TODAY));
    // Yes saved today's page before the chest replaced it, which is why its text can come back
    // below.
    QVERIFY(QFile::exists(DataPath("122226.abc")));
    // a fresh undo history: undo cannot bring today's text into the chest
    QVERIFY(!e->Edit()->CommandEnabled(CM_EDITUNDO));
    e->DoCommand(CM_TODAY);
    QCOMPARE(e->windowTitle(), QStringLiteral("Wrenquill"));
    QCOMPARE(e->Edit()->toPlainText(), QStringLiteral("today"));
    QVERIFY(!e->CommandEnabled(CM_TODAY));
  }

  void aNewPageTakesTheKeys() {
    auto e = MakeEditor();
    // Declared after the editor and so destroyed before it. In the other order the parent would
    // try to delete a child that lives on the stack.
    QLineEdit elsewhere(e.get());
    e->SetupWindow();
    e->show();
    // Keyboard focus is only real in an active window, so without this wait the hasFocus checks
    // would mean nothing.
    QVERIFY(QTest::qWaitForWindowActive(e.get()));
    elsewhere.setFocus();
    QVERIFY(!e->Edit()->hasFocus());
    e->DoCommand(CM_TREASURECHEST);
    QVERIFY(e->Edit()->hasFocus());
  }

  void todayStaysTheDayTheProgramStarted() {
    auto e = MakeEditor();
    e->SetupWindow();
    e->DoCommand(CM_TREASURECHEST);
    today = TEntryDate{2026, 23, 12};  // past midnight
    // Goes back to December 22 although the clock now says the 23rd: the editor keeps the date it
    // read at the start and doesn't ask the clock again.
    e->DoCommand(CM_TODAY);
    QCOMPARE(QString::fromStdString(e->Title()),
             QStringLiteral("Anna's entry for December 22, 2026"));
    QVERIFY(!e->CommandEnabled(CM_TODAY));
  }

  // Checks the painting by sampling single pixels, so the positions hold only for a window of
  // exactly 640 by 400.
  void pageIsAScrollWithItsTitle() {
    auto e = MakeEditor();
    e->SetupWindow();
    e->resize(640, 400);
    const QImage shot = e->grab().toImage();
    const int R = 640, B = 400;
    // The cyan and black border, and the grey of the rolled-up margin.
    QCOMPARE(shot.pixelColor(R - 10, 200), QColor(0, 255, 255));
    QCOMPARE(shot.pixelColor(R - 5, 200), QColor(Qt::black));
    QCOMPARE(shot.pixelColor(50, B - 60), QColor(192, 192, 192));
    // The title's letters, below the black line that runs through the strip's top.
    int ink = 0;
    const QRect strip = e->TitleStrip();
    // Counts dark pixels, those with lightness under 100, in the left part of the strip. The first
    // 4 rows and the last 2 are left out so that lines along the edges aren't taken for letters.
    // More than 200 dark pixels means that a title was drawn, without tying the test to a font.
    for (int y = strip.top() + 4; y <= strip.bottom() - 2; ++y)
      for (int x = strip.left() + 5; x < strip.left() + 300; ++x)
        if (shot.pixelColor(x, y).lightness() < 100) ++ink;
    QVERIFY2(ink > 200, qPrintable(QString::number(ink)));
  }

  void aPageOf1900IsNotTheChest() {
    settings->WriteString("abc", "BaseDate", "0");
    today = TEntryDate{1900, 5, 3};
    auto e = MakeEditor();
    e->SetupWindow();
    QCOMPARE(QString::fromStdString(e->Title()), QStringLiteral("Anna's entry for March 05, 1900"));
    // The command is disabled while the chest is open, as the chest test shows, so finding it
    // enabled means that this is an ordinary dated page.
    QVERIFY(e->CommandEnabled(CM_TREASURECHEST));
  }

  void failedSaveKeepsThePageAndSaysSo() {
    // The diary directory is pointed at a folder that this test doesn't create, which makes the
    // save fail.
    settings->WriteString("File Locations", "DiaryDirectory",
                          diary->Path("missing/").toStdString());
    auto e = MakeEditor();
    e->SetupWindow();
    Type(*e, QStringLiteral("lost?"));
    e->DoCommand(CM_FILESAVE);
    QCOMPARE(runner.LastId(), 1080);
    QCOMPARE(runner.shown.back().icon, TMsgIcon::Exclamation);
    QCOMPARE(
        QString::fromStdString(runner.shown.back().text),
        QStringLiteral(
            "Can not save:Anna's entry for December 22, 2026\n\nPlease check the data directory."));
    // After a failed save the page must still count as changed, otherwise closing would drop the
    // text without a question.
    QVERIFY(e->Edit()->IsModified());
    QCOMPARE(e->Edit()->toPlainText(), QStringLiteral("lost?"));
    // Yes at the question with a failing save keeps the page on screen
    runner.answers = {IDYES};
    // Yes asks for a save that can't succeed, so the close is refused and the writing stays on
    // screen.
    QVERIFY(!e->CanClose());
  }

  void aPageThatCannotBeReadIsKeptAside() {
    // A file of exactly kLoadLimit bytes is already too big to load.
    QByteArray big(pagefile::kLoadLimit, 'x');
    QVERIFY(WriteFileBytes(DataPath("122226.abc"), big));
    auto e = MakeEditor();
    e->SetupWindow();
    // The page comes up empty, though its file is not; saving over that file would destroy what it
    // holds.
    QVERIFY(e->Edit()->toPlainText().isEmpty());
    Type(*e, QStringLiteral("new"));
    e->DoCommand(CM_FILESAVE);
    QVERIFY(!e->Edit()->IsModified());
    // The save moved the old bytes to a second name before writing the new page.
    QCOMPARE(ReadFileBytes(DataPath("122226.abc.unreadable")), big);
    // "new" is 3 characters, and scrambling leaves the length as it is.
    QCOMPARE(ReadFileBytes(DataPath("122226.abc")).size(), 3);
  }

  void resizeKeepsTheEditInsideTheScroll() {
    auto e = MakeEditor();
    e->SetupWindow();
    e->show();
    e->resize(800, 600);
    // In an 800 by 600 window the edit ends at x 100 + 685 = 785 and y 40 + 545 = 585, which
    // leaves 15 pixels at the right and at the bottom. The title strip ends at y 15 + 25 = 40,
    // just where the edit begins.
    QCOMPARE(e->Edit()->geometry(), QRect(100, 40, 685, 545));
    QCOMPARE(e->TitleStrip(), QRect(99, 15, 685, 25));
    QCOMPARE(e->Animation()->geometry(), QRect(15, 100, 70, 70));
    QCOMPARE(e->Animation()->Interval(), 1500);
    QVERIFY(e->Animation()->TimerRunning());
  }

  // Today's page is put on the hidden window while the game shows; the page's file
  // may change before the game ends (a backup restored, another PC), and what
  // comes up is then what the file holds.
  void aPageChangedWhileTheGameShowsIsReadAgain_data() {
    QTest::addColumn<QString>("newText");  // empty: the file is removed
    QTest::newRow("unchanged") << "morning";
    QTest::newRow("rewritten") << "evening";
    QTest::newRow("removed") << "";
  }
  void aPageChangedWhileTheGameShowsIsReadAgain() {
    QFETCH(QString, newText);
    const int16_t key = KeyFromText("secret");
    const std::string path = DataPath("122226.abc").toStdString();
    std::string morning = "morning";
    QVERIFY(WritePageFile(path, key, morning, false).ok);
    auto e = MakeEditor();
    QString onPageDuringGame;
    bool rewritten = true;
    // Runs inside SetupWindow when the editor opens a dialog, and plays the child's part. A dialog
    // other than the game is cancelled.
    runner.onDialog = [&](QDialog& dialog) {
      auto* game = qobject_cast<TWordGameDlg*>(&dialog);
      if (!game) return IDCANCEL;
      // The wait that follows sits in a lambda of its own because the QTRY macros leave the
      // enclosing function with a plain return, which a handler that returns a result can't
      // contain.
      game->show();
      // Once the game is drawn, today's page is on the hidden window.
      [&] { QTRY_VERIFY_WITH_TIMEOUT(!e->Title().empty(), 5000); }();
      onPageDuringGame = e->Edit()->toPlainText();
      if (newText.isEmpty())
        QFile::remove(QString::fromStdString(path));
      else if (newText != QStringLiteral("morning")) {
        std::string text = newText.toStdString();
        // The outcome is only stored here and is checked after SetupWindow, since QVERIFY also
        // needs a function that returns nothing.
        rewritten = WritePageFile(path, key, text, false).ok;
      }
      // Ends the game the way a click does; its result is then handed back as that of the dialog
      // run.
      game->PressButton(kIdOk);
      return game->result();
    };
    e->SetupWindow();
    QVERIFY(rewritten);
    // Shows that the old text really was loaded during the game, so the next comparison proves a
    // second read and not merely a late first one.
    QCOMPARE(onPageDuringGame, QStringLiteral("morning"));
    QCOMPARE(e->Edit()->toPlainText(), newText);
    // Putting the file's text on the page again must not count as the child's own edit.
    QVERIFY(!e->Edit()->IsModified());
    QCOMPARE(QString::fromStdString(e->EntryPath()), QString::fromStdString(path));
  }

  // Follows the game in both places where it appears: at the start, before a page is up, and from
  // its command, with the page behind it.
  void theWordGameGreetsBeforeTodaysPageAndComesBackFromItsButton() {
    // With a single question in the file, the sentence shown is known in advance.
    QVERIFY(
        WriteFileBytes(DataPath("WORDS.DAT"),
                       "[Words]\r\nNumWords=1\r\nQuestion1=The ___ says meow.\r\nWord1=CAT\r\n"));
    auto e = MakeEditor();
    QStringList seen;  // what the child met: the game's sentence and the page behind it
    runner.onDialog = [&](QDialog& dialog) {
      auto* game = qobject_cast<TWordGameDlg*>(&dialog);
      if (!game) return IDCANCEL;
      game->show();
      // The title is read straight after show(), before the event loop can run again. At the start
      // it is still empty, which is what the expected list says.
      seen << game->ControlAs<QLabel>(kIdWordQuestion)->text()
           << QString::fromStdString(e->Title());
      game->PressButton(kIdOk);
      return game->result();
    };
    e->SetupWindow();
    QCOMPARE(seen, QStringList({QStringLiteral("The ___ says meow."), QString()}));
    QCOMPARE(QString::fromStdString(e->Title()),
             QStringLiteral("Anna's entry for December 22, 2026"));

    QVERIFY(e->CommandEnabled(CM_WORDGAME));
    e->DoCommand(CM_WORDGAME);
    // One run at the start and one from the command.
    QCOMPARE(runner.dialogsRun, 2);
    QCOMPARE(seen.last(), QStringLiteral("Anna's entry for December 22, 2026"));
  }

  // F6 (the command) reads the page and, pressed again, stops; neither changes
  // the page or its changed flag. An empty page has nothing to read.
  void readAloudStartsAndStops() {
    auto e = MakeEditor();
    e->SetupWindow();
    // Takes the place of real sound output for the reader, so the test doesn't depend on the
    // machine's audio.
    TFakeSoundDevice device;
    device.Attach(e->Reader()->Speaker());
    QVERIFY(!e->CommandEnabled(CM_READALOUD));
    Type(*e, QStringLiteral("Hello there."));
    QVERIFY(e->CommandEnabled(CM_READALOUD));
    // Created only now, so messages sent while the page was set up and typed on aren't counted.
    QSignalSpy status(e.get(), &TDiaryEditor::StatusMessage);
    e->DoCommand(CM_READALOUD);
    QVERIFY(e->Reader()->IsReading());
    QCOMPARE(status.count(), 1);
    QCOMPARE(status[0][0].toString(), QStringLiteral("Reading aloud. Press Esc to stop."));
    // The same command stops the reading because one is under way.
    e->DoCommand(CM_READALOUD);
    QVERIFY(!e->Reader()->IsReading());
    QCOMPARE(e->Edit()->toPlainText(), QStringLiteral("Hello there."));
    QVERIFY(e->Edit()->IsModified());
    // Another page stops the reading as it comes up.
    e->DoCommand(CM_READALOUD);
    // The page has unsaved text, so changing to the chest asks first, and No lets the switch go
    // on.
    runner.answers = {IDNO};
    e->DoCommand(CM_TREASURECHEST);
    QVERIFY(!e->Reader()->IsReading());
  }

  // The child's choice of speed and suggestions is kept in their own section,
  // and only when they press OK.
  void readingAloudSettingsAreTheChilds() {
    auto e = MakeEditor();
    e->SetupWindow();
    QVERIFY(!e->SpeechOptions().slow);
    // Captured by reference, so one handler makes the same changes twice and only the closing
    // answer differs.
    int answer = IDCANCEL;
    runner.onDialog = [&](QDialog& dialog) {
      auto* dlg = qobject_cast<TSpeechOptionsDlg*>(&dialog);
      if (!dlg) return IDCANCEL;
      dlg->ControlAs<QRadioButton>(kIdReadAloudSlow)->setChecked(true);
      dlg->ControlAs<QCheckBox>(kIdReadAloudSuggestions)->setChecked(false);
      return answer;
    };
    e->DoCommand(CM_READALOUDSETTINGS);
    QVERIFY(!e->SpeechOptions().slow);
    // After Cancel the key must be absent, not just hold the old value.
    QVERIFY(!settings->HasKey("abc", "ReadAloudSpeed"));
    answer = IDOK;
    e->DoCommand(CM_READALOUDSETTINGS);
    QVERIFY(e->SpeechOptions().slow);
    QCOMPARE(settings->GetString("abc", "SpeakSuggestions", ""), std::string("0"));
    QVERIFY(runner.shown.empty());
  }

  // Moving onto a spelling in the page's menu says it, unless the child turned
  // that off; the page's own reading stops for it.
  void theSpellingMovedOntoIsSaid() {
    auto e = MakeEditor();
    e->SetupWindow();
    TFakeSoundDevice device;
    device.Attach(e->SuggestionVoice());
    // The suggestion voice and the page reader are separate speakers, and each needs its own fake
    // device.
    TFakeSoundDevice pageDevice;
    pageDevice.Attach(e->Reader()->Speaker());
    Type(*e, QStringLiteral("I went becuase."));
    e->Edit()->moveCursor(QTextCursor::Start);
    e->DoCommand(CM_READALOUD);
    QVERIFY(e->Reader()->IsReading());
    // Emitted by hand, which spares the test from opening the menu and moving through it.
    emit e->SpellHelp()->SuggestionHighlighted(QStringLiteral("because"));
    QVERIFY(!e->Reader()->IsReading());
    QCOMPARE(e->SuggestionVoice().Text(), std::string("because"));
    QTRY_VERIFY_WITH_TIMEOUT(device.drained.load(), 5000);

    // Silences the first word, so that IsSpeaking at the end can only be answering for the second.
    e->SuggestionVoice().Stop();
    // Changes the stored choice while the editor is open. The next highlight must already obey it,
    // without the editor being opened again.
    QVERIFY(speech::WriteSpeechChoice(*settings, "abc", {false, "", false}));
    emit e->SpellHelp()->SuggestionHighlighted(QStringLiteral("beacon"));
    QVERIFY(!e->SuggestionVoice().IsSpeaking());
  }
};

// Supplies main() with an application object. The class is declared in a .cpp, so its moc output
// has to be included right after.
QTEST_MAIN(DiaryEditorTest)
#include "diaryeditor_test.moc"

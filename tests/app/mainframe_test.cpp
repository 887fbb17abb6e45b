/*
 * Tests the main window around a real diary editor: how menus, tool bar, keys and status bar reach
 * the commands, and how the window's size and place are kept. For each test init() builds diary,
 * editor and frame in that order, then sets up the page and waits for the window to become active,
 * since key presses depend on focus. The enabled state of an action is refreshed at idle time,
 * when a menu opens or through UpdateCommands, so tests wait or refresh between changing the page
 * and using a command.
 */
#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QEnterEvent>
#include <QEventLoop>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include "app/diaryeditor.h"
#include "app/mainframe.h"
#include "page/editsearch.h"
#include "platform/profile.h"
#include "resources/commands.h"
#include "resources/strings.h"
#include "tests/support/scriptedrunner.h"
#include "tests/support/testdiary.h"
#include "tests/support/testeditor.h"

namespace {

// Stands in for the application object: records the commands that reach it.
struct TFakeApp : TCommandHandler {
  // Command ids in the order they arrived. The object outlives a single test, so init() empties
  // the list.
  std::vector<int> received;
  TFakeApp() {
    // Each handler keeps its id by value, because the loop variable is gone by the time a command
    // arrives, and keeps this, so the object must not be copied or moved.
    for (int id : {CM_ABOUT, CM_HELP}) DeclareCommand(id, [this, id] { received.push_back(id); });
  }
};

}  // namespace

class MainFrameTest : public QObject {
  Q_OBJECT

  std::unique_ptr<TTestDiary> diary;
  TProfile* settings = nullptr;
  TScriptedRunner runner;
  TFakeApp app;
  // Owns the editor as well, which is handed over with release() when the frame is made.
  std::unique_ptr<TMainFrame> frame;
  // Only borrowed from the frame: it dangles as soon as the frame is reset and must then be set
  // again.
  TDiaryEditor* editor = nullptr;

  // Lets the event loop run out of work and wait, as between two key presses.
  static void WaitUntilIdle() {
    // A nested loop handles events for 50 ms. The page's commands are refreshed during the quiet
    // part of that time.
    QEventLoop loop;
    QTimer::singleShot(50, &loop, &QEventLoop::quit);
    loop.exec();
  }

  // Refreshes the enablers first, so a command is judged by the page as it is now. A failed check
  // returns only from this helper, and the calling test carries on.
  void Trigger(int id) {
    QAction* a = frame->Action(id);
    QVERIFY2(a, "missing action");
    frame->UpdateCommands();
    QVERIFY2(a->isEnabled(), "action disabled");
    a->trigger();
  }

private slots:
  void init() {
    diary = std::make_unique<TTestDiary>();
    settings = &diary->Settings();
    runner = TScriptedRunner{};
    app.received.clear();
    editor = MakeTestEditor(*settings, runner).release();
    frame = std::make_unique<TMainFrame>(editor, TWindowPlacement{}, &app);
    editor->SetupWindow();
    frame->show();
    frame->activateWindow();
    // Without an active window the page can't hold the focus, and the shortcuts tested below
    // wouldn't be delivered.
    QVERIFY(QTest::qWaitForWindowActive(frame.get()));
    editor->Edit()->setFocus();
  }
  // Destroys the frame and its editor while the diary and settings they use still exist; the next
  // init() replaces both.
  void cleanup() { frame.reset(); }

  void toolBarHoldsTheButtonsInOrderWithTheirPictures() {
    std::vector<int> ids;
    for (QAction* a : frame->ToolBar()->actions()) {
      // A button's action carries its command id as data. An action without data is a separator
      // and is written down as 0, so the comparison covers the grouping too.
      if (a->data().isValid()) {
        ids.push_back(a->data().toInt());
        QVERIFY2(!a->icon().isNull(), qPrintable(a->objectName()));
      } else {
        ids.push_back(0);
      }
    }
    // Help; Today, Chest, Open, Date, Save, Print; Phone list, Word game; Search; Back, Next.
    const std::vector<int> expected{CM_HELP,
                                    0,
                                    CM_TODAY,
                                    CM_TREASURECHEST,
                                    CM_FILEOPEN,
                                    CM_CHOOSEDATE,
                                    CM_FILESAVE,
                                    CM_FILEPRINT,
                                    CM_READALOUD,
                                    0,
                                    CM_PHONELIST,
                                    CM_WORDGAME,
                                    0,
                                    CM_NEWSEARCH,
                                    0,
                                    CM_PREVENTRY,
                                    CM_NEXTENTRY};
    QCOMPARE(ids, expected);
  }

  // Nothing here asks for the enablers: the idle time and the menu do.
  void enablersFollowThePage() {
    WaitUntilIdle();
    QVERIFY(frame->Action(CM_TREASURECHEST)->isEnabled());
    QVERIFY(!frame->Action(CM_TODAY)->isEnabled());
    QVERIFY(!frame->Action(CM_FILESAVE)->isEnabled());
    QVERIFY(frame->Action(CM_EXIT)->isEnabled());
    QVERIFY(frame->Action(CM_HELP)->isEnabled());
    QVERIFY(!frame->Action(CM_FILEPRINT)->isEnabled());
    QTest::keyClicks(editor->Edit(), "hi");
    // Typing alone doesn't refresh the action; the idle time that follows does.
    QVERIFY(!frame->Action(CM_FILESAVE)->isEnabled());
    WaitUntilIdle();
    QVERIFY(frame->Action(CM_FILESAVE)->isEnabled());

    // A menu that opens before the program was idle still shows the page's state.
    editor->Edit()->DoCommand(CM_EDITUNDO);
    editor->Edit()->DoCommand(CM_EDITUNDO);
    QVERIFY(!editor->Edit()->IsModified());
    // The page is unmodified again, but the action still shows the older state, which the opening
    // menu has to put right.
    QVERIFY(frame->Action(CM_FILESAVE)->isEnabled());
    QMenu* file = frame->menuBar()->actions().at(0)->menu();
    // The signal is sent by hand, so the refresh is tested without a menu popping up.
    emit file->aboutToShow();
    QVERIFY(!frame->Action(CM_FILESAVE)->isEnabled());
  }

  void toolBarButtonShowsItsHintWhileThePointerIsOnIt() {
    auto button = [this](int id) { return frame->ToolBar()->widgetForAction(frame->Action(id)); };
    // Sends the event straight to the button, so the result doesn't depend on where the real
    // pointer is. The position is the button's centre, given in widget, window and screen
    // coordinates.
    auto enter = [](QWidget* w) {
      const QPointF at(w->width() / 2.0, w->height() / 2.0);
      QEnterEvent e(at, w->mapTo(w->window(), at), w->mapToGlobal(at));
      QApplication::sendEvent(w, &e);
    };
    enter(button(CM_TREASURECHEST));
    QCOMPARE(frame->statusBar()->currentMessage(), QStringLiteral("Opens the Treasure Chest"));
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(button(CM_TREASURECHEST), &leave);
    QCOMPARE(frame->statusBar()->currentMessage(), QString());
    enter(button(CM_FILESAVE));
    QCOMPARE(frame->statusBar()->currentMessage(), QStringLiteral("Saves the current entry"));
    // The word game has no hint: its button clears the one before it.
    enter(button(CM_WORDGAME));
    QCOMPARE(frame->statusBar()->currentMessage(), QString());
  }

  void statusBarTellsWhatThePageRefusesAndTheOvertypeMode() {
    // Built by hand because what matters is the text the key carries, the letter U+0142, and not a
    // key code.
    QKeyEvent stranger(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier,
                       QStringLiteral(u"\u0142"));
    QApplication::sendEvent(editor->Edit(), &stranger);
    QCOMPARE(frame->statusBar()->currentMessage(),
             QStringLiteral("That character cannot be kept in the diary."));
    QCOMPARE(frame->OverwriteIndicator(), QString());
    // Insert toggles the mode: the indicator reads OVR after the first press and is empty again
    // after the second.
    QTest::keyClick(editor->Edit(), Qt::Key_Insert);
    QCOMPARE(frame->OverwriteIndicator(), QStringLiteral("OVR"));
    QTest::keyClick(editor->Edit(), Qt::Key_Insert);
    QCOMPARE(frame->OverwriteIndicator(), QString());
  }

  void acceleratorsReachTheirCommandsFromThePage() {
    QTest::keyClicks(editor->Edit(), "hello");
    frame->UpdateCommands();  // as the idle time between two key presses does
    QTest::keyClick(editor->Edit(), Qt::Key_F2);
    QVERIFY(!editor->Edit()->IsModified());
    QVERIFY(QFile::exists(diary->DataPath("122226.abc")));

    QTest::keyClick(editor->Edit(), Qt::Key_F1);
    QCOMPARE(app.received, std::vector<int>{CM_HELP});

    // Ctrl+Del is Clear All, not the edit control's delete-word
    frame->UpdateCommands();
    QTest::keyClick(editor->Edit(), Qt::Key_Delete, Qt::ControlModifier);
    QVERIFY(editor->Edit()->toPlainText().isEmpty());
    // Undo became available only through the clearing, and a shortcut doesn't fire while its
    // action is disabled.
    frame->UpdateCommands();
    QTest::keyClick(editor->Edit(), Qt::Key_Backspace, Qt::AltModifier);
    // Alt+Backspace brings the text back, so Clear All can be undone.
    QCOMPARE(editor->Edit()->toPlainText(), QStringLiteral("hello"));

    // F9 on today's page does nothing and asks nothing
    QTest::keyClick(editor->Edit(), Qt::Key_F9);
    QVERIFY(runner.shown.empty());
  }

  // The commands once reached only from the tool bar, and the desktop's usual
  // keys beside the program's own: each key opens its command's dialog.
  void keysOpenTheirDialogs_data() {
    QTest::addColumn<QKeySequence>("key");
    QTest::addColumn<QString>("dialog");
    QTest::newRow("Ctrl+D") << QKeySequence(Qt::CTRL | Qt::Key_D) << "dlg9129";
    QTest::newRow("Ctrl+L") << QKeySequence(Qt::CTRL | Qt::Key_L) << "dlg240";
    QTest::newRow("Ctrl+G") << QKeySequence(Qt::CTRL | Qt::Key_G) << "dlg260";
    QTest::newRow("Ctrl+O") << QKeySequence(Qt::CTRL | Qt::Key_O) << "dlg220";
    QTest::newRow("Ctrl+F") << QKeySequence(Qt::CTRL | Qt::Key_F) << "findDialog";
  }
  void keysOpenTheirDialogs() {
    QFETCH(QKeySequence, key);
    QFETCH(QString, dialog);
    QString ran;
    // Notes which dialog was run and cancels it, so no key press leaves a dialog waiting.
    runner.onDialog = [&ran](QDialog& d) {
      ran = d.objectName();
      return IDCANCEL;
    };
    WaitUntilIdle();
    // Each sequence in the table is a single chord, so its first element is the whole key.
    QTest::keyClick(editor->Edit(), key[0].key(), key[0].keyboardModifiers());
    // The find dialog stays open beside the page instead of running modally.
    if (auto* find = editor->Edit()->findChild<QDialog*>(dialog)) {
      // Only the Ctrl+F row gets here; for the others no such child exists and the recorded name
      // is compared.
      QVERIFY(find->isVisible());
      find->close();
    } else {
      QCOMPARE(ran, dialog);
    }
  }

  void ctrlSSaves() {
    QTest::keyClicks(editor->Edit(), "hello");
    // Gives the Save action time to become enabled; until then Ctrl+S would do nothing.
    WaitUntilIdle();
    QTest::keyClick(editor->Edit(), Qt::Key_S, Qt::ControlModifier);
    QVERIFY(!editor->Edit()->IsModified());
    QVERIFY(QFile::exists(diary->DataPath("122226.abc")));
  }

  void everyCommandShowsItsHint() {
    for (int id :
         {CM_TODAY, CM_FILESAVE, CM_TREASURECHEST, CM_EXIT, CM_EDITUNDO, CM_HELP, CM_ABOUT})
      QCOMPARE(frame->Action(id)->statusTip(),
               QString::fromLatin1(LoadString(id).data(), LoadString(id).size()));
    frame->Action(CM_TREASURECHEST)->hover();
    QCOMPARE(frame->statusBar()->currentMessage(), QStringLiteral("Opens the Treasure Chest"));
    // A command without a hint must clear the message, or the chest's hint would seem to belong to
    // the word game.
    frame->Action(CM_WORDGAME)->hover();
    QCOMPARE(frame->statusBar()->currentMessage(), QString());
  }

  void closeIsRefusedOnCancel() {
    QTest::keyClicks(editor->Edit(), "unsaved");
    runner.answers = {IDCANCEL};
    // The frame passes the question on to the editor: Cancel there makes close() fail and the
    // window stays.
    QVERIFY(!frame->close());
    QVERIFY(frame->isVisible());
    runner.answers = {IDNO};
    Trigger(CM_EXIT);
    QVERIFY(!frame->isVisible());
    // The close that was allowed has stored the placement.
    QCOMPARE(settings->GetInt("abc", "WindowWidth", 0), 640);
  }

  void placementThatHidesTheTitleBarFallsBackToTheDefault_data() {
    QTest::addColumn<int>("x");
    QTest::addColumn<int>("y");
    QTest::addColumn<bool>("kept");
    // All rows use a window of 700 by 500. At x -500 it still reaches to 200, so part of the title
    // bar can be grabbed. At y -1000 it ends at -500, wholly above the screen.
    QTest::newRow("on screen") << 30 << 40 << true;
    QTest::newRow("partly off to the left") << -500 << 10 << true;
    QTest::newRow("far right") << 100000 << 10 << false;
    QTest::newRow("above the screen") << 10 << -1000 << false;
  }
  void placementThatHidesTheTitleBarFallsBackToTheDefault() {
    QFETCH(int, x);
    QFETCH(int, y);
    QFETCH(bool, kept);
    TWindowPlacement stored{x, y, 700, 500};
    TWindowPlacement used = TMainFrame::UsablePlacement(stored);
    QCOMPARE(used == stored, kept);
    // A refused placement is replaced as a whole by the default one, size included, and not just
    // moved.
    if (!kept) QVERIFY(used == TWindowPlacement{});
  }

  void toolBarCannotBeHidden() {
    // The right-click on the menu bar, where a main window offers its tool bars.
    QMenuBar* bar = frame->menuBar();
    // Five pixels from the right end of the bar, to land past the menu titles.
    QContextMenuEvent click(QContextMenuEvent::Mouse, QPoint(bar->width() - 5, 5),
                            bar->mapToGlobal(QPoint(bar->width() - 5, 5)));
    bool offeredAMenu = false;
    // Queued before the click, so that it runs once a menu could be up, and closes one that did
    // open so it can't disturb later tests.
    QTimer::singleShot(0, frame.get(), [&offeredAMenu] {
      if (QWidget* popup = QApplication::activePopupWidget()) {
        offeredAMenu = true;
        popup->close();
      }
    });
    QApplication::sendEvent(bar, &click);
    QTest::qWait(10);
    QVERIFY(!offeredAMenu);
    // createPopupMenu leaves the menu to its caller, hence the owning pointer, and may return null
    // when there is nothing to offer.
    std::unique_ptr<QMenu> offered(frame->createPopupMenu());
    if (offered)
      for (QAction* a : offered->actions()) QVERIFY2(!a->isVisible(), qPrintable(a->text()));
    QVERIFY(frame->ToolBar()->isVisible());
  }

  void smallestWindowShowsEveryButtonAndSomeLines_data() {
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    // A width of 0 marks the row that shrinks the existing window; the other row needs a new frame
    // built from a stored placement.
    QTest::newRow("shrunk by hand") << 0 << 0;
    QTest::newRow("stored too small") << 200 << 120;
  }
  void smallestWindowShowsEveryButtonAndSomeLines() {
    QFETCH(int, width);
    QFETCH(int, height);
    if (width > 0) {
      // Takes the editor with it, so a new one is made, and the steps follow the same order as in
      // init().
      frame.reset();
      editor = MakeTestEditor(*settings, runner).release();
      frame = std::make_unique<TMainFrame>(editor, TWindowPlacement{10, 10, width, height}, &app);
      editor->SetupWindow();
      frame->show();
      QVERIFY(QTest::qWaitForWindowExposed(frame.get()));
      // The stored 200 by 120 has been raised to the minimum size, and the normal placement says
      // so too.
      QCOMPARE(frame->NormalPlacement().width, frame->minimumWidth());
      QCOMPARE(frame->NormalPlacement().height, frame->minimumHeight());
    } else {
      frame->resize(50, 50);
    }
    // Retried because the window system may apply a new size only after some delay.
    QTRY_COMPARE(frame->size(), frame->minimumSize());
    QToolBar* tools = frame->ToolBar();
    for (QAction* a : tools->actions()) {
      if (!a->data().isValid()) continue;
      QWidget* button = tools->widgetForAction(a);
      // A tool bar that is too narrow hides the buttons that don't fit, so each one must be
      // visible and also lie inside the bar.
      QVERIFY2(button && button->isVisible(), qPrintable(a->objectName()));
      QVERIFY2(tools->rect().contains(button->geometry()), qPrintable(a->objectName()));
    }
    const TEditSearch* page = editor->Edit();
    // "Some lines" means at least three lines of text in the current font.
    QVERIFY(page->viewport()->height() >= 3 * page->fontMetrics().lineSpacing());
    // The page's lower right corner, in the frame's coordinates, must lie inside the frame, so the
    // page isn't cut off.
    QVERIFY(frame->rect().contains(page->mapTo(frame.get(), page->rect().bottomRight())));
  }

  void maximizedWindowKeepsItsNormalPlacement() {
    QTest::qWait(20);
    frame->move(50, 60);
    frame->resize(700, 520);
    // Waits until the move and resize have been taken in; a placement read too early would be the
    // wrong one to compare with.
    QTRY_COMPARE(frame->NormalPlacement().width, frame->frameGeometry().width());
    TWindowPlacement normal = frame->NormalPlacement();
    frame->showMaximized();
    QTest::qWait(20);
    // Maximizing must leave the remembered placement alone, so it still holds the size from
    // before.
    QVERIFY(frame->NormalPlacement() == normal);
  }
};

QTEST_MAIN(MainFrameTest)
#include "mainframe_test.moc"

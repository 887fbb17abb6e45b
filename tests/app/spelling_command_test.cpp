/*
 * Drives the spelling commands through a real main frame and checks which words are underlined,
 * which menu items are enabled and what reaches the settings. A test makes a TTestDiary, then a
 * TWindow over its settings, puts text in with SetStoredText and reads the marks back. Settings or
 * data files that should shape the set-up are written before the window is built, because the
 * window is wired up in its constructor.
 */
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>

#include "app/diaryeditor.h"
#include "app/mainframe.h"
#include "page/editsearch.h"
#include "resources/commands.h"
#include "spelling/spellhelp.h"
#include "spelling/spelllanguagedlg.h"
#include "tests/support/scriptedrunner.h"
#include "tests/support/testdiary.h"
#include "tests/support/testeditor.h"

namespace {

QStringList Marked(TDiaryEditor& editor) {
  QApplication::processEvents();
  QStringList out;
  // QTextLayout::formats() holds only formats laid over the text for display, so an underline
  // belonging to the document itself would not be counted here.
  for (QTextBlock b = editor.Edit()->document()->firstBlock(); b.isValid(); b = b.next())
    for (const QTextLayout::FormatRange& r : b.layout()->formats())
      if (r.format.underlineStyle() == QTextCharFormat::WaveUnderline)
        out << b.text().mid(r.start, r.length);
  return out;
}

// The editor is released from its unique_ptr and handed to the frame, so this struct must not
// delete it.
struct TWindow {
  explicit TWindow(TTestDiary& diary) {
    editor = MakeTestEditor(diary.Settings(), runner).release();
    frame = std::make_unique<TMainFrame>(editor, TWindowPlacement{}, nullptr);
    editor->SetupWindow();
    frame->UpdateCommands();
  }
  QAction* Action(int id) { return frame->Action(id); }
  // Declared first, so the runner exists before the editor is built on it and is destroyed after
  // the frame.
  TScriptedRunner runner;
  TDiaryEditor* editor;
  std::unique_ptr<TMainFrame> frame;
};

}  // namespace

class SpellingCommandTest : public QObject {
  Q_OBJECT
private slots:
  void theOptionsItemSwitchesMarkingForThisChild() {
    TTestDiary diary;
    {
      // The inner scope closes this window before the setting is read back and a second window is
      // opened over the same settings.
      TWindow w(diary);
      w.editor->Edit()->SetStoredText("I wuz at skool");
      QCOMPARE(Marked(*w.editor), (QStringList{"wuz", "skool"}));
      QAction* help = w.Action(CM_SPELLHELP);
      QVERIFY(help->isEnabled());
      QVERIFY(help->isCheckable() && help->isChecked());
      QVERIFY(w.Action(CM_SPELLSUGGEST)->isEnabled());
      help->trigger();
      QVERIFY(!help->isChecked());
      QCOMPARE(Marked(*w.editor), QStringList());
      QVERIFY(!w.Action(CM_SPELLSUGGEST)->isEnabled());
      // Marks are display only: taking them away must not count as a change to the page.
      QVERIFY(!w.editor->Edit()->IsModified());
    }
    QCOMPARE(diary.Settings().GetString("abc", "SpellingHelp", ""), std::string("0"));
    TWindow again(diary);
    QVERIFY(!again.editor->SpellHelp()->IsOn());
    QVERIFY(!again.Action(CM_SPELLHELP)->isChecked());
  }

  void withoutADictionaryTheItemIsGreyedAndSaysWhy() {
    TTestDiary diary;
    diary.Settings().WriteString("abc", "SpellingLanguage", "xx_NOWHERE");
    TWindow w(diary);
    QAction* help = w.Action(CM_SPELLHELP);
    QVERIFY(!help->isEnabled());
    QVERIFY(!help->isChecked());
    QCOMPARE(help->text(), QStringLiteral("&Spelling Help (no dictionary is installed)"));
    QVERIFY(!w.Action(CM_SPELLSUGGEST)->isEnabled());
    w.editor->Edit()->SetStoredText("I wuz at skool");
    QCOMPARE(Marked(*w.editor), QStringList());
    // Nothing else changes: the page is written and saved as ever.
    QTest::keyClicks(w.editor->Edit(), "x");
    // Refreshed by hand, so that Save is judged after the typed key and not by its state at
    // set-up.
    w.frame->UpdateCommands();
    QVERIFY(w.Action(CM_FILESAVE)->isEnabled());
  }

  void aParentChoosesTheLanguage() {
    TTestDiary diary;
    TWindow w(diary);
    QVERIFY(w.Action(CM_SPELLLANGUAGE)->isEnabled());
    QStringList offered;
    // Stands in for the child at the dialog: it notes the entries, picks one and answers OK. The
    // cast is unchecked, so the command must open this type of dialog.
    w.runner.onDialog = [&](QDialog& d) {
      auto& dlg = static_cast<spelling::TSpellLanguageDlg&>(d);
      for (int i = 0; i < dlg.List()->count(); ++i) offered << dlg.List()->itemText(i);
      dlg.List()->setCurrentIndex(dlg.List()->findData(QStringLiteral("en_GB")));
      return IDOK;
    };
    w.Action(CM_SPELLLANGUAGE)->trigger();
    QCOMPARE(offered.first(), QStringLiteral("The computer's language"));
    QVERIFY(offered.contains(QStringLiteral("English (United Kingdom) - en_GB")));
    QCOMPARE(diary.Settings().GetString("abc", "SpellingLanguage", ""), std::string("en_GB"));
    QCOMPARE(w.editor->SpellHelp()->Speller()->Language(), std::string("en_GB"));
    // British spelling accepts "favourite" and rejects "color", so this one mark shows that the
    // open window already uses the new dictionary.
    w.editor->Edit()->SetStoredText("my favourite color");
    QCOMPARE(Marked(*w.editor), QStringList{"color"});
  }

  void theWordGamesWordsAndTheNameAreKnown() {
    TTestDiary diary;
    QVERIFY(WriteFileBytes(diary.DataPath("WORDS.DAT"),
                           "[Words]\r\nNumWords=1\r\nQuestion1=A ___ one.\r\nWord1=GLORPTASTIC\r\n"));
    TWindow w(diary);
    w.editor->Edit()->SetStoredText("Anna saw a glorptastic blorp");
    // "blorp" is the control: its mark proves that checking ran, so the two unmarked words were
    // really accepted. The game's word matches although its file has it in capitals.
    QCOMPARE(Marked(*w.editor), QStringList{"blorp"});
  }
};

QTEST_MAIN(SpellingCommandTest)
#include "spelling_command_test.moc"

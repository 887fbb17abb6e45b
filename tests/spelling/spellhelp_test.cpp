/*
 * Drives the spelling help on a live edit page through key presses, menu actions and cursor moves.
 * TPage wires together the page, the help, a scripted message runner and a temporary folder for
 * the child's words. Marks are read back from the wave underlines in the text layouts, which lie
 * outside the document's content, so the tests can also demand that marking leaves the stored
 * text, the modified flag and the undo history alone.
 */
#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>
#include <QTimer>

#include <memory>
#include <set>

#include "page/editsearch.h"
#include "spelling/spellhelp.h"
#include "tests/support/scriptedrunner.h"

namespace {

// A dictionary of a few words, each suggestion list the same.
class TFixedEngine : public spelling::TSpellEngine {
public:
  std::string Language() const override { return "en_US"; }
  // The match is exact and in Windows-1252 bytes. Common words such as "on" and "and" are absent,
  // so the tests expect them marked.
  bool Check(std::string_view word) override {
    static const std::set<std::string> known = {"I",   "was", "at",    "school", "the",
                                                "cat", "sat", "happy", "caf\xE9"};
    return known.count(std::string(word)) > 0;
  }
  std::vector<std::string> Candidates(std::string_view word) override {
    // Six candidates, more than the menu shows, with "was" second so that the speller's own
    // ranking can be seen. Other words get none.
    if (word == "wuz") return {"wiz", "was", "whiz", "woes", "wuss", "ways"};
    return {};
  }
};

struct TPage {
  TPage() : edit(nullptr, 100, 65534), help(&edit) {
    edit.resize(400, 300);
    edit.show();
    edit.SetRunner(&runner);
    help.SetRunner(&runner);
    auto speller = std::make_unique<spelling::TSpeller>(std::make_unique<TFixedEngine>());
    // The child starts with no words of their own; the path is where Keep saves them.
    speller->SetChildWords({}, spelling::WordsFilePath(dir.path().toStdString() + "/", "abc"));
    help.SetSpeller(std::move(speller));
    help.SetOn(true);
  }

  // The words the page shows marked, in order.
  QStringList Marked() {
    QApplication::processEvents();  // the first marking of a page waits for the event loop
    QStringList out;
    // The help's marks are extra formats on each block's layout, so the walk goes through the
    // layouts and not through the character formats of the document.
    for (QTextBlock b = edit.document()->firstBlock(); b.isValid(); b = b.next())
      for (const QTextLayout::FormatRange& r : b.layout()->formats())
        if (r.format.underlineStyle() == QTextCharFormat::WaveUnderline)
          out << b.text().mid(r.start, r.length);
    return out;
  }

  // Leaves the cursor at the end of the page. The texts used here end in a line end, a full stop
  // or a known word, so no misspelling is left under the cursor as if still being typed.
  void Show(const char* text) {
    edit.SetStoredText(text);
    edit.moveCursor(QTextCursor::End);
  }

  // The page menu's texts as the page would show them for position.
  QStringList MenuAt(int position, QMenu& menu) {
    // Stands for the page's own first item; FillMenu puts the spelling items before it.
    QAction* first = menu.addAction(QStringLiteral("Undo"));
    help.FillMenu(menu, first, position);
    QStringList texts;
    for (QAction* a : menu.actions()) texts << (a->isSeparator() ? QStringLiteral("-") : a->text());
    return texts;
  }

  // The order matters: members are destroyed from last to first, so the help goes before the page
  // it points to, and both go before the runner.
  QTemporaryDir dir;
  TScriptedRunner runner;
  TEditSearch edit;
  spelling::TSpellHelp help;
};

// Finds an item by its exact text; null when the menu has none.
QAction* Item(QMenu& menu, const QString& text) {
  for (QAction* a : menu.actions())
    if (a->text() == text) return a;
  return nullptr;
}

}  // namespace

class SpellHelpTest : public QObject {
  Q_OBJECT
private slots:
  void aWordIsMarkedOnlyOnceTheChildLeavesIt() {
    TPage p;
    p.edit.setFocus();
    QTest::keyClicks(&p.edit, "I wuz");
    QCOMPARE(p.Marked(), QStringList());  // still being typed
    QTest::keyClicks(&p.edit, " at skool");
    QCOMPARE(p.Marked(), QStringList{"wuz"});
    QTest::keyClick(&p.edit, Qt::Key_Period);
    QCOMPARE(p.Marked(), (QStringList{"wuz", "skool"}));

    // Enter and a move leave a word as well.
    QTest::keyClicks(&p.edit, " hapy");
    QCOMPARE(p.Marked().size(), 2);
    QTest::keyClick(&p.edit, Qt::Key_Return);
    QCOMPARE(p.Marked(), (QStringList{"wuz", "skool", "hapy"}));
    QTest::keyClicks(&p.edit, "catt");
    QCOMPARE(p.Marked().size(), 3);
    // Home goes to the start of "catt", which the cursor still touches. The move itself ends the
    // typing, not the distance from the word.
    QTest::keyClick(&p.edit, Qt::Key_Home);
    QCOMPARE(p.Marked(), (QStringList{"wuz", "skool", "hapy", "catt"}));
  }

  void aPageReadInIsMarkedWholeAndStaysUnchanged() {
    TPage p;
    p.Show("I wuz at skool\r\nthe catt sat on 2nd mat9 caf\xE9 cafee\r\n");
    // "2nd" and "mat9" are passed over for their digits, and 0xE9 has to reach the engine as the
    // same byte for that word to be known.
    QCOMPARE(p.Marked(), (QStringList{"wuz", "skool", "catt", "on", "cafee"}));
    QVERIFY(!p.edit.IsModified());
    QVERIFY(!p.edit.document()->isUndoAvailable());
    p.help.SetOn(false);
    QCOMPARE(p.Marked(), QStringList());
    p.help.SetOn(true);
    QCOMPARE(p.Marked().size(), 5);
    QVERIFY(!p.edit.IsModified());
    QVERIFY(!p.edit.document()->isUndoAvailable());
    QCOMPARE(QByteArray::fromStdString(p.edit.GetStoredText()),
             QByteArray("I wuz at skool\r\nthe catt sat on 2nd mat9 caf\xE9 cafee\r\n"));
  }

  void theMenuOffersFourSpellingsKeepAndIgnore() {
    TPage p;
    p.Show("I wuz at school.");
    QMenu menu;
    QStringList expected;
    // The speller itself gives the expected list, so the menu must keep its order.
    for (const std::string& s : p.help.Speller()->Suggest("wuz")) expected << QString::fromStdString(s);
    QCOMPARE(expected.size(), 4);  // of the six candidates
    QCOMPARE(expected.first(), QStringLiteral("was"));
    expected << "-" << "Keep this word" << "Ignore" << "-" << "Undo";
    QCOMPARE(p.MenuAt(3, menu), expected);
    QMenu none;
    // A known word has no spelling items.
    QCOMPARE(p.MenuAt(9, none), QStringList{"Undo"});
    QMenu nothing;
    p.Show("I skool.");
    // The engine has no candidates for "skool", so a disabled line takes the place of the
    // suggestions.
    const QStringList items = p.MenuAt(4, nothing);
    QCOMPARE(items.first(), QStringLiteral("No spellings to offer"));
    QVERIFY(!nothing.actions().first()->isEnabled());
  }

  void theHighlightedSpellingIsAnnounced() {
    TPage p;
    p.Show("I wuz at school.");
    QMenu menu;
    p.MenuAt(3, menu);
    QSignalSpy spy(&p.help, &spelling::TSpellHelp::SuggestionHighlighted);
    // The item at index 1 is the second suggestion. Hovering over "Ignore" afterwards must leave
    // the count at 1.
    menu.actions().at(1)->hover();
    QCOMPARE(spy.size(), 1);
    QCOMPARE(spy.first().first().toString(), menu.actions().at(1)->text());
    Item(menu, "Ignore")->hover();
    QCOMPARE(spy.size(), 1);
  }

  void aChosenSpellingIsOneUndoStepAndComesFirstNextTime() {
    TPage p;
    p.Show("I wuz at school.");
    p.edit.ClearModify();
    QMenu menu;
    p.MenuAt(3, menu);
    QAction* wiz = Item(menu, "wiz");
    QVERIFY(wiz);
    wiz->trigger();
    QCOMPARE(QByteArray::fromStdString(p.edit.GetStoredText()), QByteArray("I wiz at school."));
    QVERIFY(p.edit.IsModified());
    // The word began at 2 and "wiz" has three letters, so the cursor ends just behind it.
    QCOMPARE(p.edit.textCursor().position(), 5);
    // A single undo must bring back the whole word and leave nothing more to undo. It takes back
    // the text only: the choice stays learned, as the next menu shows.
    p.edit.undo();
    QCOMPARE(QByteArray::fromStdString(p.edit.GetStoredText()), QByteArray("I wuz at school."));
    QVERIFY(!p.edit.document()->isUndoAvailable());
    QMenu again;
    // The child's choice comes first.
    QCOMPARE(p.MenuAt(3, again).first(), QStringLiteral("wiz"));
  }

  void keptAndIgnoredWordsLoseTheirMarksEverywhere() {
    TPage p;
    p.Show("Biscuit and biscuit met Rex and rex.");
    QCOMPARE(p.Marked(), (QStringList{"Biscuit", "and", "biscuit", "met", "Rex", "and", "rex"}));
    QMenu keep;
    p.MenuAt(2, keep);
    Item(keep, "Keep this word")->trigger();
    QCOMPARE(p.Marked(), (QStringList{"and", "met", "Rex", "and", "rex"}));
    QMenu ignore;
    // Position 24 is the R of "Rex"; ignoring it clears "rex" at 32 too.
    p.MenuAt(24, ignore);
    Item(ignore, "Ignore")->trigger();
    QCOMPARE(p.Marked(), (QStringList{"and", "met", "and"}));
    spelling::TChildWords words;
    // Reading the file back shows that Keep saved at once and that Ignore wrote nothing there.
    QVERIFY(spelling::LoadChildWords(p.dir.filePath(".wrenquill-abc.words").toStdString(), words));
    QVERIFY(words.IsKept("biscuit"));
    QVERIFY2(!words.IsKept("rex"), "an ignored word is not kept for next time");
    QVERIFY(p.runner.shown.empty());
  }

  void shiftF7GoesToTheNextMarkedWord() {
    TPage p;
    p.Show("wuz at school\r\nthe catt sat");
    // A position inside a marked word gives that word. The line end counts as one character, so
    // the second line starts at 14 and 26 is the end of the text.
    QCOMPARE(p.help.NextMarked(2)->word, QStringLiteral("wuz"));
    QCOMPARE(p.help.NextMarked(5)->word, QStringLiteral("catt"));
    QCOMPARE(p.help.NextMarked(26)->word, QStringLiteral("wuz"));  // round to the start

    // The menu opens on the word, which is selected.
    QStringList shown;
    // OfferAtCursor does not return while its menu is open. The timer has to be queued beforehand:
    // it fires inside the menu's event loop, notes the items and closes the menu, or the test
    // would hang.
    QTimer::singleShot(0, [&] {
      if (auto* m = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
        for (QAction* a : m->actions()) shown << a->text();
        m->close();
      }
    });
    QTextCursor c = p.edit.textCursor();
    c.setPosition(5);
    p.edit.setTextCursor(c);
    QVERIFY(p.help.OfferAtCursor());
    QCOMPARE(p.edit.textCursor().selectedText(), QStringLiteral("catt"));
    QVERIFY(shown.contains("Keep this word"));

    p.Show("the cat sat");
    QVERIFY(!p.help.OfferAtCursor());
    QCOMPARE(p.runner.LastId(), spelling::TSpellHelp::kMsgNoMarks);
  }

  void withoutADictionaryNothingIsMarked() {
    TScriptedRunner runner;
    TEditSearch edit(nullptr, 100, 65534);
    spelling::TSpellHelp help(&edit);
    help.SetSpeller(std::make_unique<spelling::TSpeller>(nullptr));
    help.SetOn(true);
    QVERIFY(!help.Available());
    edit.SetStoredText("I wuz at skool");
    QApplication::processEvents();
    // Asks for no formats at all, after the event loop has had its chance to mark the page.
    QVERIFY(edit.document()->firstBlock().layout()->formats().isEmpty());
    QVERIFY(!help.MarkedAt(3));
    QVERIFY(!help.OfferAtCursor());
  }

  void aFullPageRefusesALongerSpelling() {
    TPage p;
    // Four characters and 65530 more fill the page to its limit of 65534, so a four-letter word in
    // place of "wuz" would be one too many.
    std::string text = "wuz " + std::string(65534 - 4, 'a');
    p.edit.SetStoredText(text);
    QMenu menu;
    p.MenuAt(1, menu);
    QSignalSpy refused(&p.edit, &TEditSearch::Refused);
    QAction* longer = nullptr;
    // The object name tells suggestions from items such as "Ignore", which are longer than three
    // letters too.
    for (QAction* a : menu.actions())
      if (!longer && a->objectName() == "spellingSuggestion" && a->text().size() > 3) longer = a;
    QVERIFY(longer);
    longer->trigger();
    QCOMPARE(refused.size(), 1);
    QCOMPARE(p.edit.GetStoredText(), text);
  }
};

QTEST_MAIN(SpellHelpTest)
#include "spellhelp_test.moc"

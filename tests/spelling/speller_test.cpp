/*
 * Checks the speller's rules against a fake engine with a fixed vocabulary, then the real aspell
 * and hunspell engines, and last the functions that find words in a line. The fake counts into an
 * int that belongs to the test, so a test can see which questions the speller answered from
 * memory. Words go to the speller and the engines as Windows-1252 bytes, while the word finders
 * take UTF-16. The tests of real engines need en_US installed for both aspell and hunspell.
 */
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <set>

#include "spelling/engine.h"
#include "spelling/speller.h"
#include "spelling/wordscan.h"
#include "tests/data/test_files.h"

namespace {

using spelling::TSpeller;

// An engine that knows a fixed set of words and counts the questions asked.
class TFakeEngine : public spelling::TSpellEngine {
public:
  TFakeEngine(std::set<std::string> known, std::vector<std::string> candidates, int* checks)
      : known_(std::move(known)), candidates_(std::move(candidates)), checks_(checks) {}
  std::string Language() const override { return "en_US"; }
  bool Check(std::string_view word) override {
    ++*checks_;
    return known_.count(std::string(word)) > 0;
  }
  std::vector<std::string> Candidates(std::string_view) override { return candidates_; }

private:
  std::set<std::string> known_;
  std::vector<std::string> candidates_;
  int* checks_;
};

// The engine keeps only the pointer, so the int must outlive the speller. The default candidates
// put "backs" ahead of "because", so a test can tell the speller's own ranking from the engine's
// order.
TSpeller FakeSpeller(int* checks, std::vector<std::string> candidates = {"backs", "because"}) {
  return TSpeller(std::make_unique<TFakeEngine>(
      std::set<std::string>{"the", "cat", "because", "don't"}, std::move(candidates), checks));
}

TEST(Speller, WhatIsNeverMarked) {
  int checks = 0;
  TSpeller s = FakeSpeller(&checks);
  s.SetName("Mia-Rose Okonkwo");
  s.AddKnownWords({"GIRAFFE", "ELEPHANT"});
  struct TCase {
    const char* word;
    bool marked;
  };
  // A name of several parts is known by each part in any capitals, but only as a whole word:
  // "Okonkwos" is marked. Byte 0x92 is the typographic apostrophe, and it must match the plain one
  // in the engine's "don't".
  const TCase kCases[] = {
      {"the", false},      {"becos", true},     {"2nd", false},      {"abc123", false},
      {"Mia", false},      {"ROSE", false},     {"okonkwo", false},  {"Okonkwos", true},
      {"giraffe", false},  {"Elephant", false}, {"don\x92t", false}, {"", false},
  };
  for (const TCase& c : kCases) EXPECT_EQ(s.IsMisspelled(c.word), c.marked) << c.word;
}

TEST(Speller, EachWordIsAskedOnceTillTheWordsChange) {
  int checks = 0;
  TSpeller s = FakeSpeller(&checks);
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(s.IsMisspelled("Biscuit"));
  EXPECT_EQ(checks, 1);
  // Keep has to drop the remembered answer as well, or the next question would still say
  // misspelled. It returns true here although no file was set to save to.
  EXPECT_TRUE(s.Keep("biscuit"));
  EXPECT_FALSE(s.IsMisspelled("Biscuit")) << "a kept word is known in every capitalisation";
  EXPECT_FALSE(s.IsMisspelled("BISCUIT"));
}

TEST(Speller, KeptWordsAndCorrectionsAreSavedAndComeBack) {
  QTemporaryDir dir;
  const std::string path = spelling::WordsFilePath(dir.path().toStdString() + "/", "abc");
  int checks = 0;
  {
    TSpeller s = FakeSpeller(&checks);
    // No words are loaded; the path only says where Keep and Learn are to save.
    s.SetChildWords({}, path);
    EXPECT_TRUE(s.Keep("Biscuit"));
    // The engine lists "backs" first, so this order is the speller's own work.
    EXPECT_EQ(s.Suggest("becos").front(), "because");
    EXPECT_TRUE(s.Learn("Becos", "Backs"));  // the capital came from the misspelling
  }
  spelling::TChildWords words;
  ASSERT_TRUE(spelling::LoadChildWords(path, words));
  TSpeller s = FakeSpeller(&checks);
  s.SetChildWords(words, path);
  EXPECT_FALSE(s.IsMisspelled("biscuit"));
  // The learned pair now outranks the order seen before, and it is found from the lower-case
  // spelling although it was taught with capitals.
  EXPECT_EQ(s.Suggest("becos"), (std::vector<std::string>{"backs", "because"}));
  EXPECT_EQ(s.Suggest("BECOS").front(), "BACKS");
}

TEST(Speller, AFailedSaveKeepsTheWordForTheSession) {
  QTemporaryDir dir;
  int checks = 0;
  TSpeller s = FakeSpeller(&checks);
  // The folder does not exist, so the file cannot be created.
  s.SetChildWords({}, dir.path().toStdString() + "/missing-folder/.wrenquill-abc.words");
  EXPECT_FALSE(s.Keep("Biscuit"));
  EXPECT_FALSE(s.IsMisspelled("Biscuit"));
}

TEST(Speller, AtMostFourSuggestionsEachOnce) {
  int checks = 0;
  // Seven candidates with "b" twice leave six different ones, so both the limit and the removal of
  // repeats have work to do.
  TSpeller s = FakeSpeller(&checks, {"a", "b", "c", "b", "d", "e", "f"});
  const std::vector<std::string> got = s.Suggest("x");
  EXPECT_EQ(got.size(), spelling::kMaxSuggestions);
  EXPECT_EQ(std::set<std::string>(got.begin(), got.end()).size(), got.size());
}

TEST(Speller, WithoutADictionaryNothingIsMarked) {
  std::string error;
  // A failed open still gives a usable speller. It reports itself unavailable and marks nothing,
  // where asking an absent dictionary could have marked the whole page.
  TSpeller s = spelling::OpenSpeller("xx_NOWHERE", &error);
  EXPECT_FALSE(s.Available());
  EXPECT_FALSE(error.empty());
  EXPECT_FALSE(s.IsMisspelled("becos"));
  EXPECT_TRUE(s.Suggest("becos").empty());
}

TEST(Speller, Windows1252LettersReachTheDictionary) {
  TSpeller s = spelling::OpenSpeller("en_US");
  ASSERT_TRUE(s.Available());
  EXPECT_TRUE(s.IsMisspelled("Z\xFCrichh"));
  EXPECT_EQ(s.Suggest("Z\xFCrich").front(), "Zurich");
  EXPECT_FALSE(s.IsMisspelled("don\x92t")) << "the typographic apostrophe";
  // Keeping the word in one case and asking in the other needs case folding beyond ASCII: 0xEB and
  // 0xCB are the small and the capital letter.
  EXPECT_TRUE(s.Keep("Zo\xEB"));
  EXPECT_FALSE(s.IsMisspelled("ZO\xCB"));
}

TEST(MatchCase, FollowsTheWordTyped) {
  EXPECT_EQ(spelling::MatchCase("because", "Becos"), "Because");
  EXPECT_EQ(spelling::MatchCase("because", "BECOS"), "BECAUSE");
  // Capitals that belong to the suggestion stay, even when the typed word has none.
  EXPECT_EQ(spelling::MatchCase("I'm", "im"), "I'm");
  EXPECT_EQ(spelling::MatchCase("\xE9t\xE9", "\xC9TE"), "\xC9T\xC9");
  EXPECT_EQ(spelling::MatchCase("a", "I"), "A");
}

TEST(LanguageForLocale, PicksTheNearestInstalledDictionary) {
  // The order of choice is the exact name, the bare language, another country of that language,
  // then English. So en_IE takes "en" although en_GB is there, and de_DE takes de_AT.
  const std::vector<std::string> installed = {"de_AT", "en", "en_GB", "en_US", "fr"};
  const std::pair<const char*, const char*> kCases[] = {
      {"en_GB.UTF-8", "en_GB"}, {"fr_CA.UTF-8", "fr"},  {"de_DE.UTF-8@euro", "de_AT"},
      {"C", "en_US"},           {"", "en_US"},          {"ja_JP.UTF-8", "en_US"},
      {"en_IE", "en"},
  };
  for (const auto& [locale, expected] : kCases)
    EXPECT_EQ(spelling::LanguageForLocale(locale, installed), expected) << locale;
  EXPECT_EQ(spelling::LanguageForLocale("de_DE", {}), "");
  // With neither German nor en_US installed, another English still serves; the result is empty
  // only when the list is.
  EXPECT_EQ(spelling::LanguageForLocale("de_DE", {"en_CA"}), "en_CA");
}

TEST(Hunspell, ServesBehindTheSameInterface) {
  spelling::TEngineOpen opened = spelling::OpenHunspell("en_US");
  ASSERT_TRUE(opened.engine) << opened.error << " (the hunspell-en-us dictionary)";
  spelling::TSpellEngine& e = *opened.engine;
  EXPECT_EQ(e.Language(), "en_US");
  EXPECT_TRUE(e.Check("because"));
  EXPECT_FALSE(e.Check("becos"));
  const std::vector<std::string> c = e.Candidates("freind");
  EXPECT_NE(std::find(c.begin(), c.end(), "friend"), c.end());
  // Iterators from separate calls are compared, so HunspellLanguages must go on returning a
  // reference to one lasting list.
  EXPECT_NE(std::find(spelling::HunspellLanguages().begin(), spelling::HunspellLanguages().end(),
                      "en_US"),
            spelling::HunspellLanguages().end());
  // The language becomes part of a file name, so an empty name or one with path steps must be
  // refused, just like an unknown language.
  for (const char* bad : {"", "../en_US", "en_US/../../x", "xx_NOWHERE"})
    EXPECT_FALSE(spelling::OpenHunspell(bad).engine) << bad;
}

// A language that only hunspell has a dictionary for is served by hunspell,
// in the dictionary's own encoding; aspell keeps the languages it has.
TEST(OpenEngine, HunspellWhereAspellHasNoDictionary) {
  QTemporaryDir dir;
  WriteBytes(dir.filePath("xx_TEST.aff").toStdString(), "SET ISO8859-1\n");
  // The first line of a .dic file is its word count. The SET line of the .aff file gives the
  // encoding in which 0xE8 is read.
  WriteBytes(dir.filePath("xx_TEST.dic").toStdString(), "3\nglorp\nzib\ncr\xE8me\n");
  const std::string folder = dir.path().toStdString();
  spelling::TEngineOpen opened = spelling::OpenEngine("xx_TEST", folder);
  ASSERT_TRUE(opened.engine) << opened.error;
  EXPECT_EQ(opened.engine->Language(), "xx_TEST");
  EXPECT_TRUE(opened.engine->Check("glorp"));
  EXPECT_TRUE(opened.engine->Check("cr\xE8me"));
  EXPECT_FALSE(opened.engine->Check("glorpp"));
  EXPECT_FALSE(opened.engine->Check("\x80")) << "the euro sign has no ISO 8859-1 code";
  const std::vector<std::string> all = spelling::InstalledLanguages(folder);
  EXPECT_NE(std::find(all.begin(), all.end(), "xx_TEST"), all.end());
  EXPECT_NE(std::find(all.begin(), all.end(), "en_US"), all.end());

  // The folder's en_US knows only "glorp", so "because" can be known only if aspell was chosen.
  WriteBytes(dir.filePath("en_US.aff").toStdString(), "SET UTF-8\n");
  WriteBytes(dir.filePath("en_US.dic").toStdString(), "1\nglorp\n");
  spelling::TEngineOpen english = spelling::OpenEngine("en_US", folder);
  ASSERT_TRUE(english.engine);
  EXPECT_TRUE(english.engine->Check("because")) << "aspell's dictionary, not the folder's";
}

TEST(AspellLanguages, ListsTheInstalledEnglish) {
  const std::vector<std::string> langs = spelling::AspellLanguages();
  EXPECT_NE(std::find(langs.begin(), langs.end(), "en_US"), langs.end());
}

TEST(FindWords, WordsOfALine) {
  using spelling::TWordSpan;
  struct TCase {
    const char16_t* text;
    std::vector<TWordSpan> words;
  };
  // Each span is a start and a length in UTF-16 units. In the second text the quotes at 6 and 12
  // are left out, giving {7, 5}, while an apostrophe between letters stays inside its word. A
  // hyphen splits a word, and a word with a digit is dropped whole.
  const TCase kCases[] = {
      {u"I saw a cat.", {{0, 1}, {2, 3}, {6, 1}, {8, 3}}},
      {u"don't 'quote' it\u2019s", {{0, 5}, {7, 5}, {14, 4}}},
      {u"my 2nd go, abc123 x2", {{0, 2}, {7, 2}}},
      {u"caf\u00e9 \u00fcber-cool", {{0, 4}, {5, 4}, {10, 4}}},
      {u"", {}},
      {u"  ...  ", {}},
  };
  for (const TCase& c : kCases)
    EXPECT_EQ(spelling::FindWords(QStringView(c.text)), c.words) << QString::fromUtf16(c.text).toStdString();
}

TEST(WordAt, TheWordAtOrTouchingAPosition) {
  const QString text = QStringLiteral("big dog 4x4 end");
  using spelling::TWordSpan;
  EXPECT_EQ(spelling::WordAt(text, 0), (TWordSpan{0, 3}));
  EXPECT_EQ(spelling::WordAt(text, 3), (TWordSpan{0, 3})) << "just after the word";
  EXPECT_EQ(spelling::WordAt(text, 5), (TWordSpan{4, 3}));
  EXPECT_EQ(spelling::WordAt(text, 9).length, 0) << "a word with digits is none";
  // Position 15 is the length of the text, one past its last character, and still touches "end".
  EXPECT_EQ(spelling::WordAt(text, 15), (TWordSpan{12, 3}));
}

}  // namespace

// The word list: reading WORDS.DAT, picking a sentence through the clock and
// random seams, and judging answers.

#include "wordgame/wordlist.h"
#include "tests/support/files.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <sys/stat.h>
#include <unistd.h>

#include <set>
#include <string>
#include <vector>

using namespace std::string_literals;

namespace {

// A list of sentences "Sentence k ___." with the words Wk, as a file would hold them.
std::string Sentences(int numWords, int first, int last) {
  std::string s = "[Words]\r\nNumWords=" + std::to_string(numWords) + "\r\n";
  for (int k = first; k <= last; ++k) {
    s += "Question" + std::to_string(k) + "=Sentence " + std::to_string(k) + " ___.\r\n";
    s += "Word" + std::to_string(k) + "=W" + std::to_string(k) + "\r\n";
  }
  return s;
}

// A list whose picks draw the values given, in turn, and records the seeds used.
struct TScriptedList {
  explicit TScriptedList(std::string_view content) {
    list.SetRandom([this](std::uint16_t seed) {
      seeds.push_back(seed);
      int r = draws.empty() ? 0 : draws.front();
      if (!draws.empty()) draws.erase(draws.begin());
      return r;
    });
    list.ReadCountFrom(content);
  }
  bool PickWith(int r) {
    draws = {r};
    return list.Pick();
  }
  TWordList list{""};
  std::vector<int> draws;
  std::vector<std::uint16_t> seeds;
};

TWordList ListWithWord(const std::string& word) {
  TWordList list("");
  list.SetRandom([](std::uint16_t) { return 0; });
  list.ReadCountFrom("[Words]\nNumWords=1\nQuestion1=Fill the ___ in.\nWord1=" + word + "\n");
  EXPECT_EQ(list.Pick(), !word.empty());
  return list;
}

}  // namespace

TEST(WordListCheckAnswer, JudgesByFirstLetterAndLength) {
  struct Case {
    const char* word;
    const char* answer;
    TAnswer expected;
  };
  using enum TAnswer;
  const Case cases[] = {
      {"CAT", "CAT", Right},
      {"CAT", "CT", Misspelled},
      {"CAT", "CAST", Misspelled},
      {"CAT", "CATS", Misspelled},
      {"CAT", "CATSS", Misspelled},
      {"CAT", "C", Misspelled},
      {"CAT", "DOG", Wrong},
      {"CAT", "KAT", Wrong},
      {"CAT", "CATTLE", Wrong},
      {"CAT", "CATERPILLAR", Wrong},
      {"CAT", "", Wrong},
      {"ELEPHANT", "ELEFANT", Misspelled},
      {"ELEPHANT", "ELEPHA", Misspelled},      // length - 2
      {"ELEPHANT", "ELEPH", Wrong},            // length - 3
      {"ELEPHANT", "ELEPHANTSS", Misspelled},  // length + 2
      {"ELEPHANT", "ELEPHANTSSS", Wrong},      // length + 3
      {"ELEPHANT", "EL", Wrong},
      // The word is compared in capitals, so a list written in lower case still works.
      {"cat", "CAT", Right},
      {"Cat", "CATS", Misspelled},
      {"\xE9"
       "clair",
       "\xC9"
       "CLAIR",
       Right},  // éclair in Windows-1252
      // 19 characters whose capitals are 20 (ß is SS): the box takes 19 of them.
      {"Fu\xDF"
       "ballweltmeisters",
       "FUSSBALLWELTMEISTER", Right},
  };
  for (const Case& c : cases) {
    TWordList list = ListWithWord(c.word);
    EXPECT_EQ(list.CheckAnswer(c.answer), c.expected) << c.word << " / " << c.answer;
  }
}

TEST(WordListCheckAnswer, EmptyWordBeforeAnyPick) {
  TWordList list("");
  EXPECT_EQ(list.Word(), "");
  EXPECT_EQ(list.CheckAnswer(""), TAnswer::Right);
  EXPECT_EQ(list.CheckAnswer("CAT"), TAnswer::Wrong);
  EXPECT_EQ(list.CheckAnswer("C"), TAnswer::Wrong);
}

TEST(WordListCapitals, EveryLetterOfTheCodePageThatHasACapital) {
  EXPECT_EQ(wordgame::ToCapitals("abc xyz-ABC 09"), "ABC XYZ-ABC 09");
  // à ö þ š œ ž ÿ become capitals, ß becomes SS; ÷ has none and µ's is not in the code page.
  EXPECT_EQ(wordgame::ToCapitals("\xE0\xF6\xFE\x9A\x9C\x9E\xFF\xF7\xB5\xDF"),
            "\xC0\xD6\xDE\x8A\x8C\x8E\x9F\xF7\xB5SS");
}

TEST(WordListSpokenQuestion, EachGapIsSaidAsBlank) {
  const std::pair<const char*, const char*> cases[] = {
      {"The ___ says meow.", "The blank says meow."},
      {"___ and _ and ______", "blank and blank and blank"},
      {"ends with a gap:___", "ends with a gap:blank"},
      {"no gap at all", "no gap at all"},
      {"", ""},
  };
  for (auto [question, spoken] : cases) EXPECT_EQ(wordgame::SpokenQuestion(question), spoken);
}

TEST(WordListPick, TheFormulaForKAtItsBoundaries) {
  struct Case {
    int count;
    int r;
    int k;
  };
  const Case cases[] = {
      {3, 0, 1},     {3, 10922, 1},         {3, 10923, 2},         {3, 21845, 2},
      {3, 21846, 3}, {3, 32767, 3},         {1, 32767, 1},         {32767, 0, 1},
      {32767, 1, 1}, {32767, 32767, 32767}, {32767, 16384, 16384},
  };
  for (const Case& c : cases) {
    // Only sentence k is present, so a pick succeeds only for the right k.
    TScriptedList s(Sentences(c.count, c.k, c.k));
    EXPECT_TRUE(s.PickWith(c.r)) << "count " << c.count << ", r " << c.r;
    EXPECT_EQ(s.list.Question(), "Sentence " + std::to_string(c.k) + " ___.");
    EXPECT_EQ(s.list.Word(), "W" + std::to_string(c.k));
  }
}

TEST(WordListPick, SeedsWithTheLowSixteenBitsOfTheSecondsBeforeEveryPick) {
  TScriptedList s(Sentences(5, 1, 5));
  std::int64_t now = 0x1234ABCD;
  s.list.SetClock([&now] { return now; });
  s.draws = {0, 0};
  ASSERT_TRUE(s.list.Pick());
  now += 0x10000 + 1;
  ASSERT_TRUE(s.list.Pick());
  EXPECT_EQ(s.seeds, (std::vector<std::uint16_t>{0xABCD, 0xABCE}));
}

TEST(WordListPick, TheSameSecondGivesTheSameSentenceAndSecondsSpreadThem) {
  TWordList list("");
  std::int64_t now = 1700000000;
  list.SetClock([&now] { return now; });
  list.ReadCountFrom(Sentences(150, 1, 150));
  ASSERT_TRUE(list.Pick());
  const std::string first = list.Question();
  ASSERT_TRUE(list.Pick());
  EXPECT_EQ(list.Question(), first);

  // Picks one second apart are about as likely to bring any sentence.
  std::set<std::string> seen;
  for (int i = 0; i < 100; ++i, ++now) {
    ASSERT_TRUE(list.Pick());
    seen.insert(list.Question());
  }
  EXPECT_GT(seen.size(), 50u);
}

TEST(WordListPick, NoWordsDrawsNothing) {
  const char* contents[] = {
      "",
      "[Words]\r\nNumWords=0\r\nQuestion1=A ___.\r\nWord1=A\r\n",
      "[Words]\r\nNumWords=-1\r\nQuestion1=A ___.\r\nWord1=A\r\n",
      "[Words]\r\nNumWords=-99999\r\nQuestion1=A ___.\r\nWord1=A\r\n",
      "[Words]\r\nQuestion1=A ___.\r\nWord1=A\r\n",
      "[Other]\r\nNumWords=1\r\n[Words]\r\n",
      "[Words]\r\nNumWords=many\r\n",
  };
  for (const char* content : contents) {
    TScriptedList s(content);
    EXPECT_FALSE(s.PickWith(0)) << content;
    EXPECT_TRUE(s.seeds.empty()) << content;
    EXPECT_EQ(s.list.Question(), "");
    EXPECT_EQ(s.list.Word(), "");
  }
  // A count beyond 16 bits is held at the largest one, never wrapped to 0 or below.
  EXPECT_EQ(TScriptedList("[Words]\nNumWords=65536\n").list.Count(), 32767);
  EXPECT_EQ(TScriptedList("[Words]\nNumWords=40000\n").list.Count(), 32767);
}

TEST(WordListPick, AFailedPickKeepsTheQuestionAndItsWordTogether) {
  // Sentence 2 lacks its word, sentence 3 its question; both picks fail.
  TScriptedList s(
      "[Words]\nNumWords=3\nQuestion1=One ___.\nWord1=ONE\nQuestion2=Two ___.\n"
      "Word3=THREE\n");
  ASSERT_TRUE(s.PickWith(0));
  for (int r : {16384, 32767}) {
    EXPECT_FALSE(s.PickWith(r)) << r;
    EXPECT_EQ(s.list.Question(), "One ___.");
    EXPECT_EQ(s.list.Word(), "ONE");
  }
  // An empty value counts as missing.
  TScriptedList empty("[Words]\nNumWords=1\nQuestion1=One ___.\nWord1=\n");
  EXPECT_FALSE(empty.PickWith(0));
}

TEST(WordListPick, ValuesAreReadByTheProfileRulesAndCut) {
  const std::string longWord = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
  const std::string longQuestion(150, 'q');
  TScriptedList s("; a comment\r\n[words]\r\n  numwords = 1 \r\nQUESTION1=  " + longQuestion +
                  "  \r\nword1=" + longWord + "\r\nWord1=SECOND\r\n[Words]\r\nWord1=LATER\r\n");
  ASSERT_TRUE(s.PickWith(0));
  EXPECT_EQ(s.list.Question(), longQuestion.substr(0, 99));
  EXPECT_EQ(s.list.Word(), longWord.substr(0, 19));
  EXPECT_EQ(s.list.CheckAnswer(longWord.substr(0, 19)), TAnswer::Right);
  EXPECT_EQ(s.list.CheckAnswer(longWord.substr(0, 20)),
            TAnswer::Right);  // an answer is cut the same way

  // A value ends at a zero byte, as a text read from the profile does.
  TScriptedList zero("[Words]\nNumWords=1\nQuestion1=Dogs ___.\0junk\nWord1=BARK\0X\n"s);
  ASSERT_TRUE(zero.PickWith(0));
  EXPECT_EQ(zero.list.Question(), "Dogs ___.");
  EXPECT_EQ(zero.list.Word(), "BARK");
}

class WordListFile : public ::testing::Test {
protected:
  QTemporaryDir dir;
  QString path = dir.filePath(QStringLiteral("WORDS.DAT"));
  int CountOf() {
    TWordList list(path.toStdString());
    list.ReadCount();
    return list.Count();
  }
};

TEST_F(WordListFile, ReadsARegularFile) {
  ASSERT_TRUE(dir.isValid());
  ASSERT_TRUE(WriteAll(path.toStdString(), Sentences(2, 1, 2)));
  TWordList list(path.toStdString());
  list.SetRandom([](std::uint16_t) { return 32767; });
  list.ReadCount();
  EXPECT_EQ(list.Count(), 2);
  ASSERT_TRUE(list.Pick());
  EXPECT_EQ(list.Word(), "W2");
}

TEST_F(WordListFile, WhatIsNotAWordListHasNoWords) {
  ASSERT_TRUE(dir.isValid());
  EXPECT_EQ(CountOf(), 0) << "missing";

  ASSERT_TRUE(WriteAll(path.toStdString(), ""));
  EXPECT_EQ(CountOf(), 0) << "empty";

  std::string junk;
  for (int i = 0; i < 100000; ++i) junk += static_cast<char>((i * 7919) % 256);
  ASSERT_TRUE(WriteAll(path.toStdString(), junk));
  EXPECT_EQ(CountOf(), 0) << "binary";

  // Junk around a readable section still gives its sentences.
  ASSERT_TRUE(WriteAll(path.toStdString(), junk + "\n" + Sentences(2, 1, 2) + junk));
  EXPECT_EQ(CountOf(), 2) << "binary around a section";

  // Larger than any list: not read at all, and quickly, as a sparse file.
  ASSERT_TRUE(WriteAll(path.toStdString(), Sentences(2, 1, 2)));
  ASSERT_EQ(::truncate(path.toLocal8Bit().constData(), wordgame::kMaxFileBytes + 1), 0);
  EXPECT_EQ(CountOf(), 0) << "huge";

  ASSERT_TRUE(QFile::remove(path));
  ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("WORDS.DAT")));
  EXPECT_EQ(CountOf(), 0) << "directory";
  ASSERT_TRUE(QDir(dir.path()).rmdir(QStringLiteral("WORDS.DAT")));

  // Nobody writes into the FIFO: reading it must not wait for a writer.
  ASSERT_EQ(::mkfifo(path.toLocal8Bit().constData(), 0600), 0);
  EXPECT_EQ(CountOf(), 0) << "FIFO";
}

namespace {

// Spelling help knows the game's words: every sentence up to the count that
// has a word, none beyond it.
TEST(WordListWords, EveryCountedSentencesWord) {
  TWordList list("");
  list.ReadCountFrom(Sentences(3, 1, 4) + "Word2=\r\n");
  EXPECT_EQ(list.Words(), (std::vector<std::string>{"W1", "W2", "W3"})) << "first of duplicates";
  list.ReadCountFrom("[Words]\nNumWords=3\nWord1=CAT\nWord3=" + std::string(30, 'X') + "\n");
  EXPECT_EQ(list.Words(), (std::vector<std::string>{"CAT", std::string(19, 'X')}));
}

}  // namespace

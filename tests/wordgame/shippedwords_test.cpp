// The word list that ships with the program: every sentence can be picked and
// answered, as the game reads it.

#include "wordgame/wordlist.h"

#include <gtest/gtest.h>

#include <QFile>

#include <set>
#include <string>

#include "platform/profile.h"

namespace {

std::string ShippedList() {
  QFile f(QStringLiteral(WQ_SHIPPED_WORDS));
  if (!f.open(QIODevice::ReadOnly)) return {};
  return f.readAll().toStdString();
}

// The draw that makes Pick choose sentence k of count.
int DrawFor(int k, int count) { return ((k - 1) * 32768 + count - 1) / count; }

// The words of the sentence as it is read aloud, in capitals.
std::set<std::string> SpokenWords(std::string_view question) {
  std::set<std::string> words;
  std::string word;
  for (char c : wordgame::ToCapitals(wordgame::SpokenQuestion(question)) + " ") {
    if (c >= 'A' && c <= 'Z') {
      word += c;
    } else if (!word.empty()) {
      words.insert(word);
      word.clear();
    }
  }
  return words;
}

}  // namespace

TEST(ShippedWords, EverySentenceHasOneGapAndAWordInCapitals) {
  const std::string content = ShippedList();
  ASSERT_FALSE(content.empty()) << WQ_SHIPPED_WORDS;

  TWordList list(WQ_SHIPPED_WORDS);
  int draw = 0;
  list.SetRandom([&draw](std::uint16_t) { return draw; });
  list.ReadCount();
  const int count = list.Count();
  ASSERT_GE(count, 150);

  std::set<std::string> questions;
  for (int k = 1; k <= count; ++k) {
    SCOPED_TRACE("sentence " + std::to_string(k));
    // The values as written, before the game cuts them to its limits.
    const auto question = profile_text::Lookup(content, "Words", "Question" + std::to_string(k));
    const auto word = profile_text::Lookup(content, "Words", "Word" + std::to_string(k));
    ASSERT_TRUE(question && word);
    EXPECT_LE(question->size(), size_t(wordgame::kMaxQuestionLength));
    EXPECT_LE(word->size(), size_t(wordgame::kMaxWordLength));
    const size_t gap = question->find("___");
    EXPECT_NE(gap, std::string::npos) << *question;
    EXPECT_EQ(question->find('_', gap + 3), std::string::npos) << *question;
    EXPECT_EQ(question->find('_'), gap) << *question;
    EXPECT_FALSE(word->empty());
    for (char c : *word) EXPECT_TRUE(c >= 'A' && c <= 'Z') << *word;
    EXPECT_TRUE(questions.insert(*question).second) << "twice: " << *question;

    draw = DrawFor(k, count);
    ASSERT_TRUE(list.Pick());
    EXPECT_EQ(list.Question(), *question);
    EXPECT_EQ(list.Word(), *word);
    EXPECT_EQ(list.CheckAnswer(*word), TAnswer::Right);
    // Hearing the sentence read aloud never says the word.
    EXPECT_EQ(SpokenWords(*question).count(*word), 0u) << *question;
  }
  // Nothing is written that the game never reads.
  EXPECT_FALSE(profile_text::Lookup(content, "Words", "Question" + std::to_string(count + 1)));
  EXPECT_EQ(profile_text::SectionEntries(content, "Words").size(), size_t(1 + 2 * count));
}

TEST(ShippedWords, WrittenWithWindowsLineEnds) {
  const std::string content = ShippedList();
  ASSERT_FALSE(content.empty());
  for (size_t i = 0; i < content.size(); ++i) {
    if (content[i] == '\n') {
      ASSERT_TRUE(i > 0 && content[i - 1] == '\r') << "bare line feed at byte " << i;
    }
    // Bytes the code page leaves undefined.
    const unsigned char c = static_cast<unsigned char>(content[i]);
    ASSERT_FALSE(c == 0x81 || c == 0x8D || c == 0x8F || c == 0x90 || c == 0x9D || c == 0)
        << "byte " << i;
  }
}

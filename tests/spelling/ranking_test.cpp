#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "spelling/ranking.h"
#include "spelling/speller.h"

namespace {

using spelling::EditCost;
using spelling::PhoneticKey;

// Spellings by sound share the key of the word they stand for.
TEST(PhoneticKey, ChildSpellingsBySoundShareTheWordsKey) {
  const std::pair<const char*, const char*> kSame[] = {
      {"becos", "because"}, {"fone", "phone"},    {"skool", "school"},  {"wuz", "was"},
      {"thort", "thought"}, {"sed", "said"},      {"nite", "night"},    {"enuf", "enough"},
      {"kwik", "quick"},    {"rite", "write"},    {"nock", "knock"},    {"litel", "little"},
      {"cud", "could"},     {"jumpt", "jumped"},  {"hapy", "happy"},    {"lam", "lamb"},
      {"SKOOL", "school"},  {"frend", "friend"},  {"watr", "water"},    {"stashun", "station"},
  };
  for (const auto& [child, word] : kSame)
    EXPECT_EQ(PhoneticKey(child), PhoneticKey(word)) << child << " / " << word;
  const std::pair<const char*, const char*> kDifferent[] = {
      {"cat", "dog"}, {"fone", "bone"}, {"ship", "sip"}, {"thin", "tin"}, {"sun", "fun"},
  };
  for (const auto& [a, b] : kDifferent) EXPECT_NE(PhoneticKey(a), PhoneticKey(b)) << a << " / " << b;
}

TEST(PhoneticKey, AccentedLettersCountAsTheirPlainLetters) {
  EXPECT_EQ(PhoneticKey("caf\xE9"), PhoneticKey("cafe"));
  EXPECT_EQ(PhoneticKey("Z\xFCrich"), PhoneticKey("Zurich"));
  EXPECT_EQ(spelling::FoldLetters("D\xC9J\xC0-vu's"), "dejavus");
}

// Each confusion a child makes costs less than a change of letter that no
// child would make, and no edit is free.
TEST(EditCost, ChildConfusionsAreCheaperThanOtherEdits) {
  struct TCase {
    const char* written;
    const char* meant;
    const char* unlike;  // one plain edit away, of no child's kind
  };
  const TCase kCases[] = {
      {"fone", "phone", "zone"},       // f for ph
      {"bak", "back", "bag"},          // k for ck
      {"runing", "running", "ruling"}, // a doubled letter written once
      {"untill", "until", "unfit"},    // a single letter written twice
      {"frist", "first", "wrist"},     // neighbours swapped
      {"sed", "said", "sex"},          // a vowel spelling for another
      {"nock", "knock", "rock"},       // a silent letter left out
      {"catt", "cat", "cast"},
  };
  for (const TCase& c : kCases) {
    const double child = EditCost(c.written, c.meant);
    EXPECT_GT(child, 0) << c.written;
    EXPECT_LT(child, EditCost(c.written, c.unlike)) << c.written << " -> " << c.meant;
  }
  EXPECT_EQ(EditCost("Cat", "cat"), 0);
}

TEST(Rank, LearnedCorrectionsComeFirstAndEveryWordOnce) {
  spelling::TRankInputs inputs;
  inputs.learned = {"beacon", "because"};
  const std::vector<std::string> ranked =
      spelling::Rank("becos", {"backs", "because", "beacon", "because"}, inputs);
  EXPECT_EQ(ranked, (std::vector<std::string>{"beacon", "because", "backs"}));
}

// Of two equally near words the common one goes first; a far word does not
// overtake a near one for being common.
TEST(Rank, CommonnessWeighsBetweenNearWords) {
  spelling::TRankInputs inputs;
  inputs.commonness = [](std::string_view w) { return w == "there" ? 0 : 8; };
  EXPECT_EQ(spelling::Rank("thare", {"share", "there"}, inputs).front(), "there");
  inputs.commonness = [](std::string_view w) { return w == "the" ? 0 : 5; };
  EXPECT_EQ(spelling::Rank("elefant", {"the", "elephant"}, inputs).front(), "elephant");
}

TEST(Rank, NamesAndTwoWordsGoBehindOneLowerCaseWord) {
  spelling::TRankInputs inputs;
  EXPECT_EQ(spelling::Rank("peter", {"Peter", "pewter"}, inputs).front(), "pewter");
  EXPECT_EQ(spelling::Rank("alot", {"a lot", "allot"}, inputs).front(), "allot");
}

TEST(ChildCandidates, PastsMadeRegularGiveTheRealPast) {
  const std::pair<const char*, const char*> kCases[] = {
      {"catched", "caught"}, {"buyed", "bought"}, {"knowed", "knew"}, {"taked", "took"},
      {"tooked", "took"},    {"runned", "ran"},   {"brokened", "broken"}, {"gived", "gave"},
  };
  for (const auto& [written, meant] : kCases) {
    const std::vector<std::string> c = spelling::ChildCandidates(written);
    EXPECT_NE(std::find(c.begin(), c.end(), meant), c.end()) << written;
  }
  EXPECT_TRUE(spelling::ChildCandidates("becos").empty());
}

// The whole chain with the installed dictionary: what a child wrote and the
// word the program offers first.
TEST(Suggestions, FirstSuggestionIsTheWordTheChildMeant) {
  spelling::TSpeller speller = spelling::OpenSpeller("en_US");
  ASSERT_TRUE(speller.Available()) << "the aspell-en dictionary is not installed";
  const std::pair<const char*, const char*> kCases[] = {
      {"becos", "because"},   {"wuz", "was"},         {"thort", "thought"},
      {"fone", "phone"},      {"skool", "school"},    {"peepl", "people"},
      {"freind", "friend"},   {"sed", "said"},        {"thay", "they"},
      {"wos", "was"},        {"realy", "really"},    {"litel", "little"},
      {"beutiful", "beautiful"}, {"happend", "happened"}, {"runing", "running"},
      {"dont", "don't"},      {"somthing", "something"}, {"tomorow", "tomorrow"},
      {"frist", "first"},     {"enuf", "enough"},     {"catched", "caught"},
      {"Becos", "Because"},   {"SKOOL", "SCHOOL"},    {"caf\xE9s", "cafes"},
  };
  for (const auto& [written, meant] : kCases) {
    EXPECT_TRUE(speller.IsMisspelled(written)) << written;
    const std::vector<std::string> s = speller.Suggest(written);
    ASSERT_FALSE(s.empty()) << written;
    EXPECT_EQ(s.front(), meant) << written;
    EXPECT_LE(s.size(), spelling::kMaxSuggestions);
  }
}

}  // namespace

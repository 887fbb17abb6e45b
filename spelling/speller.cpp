/*
 * Judges words and proposes corrections by joining a dictionary engine to word sets held in
 * memory. A word is looked up in the stored verdicts first, then among the added and kept words,
 * and last in the engine. A change to those word sets must empty the verdicts, or a word just
 * accepted would stay marked. Suggestions take another path: engine candidates and checked child
 * guesses are ranked, given the capitals of the typed word and cut to the count asked for.
 */
#include "spelling/speller.h"

#include <algorithm>
#include <future>

#include "spelling/ranking.h"

namespace spelling {
namespace {

bool IsUpperLetter(unsigned char u) {
  // 0xD7 lies inside the range of accented capitals but is the multiplication sign; 0xF7, left out
  // below, is the division sign.
  return (u >= 'A' && u <= 'Z') || (u >= 0xC0 && u <= 0xDE && u != 0xD7) || u == 0x8A ||
         u == 0x8C || u == 0x8E || u == 0x9F;
}
bool IsLowerLetter(unsigned char u) {
  return (u >= 'a' && u <= 'z') || (u >= 0xDF && u != 0xF7) || u == 0x9A || u == 0x9C ||
         u == 0x9E;
}

std::string UpperWin1252(std::string_view word) {
  std::string out(word);
  for (char& c : out) {
    const auto u = static_cast<unsigned char>(c);
    // Accented small letters sit 0x20 above their capitals, so 0xE9 (é) becomes 0xC9 (É). 0xDF (ß)
    // has no capital in this code page and stays as it is.
    if ((u >= 'a' && u <= 'z') || (u >= 0xE0 && u <= 0xFE && u != 0xF7))
      c = static_cast<char>(u - 0x20);
    else if (u == 0x9A || u == 0x9C || u == 0x9E)
      c = static_cast<char>(u - 0x10);
    else if (u == 0xFF)
      c = static_cast<char>(0x9F);
  }
  return out;
}

bool HasDigit(std::string_view word) {
  return std::any_of(word.begin(), word.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The typographic apostrophe of Windows-1252 is the dictionary's plain one.
std::string PlainApostrophes(std::string_view word) {
  std::string out(word);
  std::replace(out.begin(), out.end(), '\x92', '\'');
  return out;
}

}  // namespace

// Capitals are only added, never taken away: "because" after "Becos" gives "Because", while
// "Monday" after "munday" keeps its own capital.
std::string MatchCase(std::string_view word, std::string_view pattern) {
  if (word.empty() || pattern.empty()) return std::string(word);
  const bool allCaps =
      pattern.size() > 1 && std::none_of(pattern.begin(), pattern.end(), [](char c) {
        return IsLowerLetter(static_cast<unsigned char>(c));
      });
  if (allCaps) return UpperWin1252(word);
  std::string out(word);
  if (IsUpperLetter(static_cast<unsigned char>(pattern[0])))
    out[0] = UpperWin1252(out.substr(0, 1))[0];
  return out;
}

TSpeller::TSpeller(std::unique_ptr<TSpellEngine> engine) : engine_(std::move(engine)) {}

void TSpeller::SetCommonnessSource(TCommonnessSource source) {
  commonnessSource_ = std::move(source);
  commonness_.reset();
}

// An empty path means there is no file: Keep and Learn then change only the words in memory and
// report success.
void TSpeller::SetChildWords(TChildWords words, std::string path) {
  words_ = std::move(words);
  wordsPath_ = std::move(path);
  verdicts_.clear();
}

void TSpeller::SetName(std::string_view name) {
  size_t start = 0;
  while (start < name.size()) {
    // "Anna-Maria Lee" adds "anna", "maria" and "lee"; separators in a row leave empty pieces,
    // which are skipped.
    size_t end = name.find_first_of(" -", start);
    if (end == std::string_view::npos) end = name.size();
    if (end > start) knownLower_.insert(LowerWin1252(name.substr(start, end - start)));
    start = end + 1;
  }
  verdicts_.clear();
}

void TSpeller::AddKnownWords(const std::vector<std::string>& words) {
  for (const std::string& w : words) knownLower_.insert(LowerWin1252(w));
  verdicts_.clear();
}

// Uses engine_ unchecked, so the caller must have ruled out a missing engine. The engine gets the
// word with its capitals as written.
bool TSpeller::Known(const std::string& word) {
  return knownLower_.count(LowerWin1252(word)) > 0 || words_.IsKept(word) ||
         engine_->Check(word);
}

bool TSpeller::IsMisspelled(std::string_view word) {
  if (!engine_ || word.empty()) return false;
  // Asked for every word of a line at each key press: most words are answered
  // from the verdicts without a copy.
  if (auto it = verdicts_.find(word); it != verdicts_.end()) return it->second;
  if (HasDigit(word)) return false;
  const std::string plain = PlainApostrophes(word);
  auto it = verdicts_.find(plain);
  const bool misspelled = it != verdicts_.end() ? it->second : !Known(plain);
  // Stored under the spelling asked for, so a word with a typographic apostrophe is found directly
  // next time.
  verdicts_.emplace(std::string(word), misspelled);
  return misspelled;
}

int TSpeller::Commonness(std::string_view word) {
  if (!commonness_) commonness_ = commonnessSource_ ? commonnessSource_() : nullptr;
  // Without a list from the source, an empty one takes its place, so the source is not asked again
  // at each word.
  if (!commonness_) commonness_ = std::make_shared<const TCommonness>();
  return commonness_->Level(word);
}

std::vector<std::string> TSpeller::Suggest(std::string_view word, size_t count) {
  if (!engine_ || word.empty()) return {};
  const std::string plain = PlainApostrophes(word);
  TRankInputs inputs;
  inputs.commonness = [this](std::string_view w) { return Commonness(w); };
  inputs.learned = words_.LearnedFor(plain);
  std::vector<std::string> candidates = engine_->Candidates(plain);
  // These guesses are built by rule and may be no words at all, so the engine must know each one
  // before it joins the list.
  for (std::string& extra : ChildCandidates(plain))
    if (engine_->Check(extra)) candidates.push_back(std::move(extra));
  std::vector<std::string> ranked = Rank(plain, candidates, inputs);
  std::vector<std::string> out;
  for (const std::string& w : ranked) {
    if (out.size() >= count) break;
    std::string shown = MatchCase(w, plain);
    // Setting capitals can make two candidates alike: "may" and "May" both become "May" for "Mai".
    // Dropping repeats here keeps them from using up the count.
    if (std::find(out.begin(), out.end(), shown) == out.end()) out.push_back(std::move(shown));
  }
  return out;
}

void TSpeller::Ignore(std::string_view word) {
  knownLower_.insert(LowerWin1252(PlainApostrophes(word)));
  verdicts_.clear();
}

bool TSpeller::Keep(std::string_view word) {
  const std::string plain = PlainApostrophes(word);
  words_.Keep(plain);
  verdicts_.clear();  // every capitalisation of the word
  return wordsPath_.empty() || SaveChildWords(wordsPath_, words_);
}

bool TSpeller::Learn(std::string_view misspelling, std::string_view correction) {
  // A capital that only followed the misspelling's ("Becos" to "Because") is not
  // part of the correction; one of its own ("monday" to "Monday") is.
  const std::string plain = PlainApostrophes(misspelling);
  std::string stored(correction);
  // "BECOS" corrected to "BECAUSE" is stored as "because", and Suggest puts the capitals back to
  // suit the word typed later.
  if (MatchCase(LowerWin1252(correction), plain) == correction) stored = LowerWin1252(correction);
  if (!words_.Learn(plain, stored)) return true;
  return wordsPath_.empty() || SaveChildWords(wordsPath_, words_);
}

TSpeller OpenSpeller(std::string_view language, std::string* error) {
  TEngineOpen opened = OpenEngine(language);
  if (error) *error = opened.error;
  TSpeller speller(std::move(opened.engine));
  if (!speller.Available()) return speller;
  // The reading thread can outlast this call, so it needs its own copy of the characters language
  // points to.
  const std::string lang(language);
  // Shared because std::function needs a callable that can be copied, which a plain future is not.
  // Letting go of the last copy waits for the reading to finish.
  std::shared_future<std::shared_ptr<const TCommonness>> reading =
      std::async(std::launch::async, [lang] {
        return std::make_shared<const TCommonness>(TCommonness::FromScowl(kScowlFolder, lang));
      }).share();
  speller.SetCommonnessSource([reading] { return reading.get(); });
  return speller;
}

}  // namespace spelling

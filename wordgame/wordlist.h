#pragma once
// The word game's sentences: WORDS.DAT in the data folder, a profile file with
// the section [Words], the count NumWords and the keys Question<k> and Word<k>.
// The list is only ever read. Free of widgets.
//
// A sentence is picked at random with a generator seeded from the clock before
// every pick, and a typed answer is judged right, nearly right (the right word,
// misspelled) or wrong.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace wordgame {
inline constexpr std::string_view kFileName = "WORDS.DAT";
inline constexpr std::string_view kSection = "Words";
inline constexpr int kMaxQuestionLength = 99;
inline constexpr int kMaxWordLength = 19;
// No list of sentences comes near this; anything larger is not a word list and
// is not read at all.
inline constexpr std::int64_t kMaxFileBytes = 8 * 1024 * 1024;

// String numbers of the game's messages.
inline constexpr int kMsgWrong = 1097;       // a wrong answer: try again?
inline constexpr int kMsgMisspelled = 1098;  // the right word misspelled: spell it again?
inline constexpr int kMsgRight = 1099;       // the right answer
inline constexpr int kMsgAnswer = 1251;      // the Answer button gives the word away

// The bytes of a word list file: a regular file of at most kMaxFileBytes, or
// nothing. Never waits, even for a FIFO under the name.
std::optional<std::string> ReadListFile(const std::string& path);

// Windows-1252 text with every letter made a capital where the code page holds
// its capital form (ß becomes SS), as the game's answer box types it.
std::string ToCapitals(std::string_view win1252);

// The sentence as it is read aloud: each gap (a run of underscores) is said as
// "blank", so hearing it never gives the missing word away.
std::string SpokenQuestion(std::string_view question);
}  // namespace wordgame

// How an answer is judged, with the values the game has always given them.
enum class TAnswer { Wrong = -1, Misspelled = 0, Right = 1 };

class TWordList {
public:
  // Seconds since the epoch.
  using TClock = std::function<std::int64_t()>;
  // Seeds the generator with seed and draws one value from 0 to 32767.
  using TRandom = std::function<int(std::uint16_t seed)>;

  // path is the full name of WORDS.DAT: the data folder followed by kFileName.
  explicit TWordList(std::string path);

  void SetClock(TClock clock) { clock_ = std::move(clock); }
  void SetRandom(TRandom random) { random_ = std::move(random); }

  // Reads the list once, when the game opens, and NumWords from it (0 when the
  // file, the section or the key is missing, or the file is not a readable
  // regular file of at most kMaxFileBytes). A count beyond 16 bits is held at
  // the nearest 16-bit value rather than wrapped.
  void ReadCount();
  // The same for a list's bytes already in memory.
  void ReadCountFrom(std::string_view content);

  // Picks sentence k = r * count / 32768 + 1 for a value r drawn after seeding
  // with the low 16 bits of the clock's seconds. True with the sentence's
  // question and word now current; false when there are no words or sentence k
  // lacks its question or its word, and then question and word stay as they
  // were, so the question shown and the word it is judged by always belong
  // together.
  bool Pick();

  // Judges the typed answer (at most kMaxWordLength characters) against the
  // current word in capitals: Right when they are equal; Misspelled when the
  // first letters are equal and the lengths differ by at most 2; else Wrong.
  TAnswer CheckAnswer(std::string_view answer) const;

  // Every sentence's word as the list writes it, cut as Word() is: sentences 1
  // to Count() that have one.
  std::vector<std::string> Words() const;

  const std::string& Path() const { return path_; }
  std::int16_t Count() const { return count_; }
  // The sentence of the last successful pick, or empty before the first one.
  const std::string& Question() const { return question_; }
  // Its word as the list writes it, cut to kMaxWordLength characters.
  const std::string& Word() const { return word_; }

private:
  // The value of key name<k> (default empty), cut at a zero byte and to maxLength.
  std::string Value(std::string_view name, int k, int maxLength) const;

  std::string path_;
  TClock clock_;
  TRandom random_;
  std::int16_t count_ = 0;
  std::string question_;
  std::string word_;
  // The section's keys in lower case (profile names ignore case), the first of
  // duplicates kept, with their values.
  std::unordered_map<std::string, std::string> entries_;
};

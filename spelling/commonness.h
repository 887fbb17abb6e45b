#pragma once
// How common each word is, from the commonness levels of the SCOWL word lists
// (Debian "scowl", /usr/share/dict/scowl): level 10 holds the most common
// English words, each higher level less common ones. Levels are mapped to 0
// (most common) up to 8; a word in no list is spelling::kRareWord.

#include <string>
#include <string_view>
#include <unordered_map>

namespace spelling {

inline constexpr std::string_view kScowlFolder = "/usr/share/dict/scowl";

class TCommonness {
public:
  // Reads the lists of words, contractions and capitalised words ("english-words.NN",
  // "english-contractions.NN", "english-upper.NN") and those of the language's own
  // spellings ("american-", "british-", "canadian-" or "australian-", by the
  // country of language) for the levels up to 80. Missing lists count as empty.
  static TCommonness FromScowl(std::string_view folder, std::string_view language);

  // Level of a word as written, or of its lower-case form.
  int Level(std::string_view word) const;
  void Add(std::string_view word, int level);
  bool Empty() const { return levels_.empty(); }

private:
  std::unordered_map<std::string, int> levels_;
};

}  // namespace spelling

#pragma once
// A child's own spelling words: the words the child chose to keep (names of
// friends and pets, made-up words) and the corrections the child picked, kept in
// the data folder beside the child's pages as ".wrenquill-<id>.words". The file
// is Windows-1252 text, one entry a line:
//
//   keep<TAB>Biscuit
//   fix<TAB>becos<TAB>because
//
// Lines of any other form are passed over, so a damaged file loses only them.

#include <string>
#include <string_view>
#include <vector>

namespace spelling {

inline constexpr std::string_view kWordsFilePrefix = ".wrenquill-";
inline constexpr std::string_view kWordsFileSuffix = ".words";
// Far beyond what a child keeps in years; a larger file is not read.
inline constexpr long kMaxWordsFileBytes = 1024 * 1024;
// The longest word kept or learned; longer "words" are not words.
inline constexpr size_t kMaxWordLength = 64;
// Corrections remembered; the oldest goes when a new one comes.
inline constexpr size_t kMaxLearned = 2000;

// The file's full name: the data folder prefix, then ".wrenquill-<id>.words".
std::string WordsFilePath(std::string_view dataDirectory, std::string_view id);

// Windows-1252 text in lower case, accented capitals (É, Ü) included.
std::string LowerWin1252(std::string_view word);

class TChildWords {
public:
  static TChildWords Parse(std::string_view bytes);
  std::string Serialize() const;

  // Kept words match whatever their capitals.
  bool IsKept(std::string_view word) const;
  // False when the word is not one that can be kept (empty, too long, with a
  // blank or a control character) or is kept already.
  bool Keep(std::string_view word);
  // Remembers that the child replaced misspelling by correction; false when
  // either is not a word that can be kept.
  bool Learn(std::string_view misspelling, std::string_view correction);
  // The child's corrections of misspelling (whatever its capitals), latest first.
  std::vector<std::string> LearnedFor(std::string_view misspelling) const;

  const std::vector<std::string>& Kept() const { return kept_; }

private:
  struct TFix {
    std::string misspelling;  // lower case
    std::string correction;
  };
  std::vector<std::string> kept_;
  std::vector<std::string> keptLower_;
  std::vector<TFix> learned_;  // oldest first
};

// Reads the file. A missing file is an empty list (true); a file that is there
// but cannot be read (not a regular file, too large, a read error) is false,
// so that nothing is written over it.
bool LoadChildWords(const std::string& path, TChildWords& words);
// Replaces the file atomically; false, with the old file untouched, on failure.
bool SaveChildWords(const std::string& path, const TChildWords& words);

}  // namespace spelling

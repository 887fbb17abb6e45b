#pragma once
// Spelling help for one child: which words of the page to mark and what to
// offer for them. Over the dictionary engine it adds what is the child's own:
// the words the child keeps, the corrections the child chose (offered first
// from then on), the child's name, the word game's words, and a memory of each
// word's verdict so that a page is judged quickly however often it is looked at.
// Words are Windows-1252.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "spelling/childwords.h"
#include "spelling/commonness.h"
#include "spelling/engine.h"

namespace spelling {

// The most suggestions offered for one word.
inline constexpr size_t kMaxSuggestions = 4;

// The word with its capitals set as in pattern: all capitals when pattern is
// written so (and longer than one letter), a first capital when it starts with one.
std::string MatchCase(std::string_view word, std::string_view pattern);

class TSpeller {
public:
  // engine may be missing: then no word is ever marked.
  explicit TSpeller(std::unique_ptr<TSpellEngine> engine);

  bool Available() const { return engine_ != nullptr; }
  std::string Language() const { return engine_ ? engine_->Language() : std::string(); }

  // Commonness is asked for the first time suggestions are wanted, not before.
  using TCommonnessSource = std::function<std::shared_ptr<const TCommonness>()>;
  void SetCommonnessSource(TCommonnessSource source);
  // The child's words and the file they are kept in.
  void SetChildWords(TChildWords words, std::string path);
  // Each word of the child's name is known.
  void SetName(std::string_view name);
  // Words known besides the dictionary's, whatever their capitals (the word game's).
  void AddKnownWords(const std::vector<std::string>& words);

  // True when the word should be marked: the engine does not know it and it is
  // none of the child's kept words, the name or the known words. A word with a
  // digit is never marked.
  bool IsMisspelled(std::string_view word);
  // At most count suggestions, the child's past corrections first, then the
  // engine's candidates in the order of the ranking for children.
  std::vector<std::string> Suggest(std::string_view word, size_t count = kMaxSuggestions);

  // Knows the word, whatever its capitals, till the speller goes; nothing is saved.
  void Ignore(std::string_view word);
  // Adds the word to the child's kept words and saves them. False when the file
  // could not be written; the word stays known for this session all the same.
  bool Keep(std::string_view word);
  // Remembers the child's choice of correction and saves it; false as Keep.
  bool Learn(std::string_view misspelling, std::string_view correction);

  const TChildWords& ChildWords() const { return words_; }

private:
  bool Known(const std::string& word);
  int Commonness(std::string_view word);

  std::unique_ptr<TSpellEngine> engine_;
  TCommonnessSource commonnessSource_;
  std::shared_ptr<const TCommonness> commonness_;
  TChildWords words_;
  std::string wordsPath_;
  std::unordered_set<std::string> knownLower_;
  // Looked up by the word's bytes without making a string of them.
  struct THash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  std::unordered_map<std::string, bool, THash, std::equal_to<>> verdicts_;  // word as written: misspelled
};

// A speller over the dictionary for language (OpenEngine), with commonness from the
// SCOWL lists of that language (read on a thread of its own from the start, so
// the first suggestions seldom wait for it); without an engine (error says
// why) when the dictionary cannot be opened.
TSpeller OpenSpeller(std::string_view language, std::string* error = nullptr);

}  // namespace spelling

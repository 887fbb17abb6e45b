#pragma once
// The order in which suggestions are offered to a child. The dictionary engine
// says which words exist and gives a long list of candidates; this ranking puts
// first the word a young writer most likely meant. Children spell by sound
// ("fone", "skool", "becos"), drop and double letters, swap vowels and mix up
// c, k and ck, so three things weigh most: how the two words sound by a child's
// rules (the phonetic key), an edit cost that makes those confusions cheap, and
// how common the word is. A correction the child chose before comes first.
//
// Everything here is a pure function of its inputs. Words are Windows-1252.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace spelling {

// The word lowered, accents taken off its letters (é is e, ü is u) and every
// character that is not a letter left out: the form that keys and costs compare.
std::string FoldLetters(std::string_view word);

// How a child would spell the word by sound: silent letters and doubled letters
// gone, sounds with several spellings written one way (ph and f, c, k and ck,
// "tion" and "shun", "igh" and "i"), and each run of vowels one mark, so that
// "becos" and "because", "fone" and "phone", "skool" and "school" share a key.
std::string PhoneticKey(std::string_view word);

// The cost of turning the misspelling into the candidate, letter by letter,
// with the confusions children make cheaper than other edits: one vowel for
// another, sound-alike consonants, a doubled or undoubled letter, a silent
// letter left out or added, two neighbours swapped. Both words are folded first.
double EditCost(std::string_view misspelling, std::string_view candidate);

// Words a child may have meant that a dictionary engine does not think of, as
// the past of a verb made regular ("catched" for "caught", "buyed" for
// "bought", "knowed" for "knew"). Each still has to be a known word to be offered.
std::vector<std::string> ChildCandidates(std::string_view misspelling);

// Commonness of a word from 0 (among the most common words a child reads) to
// kRareWord (not found among the common words at all).
inline constexpr int kRareWord = 9;

struct TRankInputs {
  // Commonness of a word; missing means every word counts as rare.
  std::function<int(std::string_view word)> commonness;
  // The child's own past corrections of this misspelling, most recent first.
  std::vector<std::string> learned;
};

// The candidates in the order to offer them, each once; learned corrections come
// first (even when the engine did not propose them). candidates are in the
// engine's own order, which breaks ties and adds a little weight of its own.
std::vector<std::string> Rank(std::string_view misspelling,
                              const std::vector<std::string>& candidates,
                              const TRankInputs& inputs);

// The score Rank orders by (lower is better), for one candidate at position
// engineRank of the engine's list. Exposed for the ranking's own tests.
double Score(std::string_view misspelling, std::string_view candidate, int engineRank,
             int commonness);

}  // namespace spelling

#include "spelling/ranking.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>
#include <unordered_set>

namespace spelling {
namespace {

// Lower-case plain letter for each Windows-1252 letter, 0 for everything else.
constexpr std::array<char, 256> MakeFoldTable() {
  std::array<char, 256> t{};
  for (int c = 'a'; c <= 'z'; ++c) t[c] = static_cast<char>(c);
  for (int c = 'A'; c <= 'Z'; ++c) t[c] = static_cast<char>(c - 'A' + 'a');
  // Accented letters of the upper half, capitals and small ones alike.
  constexpr const char* kHigh =
      // 0xC0 - 0xDF
      "aaaaaaaceeeeiiiidnooooo\0ouuuuyts"
      // 0xE0 - 0xFF
      "aaaaaaaceeeeiiiidnooooo\0ouuuuyty";
  for (int i = 0; i < 64; ++i) t[0xC0 + i] = kHigh[i];
  t[0x8A] = t[0x9A] = 's';  // Š š
  t[0x8E] = t[0x9E] = 'z';  // Ž ž
  t[0x9F] = 'y';            // Ÿ
  t[0x8C] = t[0x9C] = 'o';  // Œ œ, near enough for comparing
  return t;
}
constexpr std::array<char, 256> kFold = MakeFoldTable();

bool IsVowel(char c) { return c == 'a' || c == 'e' || c == 'i' || c == 'o' || c == 'u'; }
bool IsVowelOrY(char c) { return IsVowel(c) || c == 'y'; }

constexpr char kVowelMark = 'A';

class TKeyBuilder {
public:
  explicit TKeyBuilder(std::string_view s) : s_(s) {}

  std::string Build() {
    size_t i = 0;
    while (i < s_.size()) i += Step(i);
    // A final t and d sound alike after any letter ("nite", "night"; "cud", "could").
    if (!key_.empty() && key_.back() == 'd') key_.back() = 'T';
    if (!key_.empty() && key_.back() == 't') key_.back() = 'T';
    // A vowel before a final l is the unstressed ending of "little" and "litel".
    if (key_.size() >= 3 && key_.back() == 'l' && key_[key_.size() - 2] == kVowelMark)
      key_.erase(key_.size() - 2, 1);
    return key_;
  }

private:
  char At(size_t i) const { return i < s_.size() ? s_[i] : '\0'; }
  bool Has(size_t i, std::string_view part) const { return s_.substr(i, part.size()) == part; }
  bool AtEnd(size_t i, std::string_view part) const {
    return i + part.size() == s_.size() && Has(i, part);
  }
  void Emit(char c) {
    // Doubled sounds and runs of vowels are one.
    if (!key_.empty() && key_.back() == c) return;
    key_ += c;
  }
  void Emit(std::string_view part) {
    for (char c : part) Emit(c);
  }
  bool LastIsVowel() const { return !key_.empty() && key_.back() == kVowelMark; }

  // Emits the sound that starts at i; the number of letters it took.
  size_t Step(size_t i) {
    const char c = s_[i];
    const char next = At(i + 1);
    if (i == 0) {
      for (std::string_view silent : {"kn", "gn", "pn", "wr", "ps"})
        if (Has(0, silent)) return 1;  // the first letter is not heard
      if (c == 'x') return Emit('s'), 1;
    }
    if (Has(i, "sch")) return Emit("sk"), 3;
    if (Has(i, "tch")) return Emit('C'), 3;
    if (Has(i, "ch")) return Emit('C'), 2;
    if (Has(i, "sh")) return Emit('S'), 2;
    for (std::string_view shun : {"tion", "sion", "cian", "tian"})
      if (Has(i, shun)) return Emit('S'), Emit(kVowelMark), Emit('n'), 4;
    for (std::string_view shul : {"tial", "cial"})
      if (Has(i, shul)) return Emit('S'), Emit(kVowelMark), Emit('l'), 4;
    if (Has(i, "ph")) return Emit('f'), 2;
    if (Has(i, "th")) return Emit('0'), 2;
    if (Has(i, "wh")) return Emit('w'), 2;
    if (Has(i, "eigh")) return Emit(kVowelMark), 4;
    if (Has(i, "igh")) return Emit(kVowelMark), 3;
    if (Has(i, "ough") || Has(i, "augh")) {
      Emit(kVowelMark);
      // "enough", "tough", "laugh" end in an f sound; "though" and "caught" do not.
      const char before = i > 0 ? s_[i - 1] : '\0';
      if (i + 4 == s_.size() && (before == 'n' || before == 't' || before == 'r' || c == 'a'))
        Emit('f');
      return 4;
    }
    if (Has(i, "gh")) {
      if (i == 0) Emit('g');
      return 2;
    }
    if (Has(i, "ould")) return Emit(kVowelMark), Emit('d'), 4;  // could, would, should
    if (Has(i, "alk")) return Emit(kVowelMark), Emit('k'), 3;   // walk, talk
    if (Has(i, "ck") || Has(i, "cq")) return Emit('k'), 2;
    if (Has(i, "qu")) return Emit("kw"), 2;
    if (c == 'q') return Emit('k'), 1;
    if (c == 'x') return Emit("ks"), 1;
    if (c == 'c') return Emit(next == 'e' || next == 'i' || next == 'y' ? 's' : 'k'), 1;
    if (Has(i, "dge")) return Emit('j'), 3;
    if (AtEnd(i, "ge")) return Emit('j'), 2;
    if (AtEnd(i, "mb") || AtEnd(i, "mn")) return Emit('m'), 2;
    if (c == 'z') return Emit('s'), 1;
    if (c == 'y') {
      if (IsVowel(next) && (i == 0 || !IsVowelOrY(s_[i - 1]))) return Emit('y'), 1;
      return Emit(kVowelMark), 1;
    }
    if (c == 'w') {
      if (IsVowelOrY(next)) return Emit('w'), 1;
      return Emit(kVowelMark), 1;  // aw, ew, ow
    }
    if (c == 'h') {
      if (IsVowelOrY(next) && (i == 0 || !IsVowel(s_[i - 1]))) Emit('h');
      return 1;
    }
    if (c == 'r' && !IsVowelOrY(next)) {
      // An r after a vowel colours it ("thort", "bird"); one after a consonant
      // stands for a vowel of its own ("watr").
      Emit(kVowelMark);
      return 1;
    }
    // A past ending sounds alike however it is written: "jumpt", "jumped"; "pland",
    // "planned".
    if (AtEnd(i, "ed") && s_.size() > 3 && !IsVowelOrY(s_[i - 1])) return Emit('T'), 2;
    if (c == 'e' && i + 1 == s_.size() && s_.size() > 2) return 1;  // silent final e
    if (IsVowel(c)) return Emit(kVowelMark), 1;
    Emit(c);
    return 1;
  }

  std::string_view s_;
  std::string key_;
};

bool SoundAlike(char a, char b) {
  if (a > b) std::swap(a, b);
  static constexpr std::string_view kPairs[] = {"ck", "cs", "sz", "kq", "gj", "iy", "ey",
                                                "dt", "fv", "mn", "bp", "cq"};
  for (std::string_view p : kPairs)
    if (p[0] == a && p[1] == b) return true;
  return false;
}

// Letters a child leaves out or adds because they are not heard.
bool Silent(char c) {
  return c == 'e' || c == 'h' || c == 'w' || c == 'k' || c == 'b' || c == 'g' || c == 'u' ||
         c == 't' || c == 'l';
}

double Substitute(char a, char b) {
  if (a == b) return 0;
  if (IsVowelOrY(a) && IsVowelOrY(b)) return 0.5;
  if (SoundAlike(a, b)) return 0.6;
  return 1.0;
}

// Cost of a letter that one word has and the other lacks; prev is the letter
// before it in the same word.
double Gap(char c, char prev) {
  if (c == prev) return 0.3;  // a doubled letter written once, or a single one twice
  if (IsVowel(c)) return 0.6;
  if (Silent(c)) return 0.6;
  return 1.0;
}

struct TSpellingPair {
  std::string_view child;  // as a child writes the sound
  std::string_view word;   // as the dictionary does
  double cost;
};

// Several letters for one sound, each way round cheaper than its letters one by one.
constexpr TSpellingPair kPairs[] = {
    {"f", "ph", 0.3},    {"k", "ck", 0.2},    {"c", "ck", 0.2},    {"ks", "x", 0.3},
    {"kw", "qu", 0.3},   {"cw", "qu", 0.3},   {"sh", "ti", 0.4},   {"shun", "tion", 0.4},
    {"i", "igh", 0.3},   {"ite", "ight", 0.3}, {"ort", "ought", 0.4}, {"ot", "ought", 0.5},
    {"ort", "aught", 0.4}, {"uf", "ough", 0.4}, {"j", "dge", 0.3},  {"j", "ge", 0.4},
    {"n", "kn", 0.3},    {"r", "wr", 0.3},    {"w", "wh", 0.3},    {"m", "mb", 0.3},
    {"s", "sc", 0.4},    {"k", "ch", 0.4},    {"sk", "sch", 0.3},  {"oo", "ew", 0.4},
    {"oo", "ou", 0.4},   {"u", "ou", 0.4},    {"cud", "could", 0.4}, {"wud", "would", 0.4},
    {"shud", "should", 0.4}, {"er", "ur", 0.4}, {"ar", "are", 0.3}, {"z", "s", 0.3},
    {"ee", "ea", 0.3},   {"ee", "ie", 0.3},   {"ay", "ey", 0.3},   {"ay", "ai", 0.3},
    {"o", "oa", 0.3},    {"o", "ow", 0.4},    {"i", "y", 0.3},     {"ee", "y", 0.4},
    {"e", "ea", 0.3},    {"e", "ai", 0.3},    {"t", "ed", 0.4},    {"d", "ed", 0.4},    {"l", "le", 0.2},
    {"el", "le", 0.2},   {"ul", "le", 0.3},   {"il", "le", 0.3},   {"or", "our", 0.3},
    {"ur", "our", 0.3},  {"uv", "of", 0.4},   {"s", "ce", 0.3},    {"wos", "was", 0.3},
    {"wuz", "was", 0.3}, {"u", "o", 0.4},     {"ie", "y", 0.3},    {"ey", "y", 0.3},
};

struct TIrregularVerb {
  std::string_view base;
  std::string_view past;
  std::string_view participle;
};

// Common verbs whose past a young writer makes with -ed.
constexpr TIrregularVerb kIrregularVerbs[] = {
    {"be", "was", "been"},        {"become", "became", "become"}, {"begin", "began", "begun"},
    {"bite", "bit", "bitten"},    {"blow", "blew", "blown"},      {"break", "broke", "broken"},
    {"bring", "brought", "brought"}, {"build", "built", "built"}, {"buy", "bought", "bought"},
    {"catch", "caught", "caught"}, {"choose", "chose", "chosen"}, {"come", "came", "come"},
    {"cut", "cut", "cut"},        {"dig", "dug", "dug"},          {"do", "did", "done"},
    {"draw", "drew", "drawn"},    {"dream", "dreamt", "dreamt"},  {"drink", "drank", "drunk"},
    {"drive", "drove", "driven"}, {"eat", "ate", "eaten"},        {"fall", "fell", "fallen"},
    {"feel", "felt", "felt"},     {"fight", "fought", "fought"},  {"find", "found", "found"},
    {"fly", "flew", "flown"},     {"forget", "forgot", "forgotten"}, {"freeze", "froze", "frozen"},
    {"get", "got", "got"},        {"give", "gave", "given"},      {"go", "went", "gone"},
    {"grow", "grew", "grown"},    {"hang", "hung", "hung"},       {"have", "had", "had"},
    {"hear", "heard", "heard"},   {"hide", "hid", "hidden"},      {"hit", "hit", "hit"},
    {"hold", "held", "held"},     {"hurt", "hurt", "hurt"},       {"keep", "kept", "kept"},
    {"know", "knew", "known"},    {"leave", "left", "left"},      {"lend", "lent", "lent"},
    {"let", "let", "let"},        {"lose", "lost", "lost"},       {"make", "made", "made"},
    {"mean", "meant", "meant"},   {"meet", "met", "met"},         {"pay", "paid", "paid"},
    {"put", "put", "put"},        {"read", "read", "read"},       {"ride", "rode", "ridden"},
    {"ring", "rang", "rung"},     {"rise", "rose", "risen"},      {"run", "ran", "run"},
    {"say", "said", "said"},      {"see", "saw", "seen"},         {"sell", "sold", "sold"},
    {"send", "sent", "sent"},     {"shake", "shook", "shaken"},   {"shine", "shone", "shone"},
    {"shoot", "shot", "shot"},    {"shut", "shut", "shut"},       {"sing", "sang", "sung"},
    {"sink", "sank", "sunk"},     {"sit", "sat", "sat"},          {"sleep", "slept", "slept"},
    {"slide", "slid", "slid"},    {"speak", "spoke", "spoken"},   {"spend", "spent", "spent"},
    {"stand", "stood", "stood"},  {"steal", "stole", "stolen"},   {"stick", "stuck", "stuck"},
    {"sting", "stung", "stung"},  {"swim", "swam", "swum"},       {"swing", "swung", "swung"},
    {"take", "took", "taken"},    {"teach", "taught", "taught"},  {"tear", "tore", "torn"},
    {"tell", "told", "told"},     {"think", "thought", "thought"}, {"throw", "threw", "thrown"},
    {"wake", "woke", "woken"},    {"wear", "wore", "worn"},       {"win", "won", "won"},
    {"write", "wrote", "written"},
};

int Levenshtein(std::string_view a, std::string_view b) {
  std::vector<int> row(b.size() + 1);
  for (size_t j = 0; j <= b.size(); ++j) row[j] = static_cast<int>(j);
  for (size_t i = 1; i <= a.size(); ++i) {
    int diag = row[0];
    row[0] = static_cast<int>(i);
    for (size_t j = 1; j <= b.size(); ++j) {
      const int up = row[j];
      row[j] = std::min({row[j] + 1, row[j - 1] + 1, diag + (a[i - 1] == b[j - 1] ? 0 : 1)});
      diag = up;
    }
  }
  return row[b.size()];
}

// Commonness counts for little more than a tie-breaker among close words, and
// for a good deal when a rare word would otherwise push out a common one.
double CommonnessCost(int level) { return 0.35 * std::clamp(level, 0, kRareWord); }

}  // namespace

std::string FoldLetters(std::string_view word) {
  std::string out;
  out.reserve(word.size());
  for (char c : word)
    if (char f = kFold[static_cast<unsigned char>(c)]; f != 0) out += f;
  return out;
}

std::string PhoneticKey(std::string_view word) {
  const std::string folded = FoldLetters(word);
  return TKeyBuilder(folded).Build();
}

double EditCost(std::string_view misspelling, std::string_view candidate) {
  const std::string a = FoldLetters(misspelling);
  const std::string b = FoldLetters(candidate);
  const size_t n = a.size();
  const size_t m = b.size();
  std::vector<double> d((n + 1) * (m + 1));
  auto at = [&](size_t i, size_t j) -> double& { return d[i * (m + 1) + j]; };
  at(0, 0) = 0;
  for (size_t i = 1; i <= n; ++i) at(i, 0) = at(i - 1, 0) + Gap(a[i - 1], i > 1 ? a[i - 2] : 0);
  for (size_t j = 1; j <= m; ++j) at(0, j) = at(0, j - 1) + Gap(b[j - 1], j > 1 ? b[j - 2] : 0);
  for (size_t i = 1; i <= n; ++i) {
    for (size_t j = 1; j <= m; ++j) {
      double best = at(i - 1, j - 1) + Substitute(a[i - 1], b[j - 1]);
      best = std::min(best, at(i - 1, j) + Gap(a[i - 1], i > 1 ? a[i - 2] : 0));
      best = std::min(best, at(i, j - 1) + Gap(b[j - 1], j > 1 ? b[j - 2] : 0));
      if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1] && a[i - 1] != a[i - 2])
        best = std::min(best, at(i - 2, j - 2) + 0.6);
      for (const TSpellingPair& p : kPairs) {
        const size_t lc = p.child.size();
        const size_t lw = p.word.size();
        if (lc <= i && lw <= j && std::string_view(a).substr(i - lc, lc) == p.child &&
            std::string_view(b).substr(j - lw, lw) == p.word)
          best = std::min(best, at(i - lc, j - lw) + p.cost);
        // The other way round: the child wrote the dictionary's letters for a
        // sound whose word spells it the child's way.
        if (lw <= i && lc <= j && std::string_view(a).substr(i - lw, lw) == p.word &&
            std::string_view(b).substr(j - lc, lc) == p.child)
          best = std::min(best, at(i - lw, j - lc) + p.cost);
      }
      at(i, j) = best;
    }
  }
  return at(n, m);
}

std::vector<std::string> ChildCandidates(std::string_view misspelling) {
  std::vector<std::string> out;
  const std::string w = FoldLetters(misspelling);
  auto add = [&](std::string_view word) {
    if (std::find(out.begin(), out.end(), word) == out.end()) out.emplace_back(word);
  };
  // "catched", "taked", "runned", "brang" (a past tense from a pattern of its own)
  std::vector<std::string> stems;
  if (w.size() > 3 && w.ends_with("ed")) {
    const std::string stem = w.substr(0, w.size() - 2);
    stems.push_back(stem);
    stems.push_back(stem + "e");
    if (stem.size() > 2 && stem[stem.size() - 1] == stem[stem.size() - 2])
      stems.push_back(stem.substr(0, stem.size() - 1));
  }
  if (w.size() > 2 && w.ends_with("d")) stems.push_back(w.substr(0, w.size() - 1));
  for (const TIrregularVerb& v : kIrregularVerbs) {
    for (const std::string& stem : stems)
      if (stem == v.base || stem == v.past) add(v.past), add(v.participle);
    // A past or participle given a regular ending: "tooked", "broked", "brokened".
    if (w.size() > 2 && w.ends_with("ed") &&
        (w.substr(0, w.size() - 2) == v.past || w.substr(0, w.size() - 2) == v.participle ||
         w.substr(0, w.size() - 1) == v.past))
      add(v.past), add(v.participle);
  }
  return out;
}

double Score(std::string_view misspelling, std::string_view candidate, int engineRank,
             int commonness) {
  const std::string km = PhoneticKey(misspelling);
  const std::string kc = PhoneticKey(candidate);
  double score = EditCost(misspelling, candidate);
  score += 0.5 * Levenshtein(km, kc);
  score += CommonnessCost(commonness);
  score += 0.01 * std::min(engineRank, 40);
  // Two words, or a name, where the child wrote one lower-case word.
  const bool split = candidate.find_first_of(" -") != std::string_view::npos &&
                     misspelling.find_first_of(" -") == std::string_view::npos;
  if (split) score += 1.5;
  const auto isUpper = [](char c) {
    const auto u = static_cast<unsigned char>(c);
    return (u >= 'A' && u <= 'Z') || (u >= 0xC0 && u <= 0xDE && u != 0xD7);
  };
  const bool name = !candidate.empty() && !misspelling.empty() && isUpper(candidate[0]) &&
                    !isUpper(misspelling[0]);
  if (name) score += 1.2;
  // The same letters with other accents or apostrophes ("cafes" for "cafés",
  // "dont" for "don't") are the same word written another way, however rare.
  // Of "cafes" and "cafe's" for "cafés", the one with no apostrophe added.
  if (!split && !name && FoldLetters(misspelling) == FoldLetters(candidate)) {
    const auto apostrophes = [](std::string_view w) { return std::count(w.begin(), w.end(), '\''); };
    return 0.01 * std::min(engineRank, 40) +
           (apostrophes(candidate) > apostrophes(misspelling) ? 0.5 : 0.0);
  }
  // Children seldom get the first sound wrong: "fone" is "phone", rarely "bone".
  if (!km.empty() && !kc.empty() && km[0] != kc[0]) score += 0.8;
  return score;
}

std::vector<std::string> Rank(std::string_view misspelling,
                              const std::vector<std::string>& candidates,
                              const TRankInputs& inputs) {
  std::vector<std::string> out;
  std::unordered_set<std::string> seen;
  for (const std::string& word : inputs.learned)
    if (seen.insert(word).second) out.push_back(word);

  struct TScored {
    double score;
    int rank;
    const std::string* word;
  };
  const std::vector<std::string> childish = ChildCandidates(misspelling);
  std::vector<TScored> scored;
  scored.reserve(candidates.size());
  for (size_t r = 0; r < candidates.size(); ++r) {
    const std::string& word = candidates[r];
    if (word.empty() || seen.count(word)) continue;
    seen.insert(word);
    const int level = inputs.commonness ? inputs.commonness(word) : kRareWord;
    double score = Score(misspelling, word, static_cast<int>(r), level);
    // A past made regular is as good as a near spelling of the word meant.
    if (std::find(childish.begin(), childish.end(), word) != childish.end())
      score = std::min(score, 0.8 + CommonnessCost(level));
    scored.push_back({score, static_cast<int>(r), &word});
  }
  std::stable_sort(scored.begin(), scored.end(), [](const TScored& x, const TScored& y) {
    return x.score < y.score || (x.score == y.score && x.rank < y.rank);
  });
  for (const TScored& s : scored) out.push_back(*s.word);
  return out;
}

}  // namespace spelling

/*
 * Builds a table of how common words are from SCOWL's word lists and looks words up in it.
 * FromScowl reads the levels from the commonest to the rarest and Add keeps a word's first entry,
 * so that reading order is what gives a word its commonest level. A list that cannot be read is
 * skipped, and a word found in no list is kRareWord.
 */
#include "spelling/commonness.h"

#include <QString>

#include <fcntl.h>

#include <algorithm>
#include <vector>

#include "platform/posixfile.h"
#include "platform/textcodec.h"
#include "spelling/childwords.h"
#include "spelling/ranking.h"

namespace spelling {
namespace {

// Must stay in rising order. A word's level is the index here, not the number itself: a word first
// met in a list ending in ".35" gets 2.
constexpr int kScowlLevels[] = {10, 20, 35, 40, 50, 55, 60, 70, 80};
constexpr long kMaxListBytes = 16 * 1024 * 1024;

// "en_GB" gives "british"; a language without a country, or with one not named here, gives
// "american".
std::string_view VariantOf(std::string_view language) {
  const std::string_view country =
      language.find('_') == std::string_view::npos ? "" : language.substr(language.find('_') + 1);
  if (country == "GB") return "british";
  if (country == "CA") return "canadian";
  if (country == "AU") return "australian";
  return "american";
}

// The word lists of one level: common words, contractions ("don't") and words
// written with a capital ("Monday"), in every spelling and in the language's own.
std::vector<std::string> ListsOfLevel(std::string_view folder, std::string_view variant, int level) {
  // Six paths a level, such as "british-words.35" in the folder.
  std::vector<std::string> paths;
  for (std::string_view spelling : {std::string_view("english"), variant})
    for (std::string_view kind : {"words", "contractions", "upper"})
      paths.push_back(std::string(folder) + "/" + std::string(spelling) + "-" + std::string(kind) +
                      "." + std::to_string(level));
  return paths;
}

}  // namespace

TCommonness TCommonness::FromScowl(std::string_view folder, std::string_view language) {
  TCommonness c;
  const std::string variant(VariantOf(language));
  for (size_t level = 0; level < std::size(kScowlLevels); ++level) {
    for (const std::string& path : ListsOfLevel(folder, variant, kScowlLevels[level])) {
      std::string bytes;
      if (!ReadSmallFile(AT_FDCWD, path, kMaxListBytes, bytes)) continue;
      // The lists are UTF-8; almost every line is plain ASCII.
      size_t start = 0;
      while (start < bytes.size()) {
        size_t end = bytes.find('\n', start);
        if (end == std::string::npos) end = bytes.size();
        std::string_view line(bytes.data() + start, end - start);
        start = end + 1;
        if (line.empty()) continue;
        // ASCII bytes are the same in UTF-8 and Windows-1252, so these lines skip the conversion.
        // Other words are stored in Windows-1252, and those it cannot hold are left out.
        const bool ascii = std::all_of(line.begin(), line.end(),
                                       [](char ch) { return static_cast<unsigned char>(ch) < 0x80; });
        if (ascii) {
          c.Add(line, static_cast<int>(level));
        } else {
          std::string word;
          if (ToWin1252(QString::fromUtf8(line.data(), static_cast<qsizetype>(line.size())), word))
            c.Add(word, static_cast<int>(level));
        }
      }
    }
  }
  return c;
}

int TCommonness::Level(std::string_view word) const {
  // The word is tried as written, then in lower case: "The" finds "the", but "monday" does not
  // find an entry that exists only as "Monday".
  auto it = levels_.find(std::string(word));
  if (it != levels_.end()) return it->second;
  it = levels_.find(LowerWin1252(word));
  return it != levels_.end() ? it->second : kRareWord;
}

void TCommonness::Add(std::string_view word, int level) {
  // A word in several lists keeps its most common level.
  levels_.try_emplace(std::string(word), level);
}

}  // namespace spelling

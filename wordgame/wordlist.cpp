#include "wordgame/wordlist.h"

#include <QString>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <ctime>
#include <limits>
#include <optional>
#include <random>

#include "platform/asciicase.h"
#include "platform/posixfile.h"
#include "platform/profile.h"
#include "platform/textcodec.h"

namespace {

std::int64_t SystemSeconds() { return static_cast<std::int64_t>(std::time(nullptr)); }

// A generator whose first value already differs widely between neighbouring
// seeds: seeds are seconds, and the next second must be as likely to bring any
// sentence as the same one.
int SeededDraw(std::uint16_t seed) {
  std::mt19937 generator(seed);
  return static_cast<int>(generator() >> 17);
}

}  // namespace

namespace wordgame {

std::optional<std::string> ReadListFile(const std::string& path) {
  std::string bytes;
  if (!ReadSmallFile(AT_FDCWD, path, kMaxFileBytes, bytes)) return std::nullopt;
  return bytes;
}

std::string ToCapitals(std::string_view win1252) {
  // The same rule as the answer box, which makes capitals as it is typed.
  QString capitals;
  for (QChar c : FromWin1252(win1252)) {
    const QString upper = QString(c).toUpper();
    capitals += FitsWin1252(upper) ? upper : QString(c);
  }
  return ToWin1252(capitals);
}

std::string SpokenQuestion(std::string_view question) {
  std::string spoken;
  for (std::size_t i = 0; i < question.size();) {
    if (question[i] != '_') {
      spoken += question[i++];
      continue;
    }
    while (i < question.size() && question[i] == '_') ++i;
    spoken += "blank";
  }
  return spoken;
}

}  // namespace wordgame

TWordList::TWordList(std::string path)
    : path_(std::move(path)), clock_(SystemSeconds), random_(SeededDraw) {}

void TWordList::ReadCount() {
  std::optional<std::string> content = wordgame::ReadListFile(path_);
  ReadCountFrom(content ? std::string_view(*content) : std::string_view());
}

void TWordList::ReadCountFrom(std::string_view content) {
  entries_.clear();
  for (const auto& [key, value] : profile_text::SectionEntries(content, wordgame::kSection))
    entries_.try_emplace(AsciiLowerCopy(key), value);
  auto it = entries_.find("numwords");
  int n = it == entries_.end() ? 0 : profile_text::ParseInt(it->second);
  count_ = static_cast<std::int16_t>(std::clamp<int>(n, std::numeric_limits<std::int16_t>::min(),
                                                     std::numeric_limits<std::int16_t>::max()));
}

std::string TWordList::Value(std::string_view name, int k, int maxLength) const {
  auto it = entries_.find(std::string(name) + std::to_string(k));
  if (it == entries_.end()) return {};
  std::string_view v = it->second;
  v = v.substr(0, v.find('\0'));
  return std::string(v.substr(0, static_cast<size_t>(maxLength)));
}

bool TWordList::Pick() {
  if (count_ <= 0) return false;
  const auto seed = static_cast<std::uint16_t>(clock_() & 0xFFFF);
  const std::int32_t r = std::clamp(random_(seed), 0, 32767);
  const std::int32_t k = r * count_ / 32768 + 1;
  std::string question = Value("question", k, wordgame::kMaxQuestionLength);
  if (question.empty()) return false;
  std::string word = Value("word", k, wordgame::kMaxWordLength);
  if (word.empty()) return false;
  question_ = std::move(question);
  word_ = std::move(word);
  return true;
}

std::vector<std::string> TWordList::Words() const {
  std::vector<std::string> words;
  for (int k = 1; k <= count_; ++k)
    if (std::string w = Value("word", k, wordgame::kMaxWordLength); !w.empty())
      words.push_back(std::move(w));
  return words;
}

TAnswer TWordList::CheckAnswer(std::string_view answer) const {
  // A word that grows in capitals (ß becomes SS) past what the answer box holds
  // is judged by as much of it as the box can take, or it could never be right.
  std::string word = wordgame::ToCapitals(word_);
  if (word.size() > static_cast<size_t>(wordgame::kMaxWordLength))
    word.resize(static_cast<size_t>(wordgame::kMaxWordLength));
  answer = answer.substr(0, wordgame::kMaxWordLength);
  if (answer == word) return TAnswer::Right;
  // An empty text has its terminating zero for a first character.
  const char a0 = answer.empty() ? '\0' : answer.front();
  const char w0 = word.empty() ? '\0' : word.front();
  if (a0 != w0) return TAnswer::Wrong;
  const int a = static_cast<int>(answer.size());
  const int w = static_cast<int>(word.size());
  if (a < w - 2 || a > w + 2) return TAnswer::Wrong;
  return TAnswer::Misspelled;
}

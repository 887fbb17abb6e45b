/*
 * Holds a child's kept words and corrections in memory and turns them into tab-separated lines and
 * back. Parse feeds each line through Keep and Learn, so words from the file obey the same rules
 * as words added later. The order of the corrections is their age, and Serialize writes them in
 * that order so that it survives a reload. After LoadChildWords returns false the caller must not
 * save to that path, as SaveChildWords would replace the file that could not be read.
 */
#include "spelling/childwords.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>

#include "platform/posixfile.h"
#include "platform/safefile.h"

namespace spelling {
namespace {

constexpr std::string_view kKeep = "keep";
constexpr std::string_view kFix = "fix";

// Refusing blanks and control characters keeps tabs and line breaks out of the words, so each one
// reads back as a single field. Accented letters lie above 0x7F and pass.
bool Storable(std::string_view word) {
  if (word.empty() || word.size() > kMaxWordLength) return false;
  return std::none_of(word.begin(), word.end(), [](char c) {
    const auto u = static_cast<unsigned char>(c);
    return u <= ' ' || u == 0x7F;
  });
}

// Gives one field more than there are tabs, empty ones included: "keep" and a tab with nothing
// after it make two fields, and Keep then refuses the empty word. The views point into line and
// last only as long as its bytes.
std::vector<std::string_view> Fields(std::string_view line) {
  std::vector<std::string_view> out;
  for (size_t start = 0;;) {
    const size_t tab = line.find('\t', start);
    out.push_back(line.substr(start, tab == std::string_view::npos ? tab : tab - start));
    if (tab == std::string_view::npos) return out;
    start = tab + 1;
  }
}

}  // namespace

std::string WordsFilePath(std::string_view dataDirectory, std::string_view id) {
  std::string path(dataDirectory);
  path += kWordsFilePrefix;
  path += id;
  path += kWordsFileSuffix;
  return path;
}

std::string LowerWin1252(std::string_view word) {
  std::string out(word);
  for (char& c : out) {
    // Most capitals lie 0x20 below their small letters (É 0xC9, é 0xE9), but Š, Œ and Ž lie 0x10
    // below, and Ÿ (0x9F) goes to 0xFF. 0xD7 is the multiplication sign, not a letter.
    const auto u = static_cast<unsigned char>(c);
    if ((u >= 'A' && u <= 'Z') || (u >= 0xC0 && u <= 0xDE && u != 0xD7))
      c = static_cast<char>(u + 0x20);
    else if (u == 0x8A || u == 0x8C || u == 0x8E)
      c = static_cast<char>(u + 0x10);
    else if (u == 0x9F)
      c = static_cast<char>(0xFF);
  }
  return out;
}

TChildWords TChildWords::Parse(std::string_view bytes) {
  TChildWords words;
  size_t start = 0;
  while (start < bytes.size()) {
    size_t end = bytes.find('\n', start);
    if (end == std::string_view::npos) end = bytes.size();
    std::string_view line = bytes.substr(start, end - start);
    start = end + 1;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    const std::vector<std::string_view> f = Fields(line);
    if (f.size() == 2 && f[0] == kKeep)
      words.Keep(f[1]);
    else if (f.size() == 3 && f[0] == kFix)
      words.Learn(f[1], f[2]);
  }
  return words;
}

std::string TChildWords::Serialize() const {
  // The heading has no tab, so Parse sees a single field and passes over it.
  std::string out = "# Wrenquill: the words this child keeps and the corrections this child chose\n";
  for (const std::string& w : kept_) out.append(kKeep).append("\t").append(w).append("\n");
  for (const TFix& f : learned_)
    out.append(kFix).append("\t").append(f.misspelling).append("\t").append(f.correction).append("\n");
  return out;
}

bool TChildWords::IsKept(std::string_view word) const {
  const std::string lower = LowerWin1252(word);
  return std::find(keptLower_.begin(), keptLower_.end(), lower) != keptLower_.end();
}

bool TChildWords::Keep(std::string_view word) {
  if (!Storable(word) || IsKept(word)) return false;
  // The word is stored as the child wrote it, for the file and for Kept; its lower-case twin
  // serves only for matching. Both lists must grow together.
  kept_.emplace_back(word);
  keptLower_.push_back(LowerWin1252(word));
  return true;
}

bool TChildWords::Learn(std::string_view misspelling, std::string_view correction) {
  if (!Storable(misspelling) || !Storable(correction)) return false;
  const std::string lower = LowerWin1252(misspelling);
  // The same choice again moves to the end, as the latest.
  std::erase_if(learned_, [&](const TFix& f) {
    // Capitals count in the correction, so "because" and "Because" for "becos" are two entries.
    return f.misspelling == lower && f.correction == correction;
  });
  learned_.push_back({lower, std::string(correction)});
  // Each call adds at most one entry, so dropping one is enough to hold the limit.
  if (learned_.size() > kMaxLearned) learned_.erase(learned_.begin());
  return true;
}

std::vector<std::string> TChildWords::LearnedFor(std::string_view misspelling) const {
  const std::string lower = LowerWin1252(misspelling);
  std::vector<std::string> out;
  for (auto it = learned_.rbegin(); it != learned_.rend(); ++it)
    if (it->misspelling == lower) out.push_back(it->correction);
  return out;
}

bool LoadChildWords(const std::string& path, TChildWords& words) {
  struct stat st;
  // Only ENOENT means there is no file. lstat does not follow links, so a link to nowhere is not
  // taken for a missing file.
  if (::lstat(path.c_str(), &st) != 0 && errno == ENOENT) {
    words = {};
    return true;
  }
  std::string bytes;
  if (!ReadSmallFile(AT_FDCWD, path, kMaxWordsFileBytes, bytes)) return false;
  // words changes only once the read has succeeded; on false it keeps what it held.
  words = TChildWords::Parse(bytes);
  return true;
}

bool SaveChildWords(const std::string& path, const TChildWords& words) {
  if (!UsablePath(path)) return false;
  return WriteFileAtomically(path, words.Serialize(), TLinkRule::NoLink);
}

}  // namespace spelling

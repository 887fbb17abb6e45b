#include "find/entrysearch.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>

#include "data/diaryuser.h"
#include "data/entrydate.h"
#include "data/entryfile.h"
#include "data/scrambler.h"
#include "find/entrylist.h"
#include "platform/asciicase.h"
#include "platform/parallel.h"
#include "platform/posixfile.h"

namespace {

// The errors that belong to the entry itself: it is gone, unreadable, no page or
// too large, and is left out as a page the editor could not show either. Any
// other error is the search's own, and makes its answer no answer.
bool SaysWhyTheEntryIsLeftOut(int error) {
  switch (error) {
    case ENOENT:
    case ENOTDIR:
    case EACCES:
    case EPERM:
    case ELOOP:
    case ENAMETOOLONG:
    case EISDIR:
    case EINVAL:
    case EFBIG:
    case ENXIO:
    case ENODEV:
    case EIO: return true;
    default: return false;
  }
}

// Unscrambling and the capitals in one table look-up per byte.
std::array<char, 256> FoldTable(int16_t key) {
  std::string all(256, '\0');
  for (int c = 0; c < 256; ++c) all[static_cast<size_t>(c)] = static_cast<char>(c);
  UnscrambleText(all, key);
  std::array<char, 256> table{};
  for (int c = 0; c < 256; ++c)
    table[static_cast<size_t>(c)] = AsciiUpper(all[static_cast<size_t>(c)]);
  return table;
}


// Looks for the key in scrambled bytes without unscrambling all of them: the
// few codes that stand for the key's first character are found with memchr,
// and only there are the following bytes unscrambled and compared.
class TEntryMatcher {
public:
  TEntryMatcher(int dirFd, std::string start, int16_t key, std::string_view text)
      : dirFd_(dirFd), start_(std::move(start)), key_(text), fold_(FoldTable(key)) {
    for (int c = 0; c < 256; ++c)
      if (fold_[static_cast<size_t>(c)] == key_[0]) firsts_.push_back(static_cast<char>(c));
  }

  // Whether the entry holds the text; error is the errno of an entry that could
  // not be searched for a reason outside it, else 0.
  bool Matches(const std::string& name, int& error) {
    file_ = start_;
    file_ += name;
    error = 0;
    if (!ReadSmallFile(dirFd_, file_, pagefile::kMaxText, buf_)) {
      if (!SaysWhyTheEntryIsLeftOut(errno)) error = errno ? errno : EIO;
      return false;
    }
    // A zero byte makes a file the editor cannot show; it is not searched either.
    if (std::memchr(buf_.data(), '\0', buf_.size())) return false;
    return Contains(buf_.data(), buf_.size());
  }

private:
  bool Contains(const char* text, size_t n) const {
    const size_t len = key_.size();
    if (len > n) return false;
    // Starts from here on leave too few bytes for the key.
    const char* const end = text + (n - len + 1);
    // Unscrambling is one to one and capitals join two letters: two codes at most.
    std::array<const char*, 2> next{};
    const size_t ways = std::min(firsts_.size(), next.size());
    auto find = [&](size_t w, const char* from) {
      next[w] = from < end ? static_cast<const char*>(std::memchr(from, firsts_[w], end - from))
                           : nullptr;
    };
    for (size_t w = 0; w < ways; ++w) find(w, text);
    for (;;) {
      size_t best = ways;
      for (size_t w = 0; w < ways; ++w)
        if (next[w] && (best == ways || next[w] < next[best])) best = w;
      if (best == ways) return false;
      const char* at = next[best];
      size_t k = 1;
      while (k < len && fold_[static_cast<unsigned char>(at[k])] == key_[k]) ++k;
      if (k == len) return true;
      find(best, at + 1);
    }
  }

  int dirFd_;
  std::string start_;
  std::string_view key_;
  std::array<char, 256> fold_;
  std::vector<char> firsts_;
  std::string buf_, file_;
};

class TDirFd {
public:
  explicit TDirFd(const std::string& path)
      : fd_(::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {}
  ~TDirFd() {
    if (fd_ >= 0) ::close(fd_);
  }
  TDirFd(const TDirFd&) = delete;
  TDirFd& operator=(const TDirFd&) = delete;
  int get() const { return fd_; }

private:
  int fd_;
};

}  // namespace

std::string SearchKey(std::string_view typed) {
  std::string key(typed.substr(0, std::min(typed.size(), size_t{entrysearch::kMaxText})));
  key = key.substr(0, key.find('\0'));
  for (char& c : key) c = AsciiUpper(c);
  return key;
}

TSearchOutcome SearchEntries(const TDiaryUser& user, const std::vector<std::string>& names,
                             std::string_view key) {
  TSearchOutcome outcome;
  if (key.empty()) return outcome;

  // Reading thousands of small files is mostly waiting on the file system, so a
  // few threads share the list; each sets the flags of its own names, and the
  // results are taken in the names' order.
  std::vector<char> hit(names.size(), 0);
  std::vector<int> error(names.size(), 0);
  std::string folder, start;
  SplitDataPrefix(user.DataDirectory, folder, start);
  const TDirFd dir(folder);
  if (dir.get() < 0) {
    if (!SaysWhyTheEntryIsLeftOut(errno)) outcome.notSearched = folder;
    return outcome;
  }
  auto work = [&](size_t from, size_t step) {
    TEntryMatcher matcher(dir.get(), start, user.Key, key);
    // Only a name the listing could give is opened: none reaches another folder.
    for (size_t i = from; i < names.size(); i += step)
      hit[i] = IsListedName(names[i], user.Id) && matcher.Matches(names[i], error[i]);
  };
  RunStriped(names.size(), 256, 8, work);
  for (size_t i = 0; i < names.size(); ++i) {
    if (error[i]) {
      outcome.found.clear();
      outcome.notSearched = names[i];
      return outcome;
    }
    if (hit[i]) outcome.found.push_back(names[i]);
  }
  return outcome;
}

std::vector<TEntryLine> ResultLines(const std::vector<std::string>& names, int pivot) {
  std::vector<TEntryLine> lines;
  lines.reserve(names.size());
  for (const std::string& n : names) lines.push_back(MakeEntryLine(n, pivot));
  std::sort(lines.begin(), lines.end());
  // A name listed twice still gives one result.
  lines.erase(std::unique(lines.begin(), lines.end()), lines.end());
  return lines;
}

bool CanStepNext(const TSearchData& s) { return s.CurrentResult < s.ResultCount - 1; }
bool CanStepPrev(const TSearchData& s) { return s.CurrentResult > 0; }

std::optional<TEntryLine> ResultLine(const TSearchData& s, int i) {
  if (i < 0 || i >= static_cast<int>(s.FoundList.lines.size())) return std::nullopt;
  return s.FoundList.lines[static_cast<size_t>(i)];
}

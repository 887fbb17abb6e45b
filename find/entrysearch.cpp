#include "find/entrysearch.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <mutex>
#include <utility>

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


// Looks for the key in scrambled bytes without unscrambling all of them: a
// start needs a byte that stands for the key's first character and, the key's
// length on, one that stands for its last. Sixteen starts are tried at once
// for that, and only where one passes are the bytes unscrambled and compared.
class TEntryMatcher {
public:
  TEntryMatcher(int dirFd, std::string start, int16_t key, std::string_view text, bool wholeReads)
      : dirFd_(dirFd),
        wholeReads_(wholeReads),
        start_(std::move(start)),
        key_(text),
        fold_(FoldTable(key)),
        buf_(static_cast<size_t>(pagefile::kMaxText) + 1) {
    // Unscrambling is one to one and capitals join two letters: two codes at
    // most stand for a character (none when the key holds a small letter).
    std::vector<unsigned char> firsts, lasts;
    for (int c = 0; c < 256; ++c) {
      if (fold_[static_cast<size_t>(c)] == key_.front()) firsts.push_back(static_cast<unsigned char>(c));
      if (fold_[static_cast<size_t>(c)] == key_.back()) lasts.push_back(static_cast<unsigned char>(c));
    }
    can_ = !firsts.empty() && !lasts.empty();
    if (!can_) return;
    for (int i = 0; i < kStep; ++i) {
      first_[0][i] = firsts.front();
      first_[1][i] = firsts.back();
      last_[0][i] = lasts.front();
      last_[1][i] = lasts.back();
    }
  }

  // Whether the entry holds the text; error is the errno of an entry that could
  // not be searched for a reason outside it, else 0.
  //
  // The file is read in one go into room for one byte more than a page can
  // hold, and its status is asked for only when the bytes hold the text: a file
  // that is no page (too large, no regular file, changing while it is read, a
  // zero byte in it) cannot hold the text either as far as the search goes.
  bool Matches(std::string_view name, int& error) {
    error = 0;
    file_.assign(start_).append(name);
    const TFd fd(::openat(dirFd_, file_.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (fd.get() < 0) return Failed(error);
    const long n = ReadUpTo(fd.get(), buf_.data(), static_cast<long>(buf_.size()), wholeReads_);
    struct stat st;
    if (n < 0) {
      // A folder cannot be read, a pipe may have nothing yet: neither is a page.
      if (::fstat(fd.get(), &st) == 0 && !S_ISREG(st.st_mode)) return false;
      return Failed(error);
    }
    if (n > pagefile::kMaxText || !Contains(buf_.data(), static_cast<size_t>(n))) return false;
    if (::fstat(fd.get(), &st) != 0) return Failed(error);
    return S_ISREG(st.st_mode) && st.st_size == n && !std::memchr(buf_.data(), '\0', static_cast<size_t>(n));
  }

private:
  // What could not be opened or read: the entry's own fault leaves it out, any
  // other one is kept in error.
  static bool Failed(int& error) {
    if (!SaysWhyTheEntryIsLeftOut(errno)) error = errno ? errno : EIO;
    return false;
  }

  static constexpr int kStep = 16;
  using TBytes = unsigned char __attribute__((vector_size(kStep)));

  bool Contains(const char* text, size_t n) const {
    const size_t len = key_.size();
    if (!can_ || len > n) return false;
    const size_t starts = n - len + 1;
    size_t i = 0;
    for (; i + kStep <= starts; i += kStep) {
      TBytes a, b;
      std::memcpy(&a, text + i, kStep);
      std::memcpy(&b, text + i + len - 1, kStep);
      const auto passing = ((a == first_[0]) | (a == first_[1])) & ((b == last_[0]) | (b == last_[1]));
      uint64_t halves[2];
      std::memcpy(halves, &passing, sizeof halves);
      if ((halves[0] | halves[1]) == 0) continue;
      for (size_t j = i; j < i + kStep; ++j)
        if (HoldsKeyAt(text + j)) return true;
    }
    for (; i < starts; ++i)
      if (HoldsKeyAt(text + i)) return true;
    return false;
  }

  bool HoldsKeyAt(const char* at) const {
    for (size_t k = 0; k < key_.size(); ++k)
      if (fold_[static_cast<unsigned char>(at[k])] != key_[k]) return false;
    return true;
  }

  int dirFd_;
  bool wholeReads_;
  std::string start_;
  std::string_view key_;
  std::array<char, 256> fold_;
  bool can_ = false;
  TBytes first_[2]{}, last_[2]{};
  std::vector<char> buf_;
  std::string file_;
};

// Names a worker takes at a time, so that workers seldom meet over the next one.
constexpr size_t kChunk = 64;
// Fewer names than this are not worth starting another thread for.
constexpr size_t kNamesPerThread = 512;
// Beyond this many the threads mostly wait on each other in the file system.
constexpr size_t kMaxThreads = 12;

size_t SearchThreads(size_t names, size_t asked) {
  return asked > 0 ? asked : ThreadsFor(names, kNamesPerThread, kMaxThreads);
}

// A descriptor of the data folder, the folder and what the names in it must
// start with.
// A folder that cannot be opened for a reason of its own (it is not there, or
// is no folder) is searched as an empty one; any other reason leaves the
// folder's name in the outcome as not searched.
int OpenDataFolder(std::string_view dataDirectory, std::string& folder, std::string& start,
                   TSearchOutcome& outcome) {
  SplitDataPrefix(dataDirectory, folder, start);
  const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir < 0 && !SaysWhyTheEntryIsLeftOut(errno)) outcome.notSearched = folder;
  return dir;
}

// Batches of the folder's listing going from the thread that lists it to the
// workers while it goes on.
class TBatchQueue {
public:
  void Put(TFolderBatch&& batch) {
    {
      const std::lock_guard<std::mutex> hold(mutex_);
      batches_.push_back(std::move(batch));
    }
    ready_.notify_one();
  }
  // No more batches come.
  void Close() {
    {
      const std::lock_guard<std::mutex> hold(mutex_);
      closed_ = true;
    }
    ready_.notify_all();
  }
  // The next batch; false once the queue is closed and empty.
  bool Take(TFolderBatch& batch) {
    std::unique_lock<std::mutex> hold(mutex_);
    ready_.wait(hold, [this] { return closed_ || !batches_.empty(); });
    if (batches_.empty()) return false;
    batch = std::move(batches_.front());
    batches_.pop_front();
    return true;
  }

private:
  std::mutex mutex_;
  std::condition_variable ready_;
  std::deque<TFolderBatch> batches_;
  bool closed_ = false;
};

}  // namespace

std::string SearchKey(std::string_view typed) {
  std::string key(typed.substr(0, std::min(typed.size(), size_t{entrysearch::kMaxText})));
  key = key.substr(0, key.find('\0'));
  for (char& c : key) c = AsciiUpper(c);
  return key;
}

TSearchOutcome SearchEntries(const TDiaryUser& user, const std::vector<std::string>& names,
                             std::string_view key, size_t threads) {
  TSearchOutcome outcome;
  if (key.empty()) return outcome;
  std::string folder, start;
  const TFd dir(OpenDataFolder(user.DataDirectory, folder, start, outcome));
  if (dir.get() < 0) return outcome;
  const bool wholeReads = ReadsComeWhole(dir.get());

  // Each worker sets the flags of the names it took; the results are taken in
  // the names' order.
  std::vector<char> hit(names.size(), 0);
  std::vector<int> error(names.size(), 0);
  RunChunked(names.size(), kChunk, SearchThreads(names.size(), threads), TFiles::Own,
             [&](TChunks& chunks) {
               TEntryMatcher matcher(dir.get(), start, user.Key, key, wholeReads);
               size_t from, to;
               // Only a name the listing could give is opened: none reaches another folder.
               while (chunks.Next(from, to))
                 for (size_t i = from; i < to; ++i)
                   hit[i] = IsListedName(names[i], user.Id) && matcher.Matches(names[i], error[i]);
             });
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

TSearchOutcome SearchAllEntries(const TDiaryUser& user, std::string_view key, size_t threads) {
  TSearchOutcome outcome;
  if (key.empty()) return outcome;
  std::string folder, start;
  const TFd dir(OpenDataFolder(user.DataDirectory, folder, start, outcome));
  if (dir.get() < 0) return outcome;
  const bool wholeReads = ReadsComeWhole(dir.get());
  // How many names the folder holds is only known at the end of its listing;
  // its size gives a first guess (some 20 bytes a name).
  struct stat st;
  const size_t guess = ::fstat(dir.get(), &st) == 0 ? static_cast<size_t>(st.st_size) / 20 : 0;

  // The folder is listed on this thread while the helpers sift and search what
  // was listed so far; only the names found are put in order.
  TBatchQueue queue;
  std::mutex resultsMutex;
  std::vector<std::string> found, failed;
  int listError = 0;
  auto list = [&] {
    struct TCloseAtEnd {
      TBatchQueue& q;
      ~TCloseAtEnd() { q.Close(); }
    } closeAtEnd{queue};
    if (!ReadFolderBatches(dir.get(), [&](TFolderBatch&& batch) { queue.Put(std::move(batch)); }))
      listError = errno ? errno : EIO;
  };
  auto search = [&] {
    TEntryMatcher matcher(dir.get(), start, user.Key, key, wholeReads);
    std::vector<std::string> mine, myFailed;
    TFolderBatch batch;
    int error = 0;
    while (queue.Take(batch))
      TakeEntryNames(batch, dir.get(), start, user.Id, [&](std::string_view name) {
        if (matcher.Matches(name, error))
          mine.emplace_back(name);
        else if (error)
          myFailed.emplace_back(name);
      });
    const std::lock_guard<std::mutex> hold(resultsMutex);
    for (std::string& name : mine) found.push_back(std::move(name));
    for (std::string& name : myFailed) failed.push_back(std::move(name));
  };
  RunShared(SearchThreads(guess, threads), TFiles::Own, list, search);
  if (listError && !SaysWhyTheEntryIsLeftOut(listError)) {
    outcome.notSearched = folder;
    return outcome;
  }
  if (!failed.empty()) {
    // The first of them in list order, as a search of the listed names says it.
    SortInListOrder(failed);
    outcome.notSearched = failed.front();
    return outcome;
  }
  SortInListOrder(found);
  outcome.found = std::move(found);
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

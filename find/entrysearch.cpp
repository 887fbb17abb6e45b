#include "find/entrysearch.h"

#include <fcntl.h>
#include <sched.h>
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
#include <system_error>
#include <thread>
#include <utility>

#include "data/diaryuser.h"
#include "data/entrydate.h"
#include "data/entryfile.h"
#include "data/scrambler.h"
#include "find/entrylist.h"
#include "platform/asciicase.h"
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

// Names a worker takes at a time, so that workers seldom meet over the next one.
constexpr size_t kChunk = 64;
// Fewer names than this are not worth starting another thread for.
constexpr size_t kNamesPerThread = 512;
// Beyond this many the threads mostly wait on each other in the file system.
constexpr size_t kMaxThreads = 12;

size_t MachineThreads() {
  cpu_set_t cpus;
  if (::sched_getaffinity(0, sizeof cpus, &cpus) == 0) return std::max(1, CPU_COUNT(&cpus));
  return std::max(1u, std::thread::hardware_concurrency());
}

size_t ThreadsFor(size_t names, size_t asked) {
  if (asked > 0) return asked;
  const size_t wanted = (names + kNamesPerThread - 1) / kNamesPerThread;
  return std::clamp(wanted, size_t{1}, std::min(MachineThreads(), kMaxThreads));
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

// Runs lead and then work on this thread, and work on threads - 1 helper
// threads. work shares out the names itself, so everything is searched however
// many helpers start, none included. Each helper opens and closes its files in
// a descriptor table of its own: in the one table all threads share, every open
// and close takes the same lock, and the threads would mostly queue for it.
template <class Lead, class Work>
void RunShared(size_t threads, const Lead& lead, const Work& work) {
  std::vector<std::jthread> helpers;
  try {
    for (size_t t = 1; t < threads; ++t)
      helpers.emplace_back([&work] {
        ::unshare(CLONE_FILES);  // a helper that keeps the shared table is only slower
        work();
      });
  } catch (const std::system_error&) {
    // No more threads to be had: the ones there are do the rest.
  }
  lead();
  work();
}

// Chunks of names going from the folder's listing to the workers while it goes on.
class TNameQueue {
public:
  void Put(std::vector<std::string>&& chunk) {
    {
      const std::lock_guard<std::mutex> hold(mutex_);
      chunks_.push_back(std::move(chunk));
    }
    ready_.notify_one();
  }
  // No more names come.
  void Close() {
    {
      const std::lock_guard<std::mutex> hold(mutex_);
      closed_ = true;
    }
    ready_.notify_all();
  }
  // The next chunk; false once the queue is closed and empty.
  bool Take(std::vector<std::string>& chunk) {
    std::unique_lock<std::mutex> hold(mutex_);
    ready_.wait(hold, [this] { return closed_ || !chunks_.empty(); });
    if (chunks_.empty()) return false;
    chunk = std::move(chunks_.front());
    chunks_.pop_front();
    return true;
  }

private:
  std::mutex mutex_;
  std::condition_variable ready_;
  std::deque<std::vector<std::string>> chunks_;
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

  // Each worker sets the flags of the names it took; the results are taken in
  // the names' order.
  std::vector<char> hit(names.size(), 0);
  std::vector<int> error(names.size(), 0);
  std::atomic<size_t> next{0};
  RunShared(
      ThreadsFor(names.size(), threads), [] {},
      [&] {
        TEntryMatcher matcher(dir.get(), start, user.Key, key);
        for (;;) {
          const size_t from = next.fetch_add(kChunk, std::memory_order_relaxed);
          if (from >= names.size()) return;
          const size_t to = std::min(names.size(), from + kChunk);
          // Only a name the listing could give is opened: none reaches another folder.
          for (size_t i = from; i < to; ++i)
            hit[i] = IsListedName(names[i], user.Id) && matcher.Matches(names[i], error[i]);
        }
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
  // How many names the folder holds is only known at the end of its listing;
  // its size gives a first guess (some 20 bytes a name).
  struct stat st;
  const size_t guess = ::fstat(dir.get(), &st) == 0 ? static_cast<size_t>(st.st_size) / 20 : 0;

  // The folder is listed on this thread while the helpers already search the
  // names listed so far; only the names found are put in order.
  TNameQueue queue;
  std::mutex resultsMutex;
  std::vector<std::string> found, failed;
  int listError = 0;
  auto list = [&] {
    struct TCloseAtEnd {
      TNameQueue& q;
      ~TCloseAtEnd() { q.Close(); }
    } closeAtEnd{queue};
    std::vector<std::string> chunk;
    const bool listed = VisitEntryNames(user.DataDirectory, user.Id, [&](std::string&& name) {
      chunk.push_back(std::move(name));
      if (chunk.size() == kChunk) queue.Put(std::exchange(chunk, {}));
    });
    if (!listed) listError = errno ? errno : EIO;
    if (!chunk.empty()) queue.Put(std::move(chunk));
  };
  auto search = [&] {
    TEntryMatcher matcher(dir.get(), start, user.Key, key);
    std::vector<std::string> chunk, mine, myFailed;
    int error = 0;
    while (queue.Take(chunk))
      for (std::string& name : chunk) {
        if (matcher.Matches(name, error))
          mine.push_back(std::move(name));
        else if (error)
          myFailed.push_back(std::move(name));
      }
    const std::lock_guard<std::mutex> hold(resultsMutex);
    for (std::string& name : mine) found.push_back(std::move(name));
    for (std::string& name : myFailed) failed.push_back(std::move(name));
  };
  RunShared(ThreadsFor(guess, threads), list, search);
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

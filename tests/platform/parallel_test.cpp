// Work shared by threads: every item once, the calling thread taking part,
// descriptor tables of their own, and failures brought back to the caller.

#include "platform/parallel.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <set>
#include <stdexcept>
#include <thread>
#include <vector>

namespace {

// The body must run max(1, threads) times, even for 0 items, and the ranges handed out must cover
// each index exactly once. A thread that finds nothing left still counts as a call, as most of the
// eight do for 1 item.
TEST(Parallel, ChunksHandEveryItemOutOnceWhateverTheThreadsAndChunks) {
  struct Case {
    size_t items, chunk, threads;
  };
  // The cases sit on the edges: 4097 items in chunks of 64 leave one item after 64 full chunks, a
  // chunk of 100 is longer than the 10 items there are, and a chunk of 0 may hand out ranges of
  // one item at most.
  const Case cases[] = {{0, 4, 3}, {1, 4, 1}, {1, 4, 8}, {10, 3, 4}, {10, 100, 4},
                        {1000, 1, 7}, {4097, 64, 12}, {5, 0, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.items) + " items, chunk " + std::to_string(c.chunk) + ", " +
                 std::to_string(c.threads) + " threads");
    std::vector<std::atomic<int>> seen(c.items);
    std::atomic<size_t> calls{0};
    std::atomic<bool> rangeTooLong{false};
    RunChunked(c.items, c.chunk, c.threads, TFiles::Shared, [&](TChunks& chunks) {
      ++calls;
      for (size_t from, to; chunks.Next(from, to);) {
        if (to <= from || to - from > std::max<size_t>(1, c.chunk)) rangeTooLong = true;
        for (size_t i = from; i < to; ++i) ++seen[i];
      }
    });
    EXPECT_EQ(calls, std::max<size_t>(1, c.threads));
    EXPECT_FALSE(rangeTooLong);
    for (size_t i = 0; i < c.items; ++i) ASSERT_EQ(seen[i], 1) << "item " << i;
  }
}

TEST(Parallel, LeadRunsFirstOnTheCallingThreadAndWorkOnEveryThread) {
  const std::thread::id caller = std::this_thread::get_id();
  std::mutex m;
  std::vector<std::thread::id> workers;
  std::thread::id leadOn;
  bool workBeforeLeadOnCaller = false;
  RunShared(
      4, TFiles::Shared, [&] { leadOn = std::this_thread::get_id(); },
      [&] {
        const std::lock_guard<std::mutex> hold(m);
        // The thread comparison comes first, so helpers never read leadOn. Only the calling thread
        // writes and reads it, which is why the lead can set it without the mutex.
        if (std::this_thread::get_id() == caller && leadOn != caller) workBeforeLeadOnCaller = true;
        workers.push_back(std::this_thread::get_id());
      });
  EXPECT_EQ(leadOn, caller);
  EXPECT_FALSE(workBeforeLeadOnCaller);
  ASSERT_EQ(workers.size(), 4u);
  EXPECT_EQ(std::set<std::thread::id>(workers.begin(), workers.end()).size(), 4u);
}

// A descriptor a helper opens with a table of its own is not the caller's;
// with the shared table it is, and one open before the helpers start is seen by
// both kinds.
TEST(Parallel, OwnDescriptorTablesKeepWhatHelpersOpenToThemselves) {
  char path[] = "/tmp/wq-parallel-XXXXXX";
  const int before = ::mkstemp(path);
  ASSERT_GE(before, 0);
  struct stat file;
  ASSERT_EQ(::fstat(before, &file), 0);
  for (TFiles files : {TFiles::Own, TFiles::Shared}) {
    SCOPED_TRACE(files == TFiles::Own ? "own tables" : "shared table");
    const std::thread::id caller = std::this_thread::get_id();
    std::mutex m;
    std::vector<int> opened;
    std::atomic<int> sawBefore{0};
    // Three threads do the work: the caller and two helpers. So three see the early descriptor and
    // two open one of their own.
    RunShared(3, files, [] {}, [&] {
      struct stat st;
      if (::fstat(before, &st) == 0 && st.st_ino == file.st_ino) ++sawBefore;
      if (std::this_thread::get_id() == caller) return;
      const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
      const std::lock_guard<std::mutex> hold(m);
      opened.push_back(fd);
    });
    EXPECT_EQ(sawBefore, 3);
    ASSERT_EQ(opened.size(), 2u);
    for (int fd : opened) {
      ASSERT_GE(fd, 0);
      struct stat st;
      // A number from a helper's own table may be free here or mean something else, so the inode
      // decides whether it is this file. The early descriptor is ruled out because it has the same
      // inode.
      const bool here = ::fstat(fd, &st) == 0 && st.st_ino == file.st_ino && fd != before;
      EXPECT_EQ(here, files == TFiles::Shared) << "descriptor " << fd;
      // With own tables the number does not belong to this thread, so closing it could hit an
      // unrelated descriptor.
      if (files == TFiles::Shared) ::close(fd);
    }
  }
  ::close(before);
  ::unlink(path);
}

TEST(Parallel, AFailureOnAnyThreadReachesTheCallerAfterEveryThreadStopped) {
  const std::thread::id caller = std::this_thread::get_id();
  for (bool onHelper : {true, false}) {
    SCOPED_TRACE(onHelper ? "a helper fails" : "the caller fails");
    std::atomic<int> finished{0}, helpers{0};
    auto work = [&] {
      const bool isCaller = std::this_thread::get_id() == caller;
      // The counter lets just the first helper throw, so one of the four threads fails in either
      // round.
      if (onHelper ? !isCaller && helpers++ == 0 : isCaller) throw std::runtime_error("no room");
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
      ++finished;
    };
    EXPECT_THROW(RunShared(4, TFiles::Own, [] {}, work), std::runtime_error);
    // The other three sleep 20 ms before they count themselves. A call that passed the exception
    // on without waiting for them would show fewer than 3.
    EXPECT_EQ(finished, 3);
  }
}

TEST(Parallel, ThreadsForOnePerShareWithinTheMachineAndTheLimit) {
  const size_t machine = MachineThreads();
  ASSERT_GE(machine, 1u);
  EXPECT_EQ(ThreadsFor(0, 100, 8), 1u);
  EXPECT_EQ(ThreadsFor(100, 100, 8), 1u);
  // 101 items at 100 a share need two shares, while 100 items fit in one. On a machine with one
  // thread the answer drops to 1.
  EXPECT_EQ(ThreadsFor(101, 100, 8), std::min<size_t>(2, machine));
  EXPECT_EQ(ThreadsFor(100000, 100, 8), std::min<size_t>(8, machine));
  EXPECT_EQ(ThreadsFor(100000, 0, 0), 1u);
}

}  // namespace

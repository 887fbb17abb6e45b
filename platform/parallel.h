#pragma once
// Work shared by a few threads. The calling thread always takes part, and the
// work is handed out while it runs, so helpers that cannot be started leave
// their part to the threads there are: no item is ever left undone.

#include <atomic>
#include <cstddef>
#include <functional>

// How many threads the process may run at once (the CPUs it may use), at least 1.
size_t MachineThreads();

// Threads for items: one for each perThread of them, at most maxThreads and the
// machine's, at least 1.
size_t ThreadsFor(size_t items, size_t perThread, size_t maxThreads);

// Whether each helper opens and closes files in a descriptor table of its own.
// In the one table all threads share, every open and close takes the same
// lock, and threads that open many files mostly queue for it. A helper with a
// table of its own still has every descriptor that was open when it started;
// one opened elsewhere after that it does not see, and whatever it leaves open
// is closed when it ends.
enum class TFiles { Shared, Own };

// Runs lead and then work on this thread, and work on threads - 1 helper
// threads, and returns when every call has returned. work shares the work out
// itself, so everything is done however many helpers start. An exception from
// any call is thrown on from here once every thread has stopped (the first one
// when there are several).
void RunShared(size_t threads, TFiles files, const std::function<void()>& lead,
               const std::function<void()>& work);

// The ranges [from, to) of 0 .. items, chunk items at a time, each handed out
// once to whichever thread asks first.
class TChunks {
public:
  TChunks(size_t items, size_t chunk) : items_(items), chunk_(chunk ? chunk : 1) {}
  // The next range; false when every range has been handed out.
  bool Next(size_t& from, size_t& to);

private:
  const size_t items_, chunk_;
  std::atomic<size_t> next_{0};
};

// Calls work on threads threads (this one among them), each taking ranges of
// 0 .. items from the same TChunks until none is left.
void RunChunked(size_t items, size_t chunk, size_t threads, TFiles files,
                const std::function<void(TChunks&)>& work);

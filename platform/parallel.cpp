#include "platform/parallel.h"

#include <sched.h>

#include <algorithm>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

size_t MachineThreads() {
  cpu_set_t cpus;
  if (::sched_getaffinity(0, sizeof cpus, &cpus) == 0) return static_cast<size_t>(std::max(1, CPU_COUNT(&cpus)));
  return std::max(1u, std::thread::hardware_concurrency());
}

size_t ThreadsFor(size_t items, size_t perThread, size_t maxThreads) {
  perThread = std::max<size_t>(1, perThread);
  const size_t wanted = (items + perThread - 1) / perThread;
  return std::clamp(wanted, size_t{1}, std::max<size_t>(1, std::min(MachineThreads(), maxThreads)));
}

bool TChunks::Next(size_t& from, size_t& to) {
  // Once past the end the counter is not moved any further, so it never wraps.
  size_t at = next_.load(std::memory_order_relaxed);
  do {
    if (at >= items_) return false;
  } while (!next_.compare_exchange_weak(at, at + std::min(chunk_, items_ - at), std::memory_order_relaxed));
  from = at;
  to = at + std::min(chunk_, items_ - at);
  return true;
}

void RunShared(size_t threads, TFiles files, const std::function<void()>& lead,
               const std::function<void()>& work) {
  std::mutex failedMutex;
  std::exception_ptr failed;
  auto guarded = [&](const std::function<void()>& call) {
    try {
      call();
    } catch (...) {
      const std::lock_guard<std::mutex> hold(failedMutex);
      if (!failed) failed = std::current_exception();
    }
  };
  {
    std::vector<std::jthread> helpers;
    try {
      helpers.reserve(threads > 0 ? threads - 1 : 0);
      for (size_t t = 1; t < threads; ++t)
        helpers.emplace_back([&] {
          // A helper that keeps the shared table is only slower.
          if (files == TFiles::Own) ::unshare(CLONE_FILES);
          guarded(work);
        });
    } catch (const std::system_error&) {
      // No more threads to be had: the ones there are do the rest.
    } catch (const std::bad_alloc&) {
      // No memory for another one: the same.
    }
    guarded(lead);
    guarded(work);
  }
  if (failed) std::rethrow_exception(failed);
}

void RunChunked(size_t items, size_t chunk, size_t threads, TFiles files,
                const std::function<void(TChunks&)>& work) {
  TChunks chunks(items, chunk);
  RunShared(threads, files, [] {}, [&] { work(chunks); });
}

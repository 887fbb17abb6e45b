#include "platform/parallel.h"

#include <algorithm>
#include <system_error>
#include <thread>
#include <vector>

void RunStriped(size_t items, size_t perThread, size_t maxThreads,
                const std::function<void(size_t from, size_t step)>& work) {
  const size_t hw = std::max(1u, std::thread::hardware_concurrency());
  const size_t threads =
      std::min({hw, std::max<size_t>(1, maxThreads), (items + perThread - 1) / std::max<size_t>(1, perThread)});
  if (threads <= 1) {
    work(0, 1);
    return;
  }
  std::vector<std::jthread> pool;
  size_t t = 0;
  try {
    for (; t < threads; ++t) pool.emplace_back(work, t, threads);
  } catch (const std::system_error&) {
    // No thread to be had: this one does the rest.
    for (; t < threads; ++t) work(t, threads);
  }
}

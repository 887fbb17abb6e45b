#pragma once
// Work shared by a few threads: each takes every step-th item from its own
// first one. A machine that cannot start a thread does all of it on this one,
// so no item is ever left out.

#include <cstddef>
#include <functional>

// Calls work(from, step) on up to maxThreads threads (fewer when there are not
// perThread items for each), and returns when every call has returned.
void RunStriped(size_t items, size_t perThread, size_t maxThreads,
                const std::function<void(size_t from, size_t step)>& work);

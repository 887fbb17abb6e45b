// Finding entries in a diary of ten years (3,650 entries of about 1.5 KB):
// listing them for the open dialog and searching them all for a word.

#include <benchmark/benchmark.h>

#include <QTemporaryDir>

#include "bench/findcorpus.h"
#include "data/diaryuser.h"
#include "find/entrylist.h"
#include "find/entrysearch.h"

namespace {

constexpr int kEntries = 3650;
// Entry i holds the word when i % 700 is 350: entries 350, 1050, 1750, 2450 and 3150, so kHolding
// is (3650 - 350 + 699) / 700 = 5.
constexpr int kEvery = 700;
// Entries 350, 1050, ... hold the word.
constexpr size_t kHolding = (kEntries - kEvery / 2 + kEvery - 1) / kEvery;

struct TDiary {
  TDiary() {
    user.Id = "abc";
    user.Key = KeyFromText("secret");
    // The closing slash is needed, since the corpus writer joins folder and file name as they
    // stand.
    user.DataDirectory = dir.path().toStdString() + "/";
    findcorpus::Write(user.DataDirectory, "", user.Id, user.Key, kEntries, "kingfisher", kEvery);
  }
  QTemporaryDir dir;
  TDiaryUser user;
};

// Built at the first call and shared by both benchmarks, so the 3,650 files are written once,
// outside the timed loops; the benchmarks must leave them unchanged.
TDiary& Diary() {
  static TDiary diary;
  return diary;
}

void BM_FillEntryList(benchmark::State& state) {
  const TDiaryUser& user = Diary().user;
  for (auto _ : state) {
    std::vector<TEntryLine> lines = FillEntryList(user);
    if (lines.size() != kEntries) state.SkipWithError("wrong number of lines");
    benchmark::DoNotOptimize(lines.data());
  }
}
BENCHMARK(BM_FillEntryList)->Unit(benchmark::kMillisecond);

void BM_SearchEveryEntry(benchmark::State& state) {
  const TDiaryUser& user = Diary().user;
  const std::vector<std::string> names = ListEntryNames(user.DataDirectory, user.Id);
  // The entries hold "kingfisher" in small letters, so the count checked below is reached only if
  // the search ignores case.
  const std::string key = SearchKey("Kingfisher");
  for (auto _ : state) {
    std::vector<std::string> found = SearchEntries(user, names, key).found;
    if (found.size() != kHolding) state.SkipWithError("wrong number of results");
    benchmark::DoNotOptimize(found.data());
  }
}
BENCHMARK(BM_SearchEveryEntry)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

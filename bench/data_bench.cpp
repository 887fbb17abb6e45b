// Opening and saving a page of 64 KB: the scrambling, and the file round trip.

#include "data/entryfile.h"
#include "data/scrambler.h"
#include "platform/profile.h"
#include "recovery/recoverycopy.h"

#include <benchmark/benchmark.h>

#include <QFile>
#include <QTemporaryDir>

#include <string>

namespace {

constexpr int16_t kKey = 37;

std::string LargestPage() {
  const std::string line = "Today we went to the lake and Anna saw 12 ducks \xe9t\xe9!\r\n";
  std::string s;
  while (s.size() < static_cast<size_t>(pagefile::kMaxText)) s += line;
  s.resize(static_cast<size_t>(pagefile::kMaxText));
  return s;
}

void BM_ScramblePage(benchmark::State& state) {
  std::string text = LargestPage();
  for (auto _ : state) {
    ScrambleText(text, kKey);
    benchmark::DoNotOptimize(text.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_ScramblePage);

void BM_UnscramblePage(benchmark::State& state) {
  std::string text = LargestPage();
  for (auto _ : state) {
    UnscrambleText(text, kKey);
    benchmark::DoNotOptimize(text.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_UnscramblePage);

void BM_WritePageFile(benchmark::State& state) {
  QTemporaryDir dir;
  const std::string path = dir.filePath("030595.abc").toStdString();
  std::string text = LargestPage();
  for (auto _ : state) {
    if (!WritePageFile(path, kKey, text, false).ok) {
      state.SkipWithError("save failed");
      break;
    }
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_WritePageFile)->Unit(benchmark::kMicrosecond);

// The same save in data folders of one page, ten years and a hundred years of
// daily pages: a save must take no longer in a full folder than in an empty one.
void BM_WritePageFileAmongManyPages(benchmark::State& state) {
  QTemporaryDir dir;
  // The saved page is one of the folder's pages.
  for (int64_t i = 1; i < state.range(0); ++i) {
    QFile page(dir.filePath(QString::asprintf("%06d.abc", static_cast<int>(i))));
    if (!page.open(QIODevice::WriteOnly)) {
      state.SkipWithError("could not fill the folder");
      return;
    }
  }
  const std::string path = dir.filePath("030595.abc").toStdString();
  std::string text = LargestPage();
  for (auto _ : state) {
    if (!WritePageFile(path, kKey, text, false).ok) {
      state.SkipWithError("save failed");
      break;
    }
  }
}
BENCHMARK(BM_WritePageFileAmongManyPages)
    ->Arg(1)
    ->Arg(3650)
    ->Arg(36500)
    ->Unit(benchmark::kMicrosecond);

// One settings value written under the lock, as closing the window writes its
// placement.
void BM_WriteSettingsValue(benchmark::State& state) {
  QTemporaryDir dir;
  TProfile settings(dir.filePath("WRENQIL.INI").toStdString());
  for (int child = 0; child < 30; ++child)
    settings.WriteString("c" + std::to_string(child), "Name", "A child's name");
  int n = 0;
  for (auto _ : state) {
    if (!settings.WriteString("abc", "WindowPosX", std::to_string(++n))) {
      state.SkipWithError("write failed");
      break;
    }
  }
}
BENCHMARK(BM_WriteSettingsValue)->Unit(benchmark::kMicrosecond);

// The copy of a 64 KB page of unsaved writing, written once the typing pauses:
// what a key pressed at that moment waits for.
void BM_WriteRecoveryCopy(benchmark::State& state) {
  QTemporaryDir dir;
  const std::string path = RecoveryPath(dir.path().toStdString() + "/", "abc");
  const std::string text = LargestPage();
  for (auto _ : state) {
    if (!WriteRecoveryCopy(path, "030595.abc", text, kKey)) {
      state.SkipWithError("copy not written");
      break;
    }
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_WriteRecoveryCopy)->Unit(benchmark::kMicrosecond);

void BM_ReadPageFile(benchmark::State& state) {
  QTemporaryDir dir;
  const std::string path = dir.filePath("030595.abc").toStdString();
  std::string text = LargestPage();
  if (!WritePageFile(path, kKey, text, false).ok) {
    state.SkipWithError("save failed");
    return;
  }
  for (auto _ : state) {
    TPageLoad load = ReadPageFile(path, kKey);
    if (load.state != TPageRead::Read) {
      state.SkipWithError("load failed");
      break;
    }
    benchmark::DoNotOptimize(load.text.data());
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_ReadPageFile)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

// Opening and saving a page of 64 KB: the scrambling, and the file round trip.

#include "data/entryfile.h"
#include "data/scrambler.h"
#include "data/settings.h"
#include "platform/profile.h"
#include "recovery/recoverycopy.h"

#include <sys/wait.h>
#include <unistd.h>

#include <benchmark/benchmark.h>

#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

namespace {

constexpr int16_t kKey = 37;

// Whole lines are added until the limit is reached or passed, then the text is cut to exactly
// kMaxText bytes, so the last line may end in the middle.
std::string LargestPage() {
  // The two \xe9 bytes lie above the ASCII range, so the page is not plain ASCII only. A hex
  // escape runs on for as long as hex digits follow; here the t and the exclamation mark end it.
  const std::string line = "Today we went to the lake and Anna saw 12 ducks \xe9t\xe9!\r\n";
  std::string s;
  while (s.size() < static_cast<size_t>(pagefile::kMaxText)) s += line;
  s.resize(static_cast<size_t>(pagefile::kMaxText));
  return s;
}

// The text is changed in place, so each round after the first scrambles the result of the round
// before.
void BM_ScramblePage(benchmark::State& state) {
  std::string text = LargestPage();
  for (auto _ : state) {
    ScrambleText(text, kKey);
    benchmark::DoNotOptimize(text.data());
    // Makes the compiler treat the changed bytes as used, so it cannot drop the work of a round.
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
  // The first round finds no file under this name; later rounds save over the page of the round
  // before.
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
  // Thirty other sections give the settings file some content around the value being written.
  for (int child = 0; child < 30; ++child)
    settings.WriteString("c" + std::to_string(child), "Name", "A child's name");
  int n = 0;
  for (auto _ : state) {
    // The number grows with each round, "1", "2" and so on, so no write repeats the value already
    // stored.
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
  // Saved once before the timed loop, so only reading is measured. Reading uses the same key as
  // this save.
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
  // Counts the bytes of the page's text, whatever the size of the file that holds it.
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_ReadPageFile)->Unit(benchmark::kMicrosecond);

// Eight copies of the program writing the settings at once, each its own child's
// placement and forty values: how long the slowest single write waits for the
// lock and the others' writes, and the whole run.
void BM_EightSettingsWritersAtOnce(benchmark::State& state) {
  constexpr int kWriters = 8;
  constexpr int kKeys = 40;
  double slowestMs = 0;
  for (auto _ : state) {
    QTemporaryDir dir;
    const std::string path = dir.filePath("WRENQIL.INI").toStdString();
    int times[2];
    if (::pipe(times) != 0) {
      state.SkipWithError("no pipe");
      break;
    }
    std::vector<pid_t> pids;
    for (int w = 0; w < kWriters; ++w) {
      const pid_t pid = ::fork();
      if (pid == 0) {
        TProfile p(path);
        const std::string id = "c" + std::to_string(w);
        bool ok = true;
        double longest = 0;
        for (int k = 0; k < kKeys; ++k) {
          const auto start = std::chrono::steady_clock::now();
          ok = p.WriteInt(id, "K" + std::to_string(k), k) &&
               WriteWindowPlacement(p, id, {w, k, w, k}) && ok;
          longest = std::max(longest, std::chrono::duration<double, std::milli>(
                                          std::chrono::steady_clock::now() - start)
                                          .count());
        }
        if (::write(times[1], &longest, sizeof longest) != sizeof longest) ::_exit(2);
        ::_exit(ok ? 0 : 1);
      }
      if (pid > 0) pids.push_back(pid);
    }
    bool ok = pids.size() == kWriters;
    for (pid_t pid : pids) {
      int status = 0;
      ok = ::waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0 && ok;
    }
    for (size_t w = 0; w < pids.size(); ++w) {
      double t = 0;
      if (::read(times[0], &t, sizeof t) == static_cast<ssize_t>(sizeof t))
        slowestMs = std::max(slowestMs, t);
    }
    ::close(times[0]);
    ::close(times[1]);
    if (!ok) {
      state.SkipWithError("a writer failed");
      break;
    }
  }
  state.counters["slowest_write_ms"] = slowestMs;
}
BENCHMARK(BM_EightSettingsWritersAtOnce)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();

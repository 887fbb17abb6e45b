// The word game's list: reading WORDS.DAT when the game opens and picking a
// sentence, for the list that ships and for the largest list the count allows.

#include <benchmark/benchmark.h>

#include <QFile>
#include <QTemporaryDir>

#include <string>

#include "wordgame/wordlist.h"

namespace {

// 32767 sentences of the longest kind: about 4 MB.
struct TLargestList {
  QTemporaryDir dir;
  std::string path = dir.filePath("WORDS.DAT").toStdString();
  TLargestList() {
    std::string s = "[Words]\r\nNumWords=32767\r\n";
    for (int k = 1; k <= 32767; ++k) {
      s += "Question" + std::to_string(k) + "=" + std::string(90, 'q') + " ___.\r\n";
      s += "Word" + std::to_string(k) + "=" + std::string(19, 'W') + "\r\n";
    }
    QFile f(QString::fromStdString(path));
    if (f.open(QIODevice::WriteOnly)) f.write(s.data(), static_cast<qint64>(s.size()));
  }
};

void ReadAndPick(benchmark::State& state, const std::string& path) {
  int seconds = 0;
  for (auto _ : state) {
    TWordList list(path);
    list.SetClock([&seconds] { return seconds++; });
    list.ReadCount();
    benchmark::DoNotOptimize(list.Pick());
  }
}

void BM_OpenShippedList(benchmark::State& state) { ReadAndPick(state, WQ_SHIPPED_WORDS); }
BENCHMARK(BM_OpenShippedList)->Unit(benchmark::kMicrosecond);

void BM_OpenLargestList(benchmark::State& state) {
  static TLargestList list;
  ReadAndPick(state, list.path);
}
BENCHMARK(BM_OpenLargestList)->Unit(benchmark::kMillisecond);

void BM_PickFromLargestList(benchmark::State& state) {
  static TLargestList file;
  TWordList list(file.path);
  int seconds = 0;
  list.SetClock([&seconds] { return seconds++; });
  list.ReadCount();
  for (auto _ : state) benchmark::DoNotOptimize(list.Pick());
}
BENCHMARK(BM_PickFromLargestList)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

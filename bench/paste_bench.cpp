// Pasting a whole page of text written elsewhere: fitting 64 KB to Windows-1252,
// once when every character fits and once when many have to be changed.

#include "platform/textcodec.h"

#include <benchmark/benchmark.h>

#include <QString>

namespace {

QString PageOf(const QString& line) {
  QString s;
  while (s.size() < 65534) s += line;
  s.truncate(65534);
  return s;
}

void BM_FitPageThatFits(benchmark::State& state) {
  const QString page = PageOf(QStringLiteral(
      u"Today we went to the lake, caf\u00e9 \u201cducks\u201d \u2014 12 \u20ac!\n"));
  for (auto _ : state) benchmark::DoNotOptimize(FitToWin1252(page));
}
BENCHMARK(BM_FitPageThatFits)->Unit(benchmark::kMillisecond);

void BM_FitPageOfStrangers(benchmark::State& state) {
  const QString page = PageOf(QStringLiteral(
      u"\u0141\u00f3d\u017a \u0151r\u00fcl \u1ea5 \u2264 \U0001F600 \uff21\ufb01 \u4e2d\u6587\n"));
  for (auto _ : state) benchmark::DoNotOptimize(FitToWin1252(page));
}
BENCHMARK(BM_FitPageOfStrangers)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

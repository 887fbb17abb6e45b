// A long address list: loading a PHONE.DAT of 10,000 friends, and storing 1,000
// new friends one by one through the commit of the dialog's boxes.

#include "contacts/contactlist.h"

#include <benchmark/benchmark.h>

#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr int kStored = 10000;
constexpr int kAdded = 1000;

// Names like "Miller, Anna 4711", spread over the alphabet, in no order.
std::vector<std::string> Names(int count, unsigned seed) {
  // With 24 last names, 7 first names and 10,000 numbers there are 1,680,000 possible names, so a
  // repeat among the 10,000 drawn is possible and is not filtered out.
  static const char* const kLast[] = {"Adams",  "Baker",  "Carter", "Diaz",  "Evans",    "Fischer",
                                      "Garcia", "Huber",  "Ito",    "Jones", "Kowalski", "Lopez",
                                      "Miller", "Nguyen", "Olsen",  "Patel", "Quinn",    "Rossi",
                                      "Smith",  "Tanaka", "Umar",   "Vogel", "Weber",    "Young"};
  static const char* const kFirst[] = {"Anna", "Ben", "Chloe", "David", "Emma", "Felix", "Gina"};
  // A fixed seed keeps the names the same from run to run, so timings can be compared. The stored
  // list uses seed 1 and the added friends seed 2.
  std::mt19937 rng(seed);
  std::vector<std::string> names;
  for (int i = 0; i < count; ++i) {
    // The longest result, such as "Kowalski, Chloe 9999", has 20 characters and fits with its
    // closing zero.
    char buf[40];
    std::snprintf(buf, sizeof buf, "%s, %s %u", kLast[rng() % std::size(kLast)],
                  kFirst[rng() % std::size(kFirst)], static_cast<unsigned>(rng() % 10000));
    names.emplace_back(buf);
  }
  return names;
}

// A PHONE.DAT of kStored records in name order, as the program writes it.
std::string WriteList(const QTemporaryDir& dir) {
  const std::string path = dir.filePath(QStringLiteral("PHONE.DAT")).toStdString();
  std::vector<std::string> names = Names(kStored, 1);
  std::sort(names.begin(), names.end());
  // Binary mode keeps the record bytes as they are. The records follow each other with nothing
  // between them, and the stream is flushed and closed on return, before a caller opens the file.
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  for (const std::string& n : names) {
    const TContactRecord r =
        TContactRecord::FromTexts(n, "12 Long Street, Springfield", "555-0100", "a friend");
    out.write(r.Bytes().data(), static_cast<std::streamsize>(r.Bytes().size()));
  }
  return path;
}

void BM_LoadList(benchmark::State& state) {
  QTemporaryDir dir;
  const std::string path = WriteList(dir);
  for (auto _ : state) {
    // A new list in each round makes every Load start from nothing.
    TContactList list(path);
    const TContactLoad load = list.Load();
    if (!load.ok || list.Size() != kStored) state.SkipWithError("load failed");
    benchmark::DoNotOptimize(list.Current());
  }
  state.SetItemsProcessed(state.iterations() * kStored);
}
BENCHMARK(BM_LoadList)->Unit(benchmark::kMillisecond);

void BM_CommitNewRecords(benchmark::State& state) {
  QTemporaryDir dir;
  const std::string path = WriteList(dir);
  const std::vector<std::string> added = Names(kAdded, 2);
  for (auto _ : state) {
    // Reading the stored friends again is left out of the time. Without a fresh list each round
    // would start with up to 1,000 more friends than the last, and the rounds would not measure
    // the same work.
    state.PauseTiming();
    TContactList list(path);
    list.Load();
    state.ResumeTiming();
    for (const std::string& n : added) {
      list.StartAdding();
      const TCommitResult r =
          list.CommitFields(TContactRecord::FromTexts(n, "1 New Road", "555-0199", ""));
      if (!r.goOn) state.SkipWithError("commit stopped");
    }
    benchmark::DoNotOptimize(list.Size());
  }
  // The rate counts single commits, 1,000 for each round, and not whole rounds.
  state.SetItemsProcessed(state.iterations() * kAdded);
}
BENCHMARK(BM_CommitNewRecords)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

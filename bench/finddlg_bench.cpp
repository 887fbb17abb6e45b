// The open dialog made for a diary of ten and of a hundred years (3,650 and
// 36,500 entries): listing the files, their date texts and the list box filled,
// as the child waits for it.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QListView>
#include <QTemporaryDir>

#include "bench/findcorpus.h"
#include "data/diaryuser.h"
#include "find/opendlg.h"
#include "bench/qtbenchmain.h"

namespace {

void BM_OpenDialog(benchmark::State& state) {
  const int entries = static_cast<int>(state.range(0));
  QTemporaryDir dir;
  TDiaryUser user;
  user.Id = "abc";
  user.Key = KeyFromText("secret");
  user.DataDirectory = dir.path().toStdString() + "/";
  findcorpus::Write(user.DataDirectory, "", user.Id, user.Key, entries, "kingfisher", 700);
  for (auto _ : state) {
    TOpenDlg dlg(nullptr, user);
    if (dlg.List()->model()->rowCount() != entries) state.SkipWithError("wrong number of lines");
  }
}
BENCHMARK(BM_OpenDialog)->Arg(3650)->Arg(36500)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return RunWidgetBenchmarks(argc, argv); }

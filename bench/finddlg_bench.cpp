// The open dialog made for a diary of ten years (3,650 entries): listing the
// files, their date texts and the list box filled, as the child waits for it.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QListView>
#include <QTemporaryDir>

#include "bench/findcorpus.h"
#include "data/diaryuser.h"
#include "find/opendlg.h"
#include "bench/qtbenchmain.h"

namespace {

constexpr int kEntries = 3650;

void BM_OpenDialogWithTenYears(benchmark::State& state) {
  QTemporaryDir dir;
  TDiaryUser user;
  user.Id = "abc";
  user.Key = KeyFromText("secret");
  user.DataDirectory = dir.path().toStdString() + "/";
  findcorpus::Write(user.DataDirectory, "", user.Id, user.Key, kEntries, "kingfisher", 700);
  for (auto _ : state) {
    TOpenDlg dlg(nullptr, user);
    if (dlg.List()->model()->rowCount() != kEntries) state.SkipWithError("wrong number of lines");
  }
}
BENCHMARK(BM_OpenDialogWithTenYears)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return RunWidgetBenchmarks(argc, argv); }

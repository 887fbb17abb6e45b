// The diary's own start after the log-in: from OK to the main window showing
// today's page, with a data folder of a hundred years of daily entries; and
// opening a 64 KB page in the editor.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDialog>
#include <QTemporaryDir>

#include <fstream>

#include "app/diaryeditor.h"
#include "app/mainframe.h"
#include "data/entrydate.h"
#include "data/entryfile.h"
#include "data/scrambler.h"
#include "page/editsearch.h"
#include "platform/profile.h"
#include "bench/qtbenchmain.h"

namespace {

struct TNoApp : TCommandHandler {};

// The word game greets the child before today's page: it is built, shown and
// closed at once, as by a child who presses Quit.
struct TQuitGameRunner : TModalRunner {
  int Exec(QDialog& dialog) override {
    dialog.show();
    QApplication::processEvents();
    dialog.done(IDOK);
    return IDOK;
  }
};

// A data folder holding one entry for every day of 100 years.
struct TFullFolder {
  QTemporaryDir dir;
  std::unique_ptr<TProfile> settings;
  TFullFolder() {
    settings = std::make_unique<TProfile>(dir.filePath("WRENQIL.INI").toStdString());
    std::string data = dir.path().toStdString() + "/";
    settings->WriteString("File Locations", "DiaryDirectory", data);
    QDate d(1950, 1, 1);
    for (int i = 0; i < 36500; ++i, d = d.addDays(1)) {
      TEntryDate e{static_cast<int16_t>(d.year()), static_cast<uint8_t>(d.day()),
                   static_cast<uint8_t>(d.month())};
      std::ofstream(data + MakeEntryName(e, "abc")) << "A day.";
    }
  }
};

void BM_LogInToMainWindow(benchmark::State& state) {
  static TFullFolder folder;
  TNoApp app;
  TQuitGameRunner runner;
  for (auto _ : state) {
    auto* editor = new TDiaryEditor(nullptr, *folder.settings, "abc", "secret", "Anna");
    editor->SetRunner(&runner);
    TMainFrame frame(editor, ReadWindowPlacement(*folder.settings, "abc"), &app);
    editor->SetupWindow();
    frame.show();
    QApplication::processEvents();
    benchmark::DoNotOptimize(editor->Title());
  }
}
BENCHMARK(BM_LogInToMainWindow)->Unit(benchmark::kMillisecond);

void BM_OpenLargePage(benchmark::State& state) {
  QTemporaryDir dir;
  TProfile settings(dir.filePath("WRENQIL.INI").toStdString());
  settings.WriteString("File Locations", "DiaryDirectory", dir.path().toStdString() + "/");
  TDiaryEditor editor(nullptr, settings, "abc", "secret", "Anna");
  TQuitGameRunner runner;
  editor.SetRunner(&runner);
  editor.resize(640, 480);
  editor.SetupWindow();
  // 64 KB of text in lines of 64 characters.
  std::string text;
  while (text.size() + 66 < pagefile::kMaxText) text += std::string(64, 'w') + "\r\n";
  std::string stored = text;
  WritePageFile(editor.EntryPath(), KeyFromText("secret"), stored, false);
  for (auto _ : state) {
    editor.LoadEntry();
    QApplication::processEvents();
    benchmark::DoNotOptimize(editor.Edit()->StoredSize());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_OpenLargePage)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return RunWidgetBenchmarks(argc, argv); }

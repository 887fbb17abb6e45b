// The diary's own start after the log-in: from OK to the main window showing
// today's page, with a data folder of a hundred years of daily entries; opening
// a 64 KB page in the editor; and typing into a long page while the copy of
// unsaved writing is kept.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QTemporaryDir>

#include <fstream>
#include <memory>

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

// The editor of a child in an empty data folder of its own, set up on today's page.
struct TBenchEditor {
  QTemporaryDir dir;
  TProfile settings{dir.filePath("WRENQIL.INI").toStdString()};
  TQuitGameRunner runner;
  std::unique_ptr<TDiaryEditor> editor;
  TBenchEditor() {
    settings.WriteString("File Locations", "DiaryDirectory", dir.path().toStdString() + "/");
    editor = std::make_unique<TDiaryEditor>(nullptr, settings, "abc", "secret", "Anna");
    editor->SetRunner(&runner);
    editor->resize(640, 480);
    editor->SetupWindow();
  }
};

// Text of about size bytes in lines of 64 characters.
std::string PageOfLines(size_t size) {
  std::string text;
  while (text.size() + 66 < size) text += std::string(64, 'w') + "\r\n";
  return text;
}

void BM_OpenLargePage(benchmark::State& state) {
  TBenchEditor bench;
  TDiaryEditor& editor = *bench.editor;
  const std::string text = PageOfLines(pagefile::kMaxText);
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

// A key and a Backspace typed into a page of 60 KB, each handled as the window
// system delivers it: what a child waits for between pressing a key and seeing
// it. Every key is an unsaved change, so each one also tells the keeper of the
// recovery copy, which writes after a pause in the typing, not during it.
void BM_TypeIntoLongPage(benchmark::State& state) {
  TBenchEditor bench;
  TDiaryEditor& editor = *bench.editor;
  editor.show();
  editor.Edit()->SetStoredText(PageOfLines(60000));
  editor.Edit()->moveCursor(QTextCursor::End);
  editor.Edit()->setFocus();
  auto key = [&](int code, const QString& typed) {
    QKeyEvent press(QEvent::KeyPress, code, Qt::NoModifier, typed);
    QApplication::sendEvent(editor.Edit(), &press);
    QKeyEvent release(QEvent::KeyRelease, code, Qt::NoModifier, typed);
    QApplication::sendEvent(editor.Edit(), &release);
  };
  for (auto _ : state) {
    key(Qt::Key_A, QStringLiteral("a"));
    key(Qt::Key_Backspace, QString());
    QApplication::processEvents();
  }
  if (!editor.Edit()->IsModified()) state.SkipWithError("the keys did not reach the page");
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * 2);
}
BENCHMARK(BM_TypeIntoLongPage)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) { return RunWidgetBenchmarks(argc, argv); }

// Reading aloud as the child waits for it: from F6 pressed on a shown main
// window holding a 60 KB page to the first samples handed to the sound server
// (bench/readaloud.sh starts one with a silent sound device); and how fast the
// engine renders a sentence on its own.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDialog>
#include <QTemporaryDir>
#include <QEventLoop>
#include <QTest>
#include <QTimer>

#include <atomic>
#include <chrono>

#include "app/diaryeditor.h"
#include "app/mainframe.h"
#include "bench/qtbenchmain.h"
#include "page/editsearch.h"
#include "platform/profile.h"
#include "speech/pagereader.h"
#include "speech/speechengine.h"

namespace {

using TClock = std::chrono::steady_clock;

struct TNoApp : TCommandHandler {};

// The window waits for input for ms: as it does, it sets which commands are on.
void Idle(int ms) {
  QEventLoop loop;
  QTimer::singleShot(ms, &loop, &QEventLoop::quit);
  loop.exec();
}

struct TQuitGameRunner : TModalRunner {
  int Exec(QDialog& dialog) override {
    dialog.done(IDOK);
    return IDOK;
  }
};

// The sound server's own output, noting when the first samples went to it.
class TTimedOutput : public TSoundOutput {
public:
  explicit TTimedOutput(std::atomic<std::int64_t>& firstWrite)
      : inner_(MakePulseOutput()), firstWrite_(firstWrite) {}
  bool Open(int rate) override { return inner_->Open(rate); }
  bool Write(std::span<const std::int16_t> samples) override {
    const bool ok = inner_->Write(samples);
    if (!written_) {
      written_ = true;
      firstWrite_.store(TClock::now().time_since_epoch().count());
    }
    return ok;
  }
  bool Drain() override { return inner_->Drain(); }
  void Discard() override { inner_->Discard(); }
  std::int64_t PlayedSamples() const override { return inner_->PlayedSamples(); }

private:
  std::unique_ptr<TSoundOutput> inner_;
  std::atomic<std::int64_t>& firstWrite_;
  bool written_ = false;
};

// 60 KB of a child's sentences.
std::string SixtyKilobytePage() {
  const std::string lines[] = {
      "Today we went to the park and I saw a big brown dog.",
      "It ran after a red ball and jumped into the pond!",
      "Mum laughed so much that she dropped her ice cream.",
      "Then we walked home and I helped to make pancakes for tea.",
  };
  std::string page;
  for (int i = 0; page.size() < 60 * 1024; ++i) page += lines[i % 4] + (i % 3 ? " " : "\r\n");
  return page;
}

void BM_KeyToFirstSample(benchmark::State& state) {
  QTemporaryDir dir;
  TProfile settings(dir.filePath("WRENQIL.INI").toStdString());
  settings.WriteString("File Locations", "DiaryDirectory", dir.path().toStdString() + "/");
  TNoApp app;
  TQuitGameRunner runner;
  auto* editor = new TDiaryEditor(nullptr, settings, "abc", "secret", "Anna");
  editor->SetRunner(&runner);
  TMainFrame frame(editor, ReadWindowPlacement(settings, "abc"), &app);
  editor->SetupWindow();
  frame.show();
  frame.activateWindow();
  if (!QTest::qWaitForWindowActive(&frame)) state.SkipWithError("the main window did not show");
  editor->Edit()->SetStoredText(SixtyKilobytePage());
  editor->Edit()->setFocus();
  Idle(100);

  std::atomic<std::int64_t> firstWrite{0};
  bool failed = false;
  TSpeaker& speaker = editor->Reader()->Speaker();
  speaker.SetOutputFactory([&firstWrite] { return std::make_unique<TTimedOutput>(firstWrite); });
  QObject::connect(&speaker, &TSpeaker::Failed, [&failed] { failed = true; });
  speech::SampleRate();  // the engine is started once per program, at its first use

  for (auto _ : state) {
    firstWrite.store(0);
    const auto pressed = TClock::now();
    QTest::keyClick(editor->Edit(), Qt::Key_F6);
    const bool arrived = QTest::qWaitFor([&] { return firstWrite.load() != 0 || failed; }, 5000);
    if (failed || !arrived) {
      state.SkipWithError(failed ? "no sound server took the speech (run bench/readaloud.sh)"
                                 : "F6 did not start reading aloud");
      break;
    }
    const auto first = TClock::time_point(TClock::duration(firstWrite.load()));
    state.SetIterationTime(std::chrono::duration<double>(first - pressed).count());
    QTest::keyClick(editor->Edit(), Qt::Key_F6);  // stops it
    Idle(20);
    if (editor->Reader()->IsReading()) state.SkipWithError("F6 did not stop the reading");
  }
}
BENCHMARK(BM_KeyToFirstSample)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(30);

// The engine alone: one sentence rendered to memory.
void BM_RenderSentence(benchmark::State& state) {
  struct TCount : speech::TSpeechSink {
    std::int64_t samples = 0;
    void Word(const speech::TSpokenWord&) override {}
    bool Samples(std::span<const std::int16_t> s) override {
      samples += static_cast<std::int64_t>(s.size());
      return true;
    }
  } sink;
  const std::atomic<bool> stop{false};
  for (auto _ : state)
    speech::Render("Today we went to the park and I saw a big brown dog.", {}, sink, stop);
  state.counters["speech_seconds_per_second"] = benchmark::Counter(
      static_cast<double>(sink.samples) / speech::SampleRate(), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_RenderSentence)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return RunWidgetBenchmarks(argc, argv); }

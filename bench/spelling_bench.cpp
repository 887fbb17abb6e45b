// Spelling help's cost to a child who types: a key press on a 60 KB page with
// spelling help on and off (the page drawn again as the screen shows it), the
// first marking of a freshly opened 60 KB page, the same key press on a page
// written as one long paragraph, and the suggestions for one word, which the
// page's menu waits for.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QKeyEvent>
#include <QTextBlock>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "page/editsearch.h"
#include "spelling/spellhelp.h"
#include "bench/qtbenchmain.h"

namespace {

constexpr long kPageBytes = 60 * 1024;

// The first word of each line of a file, plain letters only.
std::vector<std::string> FirstWords(const std::string& path) {
  std::vector<std::string> out;
  std::ifstream in(path);
  std::string line;
  while (std::getline(in, line)) {
    const std::string word = line.substr(0, line.find_first_of(" \t"));
    if (!word.empty() && std::all_of(word.begin(), word.end(), [](char c) { return std::isalpha(static_cast<unsigned char>(c)); }))
      out.push_back(word);
  }
  return out;
}

// A child's diary of kPageBytes: the most common English words (those SCOWL
// puts at its first two levels), one word in about twenty misspelled as the
// development table of children's misspellings has it, in lines of about 60
// characters when lines is true, else as one paragraph.
std::string DiaryText(bool lines) {
  static const std::vector<std::string> words = [] {
    const std::string folder(spelling::kScowlFolder);
    std::vector<std::string> w = FirstWords(folder + "/english-words.10");
    for (std::string& more : FirstWords(folder + "/english-words.20")) w.push_back(std::move(more));
    return w;
  }();
  static const std::vector<std::string> slips = FirstWords(WQ_DEVTABLE);
  if (words.empty() || slips.empty()) std::abort();
  std::mt19937 random(7);
  std::string text;
  size_t lineLength = 0;
  while (text.size() + 20 < static_cast<size_t>(kPageBytes)) {
    const std::string& w =
        random() % 20 == 0 ? slips[random() % slips.size()] : words[random() % words.size()];
    text += w;
    lineLength += w.size();
    if (random() % 9 == 0) text += '.', ++lineLength;
    if (lines && lineLength > 60) {
      text += "\r\n";
      lineLength = 0;
    } else {
      text += ' ';
      ++lineLength;
    }
  }
  return text;
}

std::unique_ptr<spelling::TSpeller> Speller() {
  auto s = std::make_unique<spelling::TSpeller>(spelling::OpenSpeller("en_US"));
  if (!s->Available()) std::abort();
  return s;
}

// A page window as the diary shows it, with the page's cursor in the middle.
struct TPageWindow {
  explicit TPageWindow(bool lines) : edit(nullptr, 100, 65534), help(&edit) {
    edit.resize(540, 400);
    edit.show();
    help.SetSpeller(Speller());
    edit.SetStoredText(DiaryText(lines));
    QTextCursor c = edit.textCursor();
    c.setPosition(edit.document()->characterCount() / 2);
    edit.setTextCursor(c);
    edit.ensureCursorVisible();
    QApplication::processEvents();
  }
  // A letter typed and taken away again, each drawn as the screen would.
  void TypeAndErase() {
    for (auto [key, text] : {std::pair{Qt::Key_A, QStringLiteral("a")},
                             std::pair{Qt::Key_Backspace, QString()}}) {
      QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
      QApplication::sendEvent(&edit, &press);
      edit.viewport()->repaint();
    }
  }
  TEditSearch edit;
  spelling::TSpellHelp help;
};

// Two key presses an iteration: a letter and Backspace.
void KeyPress(benchmark::State& state, bool lines) {
  TPageWindow page(lines);
  page.help.SetOn(state.range(0) != 0);
  QApplication::processEvents();
  for (auto _ : state) page.TypeAndErase();
  state.SetItemsProcessed(2 * state.iterations());
}

void BM_KeyPressInLines(benchmark::State& state) { KeyPress(state, true); }
BENCHMARK(BM_KeyPressInLines)->ArgName("spelling")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_KeyPressInOneParagraph(benchmark::State& state) { KeyPress(state, false); }
BENCHMARK(BM_KeyPressInOneParagraph)
    ->ArgName("spelling")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond);

// From switching marking on over a freshly opened page, with a speller that has
// judged no word yet, to every line marked.
void BM_FirstMarking(benchmark::State& state) {
  TPageWindow page(true);
  for (auto _ : state) {
    state.PauseTiming();
    page.help.SetOn(false);
    page.help.SetSpeller(Speller());
    QApplication::processEvents();
    state.ResumeTiming();
    page.help.SetOn(true);
    QApplication::processEvents();
    page.edit.viewport()->repaint();
  }
}
BENCHMARK(BM_FirstMarking)->Unit(benchmark::kMillisecond);

// The suggestions the menu shows for one misspelling.
void BM_Suggest(benchmark::State& state) {
  auto speller = Speller();
  speller->Suggest("becos");  // commonness is read once, at the first suggestions
  const std::vector<std::string> slips = {"becos", "freind", "beutiful", "skool", "thort"};
  size_t i = 0;
  for (auto _ : state) benchmark::DoNotOptimize(speller->Suggest(slips[i++ % slips.size()]));
}
BENCHMARK(BM_Suggest)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return RunWidgetBenchmarks(argc, argv); }

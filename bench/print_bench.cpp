// Paginating a 64 KB page: with the entry font on a 600 dots per inch printer
// (measured as printing measures), for a page of repeated words and for one
// whose words hardly repeat; and the layout alone on a surface of fixed widths,
// which shows what the word walk costs without the font.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QPainter>
#include <QPrinter>
#include <QTemporaryDir>

#include <random>
#include <string>

#include "print/diaryprintout.h"
#include "print/printlayout.h"
#include "bench/qtbenchmain.h"

namespace {

// A page of ordinary sentences with a line break now and then, 65534 bytes.
std::string SentencePage() {
  const std::string words[] = {"Today ", "we ",  "went ", "to ",  "the ",   "park ", "and ",
                               "I ",     "saw ", "a ",    "big ", "brown ", "dog ",  "running "};
  std::string text;
  for (size_t i = 0; text.size() < 65534; ++i) {
    text += words[i % std::size(words)];
    if (i % 23 == 22) text += "\r\n";
  }
  text.resize(65534);
  return text;
}

// 65534 bytes of made-up words of 1 to 10 letters, hardly one of them twice:
// every word is measured afresh.
std::string DistinctWordPage() {
  std::mt19937 random(11);
  std::string text;
  for (size_t i = 0; text.size() < 65534; ++i) {
    const size_t letters = 1 + random() % 10;
    for (size_t k = 0; k < letters; ++k) text += static_cast<char>('a' + random() % 26);
    text += i % 17 == 16 ? "\r\n" : " ";
  }
  text.resize(65534);
  return text;
}

void PaginateAt600Dpi(benchmark::State& state, std::string (*makeText)()) {
  QTemporaryDir dir;
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(dir.filePath(QStringLiteral("bench.pdf")));
  printer.setResolution(600);
  QPainter painter(&printer);
  const QSize page = printer.pageRect(QPrinter::DevicePixel).size().toSize();
  TDiaryPrintout printout("Anna", makeText());
  printout.SetPrintParams(&painter, page);
  for (auto _ : state) {
    printout.Paginate();
    benchmark::DoNotOptimize(printout.PageCount());
  }
  state.counters["pages"] = printout.PageCount();
  printer.abort();
}
BENCHMARK_CAPTURE(PaginateAt600Dpi, Sentences, SentencePage)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(PaginateAt600Dpi, DistinctWords, DistinctWordPage)->Unit(benchmark::kMillisecond);

class TFixedSurface : public TTextSurface {
public:
  TTextExtent Extent(std::string_view text) override {
    return {static_cast<int>(text.size()) * 60, 120};
  }
  void DrawText(int, int, std::string_view) override {}
};

void PaginateLayoutOnly(benchmark::State& state) {
  TEntryPages pages("Anna", SentencePage());
  TFixedSurface surface;
  for (auto _ : state) {
    pages.Paginate(TEntryGeometry{4800, 6600, 120}, surface);
    benchmark::DoNotOptimize(pages.PageCount());
  }
  state.counters["pages"] = pages.PageCount();
}
BENCHMARK(PaginateLayoutOnly)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return RunWidgetBenchmarks(argc, argv); }

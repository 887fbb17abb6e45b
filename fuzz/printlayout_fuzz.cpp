// The printout's word scanner and line walk over any page text and page size:
// pagination ends, pages follow each other without a gap or an overlap, and
// every character but blanks and line breaks is drawn exactly once, in order.

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "print/printlayout.h"

namespace {

// Every character has a width of its own, from 1 to 13 pixels.
class TFakeSurface : public TTextSurface {
public:
  TTextExtent Extent(std::string_view text) override {
    int w = 0;
    for (char c : text) w += static_cast<unsigned char>(c) % 13 + 1;
    return {w, 10};
  }
  void DrawText(int, int, std::string_view) override {}
};

std::string Visible(std::string_view s) {
  std::string out;
  for (char c : s)
    if (c != ' ' && c != '\r' && c != '\n') out += c;
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzedDataProvider in(data, size);
  TEntryGeometry g;
  g.pageWidth = in.ConsumeIntegralInRange(2 * print::kMargin + 1, 4000);
  g.pageHeight = in.ConsumeIntegralInRange(1, 6000);
  g.textHeight = in.ConsumeIntegralInRange(1, 200);
  const std::string text = in.ConsumeRemainingBytesAsString();

  // The scanner alone: each call moves on, and the calls cover the text.
  for (size_t pos = 0; pos < text.size();) {
    const size_t before = pos;
    std::string_view word;
    const TWordEnd end = NextWord(text, pos, word);
    if (pos <= before || pos > text.size()) std::abort();
    if (word.data() != text.data() + before) std::abort();
    if (end == TWordEnd::TextEnd && pos != text.size()) std::abort();
  }

  TFakeSurface surface;
  std::string drawn;
  size_t lineEnd = 0;
  size_t pos = 0;
  for (size_t page = 0;; ++page) {
    if (page > text.size() + 1) std::abort();  // the walk no longer gets on
    const size_t start = pos;
    pos = WalkPage(text, pos, g, surface, [&](int, std::string_view line) {
      const size_t at = static_cast<size_t>(line.data() - text.data());
      if (at < lineEnd || at + line.size() > text.size()) std::abort();
      lineEnd = at + line.size();
      drawn += line;
    });
    if (pos == std::string_view::npos) break;
    if (pos <= start || pos > text.size()) std::abort();
  }
  if (Visible(drawn) != Visible(text)) std::abort();

  // The page table is the same walk.
  TEntryPages pages("Title", text);
  pages.Paginate(g, surface);
  if (pages.PageStart(1) != 0) std::abort();
  for (int n = 2; n <= pages.PageCount(); ++n)
    if (pages.PageStart(n) <= pages.PageStart(n - 1)) std::abort();
  return 0;
}

/*
 * Splits the two printouts into pages and draws a page on request. For an entry, Paginate walks
 * the text without drawing and notes where each page begins, and DrawPage repeats the walk from
 * one of those places; the two agree only if the surface measures the same both times. The phone
 * list needs no measuring, since its rows have one height and its pages follow from division.
 */
#include "print/printlayout.h"

#include <algorithm>
#include <utility>

#include "resources/strings.h"

namespace {
constexpr char kSpace = ' ';
constexpr char kCr = '\r';
constexpr char kLf = '\n';
}  // namespace

// At 110 dots per inch, 110 * 18 / 72 is 27.5 and gives 27.
int print::EntryFontPixels(int dpiY) { return dpiY * kEntryPoints / 72; }

TWordEnd NextWord(std::string_view text, size_t& pos, std::string_view& word) {
  const size_t start = pos;
  while (pos < text.size() && text[pos] != kSpace && text[pos] != kCr &&
         pos - start < print::kMaxWordLength)
    ++pos;
  if (pos >= text.size()) {
    pos = text.size();
    word = text.substr(start, pos - start);
    return TWordEnd::TextEnd;
  }
  if (text[pos] == kSpace) {
    ++pos;
    word = text.substr(start, pos - start);
    // The break goes with the space: "Hi \r\nYou" read from 0 gives "Hi " and LineEnd, with pos at
    // 5, the "Y".
    if (pos < text.size() && text[pos] == kCr) {
      ++pos;
      if (pos < text.size() && text[pos] == kLf) ++pos;
      return TWordEnd::LineEnd;
    }
    return TWordEnd::More;
  }
  word = text.substr(start, pos - start);
  if (text[pos] == kCr) {
    ++pos;
    if (pos < text.size() && text[pos] == kLf) ++pos;
    return TWordEnd::LineEnd;
  }
  // 200 letters alone come as 198 with More, then 2 with TextEnd.
  return TWordEnd::More;  // the longest word there can be; the next call goes on
}

TEntryPages::TEntryPages(std::string title, std::string text, std::string subtitle)
    : title_(std::move(title)), text_(std::move(text)), subtitle_(std::move(subtitle)) {}

void TEntryPages::Paginate(const TEntryGeometry& geometry, TTextSurface& surface) {
  geometry_ = geometry;
  // Starts the table afresh, so a second run replaces the first; an empty text still has one page.
  pageStart_.assign(1, 0);
  size_t pos = 0;
  for (;;) {
    pos = WalkPage(text_, pos, geometry_, surface, [](int, std::string_view) {});
    if (pos == std::string_view::npos) break;
    pageStart_.push_back(pos);
  }
}

std::string TEntryPages::Header(int n) const {
  return FormatText(print::kEntryHeader, {n, std::string_view(title_)});
}

void TEntryPages::DrawPage(int n, TTextSurface& surface) const {
  // PageStart indexes the table unchecked, so n must be in range before it is called.
  if (n < 1 || n > PageCount()) return;
  surface.DrawText(print::kMargin, print::kMargin, Header(n));
  // With a text height of 20 the step is 25: header at 50, subtitle at 75, body from 125.
  if (!subtitle_.empty())
    surface.DrawText(print::kMargin, print::kMargin + geometry_.LineStep(), subtitle_);
  WalkPage(text_, PageStart(n), geometry_, surface,
           [&surface](int y, std::string_view line) { surface.DrawText(print::kMargin, y, line); });
}

TPhoneListPages::TPhoneListPages(std::vector<TPhoneRow> rows) : rows_(std::move(rows)) {}

void TPhoneListPages::Paginate(int pageWidth, int pageHeight, int lineHeight) {
  using namespace print;
  pageWidth_ = pageWidth;
  pageHeight_ = pageHeight;
  // At least 1, because the height is a divisor below.
  lineHeight_ = std::max(1, lineHeight);
  // A record's line top (5 + k) * h must stay above H - 2h.
  const long room = static_cast<long>(pageHeight) -
                    static_cast<long>(kListFirstRow + kListBottomLines) * lineHeight_;
  // Rounds up. With H = 1000 and h = 20, room is 860 and 43 rows fit: the last top is 47 * 20 =
  // 940, and one more would be at 960, the limit itself.
  const long fitting = room > 0 ? (room + lineHeight_ - 1) / lineHeight_ : 0;
  rowsPerPage_ = static_cast<int>(std::max(1L, fitting));
  const long n = static_cast<long>(rows_.size());
  // Rounds up too: 44 records at 43 a page make 2 pages, and no records make 1.
  pageCount_ = static_cast<int>(std::max(1L, (n + rowsPerPage_ - 1) / rowsPerPage_));
}

void TPhoneListPages::DrawPage(int p, TTextSurface& surface) const {
  using namespace print;
  if (p < 1 || p > pageCount_) return;
  const int h = lineHeight_;
  const int x2 = pageWidth_ / 2;
  surface.DrawText(kListLeft, 0, FormatText(kListHeading, {p, pageCount_}));
  int y = kListTitleLines * h;
  surface.DrawText(kListLeft, y, kListNameTitle);
  surface.DrawText(x2, y, kListPhoneTitle);
  y += h;
  surface.DrawText(kListLeft, y, kListNameRule);
  surface.DrawText(x2, y, kListPhoneRule);
  const size_t first = static_cast<size_t>(p - 1) * static_cast<size_t>(rowsPerPage_);
  // The last page may be short: with those 44 records, page 2 runs from 43 to 44.
  const size_t last = std::min(rows_.size(), first + static_cast<size_t>(rowsPerPage_));
  y = kListFirstRow * h;
  for (size_t i = first; i < last; ++i, y += h) {
    surface.DrawText(kListLeft, y, rows_[i].name);
    if (!rows_[i].phone.empty()) surface.DrawText(x2, y, rows_[i].phone);
  }
}

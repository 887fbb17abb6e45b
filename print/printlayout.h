#pragma once
// The layout of the two printouts, free of widgets: the entry printout's word
// scanner, its line walk and page table, and the phone list's pages. Both draw
// through TTextSurface, so the program draws them with a painter on a printer or
// a preview, and a test lays them out on a surface of fixed character widths.
//
// All positions and sizes are in device units of the surface. Texts are
// Windows-1252 bytes.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace print {
// String numbers of the printing messages.
inline constexpr int kMsgPrinterError = 1083;
inline constexpr int kMsgPrintoutError = 1084;
inline constexpr int kMsgLockError = 1085;

// The entry printout's page geometry, in device units; only the font scales with
// the device's resolution.
inline constexpr int kMargin = 50;        // left, top and right
inline constexpr int kBottomMargin = 60;  // a page takes another line while y is above this
inline constexpr int kLineGap = 5;        // between one line's text and the next
inline constexpr int kBodyLine = 3;       // the first body line is this many steps below the top
inline constexpr int kEntryPoints = 18;
inline constexpr size_t kMaxWordLength = 198;

inline constexpr std::string_view kEntryHeader = "Page %d    -   Wrenquill Entry for %s";

// The entry font's pixel size for a device of dpiY dots per inch vertically:
// 18 points, truncated toward zero.
int EntryFontPixels(int dpiY);

// The phone list's page geometry.
inline constexpr int kListLeft = 10;
inline constexpr int kListTitleLines = 3;  // from the heading to the column titles
inline constexpr int kListFirstRow = 5;    // the first record's line, in line heights
inline constexpr int kListBottomLines = 2;
inline constexpr std::string_view kListHeading = "Phone List - Page %d of %d";
inline constexpr std::string_view kListNameTitle = "Name";
inline constexpr std::string_view kListPhoneTitle = "Phone";
inline constexpr std::string_view kListNameRule = "----";
inline constexpr std::string_view kListPhoneRule = "-----";
}  // namespace print

struct TTextExtent {
  int width = 0;
  int height = 0;
};

// What a printout measures and draws with, in the surface's current font.
class TTextSurface {
public:
  virtual ~TTextSurface() = default;
  virtual TTextExtent Extent(std::string_view text) = 0;
  // Draws text whole with its top left corner at x, y.
  virtual void DrawText(int x, int y, std::string_view text) = 0;
};

// What NextWord found at the end of a word.
enum class TWordEnd {
  More = 0,     // more follows on this line
  LineEnd = 1,  // the line ends after this word
  TextEnd = 2,  // the text ends after this word
};

// Reads one word of text from pos and advances pos past it: at most 198
// characters that are neither a space nor CR, then a space that ends the word
// (kept in the word, with a CR LF right after it consumed), or a CR LF (consumed,
// not in the word), or the end of the text. word views text.
//
// A CR is a line break with the one character after it; a CR that ends the text
// stops there, and a CR followed by anything but LF takes only itself, so no
// character of the page is ever skipped.
TWordEnd NextWord(std::string_view text, size_t& pos, std::string_view& word);

// The entry printout's measures for one run.
struct TEntryGeometry {
  int pageWidth = 0;
  int pageHeight = 0;
  int textHeight = 0;  // measured once per run, from the entry font

  int LineStep() const { return textHeight + print::kLineGap; }
  int FirstLineY() const { return print::kMargin + print::kBodyLine * LineStep(); }
  int RightLimit() const { return pageWidth - print::kMargin; }
  int BottomLimit() const { return pageHeight - print::kBottomMargin; }
};

// One page's line walk from pos: fills lines word by word and calls onLine(y,
// text) for every line that holds something. A word wider than the whole line is
// broken at the right margin (and a line always takes at least one character),
// so the walk always gets on. Returns where the next page begins, or npos when
// the text ended on this page.
template <class OnLine>
size_t WalkPage(std::string_view text, size_t pos, const TEntryGeometry& g, TTextSurface& surface,
                OnLine&& onLine);

// The entry printout's layout: the page table of a copy of the page's text.
class TEntryPages {
public:
  // subtitle: the second header line (the page's date, or "Treasure Chest");
  // it sits in the room above the body, so the pages break as without it.
  TEntryPages(std::string title, std::string text, std::string subtitle = {});

  // Lays the text out on pages of this geometry; the surface measures in the entry font.
  void Paginate(const TEntryGeometry& geometry, TTextSurface& surface);
  // Draws page n (1 to PageCount) with its header; any other n draws nothing.
  void DrawPage(int n, TTextSurface& surface) const;

  int PageCount() const { return static_cast<int>(pageStart_.size()); }
  // True for every n up to PageCount, 0 and below included.
  bool PageExists(int n) const { return n <= PageCount(); }
  // Where page n (1 to PageCount) begins in the text.
  size_t PageStart(int n) const { return pageStart_[static_cast<size_t>(n - 1)]; }

  const std::string& Title() const { return title_; }
  const std::string& Text() const { return text_; }
  const std::string& Subtitle() const { return subtitle_; }
  const TEntryGeometry& Geometry() const { return geometry_; }
  std::string Header(int n) const;

private:
  std::string title_;
  std::string text_;
  std::string subtitle_;
  TEntryGeometry geometry_;
  std::vector<size_t> pageStart_{0};
};

// One line of the phone list: a copy of a record's name and phone.
struct TPhoneRow {
  std::string name;
  std::string phone;
};

// The phone list's layout: records in list order, two columns under a heading.
class TPhoneListPages {
public:
  explicit TPhoneListPages(std::vector<TPhoneRow> rows);

  // lineHeight: the height of "I" in the device's font plus 5.
  void Paginate(int pageWidth, int pageHeight, int lineHeight);
  // Draws page p (1 to PageCount) with the records that fall on it.
  void DrawPage(int p, TTextSurface& surface) const;

  // The pages the records fill, at least one.
  int PageCount() const { return pageCount_; }
  bool PageExists(int p) const { return p <= pageCount_; }
  // Records on a full page; at least one, however short the page.
  int RowsPerPage() const { return rowsPerPage_; }
  int LineHeight() const { return lineHeight_; }
  const std::vector<TPhoneRow>& Rows() const { return rows_; }

private:
  std::vector<TPhoneRow> rows_;
  int pageWidth_ = 0;
  int pageHeight_ = 0;
  int lineHeight_ = 1;
  int rowsPerPage_ = 1;
  int pageCount_ = 1;
};

// ---------------------------------------------------------------------------

template <class OnLine>
size_t WalkPage(std::string_view text, size_t pos, const TEntryGeometry& g, TTextSurface& surface,
                OnLine&& onLine) {
  const int right = g.RightLimit();
  const int step = g.LineStep();
  int y = g.FirstLineY();
  for (;;) {
    int x = print::kMargin;
    const size_t lineBegin = pos;
    size_t lineEnd = pos;
    bool complete = false;
    bool ended = false;
    while (!complete) {
      const size_t mark = pos;
      std::string_view word;
      TWordEnd end = NextWord(text, pos, word);
      int w = surface.Extent(word).width;
      bool fits = x + w <= right;
      if (!fits && x == print::kMargin) {
        // Wider than the whole line: keep the longest part that fits, at least one
        // character, and start the next line with the rest.
        size_t fit = word.size();
        if (word.size() > 1) {
          fit = 1;
          size_t lo = 2, hi = word.size() - 1;
          while (lo <= hi) {
            size_t mid = lo + (hi - lo) / 2;
            if (x + surface.Extent(word.substr(0, mid)).width <= right) {
              fit = mid;
              lo = mid + 1;
            } else {
              hi = mid - 1;
            }
          }
          // When only the trailing space sticks out, the word stays whole.
          if (fit + 1 == word.size() && word.back() == ' ') fit = word.size();
        }
        if (fit < word.size()) {
          pos = mark + fit;
          lineEnd = pos;
          x += surface.Extent(word.substr(0, fit)).width;
          break;
        }
        fits = true;
      }
      if (!fits) {
        // Read again, with a line break that it took, for the next line.
        pos = mark;
        break;
      }
      x += w;
      lineEnd = mark + word.size();
      if (end == TWordEnd::LineEnd) complete = true;
      if (end == TWordEnd::TextEnd) complete = ended = true;
    }
    if (x > print::kMargin) onLine(y, text.substr(lineBegin, lineEnd - lineBegin));
    y += step;
    if (ended) return std::string_view::npos;
    if (y >= g.BottomLimit()) return pos;
  }
}

// The printouts' layout on a surface where every character is 10 units wide and
// every text 20 units high.

#include "print/printlayout.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

constexpr int kCharWidth = 10;
constexpr int kTextHeight = 20;

// One DrawText call as recorded. The defaulted comparison takes in position and text, so a line at
// the wrong height fails as surely as a wrong word.
struct TDrawn {
  int x, y;
  std::string text;
  bool operator==(const TDrawn&) const = default;
};

// GoogleTest finds this by argument lookup and uses it to show a drawn line readably in a failure
// message.
void PrintTo(const TDrawn& d, std::ostream* os) {
  *os << "(" << d.x << ", " << d.y << ", \"" << d.text << "\")";
}

// Stands in for the printer: it measures by byte count and records what is drawn. A tab or control
// character is 10 units wide like any letter, so expected line breaks can be counted by hand.
class TFixedSurface : public TTextSurface {
public:
  TTextExtent Extent(std::string_view text) override {
    return {static_cast<int>(text.size()) * kCharWidth, kTextHeight};
  }
  void DrawText(int x, int y, std::string_view text) override {
    // The text is copied, because the view may point into a string that is gone by the time the
    // test compares.
    drawn.push_back({x, y, std::string(text)});
  }
  std::vector<TDrawn> drawn;
};

// Room for ten characters between the margins, and three lines a page: the body
// lines stand at 125, 150 and 175, and 200 is the bottom limit.
constexpr TEntryGeometry kSmallPage{50 + 10 * kCharWidth + 50, 260, kTextHeight};
// Successive body lines are 25 apart: 20 for the text and 5 between lines.
constexpr int kLine1 = 125, kLine2 = 150, kLine3 = 175;

// ---------------------------------------------------------------- NextWord

struct TWordCase {
  const char* what;
  std::string text;
  std::vector<std::pair<std::string, TWordEnd>> words;  // up to the first TextEnd
};

void PrintTo(const TWordCase& c, std::ostream* os) { *os << c.what; }

class NextWordCases : public testing::TestWithParam<TWordCase> {};

TEST_P(NextWordCases, ReadsWordsAndStatuses) {
  const TWordCase& c = GetParam();
  // Carried from call to call: NextWord moves it past the word and any line break after it. In "ab
  // \r\ncd" it goes from 0 to 5, then to 7.
  size_t pos = 0;
  for (const auto& [expectedWord, expectedEnd] : c.words) {
    std::string_view word;
    TWordEnd end = NextWord(c.text, pos, word);
    EXPECT_EQ(word, expectedWord);
    EXPECT_EQ(end, expectedEnd);
  }
  // Holds also where the last listed status is LineEnd, as in "ab\r": the CR is consumed, and only
  // the next call reports TextEnd.
  EXPECT_EQ(pos, c.text.size());
  // At the end every further call gives an empty word.
  std::string_view word = "x";
  EXPECT_EQ(NextWord(c.text, pos, word), TWordEnd::TextEnd);
  EXPECT_EQ(word, "");
  EXPECT_EQ(pos, c.text.size());
}

const auto M = TWordEnd::More;
const auto L = TWordEnd::LineEnd;
const auto E = TWordEnd::TextEnd;

// A word is cut after 198 characters, so 300 letters come as 198 and 102. A space or line break
// right at the limit still belongs to the word before it: 198 letters and a space give one word of
// 199 characters, and 198 letters before CR LF end with LineEnd and no empty word between.
INSTANTIATE_TEST_SUITE_P(
    Scanner, NextWordCases,
    testing::Values(
        TWordCase{"empty text", "", {{"", E}}},
        TWordCase{
            "two spaces give a word of one space", "ab  cd", {{"ab ", M}, {" ", M}, {"cd", E}}},
        TWordCase{"space before CR LF ends the line", "ab \r\ncd", {{"ab ", L}, {"cd", E}}},
        TWordCase{"trailing CR LF leaves an empty last word", "ab\r\n", {{"ab", L}, {"", E}}},
        TWordCase{"only CR LF pairs", "\r\n\r\n", {{"", L}, {"", L}, {"", E}}},
        TWordCase{"CR last stops on the end", "ab\r", {{"ab", L}}},
        TWordCase{"space and CR last", "ab \r", {{"ab ", L}}},
        TWordCase{"lone CR keeps the next character", "ab\rcd", {{"ab", L}, {"cd", E}}},
        TWordCase{
            "tabs and line feeds are word characters", "a\tb\nc d", {{"a\tb\nc ", M}, {"d", E}}},
        TWordCase{"300 letters",
                  std::string(300, 'x'),
                  {{std::string(198, 'x'), M}, {std::string(102, 'x'), E}}},
        TWordCase{"limit met by a space",
                  std::string(198, 'x') + " y",
                  {{std::string(198, 'x') + " ", M}, {"y", E}}},
        TWordCase{"limit met by CR LF",
                  std::string(198, 'x') + "\r\ny",
                  {{std::string(198, 'x'), L}, {"y", E}}}));

// ---------------------------------------------------------------- entry pages

struct TPageCase {
  const char* what;
  std::string text;
  // An empty inner list is a page that must exist but shows only its header.
  std::vector<std::vector<TDrawn>> pages;  // body lines of each page, header left out
};

void PrintTo(const TPageCase& c, std::ostream* os) { *os << c.what; }

class EntryPageCases : public testing::TestWithParam<TPageCase> {};

// Draws page n on a fresh surface, checks that the header comes first at (50, 50), and returns the
// remaining lines.
std::vector<TDrawn> BodyOf(const TEntryPages& pages, int n) {
  TFixedSurface s;
  pages.DrawPage(n, s);
  EXPECT_FALSE(s.drawn.empty());
  // EXPECT_FALSE does not stop the function, and ASSERT cannot be used where a value is returned,
  // so this keeps front() from being called on an empty list.
  if (s.drawn.empty()) return {};
  EXPECT_EQ(s.drawn.front(), (TDrawn{50, 50, pages.Header(n)}));
  return {s.drawn.begin() + 1, s.drawn.end()};
}

TEST_P(EntryPageCases, FillsLinesAndPages) {
  const TPageCase& c = GetParam();
  TEntryPages pages("Anna", c.text);
  TFixedSurface measure;
  pages.Paginate(kSmallPage, measure);
  // Must stop the test on a mismatch, because the loop below uses the page number as an index into
  // the expected pages.
  ASSERT_EQ(pages.PageCount(), static_cast<int>(c.pages.size()));
  for (int n = 1; n <= pages.PageCount(); ++n)
    EXPECT_EQ(BodyOf(pages, n), c.pages[static_cast<size_t>(n - 1)]) << "page " << n;
}

// A line holds ten characters: "abcd efghi" is exactly ten and stays whole, while "abcd efghij" is
// eleven and its second word moves down. Empty lines take up room without being drawn: of four CR
// LF pairs three fill the first page, the fourth takes 125 on the second, and x stands at 150.
// Only a trailing space may pass the margin, as in "abcdefghij ", which is 110 units wide.
INSTANTIATE_TEST_SUITE_P(
    Layout, EntryPageCases,
    testing::Values(
        TPageCase{"empty page prints the header alone", "", {{}}},
        TPageCase{"trailing CR LF gives an empty line that is not drawn",
                  "abc\r\n",
                  {{{50, kLine1, "abc"}}}},
        TPageCase{"lines of CR LF pairs run onto further pages",
                  "\r\n\r\n\r\n\r\nx",
                  {{}, {{50, kLine2, "x"}}}},
        TPageCase{"a word that fits exactly stays", "abcd efghi", {{{50, kLine1, "abcd efghi"}}}},
        TPageCase{"one more character moves it",
                  "abcd efghij",
                  {{{50, kLine1, "abcd "}, {50, kLine2, "efghij"}}}},
        TPageCase{"two spaces are drawn", "ab  cd", {{{50, kLine1, "ab  cd"}}}},
        TPageCase{"space before CR LF ends the line",
                  "ab \r\ncd",
                  {{{50, kLine1, "ab "}, {50, kLine2, "cd"}}}},
        TPageCase{"the last word moves to a new page",
                  "aaa\r\nbbb\r\nccc ddddddddd",
                  {{{50, kLine1, "aaa"}, {50, kLine2, "bbb"}, {50, kLine3, "ccc "}},
                   {{50, kLine1, "ddddddddd"}}}},
        TPageCase{"a word wider than the line breaks at the margin",
                  "abcdefghijklmno p",
                  {{{50, kLine1, "abcdefghij"}, {50, kLine2, "klmno p"}}}},
        TPageCase{"a long word's trailing space may stick out",
                  "abcdefghij k",
                  {{{50, kLine1, "abcdefghij "}, {50, kLine2, "k"}}}},
        TPageCase{"tabs are measured like any character",
                  "a\tb\tc\td\te\tf",
                  {{{50, kLine1, "a\tb\tc\td\te\t"}, {50, kLine2, "f"}}}}));

// The page's date is a second header line in the room above the body, on every
// page; the pages break and the body stands exactly as without it.
TEST(EntryPages, TheDateIsASecondHeaderLineThatMovesNothing) {
  // Long enough for two pages: "ccc " takes the third line, and the nine letters after it no
  // longer fit there, so they open page 2.
  const std::string text = "aaa\r\nbbb\r\nccc ddddddddd eee";
  TEntryPages plain("Anna", text);
  TEntryPages dated("Anna", text, "March 05, 1995");
  TFixedSurface measure;
  plain.Paginate(kSmallPage, measure);
  dated.Paginate(kSmallPage, measure);
  ASSERT_EQ(dated.PageCount(), 2);
  ASSERT_EQ(dated.PageCount(), plain.PageCount());
  for (int n = 1; n <= dated.PageCount(); ++n) {
    EXPECT_EQ(dated.PageStart(n), plain.PageStart(n));
    TFixedSurface a, b;
    plain.DrawPage(n, a);
    dated.DrawPage(n, b);
    ASSERT_EQ(b.drawn.size(), a.drawn.size() + 1);
    EXPECT_EQ(b.drawn[0], a.drawn[0]);
    // The date stands at 75 and ends at 95, clear of the first body line at 125.
    EXPECT_EQ(b.drawn[1], (TDrawn{50, 50 + kTextHeight + 5, "March 05, 1995"}));
    EXPECT_LT(b.drawn[1].y + kTextHeight, kLine1);
    // The body begins at index 2 with a date and at index 1 without one.
    EXPECT_EQ(std::vector<TDrawn>(b.drawn.begin() + 2, b.drawn.end()),
              std::vector<TDrawn>(a.drawn.begin() + 1, a.drawn.end()));
  }
}

TEST(EntryPages, PagesOutsideTheTableDrawNothing) {
  // Ten letters a line and three lines a page make 30 lines on 10 pages. This holds only if the
  // 102 letters NextWord gives second go on in the line where the first 198 stopped; begun on a
  // new line they would make 31 lines and an eleventh page.
  TEntryPages pages("Anna", std::string(300, 'x'));
  TFixedSurface s;
  pages.Paginate(kSmallPage, s);
  ASSERT_EQ(pages.PageCount(), 10);
  // PageExists is true for zero and negative numbers too, so it tells only whether a page lies
  // beyond the end. DrawPage has its own check and draws nothing for page 0.
  EXPECT_TRUE(pages.PageExists(0));
  EXPECT_TRUE(pages.PageExists(-3));
  EXPECT_TRUE(pages.PageExists(10));
  EXPECT_FALSE(pages.PageExists(11));
  s.drawn.clear();
  pages.DrawPage(0, s);
  pages.DrawPage(11, s);
  EXPECT_TRUE(s.drawn.empty());
  EXPECT_EQ(pages.Header(2), "Page 2    -   Wrenquill Entry for Anna");
}

TEST(EntryPages, FontSizeFollowsTheVerticalResolution) {
  // The size is a quarter of the resolution, which is a quarter of an inch on paper: 300 / 4 = 75.
  EXPECT_EQ(print::EntryFontPixels(300), 75);
  EXPECT_EQ(print::EntryFontPixels(600), 150);
  EXPECT_EQ(print::EntryFontPixels(96), 24);
  // No 16-bit overflow at resolutions a photo printer offers.
  EXPECT_EQ(print::EntryFontPixels(2400), 600);
}

// The text as printed: every drawn line of every page in order. Line breaks are
// the only characters not drawn.
std::string PrintedText(const TEntryPages& pages) {
  std::string out;
  for (int n = 1; n <= pages.PageCount(); ++n) {
    TFixedSurface s;
    pages.DrawPage(n, s);
    // Starts at 1 to skip the header, which fits only pages made without a date; a date would be
    // taken for body text.
    for (size_t i = 1; i < s.drawn.size(); ++i) out += s.drawn[i].text;
  }
  return out;
}

// Drops what NextWord treats as a line break: CR LF as a pair, or a CR alone. A lone LF stays,
// because it is an ordinary word character: "a\r\nb\rc\nd" becomes "abc\nd".
std::string WithoutLineBreaks(const std::string& text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r') {
      if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
      continue;
    }
    out += text[i];
  }
  return out;
}

TEST(EntryPages, EveryCharacterLandsOnExactlyOnePage) {
  std::string every;
  for (int c = 1; c < 256; ++c) every += static_cast<char>(c);
  std::string mixed;
  // The fixed seed gives the same text on every run, so a failure can be repeated.
  std::mt19937 random(7);
  const char pieces[] = {'a', 'b', ' ', '\r', '\n', '\t', 'x'};
  for (int i = 0; i < 20000; ++i) mixed += pieces[random() % sizeof pieces];
  std::string pairs;
  for (int i = 0; i < 3000; ++i) pairs += "\r\n";
  // The text with the zero byte needs its length of 5 given, or the string would end after "ab".
  const std::vector<std::pair<const char*, std::string>> texts = {
      {"64 KB of one word", std::string(65534, 'w')},
      {"only CR LF pairs", pairs},
      {"every Windows-1252 character", every + every + every},
      {"spaces, breaks and tabs at random", mixed},
      {"a zero byte is a character", std::string("ab\0cd", 5)},
  };
  // Here neither a character nor a line fits, yet pagination must still finish and lose nothing.
  const TEntryGeometry tiny{60, 10, kTextHeight};  // narrower than the margins
  for (const auto& [what, text] : texts) {
    for (const TEntryGeometry& g : {kSmallPage, tiny}) {
      TEntryPages pages("Anna", text);
      TFixedSurface s;
      pages.Paginate(g, s);
      EXPECT_EQ(PrintedText(pages), WithoutLineBreaks(text)) << what;
      // Page starts must strictly increase; two equal ones would mean a page that took in no text.
      for (int n = 2; n <= pages.PageCount(); ++n)
        EXPECT_LT(pages.PageStart(n - 1), pages.PageStart(n)) << what;
    }
  }
}

TEST(EntryPages, PaginatingAgainStartsOver) {
  // Two words fill a line, so seven words take four lines and need a second page. On the wide page
  // all 27 characters fit in one line, and a count of 1 shows that the earlier page table was
  // replaced.
  TEntryPages pages("Anna", "aaa bbb ccc ddd eee fff ggg");
  TFixedSurface s;
  pages.Paginate(kSmallPage, s);
  EXPECT_EQ(pages.PageCount(), 2);
  pages.Paginate(TEntryGeometry{1000, 1000, kTextHeight}, s);
  EXPECT_EQ(pages.PageCount(), 1);
}

// ---------------------------------------------------------------- phone list

constexpr int kH = 25;  // line height
constexpr int kW = 400;

std::vector<TPhoneRow> Rows(int n) {
  std::vector<TPhoneRow> rows;
  for (int i = 0; i < n; ++i)
    rows.push_back({"Friend " + std::to_string(i + 1), "555-" + std::to_string(1000 + i)});
  return rows;
}

std::vector<TDrawn> Frame(int page, int of) {
  return {{10, 0, "Phone List - Page " + std::to_string(page) + " of " + std::to_string(of)},
          {10, 3 * kH, "Name"},
          {kW / 2, 3 * kH, "Phone"},
          {10, 4 * kH, "----"},
          {kW / 2, 4 * kH, "-----"}};
}

TEST(PhoneList, OneRecord) {
  TPhoneListPages list(std::vector<TPhoneRow>{{"Anna Smith", "555-1234"}});
  list.Paginate(kW, 20 * kH, kH);
  ASSERT_EQ(list.PageCount(), 1);
  TFixedSurface s;
  list.DrawPage(1, s);
  std::vector<TDrawn> expected = Frame(1, 1);
  expected.push_back({10, 5 * kH, "Anna Smith"});
  expected.push_back({kW / 2, 5 * kH, "555-1234"});
  EXPECT_EQ(s.drawn, expected);
}

struct TListCase {
  const char* what;
  int records;
  int height;
  // At least 1 even when the headings use up the whole height, so that the list still gets
  // printed.
  int rowsPerPage;
  int pageCount;
};

void PrintTo(const TListCase& c, std::ostream* os) { *os << c.what; }

class PhoneListCases : public testing::TestWithParam<TListCase> {};

// Pages drawn from the last to the first hold, read in page order, every record
// once in list order; every page but the last is full.
TEST_P(PhoneListCases, SplitsRecordsIntoPages) {
  const TListCase& c = GetParam();
  TPhoneListPages list(Rows(c.records));
  list.Paginate(kW, c.height, kH);
  EXPECT_EQ(list.RowsPerPage(), c.rowsPerPage);
  ASSERT_EQ(list.PageCount(), c.pageCount);
  EXPECT_FALSE(list.PageExists(c.pageCount + 1));
  // Filled by page number and not in drawing order, so the backward loop below still yields the
  // records in list order.
  std::vector<std::vector<TPhoneRow>> pages(static_cast<size_t>(c.pageCount));
  for (int p = c.pageCount; p >= 1; --p) {
    TFixedSurface s;
    list.DrawPage(p, s);
    const std::vector<TDrawn> frame = Frame(p, c.pageCount);
    // Stops here if too little was drawn, since std::equal below reads as many entries from the
    // surface as the frame has.
    ASSERT_GE(s.drawn.size(), frame.size());
    EXPECT_TRUE(std::equal(frame.begin(), frame.end(), s.drawn.begin())) << "page " << p;
    int y = 5 * kH;
    // Takes two entries at a time, name then phone. This relies on Rows giving every record a
    // phone, as an empty one is not drawn and would shift the pairs.
    for (size_t i = frame.size(); i + 1 < s.drawn.size(); i += 2, y += kH) {
      EXPECT_EQ(s.drawn[i].x, 10);
      EXPECT_EQ(s.drawn[i].y, y);
      EXPECT_EQ(s.drawn[i + 1].x, kW / 2);
      EXPECT_EQ(s.drawn[i + 1].y, y);
      pages[static_cast<size_t>(p - 1)].push_back({s.drawn[i].text, s.drawn[i + 1].text});
    }
  }
  std::vector<std::string> printed;
  for (size_t p = 0; p < pages.size(); ++p) {
    // The last page may be partly filled, or empty when there are no records.
    if (p + 1 < pages.size()) {
      EXPECT_EQ(static_cast<int>(pages[p].size()), c.rowsPerPage);
    }
    for (const TPhoneRow& r : pages[p]) printed.push_back(r.name + "|" + r.phone);
  }
  std::vector<std::string> expected;
  for (const TPhoneRow& r : list.Rows()) expected.push_back(r.name + "|" + r.phone);
  EXPECT_EQ(printed, expected);
}

// At height 500 the 13 records stand at 125 to 425, so 30 records split into 13, 13 and 4. At 501
// a record at 450 is let in, giving 14, 14 and 2. Exactly 26 records must not leave an empty third
// page, and an empty list still has one page with its headings.
INSTANTIATE_TEST_SUITE_P(Pages, PhoneListCases,
                         testing::Values(
                             // A page of 20 lines holds 13 records below the heading block.
                             TListCase{"height a multiple of the line", 30, 20 * kH, 13, 3},
                             TListCase{"one unit more holds one more record", 30, 20 * kH + 1, 14,
                                       3},
                             TListCase{"records that fill their pages exactly", 26, 20 * kH, 13, 2},
                             TListCase{"page too short for the heading block", 3, 5 * kH, 1, 3},
                             TListCase{"no records", 0, 20 * kH, 13, 1}));

TEST(PhoneList, EmptyPhoneLeavesTheColumnEmptyAndPagesOutsideDrawNothing) {
  TPhoneListPages list(std::vector<TPhoneRow>{{"Anna", ""}, {"Bob", "555-2"}});
  list.Paginate(kW, 20 * kH, kH);
  TFixedSurface s;
  list.DrawPage(0, s);
  list.DrawPage(2, s);
  EXPECT_TRUE(s.drawn.empty());
  list.DrawPage(1, s);
  std::vector<TDrawn> expected = Frame(1, 1);
  expected.push_back({10, 5 * kH, "Anna"});
  // Bob stays on the second row with his phone beside him: the missing number above neither closes
  // up the row nor draws an empty text.
  expected.push_back({10, 6 * kH, "Bob"});
  expected.push_back({kW / 2, 6 * kH, "555-2"});
  EXPECT_EQ(s.drawn, expected);
}

}  // namespace

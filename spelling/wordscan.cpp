/*
 * Both searches share one left-to-right pass, Runs, which hands its callback each run with a digit
 * flag and stops when the callback returns false.
 */
#include "spelling/wordscan.h"

namespace spelling {
namespace {

bool IsApostrophe(QChar c) { return c == u'\'' || c == u'\u2019'; }
bool IsWordChar(QChar c) { return c.isLetterOrNumber() || c.isMark(); }

// Calls found for every run of word characters with inner apostrophes.
template <typename F>
void Runs(QStringView text, F found) {
  const qsizetype n = text.size();
  qsizetype i = 0;
  while (i < n) {
    if (!IsWordChar(text[i])) {
      ++i;
      continue;
    }
    const qsizetype start = i;
    bool digit = false;
    while (i < n) {
      if (IsWordChar(text[i])) {
        digit = digit || text[i].isDigit();
        ++i;
      } else if (IsApostrophe(text[i]) && i + 1 < n && IsWordChar(text[i + 1])) {
        // An apostrophe joins only when a word character follows: "dogs'" gives "dogs", length 4.
        ++i;
      } else {
        break;
      }
    }
    if (!found(TWordSpan{start, i - start}, digit)) return;
  }
}

}  // namespace

std::vector<TWordSpan> FindWords(QStringView text) {
  std::vector<TWordSpan> out;
  Runs(text, [&](TWordSpan span, bool digit) {
    if (!digit) out.push_back(span);
    return true;
  });
  return out;
}

TWordSpan WordAt(QStringView text, qsizetype pos) {
  TWordSpan at;
  Runs(text, [&](TWordSpan span, bool digit) {
    if (span.start > pos) return false;
    // Both ends count: for "cat" at start 0, positions 0 to 3 match.
    if (pos <= span.start + span.length && !digit) at = span;
    // Scanning goes on only while pos lies beyond this run.
    return pos > span.start + span.length;
  });
  return at;
}

}  // namespace spelling

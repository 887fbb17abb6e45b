/*
 * Searches text for a string, one match at a time in either direction or all matches at once. Both
 * ways run through the same search and whole-word test, so they agree on what a match is.
 */
#include "page/findreplace.h"

namespace {

bool IsWholeWord(const QString& text, qsizetype at, qsizetype length) {
  qsizetype end = at + length;
  return (at == 0 || !text.at(at - 1).isLetterOrNumber()) &&
         (end == text.size() || !text.at(end).isLetterOrNumber());
}

}  // namespace

qsizetype FindText(const QString& text, const QString& what, qsizetype from,
                   const TFindOptions& options) {
  const qsizetype n = what.size();
  if (n == 0 || from < 0 || from > text.size()) return -1;
  const Qt::CaseSensitivity cs = options.matchCase ? Qt::CaseSensitive : Qt::CaseInsensitive;
  auto fits = [&](qsizetype at) { return !options.wholeWord || IsWholeWord(text, at, n); };

  if (!options.up) {
    // A candidate that fails the whole-word test moves the search on by one character, so an
    // overlapping candidate is still tried.
    for (qsizetype at = text.indexOf(what, from, cs); at >= 0; at = text.indexOf(what, at + 1, cs))
      if (fits(at)) return at;
    return -1;
  }
  // lastIndexOf counts a negative start from the end, so the search stops at 0.
  for (qsizetype start = from - n; start >= 0;) {
    // With from 10 and a length of 3, start is 7, so no match ends past 10.
    qsizetype at = text.lastIndexOf(what, start, cs);
    if (at < 0) break;
    if (fits(at)) return at;
    start = at - 1;
  }
  return -1;
}

std::vector<qsizetype> FindAllText(const QString& text, const QString& what,
                                   const TFindOptions& options) {
  TFindOptions down = options;
  down.up = false;
  std::vector<qsizetype> found;
  // An empty what gives -1 at once, so this loop cannot stall.
  for (qsizetype at = FindText(text, what, 0, down); at >= 0;
       at = FindText(text, what, at + what.size(), down))
    found.push_back(at);
  return found;
}

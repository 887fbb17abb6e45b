#pragma once
// Finding text in a page held as Qt text, where one character separates two
// lines, so a position in the text is a position in the page. No widgets here.

#include <QString>

#include <vector>

struct TFindOptions {
  bool matchCase = false;
  bool wholeWord = false;  // the match has no letter or digit right before or after it
  bool up = false;         // towards the start of the page
};

// Where a match of what starts, or -1. Down: the first match starting at from or
// later. Up: the last match that ends at or before from.
qsizetype FindText(const QString& text, const QString& what, qsizetype from,
                   const TFindOptions& options);

// Where every match starts, left to right; each search goes on after the match
// before it, so matches never overlap. The up option plays no part.
std::vector<qsizetype> FindAllText(const QString& text, const QString& what,
                                   const TFindOptions& options);

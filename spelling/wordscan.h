#pragma once
// The words of a line of the page, as spelling help judges them: runs of
// letters, with apostrophes inside them ("don't"). A run that holds a digit
// ("2nd", "abc123") is no word to judge and is passed over whole.

#include <QStringView>

#include <vector>

namespace spelling {

struct TWordSpan {
  qsizetype start = 0;
  qsizetype length = 0;
  bool operator==(const TWordSpan&) const = default;
};

std::vector<TWordSpan> FindWords(QStringView text);

// The word that holds position pos, or touches it from either side; length 0
// when there is none.
TWordSpan WordAt(QStringView text, qsizetype pos);

}  // namespace spelling

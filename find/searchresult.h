#pragma once
// What a search result shows once its page is loaded: the first place of the
// search text, selected and scrolled into view.

#include <string>

class QPlainTextEdit;

// Selects the first occurrence of text (Windows-1252) in the page, letters
// compared without regard to case; false, with nothing selected, when there is
// none or text is empty.
bool SelectFirstOccurrence(QPlainTextEdit* edit, const std::string& text);

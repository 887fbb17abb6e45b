/*
 * Searches the page from its start and selects the match, or puts the caret at the start when
 * there is none.
 */
#include "find/searchresult.h"

#include <QPlainTextEdit>
#include <QTextCursor>

#include "page/findreplace.h"
#include "platform/textcodec.h"

bool SelectFirstOccurrence(QPlainTextEdit* edit, const std::string& text) {
  const QString what = FromWin1252(text);
  QTextCursor cursor(edit->document());
  const qsizetype at = what.isEmpty() ? -1 : FindText(edit->toPlainText(), what, 0, TFindOptions{});
  if (at >= 0) {
    cursor.setPosition(static_cast<int>(at));
    // KeepAnchor leaves the anchor behind: 3 characters found at 10 select 10 to 13.
    cursor.setPosition(static_cast<int>(at + what.size()), QTextCursor::KeepAnchor);
  }
  edit->setTextCursor(cursor);
  edit->ensureCursorVisible();
  return at >= 0;
}

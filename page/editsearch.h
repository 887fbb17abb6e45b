#pragma once
// The page's multi-line edit control: undo, the clipboard, clear all, and find,
// replace and find next with dialogs of its own. It holds the page as Qt text;
// the stored form (Windows-1252, CR LF line breaks) is converted at this boundary.
// It accepts no more text than a page file can hold and only characters that
// Windows-1252 has, refusing the rest visibly; pasted text keeps what fits, with
// each character the code page lacks in its closest form or left out.

#include <QPlainTextEdit>

#include <QTextEdit>

#include <map>
#include <functional>
#include <string>
#include <string_view>

#include "page/findreplace.h"
#include "platform/command.h"
#include "platform/modal.h"

class QAction;
class QMenu;
class TFindReplaceDlg;

namespace page {
// String numbers: what the status bar says of refused or changed text, and the
// message of a search that found nothing.
inline constexpr int kStrPageFull = 1330;
inline constexpr int kStrCannotKeep = 1331;
inline constexpr int kStrChanged = 1332;
inline constexpr int kMsgNotFound = 1333;
}  // namespace page

class TEditSearch : public QPlainTextEdit, public TCommandHandler {
  Q_OBJECT
public:
  // maxStoredBytes: the most bytes the page may take when stored.
  TEditSearch(QWidget* parent, int id, long maxStoredBytes);
  ~TEditSearch() override;

  // The page as stored: Windows-1252 with CR LF line breaks.
  std::string GetStoredText() const;
  // Shows stored text, starts a fresh undo history and clears the modified flag.
  void SetStoredText(std::string_view text);
  // Bytes the page takes when stored.
  long StoredSize() const;

  bool IsModified() const;
  void ClearModify();
  // One line and that line empty.
  bool IsEmpty() const;

  void SetRunner(TModalRunner* runner);

  // Typing replaces the character after the cursor; the Insert key switches it.
  bool IsOverwrite() const;

  // Marks drawn over the text (a word being read aloud, a misspelt word) that
  // change neither the text, the cursor nor the modified flag. Each feature keeps
  // its own set under its own name; setting one set leaves the others shown.
  void SetMarks(const QString& owner, const QList<QTextEdit::ExtraSelection>& marks);

  // Puts text in place of length characters at position, as one undo step, with
  // the cursor after it; refused visibly (false) when the page cannot take it.
  bool ReplaceText(int position, int length, const QString& text);

  // Adds items of its own to the page's menu before it opens at pos (in the
  // viewport's coordinates, as cursorForPosition takes them), each inserted before `before`, the first of the
  // standard edit items, which follow them.
  using TMenuExtension = std::function<void(QMenu& menu, QAction* before, QPoint pos)>;
  void SetMenuExtension(TMenuExtension extension) { menuExtension_ = std::move(extension); }
  // Opens the page's menu at pos, in the viewport's coordinates.
  void OpenMenu(QPoint pos);

signals:
  // Input was refused or cut short: the page is full, or a character cannot be kept.
  void Refused(const QString& reason);
  void OverwriteChanged(bool on);

protected:
  bool event(QEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  void inputMethodEvent(QInputMethodEvent* e) override;
  void insertFromMimeData(const QMimeData* source) override;
  void contextMenuEvent(QContextMenuEvent* e) override;
  void changeEvent(QEvent* e) override;

private:
  // Edit commands 24321-24326 and find, replace and find next 24351-24353.
  void DeclareCommands();
  // Turns every kind of line break in text into '\n' and says whether the page
  // can take text, times times over, in place of removedBytes; if not, refuses it
  // visibly.
  bool Admit(QString& text, long removedBytes, long times = 1);
  void Refuse(const QString& reason);
  long SelectedStoredSize() const;
  void KeepSelectionVisible();

  void ClearAll();
  void OpenDialog(bool withReplace);
  // Selects the next match and shows it; tells the child, over owner, when there is none.
  bool FindAndSelect(const QString& what, const TFindOptions& options, QWidget* owner);
  void ReplaceOne();
  void ReplaceAll();

  std::map<QString, QList<QTextEdit::ExtraSelection>> marks_;
  long maxStoredBytes_;
  TModalRunner* runner_ = &RealModalRunner();
  TFindReplaceDlg* findDlg_ = nullptr;
  TFindReplaceDlg* replaceDlg_ = nullptr;
  QString lastWhat_;
  TFindOptions lastOptions_;
  TMenuExtension menuExtension_;
};

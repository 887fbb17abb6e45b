#include "page/editsearch.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QTextBlock>
#include <QTextCursor>

#include <algorithm>
#include <memory>
#include <vector>

#include "page/findreplacedlg.h"
#include "platform/textcodec.h"
#include "resources/commands.h"
#include "resources/strings.h"

namespace {

QString Text(int id) { return FromWin1252(LoadString(id)); }

// Line breaks as they come from files, the clipboard and Qt's own separators.
QString BreaksAsNewlines(QString text) {
  text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
  text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
  text.replace(QChar::LineSeparator, QLatin1Char('\n'));
  return text;
}

// Bytes of text with '\n' line breaks once stored with CR LF.
long StoredLength(const QString& text) {
  return static_cast<long>(text.size() + text.count(QLatin1Char('\n')));
}

// A zero byte would make the page file unreadable, so it is no character of a page.
bool Keepable(const QString& text) { return !text.contains(QChar(0)) && FitsWin1252(text); }

QKeyCombination KeyOf(const QKeyEvent* e) {
  return QKeyCombination(e->modifiers() & ~(Qt::KeypadModifier | Qt::GroupSwitchModifier),
                         Qt::Key(e->key()));
}

// The command of the main window's accelerator for this key, or 0.
int AcceleratorCommand(const QKeyEvent* e) {
  struct TKey {
    QKeyCombination key;
    int id;
  };
  static const std::vector<TKey> keys = [] {
    std::vector<TKey> k;
    for (const TAccelerator& a : MainAccelerators()) {
      QKeySequence s = QKeySequence::fromString(QString::fromStdString(a.key),
                                                QKeySequence::PortableText);
      if (s.count() == 1) k.push_back({s[0], a.id});
    }
    return k;
  }();
  const QKeyCombination pressed = KeyOf(e);
  for (const TKey& k : keys)
    if (k.key == pressed) return k.id;
  return 0;
}

// The text a key press would put into the page, as the text control decides it.
QString TypedText(const QKeyEvent* e) {
  const QString text = e->text();
  if (text.isEmpty()) return {};
  const QChar c = text.at(0);
  if (c.category() == QChar::Other_Format) return text;
  const Qt::KeyboardModifiers mods = e->modifiers();
  if (mods == Qt::ControlModifier || mods == (Qt::ControlModifier | Qt::ShiftModifier)) return {};
  if (c.isPrint() || c == QLatin1Char('\t') || c.category() == QChar::Other_PrivateUse ||
      c.isHighSurrogate())
    return text;
  return {};
}

}  // namespace

TEditSearch::TEditSearch(QWidget* parent, int id, long maxStoredBytes)
    : QPlainTextEdit(parent), maxStoredBytes_(maxStoredBytes) {
  setObjectName(QStringLiteral("ctl%1").arg(id));
  setAccessibleName(QStringLiteral("Diary page"));
  setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
  setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setLineWrapMode(QPlainTextEdit::WidgetWidth);
  // With no horizontal scrolling, a word longer than the line must break too.
  setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  KeepSelectionVisible();
  DeclareCommands();
}

TEditSearch::~TEditSearch() = default;

std::string TEditSearch::GetStoredText() const {
  const QString raw = document()->toRawText();  // keeps no-break spaces, unlike toPlainText
  QString text;
  text.reserve(raw.size() + blockCount());
  for (QChar c : raw) {
    if (c == QChar::ParagraphSeparator || c == QChar::LineSeparator)
      text += QLatin1String("\r\n");
    else
      text += c;
  }
  return ToWin1252(text);
}

void TEditSearch::SetStoredText(std::string_view text) {
  setPlainText(BreaksAsNewlines(FromWin1252(text)));
  document()->clearUndoRedoStacks();
  document()->setModified(false);
}

long TEditSearch::StoredSize() const {
  // Each line break is one character of the document and two bytes when stored;
  // the count includes the document's closing separator, which is not stored.
  return static_cast<long>(document()->characterCount()) + blockCount() - 2;
}

bool TEditSearch::IsModified() const { return document()->isModified(); }

void TEditSearch::ClearModify() { document()->setModified(false); }

bool TEditSearch::IsEmpty() const { return document()->characterCount() <= 1; }

void TEditSearch::SetRunner(TModalRunner* runner) {
  runner_ = runner ? runner : &RealModalRunner();
}

bool TEditSearch::IsOverwrite() const { return overwriteMode(); }

void TEditSearch::DeclareCommands() {
  const auto hasSelection = [this] { return textCursor().hasSelection(); };
  DeclareCommand(CM_EDITUNDO, [this] { undo(); }, [this] { return document()->isUndoAvailable(); });
  DeclareCommand(CM_EDITCUT, [this] { cut(); }, hasSelection);
  DeclareCommand(CM_EDITCOPY, [this] { copy(); }, hasSelection);
  DeclareCommand(CM_EDITPASTE, [this] { paste(); }, [] {
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    return data && data->hasText();
  });
  DeclareCommand(
      CM_EDITDELETE,
      [this] {
        QTextCursor c = textCursor();
        c.removeSelectedText();
        setTextCursor(c);
      },
      hasSelection);
  DeclareCommand(CM_EDITCLEAR, [this] { ClearAll(); }, [this] { return !IsEmpty(); });
  DeclareCommand(CM_EDITFIND, [this] { OpenDialog(false); });
  DeclareCommand(CM_EDITREPLACE, [this] { OpenDialog(true); });
  DeclareCommand(CM_EDITFINDNEXT, [this] {
    if (lastWhat_.isEmpty())
      OpenDialog(false);
    else
      FindAndSelect(lastWhat_, lastOptions_, this);
  });
}

bool TEditSearch::event(QEvent* e) {
  if (e->type() == QEvent::ShortcutOverride && AcceleratorCommand(static_cast<QKeyEvent*>(e))) {
    // The text control claims some of these keys for itself (Ctrl+Del deletes a
    // word); leaving the override unaccepted lets the window's shortcut have them.
    e->ignore();
    return true;
  }
  return QPlainTextEdit::event(e);
}

void TEditSearch::keyPressEvent(QKeyEvent* e) {
  if (int id = AcceleratorCommand(e); id && HandlesCommand(id)) {
    // No window shortcut took the key (there is none, or its command is off): the
    // key still means its command here, never the text control's own meaning.
    if (CommandEnabled(id)) DoCommand(id);
    e->accept();
    return;
  }
  if (KeyOf(e) == QKeyCombination(Qt::Key_Insert)) {
    setOverwriteMode(!overwriteMode());
    emit OverwriteChanged(overwriteMode());
    e->accept();
    return;
  }
  if (e->matches(QKeySequence::InsertParagraphSeparator) ||
      e->matches(QKeySequence::InsertLineSeparator)) {
    QString lineBreak(QLatin1Char('\n'));
    if (Admit(lineBreak, SelectedStoredSize())) {
      // Every line break becomes a new line; a soft line break could not be stored.
      QKeyEvent plain(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
      QPlainTextEdit::keyPressEvent(&plain);
    }
    e->accept();
    return;
  }
  QString typed = TypedText(e);
  if (!typed.isEmpty()) {
    const QTextCursor c = textCursor();
    long removed = SelectedStoredSize();
    if (!c.hasSelection() && overwriteMode() && !c.atBlockEnd()) removed = 1;
    if (!Admit(typed, removed)) {
      e->accept();
      return;
    }
  }
  QPlainTextEdit::keyPressEvent(e);
}

void TEditSearch::inputMethodEvent(QInputMethodEvent* e) {
  QString commit = e->commitString();
  if (commit.isEmpty()) {
    QPlainTextEdit::inputMethodEvent(e);
    return;
  }
  const long removed = SelectedStoredSize() + e->replacementLength();
  QInputMethodEvent checked(e->preeditString(), e->attributes());
  // A refused commit still lets the composition go on.
  if (Admit(commit, removed))
    checked.setCommitString(commit, e->replacementStart(), e->replacementLength());
  QPlainTextEdit::inputMethodEvent(&checked);
  e->setAccepted(checked.isAccepted());
}

void TEditSearch::insertFromMimeData(const QMimeData* source) {
  if (!source || source->text().isEmpty()) return;
  // Pasted text is often written elsewhere: rather than refuse it whole, keep each
  // character in its closest form and as much as the page has room for.
  TWin1252Fit fit = FitToWin1252(BreaksAsNewlines(source->text()));
  QString text = fit.text;
  if (text.contains(QChar(0))) {
    text.remove(QChar(0));
    fit.changed = true;
  }
  const long others = StoredSize() - SelectedStoredSize();
  // A page already over the limit may still shrink.
  const long room = std::max(maxStoredBytes_, StoredSize()) - others;
  bool full = false;
  if (StoredLength(text) > room) {
    full = true;
    long used = 0;
    qsizetype keep = 0;
    for (; keep < text.size(); ++keep) {
      used += text.at(keep) == QLatin1Char('\n') ? 2 : 1;
      if (used > room) break;
    }
    text.truncate(keep);
  }
  if (!text.isEmpty()) {
    QMimeData plain;
    plain.setText(text);
    QPlainTextEdit::insertFromMimeData(&plain);
  }
  if (full)
    Refuse(Text(page::kStrPageFull));
  else if (fit.changed)
    Refuse(Text(page::kStrChanged));
}

void TEditSearch::contextMenuEvent(QContextMenuEvent* e) {
  // The mouse's position is the viewport's; the menu key opens the menu at the cursor.
  OpenMenu(e->reason() == QContextMenuEvent::Mouse ? e->pos() : cursorRect().center());
}

void TEditSearch::OpenMenu(QPoint pos) {
  std::unique_ptr<QMenu> menu(createStandardContextMenu(pos));
  // Its only submenu inserts Unicode control characters, which a page cannot keep.
  for (QAction* a : menu->actions())
    if (a->menu()) menu->removeAction(a);
  if (menuExtension_) menuExtension_(*menu, menu->actions().value(0), pos);
  menu->exec(viewport()->mapToGlobal(pos));
}

bool TEditSearch::ReplaceText(int position, int length, const QString& text) {
  QTextCursor c(document());
  c.setPosition(position);
  c.setPosition(position + length, QTextCursor::KeepAnchor);
  QString replacement = text;
  if (!Admit(replacement, StoredLength(BreaksAsNewlines(c.selectedText())))) return false;
  c.beginEditBlock();
  c.insertText(replacement);
  c.endEditBlock();
  setTextCursor(c);
  return true;
}

void TEditSearch::changeEvent(QEvent* e) {
  QPlainTextEdit::changeEvent(e);
  if (e->type() == QEvent::PaletteChange) KeepSelectionVisible();
}

bool TEditSearch::Admit(QString& text, long removedBytes, long times) {
  text = BreaksAsNewlines(text);
  if (!Keepable(text)) {
    Refuse(Text(page::kStrCannotKeep));
    return false;
  }
  const long now = StoredSize();
  const long after = now - removedBytes + StoredLength(text) * times;
  // A page already over the limit may still shrink.
  if (after > maxStoredBytes_ && after > now) {
    Refuse(Text(page::kStrPageFull));
    return false;
  }
  return true;
}

void TEditSearch::Refuse(const QString& reason) {
  QApplication::beep();
  emit Refused(reason);
}

long TEditSearch::SelectedStoredSize() const {
  const QTextCursor c = textCursor();
  if (!c.hasSelection()) return 0;
  const int start = c.selectionStart();
  const int end = c.selectionEnd();
  const int breaks =
      document()->findBlock(end).blockNumber() - document()->findBlock(start).blockNumber();
  return static_cast<long>(end - start) + breaks;
}

void TEditSearch::SetMarks(const QString& owner,
                           const QList<QTextEdit::ExtraSelection>& marks) {
  if (marks.isEmpty())
    marks_.erase(owner);
  else
    marks_[owner] = marks;
  QList<QTextEdit::ExtraSelection> all;
  for (const auto& [name, set] : marks_) all += set;
  setExtraSelections(all);
}

void TEditSearch::KeepSelectionVisible() {
  QPalette p = palette();
  if (p.brush(QPalette::Inactive, QPalette::Highlight) ==
          p.brush(QPalette::Active, QPalette::Highlight) &&
      p.brush(QPalette::Inactive, QPalette::HighlightedText) ==
          p.brush(QPalette::Active, QPalette::HighlightedText))
    return;
  p.setBrush(QPalette::Inactive, QPalette::Highlight,
             p.brush(QPalette::Active, QPalette::Highlight));
  p.setBrush(QPalette::Inactive, QPalette::HighlightedText,
             p.brush(QPalette::Active, QPalette::HighlightedText));
  setPalette(p);
}

void TEditSearch::ClearAll() {
  if (IsEmpty()) return;
  QTextCursor c(document());
  c.select(QTextCursor::Document);
  c.removeSelectedText();
  setTextCursor(c);
}

void TEditSearch::OpenDialog(bool withReplace) {
  TFindReplaceDlg*& dlg = withReplace ? replaceDlg_ : findDlg_;
  // One put away at another text size is made again at the size chosen since.
  if (dlg && !dlg->isVisible() && dlg->MadeAtScale() != DialogScale()) {
    delete dlg;
    dlg = nullptr;
  }
  if (!dlg) {
    dlg = new TFindReplaceDlg(this, withReplace);
    // Closed by the child (not hidden for the other one): the keys go back to the
    // page, which the window system might otherwise leave without them.
    connect(dlg, &QDialog::finished, this, [this] {
      window()->activateWindow();
      setFocus(Qt::ActiveWindowFocusReason);
    });
    if (withReplace) {
      connect(dlg, &TFindReplaceDlg::FindNextPressed, this, [this] {
        lastWhat_ = replaceDlg_->What();
        lastOptions_ = replaceDlg_->Options();
        FindAndSelect(lastWhat_, lastOptions_, replaceDlg_);
      });
      connect(dlg, &TFindReplaceDlg::ReplacePressed, this, &TEditSearch::ReplaceOne);
      connect(dlg, &TFindReplaceDlg::ReplaceAllPressed, this, &TEditSearch::ReplaceAll);
    } else {
      connect(dlg, &TFindReplaceDlg::FindNextPressed, this, [this] {
        lastWhat_ = findDlg_->What();
        lastOptions_ = findDlg_->Options();
        FindAndSelect(lastWhat_, lastOptions_, findDlg_);
      });
    }
  }
  if (TFindReplaceDlg* other = withReplace ? findDlg_ : replaceDlg_) other->hide();

  // A short selection on one line is most likely what the child wants to find.
  QString what = lastWhat_;
  const QString selected = textCursor().selectedText();
  if (!selected.isEmpty() && !selected.contains(QChar::ParagraphSeparator)) what = selected;
  TFindOptions options = lastOptions_;
  if (withReplace) options.up = false;
  dlg->Start(what, options);
}

bool TEditSearch::FindAndSelect(const QString& what, const TFindOptions& options, QWidget* owner) {
  QTextCursor c = textCursor();
  const int from = options.up ? c.selectionStart() : c.selectionEnd();
  const qsizetype at = FindText(document()->toRawText(), what, from, options);
  if (at < 0) {
    MessageBox(*runner_, owner, page::kMsgNotFound, TMsgIcon::Information, TMsgButtons::Ok,
               {ToWin1252(what)});
    return false;
  }
  c.setPosition(static_cast<int>(at));
  c.setPosition(static_cast<int>(at + what.size()), QTextCursor::KeepAnchor);
  setTextCursor(c);
  ensureCursorVisible();
  return true;
}

void TEditSearch::ReplaceOne() {
  const QString what = replaceDlg_->What();
  lastWhat_ = what;
  lastOptions_ = replaceDlg_->Options();
  QTextCursor c = textCursor();
  // The selection is replaced only when it is a match itself, as Find Next left it.
  if (c.hasSelection() && c.selectionEnd() - c.selectionStart() == what.size() &&
      FindText(document()->toRawText(), what, c.selectionStart(), lastOptions_) ==
          c.selectionStart()) {
    QString with = replaceDlg_->With();
    if (!Admit(with, SelectedStoredSize())) return;
    c.insertText(with);
    setTextCursor(c);
  }
  FindAndSelect(what, lastOptions_, replaceDlg_);
}

void TEditSearch::ReplaceAll() {
  const QString what = replaceDlg_->What();
  lastWhat_ = what;
  lastOptions_ = replaceDlg_->Options();
  const QString text = document()->toRawText();
  const std::vector<qsizetype> found = FindAllText(text, what, lastOptions_);
  if (found.empty()) {
    FindAndSelect(what, lastOptions_, replaceDlg_);  // tells that there is none
    return;
  }
  long removed = 0;
  for (qsizetype at : found) removed += StoredLength(BreaksAsNewlines(text.mid(at, what.size())));
  QString with = replaceDlg_->With();
  if (!Admit(with, removed, static_cast<long>(found.size()))) return;

  // From the end, so the places still to be replaced keep their positions; one
  // edit block makes the whole of it one undo step.
  QTextCursor c(document());
  c.beginEditBlock();
  for (auto it = found.rbegin(); it != found.rend(); ++it) {
    c.setPosition(static_cast<int>(*it));
    c.setPosition(static_cast<int>(*it + what.size()), QTextCursor::KeepAnchor);
    c.insertText(with);
  }
  c.endEditBlock();
  const qsizetype growth = (with.size() - what.size()) * static_cast<qsizetype>(found.size() - 1);
  c.setPosition(static_cast<int>(found.back() + growth + with.size()));
  setTextCursor(c);
  ensureCursorVisible();
}

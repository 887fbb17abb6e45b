#include "spelling/spellhelp.h"

#include <QApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QSyntaxHighlighter>
#include <QTextBlock>
#include <QTextDocument>

#include <utility>

#include "page/editsearch.h"
#include "platform/modal.h"
#include "platform/textcodec.h"
#include "spelling/wordscan.h"

namespace spelling {
namespace {

// The word as the speller takes it: most words are plain ASCII and need no
// conversion.
std::string WordBytes(QStringView word) {
  std::string out;
  out.reserve(static_cast<size_t>(word.size()));
  for (QChar c : word) {
    if (c.unicode() >= 0x80) return ToWin1252(word.toString());
    out += static_cast<char>(c.unicode());
  }
  return out;
}

QString Text(int id) { return FromWin1252(LoadString(id)); }

}  // namespace

// The marks: formats laid over each line of the page, which touch neither its
// text nor its undo history.
class TSpellMarks : public QSyntaxHighlighter {
public:
  TSpellMarks(QTextDocument* document, TSpeller& speller)
      : QSyntaxHighlighter(static_cast<QObject*>(nullptr)), speller_(speller) {
    mark_.setUnderlineStyle(QTextCharFormat::WaveUnderline);
    mark_.setUnderlineColor(QColor(220, 0, 0));
    setDocument(document);
  }

  // The word touching position is being typed: it is not judged yet.
  void Hold(int position) { held_ = position; }
  int Held() const { return held_; }
  bool IsHeld(int start, int length) const {
    return held_ >= start && held_ <= start + length;
  }

  // The words of a line to mark, in order.
  std::vector<TWordSpan> MarkedIn(const QTextBlock& block, bool withHeld) const {
    std::vector<TWordSpan> out;
    const QString text = block.text();
    const int at = block.position();
    for (const TWordSpan& w : FindWords(text)) {
      if (!withHeld && IsHeld(at + static_cast<int>(w.start), static_cast<int>(w.length))) continue;
      if (speller_.IsMisspelled(WordBytes(QStringView(text).mid(w.start, w.length))))
        out.push_back(w);
    }
    return out;
  }

protected:
  void highlightBlock(const QString&) override {
    for (const TWordSpan& w : MarkedIn(currentBlock(), false))
      setFormat(static_cast<int>(w.start), static_cast<int>(w.length), mark_);
  }

private:
  TSpeller& speller_;
  QTextCharFormat mark_;
  int held_ = -1;
};

TSpellHelp::TSpellHelp(TEditSearch* edit, QObject* parent) : QObject(parent), edit_(edit) {
  QTextDocument* doc = edit_->document();
  revision_ = doc->revision();
  // Connected before the marks are, so that the word being typed is known
  // before its line is marked again.
  connect(doc, &QTextDocument::contentsChange, this, &TSpellHelp::TextChanged);
  connect(edit_, &QPlainTextEdit::cursorPositionChanged, this, &TSpellHelp::CursorMoved);
  edit_->installEventFilter(this);
  edit_->SetMenuExtension([this](QMenu& menu, QAction* before, QPoint pos) {
    if (on_ && marks_) FillMenu(menu, before, edit_->cursorForPosition(pos).position());
  });
}

TSpellHelp::~TSpellHelp() {
  if (edit_) edit_->SetMenuExtension({});
  // Taking the marks away reports the page's lines as changed: nothing here
  // may answer that any more.
  delete std::exchange(marks_, nullptr);
}

void TSpellHelp::SetSpeller(std::unique_ptr<TSpeller> speller, bool wordsSaved) {
  const bool on = on_;
  SetOn(false);
  speller_ = std::move(speller);
  wordsSaved_ = wordsSaved;
  SetOn(on);
}

void TSpellHelp::SetOn(bool on) {
  on_ = on;
  const bool marking = on_ && Available();
  if (marking && !marks_) {
    marks_ = new TSpellMarks(edit_->document(), *speller_);
  } else if (!marking && marks_) {
    // Taking the marks off the page clears their formats from every line.
    delete std::exchange(marks_, nullptr);
  }
}

bool TSpellHelp::eventFilter(QObject* watched, QEvent* event) {
  bool typing = false;
  if (event->type() == QEvent::KeyPress) {
    const auto* key = static_cast<QKeyEvent*>(event);
    typing = !key->text().isEmpty() || key->key() == Qt::Key_Backspace ||
             key->key() == Qt::Key_Delete;
  } else if (event->type() == QEvent::InputMethod) {
    typing = !static_cast<QInputMethodEvent*>(event)->commitString().isEmpty();
  }
  if (typing && !typing_) {
    typing_ = true;
    // Over once the page has handled the key, whether it changed the text or not.
    QMetaObject::invokeMethod(this, [this] { typing_ = false; }, Qt::QueuedConnection);
  }
  return QObject::eventFilter(watched, event);
}

void TSpellHelp::TextChanged(int position, int removed, int added) {
  QTextDocument* doc = edit_->document();
  // The marks' own formatting reports each line it formats as changed, with no
  // new revision.
  if (doc->revision() == revision_ && removed == added) return;
  revision_ = doc->revision();
  if (!marks_) return;
  // A typed letter, or one taken away, keeps its word open; any other change
  // (a paste, a spelling chosen, a page read in) is judged at once.
  marks_->Hold(typing_ ? position + added : -1);
}

void TSpellHelp::CursorMoved() {
  if (!marks_ || marks_->Held() < 0) return;
  const int held = marks_->Held();
  if (edit_->textCursor().position() == held) return;
  // The child left the word: judge it now.
  marks_->Hold(-1);
  const QTextBlock block = edit_->document()->findBlock(held);
  if (block.isValid()) marks_->rehighlightBlock(block);
}

void TSpellHelp::Remark() {
  if (marks_) marks_->rehighlight();
}

std::optional<TMarkedWord> TSpellHelp::MarkedAt(int position) const {
  if (!marks_) return std::nullopt;
  const QTextBlock block = edit_->document()->findBlock(position);
  if (!block.isValid()) return std::nullopt;
  const QString text = block.text();
  const TWordSpan span = WordAt(text, position - block.position());
  if (span.length == 0) return std::nullopt;
  const int start = block.position() + static_cast<int>(span.start);
  if (marks_->IsHeld(start, static_cast<int>(span.length))) return std::nullopt;
  const QString word = text.mid(span.start, span.length);
  if (!speller_->IsMisspelled(WordBytes(word))) return std::nullopt;
  return TMarkedWord{start, static_cast<int>(span.length), word};
}

std::optional<TMarkedWord> TSpellHelp::NextMarked(int position) const {
  if (!marks_) return std::nullopt;
  QTextDocument* doc = edit_->document();
  const QTextBlock first = doc->findBlock(position);
  // From the cursor's line to the end, then from the start round to it again.
  for (int round = 0; round < 2; ++round) {
    for (QTextBlock b = round == 0 ? first : doc->firstBlock(); b.isValid(); b = b.next()) {
      for (const TWordSpan& w : marks_->MarkedIn(b, false)) {
        const int start = b.position() + static_cast<int>(w.start);
        if (round == 0 && start + w.length < position) continue;
        return TMarkedWord{start, static_cast<int>(w.length), b.text().mid(w.start, w.length)};
      }
      if (round == 1 && b == first) break;
    }
  }
  return std::nullopt;
}

bool TSpellHelp::OfferAtCursor() {
  if (!on_ || !marks_) return false;
  const std::optional<TMarkedWord> marked = NextMarked(edit_->textCursor().position());
  if (!marked) {
    if (runner_) MessageBox(*runner_, edit_, kMsgNoMarks, TMsgIcon::Information, TMsgButtons::Ok);
    return false;
  }
  QTextCursor c(edit_->document());
  c.setPosition(marked->position);
  c.setPosition(marked->position + marked->length, QTextCursor::KeepAnchor);
  edit_->setTextCursor(c);
  edit_->ensureCursorVisible();
  // The middle of the word, where the menu finds it.
  QTextCursor middle(edit_->document());
  middle.setPosition(marked->position + marked->length / 2);
  edit_->OpenMenu(edit_->cursorRect(middle).center());
  return true;
}

void TSpellHelp::FillMenu(QMenu& menu, QAction* before, int position) {
  const std::optional<TMarkedWord> marked = MarkedAt(position);
  if (!marked) return;
  const TMarkedWord word = *marked;
  auto add = [&](const QString& text) {
    auto* a = new QAction(text, &menu);
    menu.insertAction(before, a);
    return a;
  };
  const std::vector<std::string> offered = speller_->Suggest(WordBytes(word.word));
  for (const std::string& s : offered) {
    const QString with = FromWin1252(s);
    QAction* a = add(with);
    a->setObjectName(QStringLiteral("spellingSuggestion"));
    connect(a, &QAction::triggered, this, [this, word, with] { Replace(word, with); });
    connect(a, &QAction::hovered, this, [this, with] { emit SuggestionHighlighted(with); });
  }
  if (offered.empty()) add(Text(kTextNoSuggestions))->setEnabled(false);
  menu.insertSeparator(before);
  connect(add(Text(kTextKeep)), &QAction::triggered, this, [this, word] { Keep(word.word); });
  connect(add(Text(kTextIgnore)), &QAction::triggered, this, [this, word] { Ignore(word.word); });
  if (before) menu.insertSeparator(before);
}

bool TSpellHelp::Replace(const TMarkedWord& marked, const QString& with) {
  QTextCursor c(edit_->document());
  c.setPosition(marked.position);
  c.setPosition(marked.position + marked.length, QTextCursor::KeepAnchor);
  // The page may have changed under an open menu; only the word itself is replaced.
  if (c.selectedText() != marked.word) return false;
  if (!edit_->ReplaceText(marked.position, marked.length, with)) return false;
  speller_->Learn(WordBytes(marked.word), WordBytes(with));
  return true;
}

void TSpellHelp::Keep(const QString& word) {
  const std::string bytes = WordBytes(word);
  bool saved = false;
  if (wordsSaved_)
    saved = speller_->Keep(bytes);
  else
    speller_->Ignore(bytes);  // known for now; the unreadable file is not written over
  Remark();
  if (!saved && runner_)
    MessageBox(*runner_, edit_, kMsgNotKept, TMsgIcon::Exclamation, TMsgButtons::Ok, {bytes});
}

void TSpellHelp::Ignore(const QString& word) {
  speller_->Ignore(WordBytes(word));
  Remark();
}

}  // namespace spelling

#include "speech/pagereader.h"

#include <QKeyEvent>
#include <QScrollBar>
#include <QTextDocument>

#include "page/editsearch.h"
#include "platform/textcodec.h"
#include "resources/strings.h"

namespace {

QString Text(int id) { return FromWin1252(LoadString(id)); }

bool IsModifierKey(int key) {
  return key == Qt::Key_Shift || key == Qt::Key_Control || key == Qt::Key_Alt ||
         key == Qt::Key_Meta || key == Qt::Key_AltGr || key == Qt::Key_CapsLock ||
         key == Qt::Key_NumLock;
}

}  // namespace

TPageReader::TPageReader(TEditSearch* page) : QObject(page), page_(page) {
  connect(&speaker_, &TSpeaker::WordReached, this, &TPageReader::Light);
  connect(&speaker_, &TSpeaker::Finished, this, &TPageReader::Unlight);
  connect(&speaker_, &TSpeaker::Failed, this, &TPageReader::Failed);
  // What is read is a copy of the page: once its text changes, its words are
  // no longer where the reading would light them. Formats laid over the text
  // (the spelling marks) may report changes too, but leave its revision alone.
  connect(page_->document(), &QTextDocument::contentsChange, this, [this] {
    if (IsReading() && page_->document()->revision() != revision_) Stop();
  });
  page_->installEventFilter(this);
}

bool TPageReader::Start(const speech::TSpeechOptions& options) {
  Stop();
  const QTextCursor cursor = page_->textCursor();
  const QString page = page_->document()->toPlainText();
  int from = cursor.hasSelection() ? cursor.selectionStart() : cursor.position();
  int to = cursor.hasSelection() ? cursor.selectionEnd() : static_cast<int>(page.size());
  // The page holds only Windows-1252 characters, one byte each, with one
  // character for each line break: byte i of the text is page position from + i.
  std::string text = ToWin1252(page.mid(from, to - from));
  // A child who has just written the last word wants to hear the page.
  if (!cursor.hasSelection() && speech::Sentences(text).empty()) {
    from = 0;
    text = ToWin1252(page.left(to));
  }
  if (speech::Sentences(text).empty()) {
    emit Status(Text(kMsgNothingToRead));
    return false;
  }
  origin_ = from;
  revision_ = page_->document()->revision();
  speaker_.Speak(std::move(text), options);
  emit Status(Text(kMsgReadingAloud));
  return true;
}

void TPageReader::Stop() {
  speaker_.Stop();
  Unlight();
}

void TPageReader::Light(qsizetype start, qsizetype length) {
  QTextCursor word(page_->document());
  const int end = page_->document()->characterCount() - 1;
  word.setPosition(std::min(end, origin_ + static_cast<int>(start)));
  word.setPosition(std::min(end, origin_ + static_cast<int>(start + length)), QTextCursor::KeepAnchor);
  lit_ = word;
  QTextEdit::ExtraSelection mark;
  mark.cursor = word;
  mark.format.setBackground(QColor(255, 255, 0));
  mark.format.setForeground(QColor(0, 0, 0));
  page_->SetMarks(QString::fromLatin1(kMarkOwner), {mark});
  KeepInSight(word);
}

void TPageReader::Unlight() {
  lit_ = QTextCursor();
  page_->SetMarks(QString::fromLatin1(kMarkOwner), {});
}

void TPageReader::KeepInSight(const QTextCursor& word) {
  QTextCursor start(word);
  start.setPosition(word.selectionStart());
  QTextCursor end(word);
  end.setPosition(word.selectionEnd());
  const QRect view = page_->viewport()->rect();
  QScrollBar* bar = page_->verticalScrollBar();
  // The page scrolls by lines. Down while the word's end is out of sight (but
  // never past its start), then up while its start is.
  auto above = [&] { return page_->cursorRect(start).top() < view.top(); };
  while (page_->cursorRect(end).bottom() > view.bottom() && !above() && bar->value() < bar->maximum())
    bar->setValue(bar->value() + 1);
  while (above() && bar->value() > bar->minimum()) bar->setValue(bar->value() - 1);
}

void TPageReader::Failed(TSpeaker::TFailure failure) {
  Unlight();
  emit Status(Text(TSpeaker::FailureText(failure)));
}

bool TPageReader::eventFilter(QObject* watched, QEvent* event) {
  if (watched == page_ && event->type() == QEvent::KeyPress && IsReading()) {
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_Escape) {
      Stop();
      return true;
    }
    // Any other key stops the reading and then does what it always does.
    if (!IsModifierKey(key->key())) Stop();
  }
  return QObject::eventFilter(watched, event);
}

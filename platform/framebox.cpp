/*
 * Draws a rectangle as four filled strips and keeps a title label over its top edge. The label is
 * a child of the dialog, not of the frame, so it does not follow by itself: moves, resizes and
 * font changes all lead to PlaceTitle, and the destructor removes it. Colour and line width are
 * worked out at each paint, so nothing stored can go stale.
 */
#include "platform/framebox.h"

#include <QEvent>
#include <QLabel>
#include <QPainter>

#include <algorithm>
#include <cmath>

#include "platform/dialog.h"

TFrameBox::TFrameBox(const QString& title, bool black, int titleInset, QWidget* dialog)
    : QWidget(dialog), title_(title), black_(black), titleInset_(titleInset) {
  setFocusPolicy(Qt::NoFocus);
  setAttribute(Qt::WA_TransparentForMouseEvents);
  setAccessibleName(title);
  if (title.isEmpty()) return;
  // A sibling, so the title can stand above the frame's top edge; made after
  // the frame, it lies over the line, and its own background breaks the line.
  label_ = new QLabel(title, dialog);
  label_->setTextFormat(Qt::PlainText);
  label_->setAutoFillBackground(true);
  label_->setBackgroundRole(QPalette::Window);
  const int pad = std::max(1, titleInset / 4);
  label_->setContentsMargins(pad, 0, pad, 0);
  label_->setAttribute(Qt::WA_TransparentForMouseEvents);
  PlaceTitle();
}

// If the dialog has already deleted the label, the QPointer is null and this does nothing.
TFrameBox::~TFrameBox() { delete label_; }

QColor TFrameBox::LineColour() const {
  const QColor text = palette().color(QPalette::WindowText);
  if (black_) return text;
  const QColor window = palette().color(QPalette::Window);
  return QColor((text.red() + window.red()) / 2, (text.green() + window.green()) / 2,
                (text.blue() + window.blue()) / 2);
}

int TFrameBox::LineWidth() const {
  // Rounded to whole pixels: scale 1.25 gives 1, scale 1.5 gives 2.
  return std::max(1, static_cast<int>(std::lround(DialogScale())));
}

void TFrameBox::paintEvent(QPaintEvent*) {
  QPainter p(this);
  const int w = LineWidth();
  const QColor c = LineColour();
  const QRect r = rect();
  p.fillRect(QRect(r.left(), r.top(), r.width(), w), c);
  p.fillRect(QRect(r.left(), r.bottom() - w + 1, r.width(), w), c);
  p.fillRect(QRect(r.left(), r.top(), w, r.height()), c);
  p.fillRect(QRect(r.right() - w + 1, r.top(), w, r.height()), c);
}

void TFrameBox::PlaceTitle() {
  if (!label_) return;
  label_->adjustSize();
  // Centres the title on the line, but never above the dialog's top edge.
  label_->move(x() + titleInset_, std::max(0, y() + LineWidth() / 2 - label_->height() / 2));
}

void TFrameBox::moveEvent(QMoveEvent* event) {
  QWidget::moveEvent(event);
  PlaceTitle();
}

void TFrameBox::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  PlaceTitle();
}

void TFrameBox::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  if (event->type() == QEvent::FontChange) PlaceTitle();
}

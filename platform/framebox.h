#pragma once
// The frame of a dialog template: a one-line rectangle round a group of
// controls, drawn exactly on the template's rectangle, with its title (when it
// has one) standing on the top line a little in from the left, as a group's
// title does on the desktop the templates come from. Black frames are drawn in
// the window's text colour (black on a light desktop, light on a dark one),
// gray frames halfway between that and the window's colour, so both show under
// any palette.

#include <QLabel>
#include <QPointer>
#include <QWidget>

class TFrameBox : public QWidget {
  Q_OBJECT
public:
  // titleInset: how far in from the left edge the title begins, in pixels.
  TFrameBox(const QString& title, bool black, int titleInset, QWidget* dialog);
  ~TFrameBox() override;

  const QString& Title() const { return title_; }
  bool Black() const { return black_; }
  // The line's colour under the frame's palette.
  QColor LineColour() const;
  int LineWidth() const;
  // The title's label, a sibling over the top line; nullptr without a title.
  QLabel* TitleLabel() const { return label_; }

protected:
  void paintEvent(QPaintEvent* event) override;
  void moveEvent(QMoveEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void changeEvent(QEvent* event) override;

private:
  void PlaceTitle();

  QString title_;
  bool black_;
  int titleInset_;
  QPointer<QLabel> label_;
};

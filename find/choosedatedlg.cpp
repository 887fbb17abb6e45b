/*
 * Runs the date dialog around one TDateChooser, which holds the chosen month, day and year. The
 * lists, the Today button, the keys and clicks on the calendar change that object first, and the
 * display is then refreshed from it. ShowChosen puts the state into the lists with their signals
 * held back, while ListsChanged takes it out of them. The calendar view keeps the layout it last
 * painted, so a click is matched against what is on the screen.
 */
#include "find/choosedatedlg.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QSignalBlocker>

#include "help/helpwindow.h"
#include "page/pagefont.h"
#include "platform/textcodec.h"
#include "resources/dialogs.h"
#include "resources/strings.h"

// The calendar rectangle: painted in the dialog's client coordinates and hit by
// the day positions recorded at its last painting.
class TCalendarView : public QWidget {
public:
  explicit TCalendarView(TChooseDateDlg* dialog) : QWidget(dialog), dialog_(dialog) {
    setFocusPolicy(Qt::StrongFocus);
    setAccessibleName(QStringLiteral("Calendar"));
    // A click may come before the first painting, so a layout is recorded here too. It reads the
    // dialog's chooser_, which is declared before calendar_ and so is already built.
    recorded_ = dialog_->chooser_.Layout();
  }

  const TMonthLayout& Recorded() const { return recorded_; }

protected:
  void paintEvent(QPaintEvent*) override;
  // At a scale of 2, a press at (60, 90) in the view becomes (30, 45), and adding the corner (10,
  // 40) gives (40, 85), in the coordinates of the day positions.
  void mousePressEvent(QMouseEvent* e) override {
    // The calendar is laid out in pixels at Normal size and drawn larger with
    // the dialog; a click is taken back to those pixels.
    if (e->button() == Qt::LeftButton)
      dialog_->ClickAt(QPoint(calendar::kLeft, calendar::kTop) +
                       (e->position() / DialogScale()).toPoint());
  }
  // Arrow keys may carry the keypad flag, so it is masked out. With any other modifier held, the
  // key goes to QWidget, as does one that CalendarKey turns down.
  void keyPressEvent(QKeyEvent* e) override {
    if (e->modifiers() & ~Qt::KeypadModifier || !dialog_->CalendarKey(e->key()))
      QWidget::keyPressEvent(e);
  }
  // Repaints because DrawDay frames the chosen day only while the view has the focus.
  void focusInEvent(QFocusEvent* e) override {
    QWidget::focusInEvent(e);
    update();
  }
  void focusOutEvent(QFocusEvent* e) override {
    QWidget::focusOutEvent(e);
    update();
  }
  void mouseDoubleClickEvent(QMouseEvent* e) override {
    // The first click of the two has picked the day already.
    if (e->button() == Qt::LeftButton) dialog_->PressButton(kIdOk);
  }

private:
  void DrawDay(QPainter& p, int d, bool chosen);

  TChooseDateDlg* dialog_;
  TMonthLayout recorded_;
};

namespace {

const QColor kRed(255, 0, 0);

QString DayText(int d) { return QStringLiteral("%1").arg(d, 2, 10, QLatin1Char('0')); }

}  // namespace

void TCalendarView::DrawDay(QPainter& p, int d, bool chosen) {
  const QPoint at = recorded_.pos[d];
  const QString text = DayText(d);
  // Measured in the painter's current font, so paintEvent must set the day font before calling
  // this.
  const QRect box(at, QSize(p.fontMetrics().horizontalAdvance(text), p.fontMetrics().height()));
  QColor ink = Qt::black;
  if (chosen) {
    p.fillRect(box, palette().color(QPalette::Active, QPalette::Highlight));
    ink = palette().color(QPalette::Active, QPalette::HighlightedText);
    // While the keys move the chosen day, a frame round it says so.
    if (hasFocus()) {
      p.setPen(QPen(Qt::black, 1, Qt::DotLine));
      // drawRect puts its right and bottom lines one pixel past the rectangle, so growing it by 2
      // and by 1 leaves the same gap on every side.
      p.drawRect(box.adjusted(-2, -2, 1, 1));
    }
  } else if (dialog_->weekends_ && IsWeekendColumn(at.x())) {
    ink = kRed;
  }
  p.setPen(ink);
  p.drawText(box, Qt::AlignLeft | Qt::AlignTop, text);
}

void TCalendarView::paintEvent(QPaintEvent*) {
  using namespace calendar;
  const TDateChooser& ch = dialog_->chooser_;
  QPainter p(this);
  p.scale(DialogScale(), DialogScale());
  // Points are moved first and scaled second, so the corner (10, 40) lands on the widget's (0, 0)
  // at any scale.
  p.translate(-kLeft, -kTop);
  QFont names = dialog_->font();
  names.setPixelSize(kDialogBaseFontPixels);
  p.setFont(names);

  p.setPen(QPen(Qt::black, 1));
  p.setBrush(Qt::white);
  // The outline reaches one pixel further right and down than the size given: 219 by 159 covers x
  // 10 to 229 and y 40 to 199, just as kRect does.
  p.drawRect(QRect(kLeft, kTop, kRight - kLeft - 1, kBottom - kTop - 1));
  p.setBrush(Qt::NoBrush);

  auto dayName = [&](int weekday, const QColor& ink) {
    p.setPen(ink);
    const QString name = FromWin1252(LoadString(kDayNameString + weekday));
    p.drawText(QRect(QPoint(kDayNameX[size_t(weekday)], kDayNameY), QSize(40, 20)),
               Qt::AlignLeft | Qt::AlignTop, name);
  };
  const QColor weekend = dialog_->weekends_ ? kRed : QColor(Qt::black);
  dayName(6, weekend);
  dayName(0, weekend);
  for (int w = 1; w <= 5; ++w) dayName(w, Qt::black);

  p.setPen(QPen(Qt::black, 2, Qt::SolidLine));
  p.drawLine(kSeparatorFrom, kSeparatorTo);

  // The days as large as the page's text, in the page's standard font.
  p.setFont(PageFont(kReadingTextPixels));
  // Must come before the loop, since DrawDay takes its positions from recorded_.
  recorded_ = ch.Layout();
  for (int d = 1; d <= recorded_.days; ++d) DrawDay(p, d, d == ch.Day());
}

TChooseDateDlg::TChooseDateDlg(QWidget* parent, const TChooseDateInput& input)
    : TDialog(parent, kDlgChooseDate),
      chooser_(input.date, input.today, input.firstYear, input.lastYear),
      weekends_(input.weekends),
      months_(ControlAs<QComboBox>(kIdDateMonth)),
      years_(ControlAs<QComboBox>(kIdDateYear)),
      today_(ControlAs<QPushButton>(kIdDateToday)),
      calendar_(new TCalendarView(this)) {
  Q_ASSERT(months_ && years_ && today_);
  setWindowTitle(FromWin1252(input.caption));
  SupplyControl(kIdDateCalendar, calendar_);

  months_->setAccessibleName(QStringLiteral("Month"));
  years_->setAccessibleName(QStringLiteral("Year"));
  for (int m = 0; m < 12; ++m)
    months_->addItem(FromWin1252(LoadString(calendar::kMonthNameString + m)));
  for (int y = chooser_.FirstYear(); y <= chooser_.LastYear(); ++y)
    years_->addItem(QStringLiteral("%1").arg(y, 4, 10, QLatin1Char('0')));
  for (QComboBox* list : {months_, years_})
    list->view()->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  // Comes after the lists are filled and before they are connected. The first item added to an
  // empty combo box becomes current, and a connected handler would write that into the chooser.
  ShowChosen();
  // The calendar follows whatever the lists show, chosen with the mouse or a key.
  for (QComboBox* list : {months_, years_})
    connect(list, &QComboBox::currentIndexChanged, this, &TChooseDateDlg::ListsChanged);
  SetTabOrder({kIdDateMonth, kIdDateYear, kIdDateCalendar, kIdOk, kIdCancel, kIdDateToday});
  months_->setFocus();
}

QWidget* TChooseDateDlg::Calendar() const { return calendar_; }

void TChooseDateDlg::ListsChanged() {
  chooser_.ListsClosed(months_->currentIndex(), years_->currentIndex());
  ShowState();
  calendar_->update();
}

bool TChooseDateDlg::CalendarKey(int key) {
  switch (key) {
    case Qt::Key_Left: chooser_.MoveDays(-1); break;
    case Qt::Key_Right: chooser_.MoveDays(1); break;
    case Qt::Key_Up: chooser_.MoveDays(-7); break;
    case Qt::Key_Down: chooser_.MoveDays(7); break;
    case Qt::Key_Home: chooser_.PickDay(1); break;
    case Qt::Key_End: chooser_.PickDay(chooser_.DaysShown()); break;
    default: return false;
  }
  ShowChosen();
  return true;
}

void TChooseDateDlg::ShowChosen() {
  {
    // Without the blockers, going from December 1995 to January 1996 would fail: setting the month
    // would call ListsChanged while the year list still showed 1995, and the chooser would take
    // January 1995.
    const QSignalBlocker quietMonths(months_), quietYears(years_);
    months_->setCurrentIndex(chooser_.MonthIndex());
    years_->setCurrentIndex(chooser_.YearIndex());
  }
  ShowState();
  calendar_->update();
}

void TChooseDateDlg::ClickAt(QPoint p) {
  if (!calendar::kRect.contains(p)) return;
  // 0 means the point hit no day, and the chosen day stays. A hit changes only the day, so the
  // lists need no update.
  const int day = HitDay(calendar_->Recorded(), p);
  if (day) {
    chooser_.PickDay(day);
    calendar_->update();
  }
  ShowState();
}

void TChooseDateDlg::ShowState() {
  today_->setEnabled(chooser_.TodayEnabled());
  const QString month = FromWin1252(LoadString(calendar::kMonthNameString + chooser_.Month() - 1));
  calendar_->setAccessibleDescription(
      QStringLiteral("%1 %2, day %3 chosen").arg(month).arg(chooser_.Year()).arg(chooser_.Day()));
}

void TChooseDateDlg::Command(int id) {
  if (id != kIdDateToday) return;
  chooser_.GoToday();
  ShowChosen();
}

void TChooseDateDlg::mouseDoubleClickEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) PressButton(kIdOk);
}

void TChooseDateDlg::CmHelp() { ShowHelpContext(this, kHelpContextChooseDate); }

void TChooseDateDlg::CmOk() {
  // Stored before the base class handles OK, so that the date is in place if the dialog ends
  // there.
  chosen_ = chooser_.Result();
  TDialog::CmOk();
}

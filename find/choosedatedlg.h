#pragma once
// The date chooser (dialog 9129): month and year lists, a month calendar the
// dialog paints itself and in which a click or the arrow keys pick the day, and
// OK, Cancel and Today. The caller gives the caption, the date record, the year list's range
// and whether weekends are red.

#include <optional>
#include <string>

#include "find/calendar.h"
#include "platform/dialog.h"

class QComboBox;
class QPushButton;
class TCalendarView;

// What the chooser is given.
struct TChooseDateInput {
  std::string caption;   // Windows-1252
  TCalendarDate date;    // the date to show; all zero for today
  int firstYear = 0;     // the year list's range; a range it cannot offer is
  int lastYear = 0;      // replaced by a hundred years each side of the date
  bool weekends = true;  // Saturdays and Sundays drawn in red
  TCalendarDate today;   // the system date, read when the dialog is made
};

class TChooseDateDlg : public TDialog {
  Q_OBJECT
public:
  TChooseDateDlg(QWidget* parent, const TChooseDateInput& input);

  // The date chosen with OK, with its weekday; nothing before OK or after Cancel.
  const std::optional<TCalendarDate>& Chosen() const { return chosen_; }

  const TDateChooser& Chooser() const { return chooser_; }
  bool Weekends() const { return weekends_; }
  QComboBox* MonthList() const { return months_; }
  QComboBox* YearList() const { return years_; }
  QPushButton* TodayButton() const { return today_; }
  QWidget* Calendar() const;

  // A press of the left button at a point of the client area.
  void ClickAt(QPoint clientPoint);

protected:
  void CmOk() override;
  void CmHelp() override;
  void Command(int id) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
  friend class TCalendarView;
  void ListsChanged();
  // A key on the calendar: arrows move the chosen day, Home and End go to the
  // month's first and last day. False for any other key.
  bool CalendarKey(int key);
  // Shows the chosen date in the lists, the calendar and the Today button.
  void ShowChosen();
  void ShowState();

  std::optional<TCalendarDate> chosen_;
  TDateChooser chooser_;
  bool weekends_;
  QComboBox* months_;
  QComboBox* years_;
  QPushButton* today_;
  TCalendarView* calendar_;
};

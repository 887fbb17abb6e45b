#pragma once
// Entry lines in a list box: each row shows the line's date text and stands for
// the whole typed line, so the name it stands for comes back as it was given.
// The lines are kept in a model beside the list view, which asks for a row's
// text only while the row is on screen: a list of many years fills at once.

#include <QAbstractListModel>

#include <vector>

#include "find/entrylist.h"

class QListView;

class TEntryListModel : public QAbstractListModel {
  Q_OBJECT
public:
  explicit TEntryListModel(QObject* parent = nullptr);

  // Replaces every line, in this order.
  void SetLines(std::vector<TEntryLine> lines);
  const std::vector<TEntryLine>& Lines() const { return lines_; }

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

private:
  std::vector<TEntryLine> lines_;
};

// The lines of a list box; made for it the first time.
TEntryListModel* EntryModel(QListView* list);

// Replaces the list's lines by lines, in this order, with none selected.
void SetEntryLines(QListView* list, std::vector<TEntryLine> lines);

// The line in row; an empty line for a row that is not there.
TEntryLine EntryLineAt(QListView* list, int row);

// The row of the current line when it is also selected; -1 otherwise.
int SelectedCurrentRow(QListView* list);

// The selected rows, in list order.
std::vector<int> SelectedRows(QListView* list);

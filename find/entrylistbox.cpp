/*
 * Shows entry lines in a QListView through a model that holds them, and reads back the rows
 * chosen. The functions that take a view go through EntryModel, which installs the model on first
 * use, so no set-up call is needed. A row is a position in the lines last set.
 */
#include "find/entrylistbox.h"

#include <QItemSelectionModel>
#include <QListView>

#include <algorithm>

#include "platform/textcodec.h"

TEntryListModel::TEntryListModel(QObject* parent) : QAbstractListModel(parent) {}

void TEntryListModel::SetLines(std::vector<TEntryLine> lines) {
  // The reset makes views drop their current row and selection, so rows read earlier no longer
  // hold.
  beginResetModel();
  lines_ = std::move(lines);
  endResetModel();
}

int TEntryListModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(lines_.size());
}

QVariant TEntryListModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= rowCount()) return {};
  // The list is narrow: a longer line ("March 05, 1995 (restored)") shows whole
  // when the pointer rests on it.
  if (role != Qt::DisplayRole && role != Qt::ToolTipRole) return {};
  return FromWin1252(lines_[static_cast<size_t>(index.row())].dateText);
}

TEntryListModel* EntryModel(QListView* list) {
  if (auto* model = qobject_cast<TEntryListModel*>(list->model())) return model;
  auto* model = new TEntryListModel(list);
  // setModel makes a new selection model but does not delete the old one, so it is remembered here
  // and deleted afterwards.
  QItemSelectionModel* old = list->selectionModel();
  list->setModel(model);
  delete old;
  return model;
}

void SetEntryLines(QListView* list, std::vector<TEntryLine> lines) {
  // Lines keep the order they are given in; the list never sorts them.
  EntryModel(list)->SetLines(std::move(lines));
}

TEntryLine EntryLineAt(QListView* list, int row) {
  const std::vector<TEntryLine>& lines = EntryModel(list)->Lines();
  if (row < 0 || row >= static_cast<int>(lines.size())) return {};
  return lines[static_cast<size_t>(row)];
}

int SelectedCurrentRow(QListView* list) {
  EntryModel(list);
  const QModelIndex current = list->currentIndex();
  // The current row can be unselected, and then it does not count.
  if (!current.isValid() || !list->selectionModel()->isSelected(current)) return -1;
  return current.row();
}

std::vector<int> SelectedRows(QListView* list) {
  EntryModel(list);
  std::vector<int> rows;
  for (const QModelIndex& index : list->selectionModel()->selectedRows()) rows.push_back(index.row());
  // selectedRows promises no order.
  std::sort(rows.begin(), rows.end());
  return rows;
}

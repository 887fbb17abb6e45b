#pragma once
// What a list box of the finding dialogs shows, row by row, for the tests.

#include <QAbstractItemModel>
#include <QItemSelectionModel>
#include <QListView>
#include <QStringList>

inline QStringList Shown(const QListView* list) {
  QStringList texts;
  const QAbstractItemModel* model = list->model();
  for (int row = 0; row < model->rowCount(); ++row)
    texts << model->index(row, 0).data().toString();
  return texts;
}

inline int RowCount(const QListView* list) { return list->model()->rowCount(); }

inline int SelectedCount(const QListView* list) {
  return list->selectionModel() ? static_cast<int>(list->selectionModel()->selectedRows().size()) : 0;
}

inline bool RowSelected(const QListView* list, int row) {
  return list->selectionModel() &&
         list->selectionModel()->isSelected(list->model()->index(row, 0));
}

// The middle of a row on screen, in the list's viewport.
inline QPoint RowCenter(const QListView* list, int row) {
  return list->visualRect(list->model()->index(row, 0)).center();
}

// Makes row the current line (and, in a list of single choice, the chosen one),
// as the arrow keys do.
inline void SetCurrentRow(QListView* list, int row) {
  list->setCurrentIndex(list->model()->index(row, 0));
}

inline void Deselect(QListView* list, int row) {
  list->selectionModel()->select(list->model()->index(row, 0), QItemSelectionModel::Deselect);
}

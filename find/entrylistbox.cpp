/*
 * Fills list boxes with entry lines and reads them back: AddLine shows the date text and stores
 * the whole line as item data, which LineOfItem returns.
 */
#include "find/entrylistbox.h"

#include <QListWidget>

#include "find/entrylist.h"
#include "platform/textcodec.h"

namespace {

constexpr int kLineRole = Qt::UserRole;

void AddLine(QListWidget* list, const std::string& shown, const std::string& line) {
  auto* item = new QListWidgetItem(FromWin1252(shown));
  // Stored as bytes, so the entry name comes back without a text conversion.
  item->setData(kLineRole, QByteArray(line.data(), static_cast<qsizetype>(line.size())));
  list->addItem(item);
}

}  // namespace

void SetEntryLines(QListWidget* list, const std::vector<TEntryLine>& lines) {
  // This deletes the old items; pointers to them must not be used afterwards.
  list->clear();
  // Lines keep the order they are given in; the list never sorts them.
  list->setSortingEnabled(false);
  for (const TEntryLine& l : lines) AddLine(list, l.dateText, l.Line());
}

void SetLines(QListWidget* list, const std::vector<std::string>& lines) {
  list->clear();
  list->setSortingEnabled(false);
  for (const std::string& line : lines) AddLine(list, DateOfLine(line), line);
}

std::string LineOfItem(const QListWidgetItem* item) {
  // No item gives an empty line, in which NameOfLine finds no name.
  if (!item) return {};
  return item->data(kLineRole).toByteArray().toStdString();
}

#include "find/entrylistbox.h"

#include <QListWidget>

#include "platform/textcodec.h"

namespace {

// The line's two texts, as their bytes.
constexpr int kDateTextRole = Qt::UserRole;
constexpr int kNameRole = Qt::UserRole + 1;

QByteArray Bytes(const std::string& s) {
  return QByteArray(s.data(), static_cast<qsizetype>(s.size()));
}

}  // namespace

void SetEntryLines(QListWidget* list, const std::vector<TEntryLine>& lines) {
  list->clear();
  // Lines keep the order they are given in; the list never sorts them.
  list->setSortingEnabled(false);
  for (const TEntryLine& l : lines) {
    auto* item = new QListWidgetItem(FromWin1252(l.dateText));
    // The list is narrow: a longer line ("March 05, 1995 (restored)") shows whole
    // when the pointer rests on it.
    item->setToolTip(item->text());
    item->setData(kDateTextRole, Bytes(l.dateText));
    item->setData(kNameRole, Bytes(l.name));
    list->addItem(item);
  }
}

TEntryLine EntryLineOfItem(const QListWidgetItem* item) {
  if (!item) return {};
  return TEntryLine{item->data(kDateTextRole).toByteArray().toStdString(),
                    item->data(kNameRole).toByteArray().toStdString()};
}

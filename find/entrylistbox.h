#pragma once
// Entry lines in a list box: each item shows the line's date text and carries
// the whole typed line, so the name it stands for comes back as it was given.

#include <vector>

#include "find/entrylist.h"

class QListWidget;
class QListWidgetItem;

// Replaces the list's lines by lines, in this order.
void SetEntryLines(QListWidget* list, const std::vector<TEntryLine>& lines);

// The line of an item; an empty line for no item.
TEntryLine EntryLineOfItem(const QListWidgetItem* item);

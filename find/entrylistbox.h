#pragma once
// Entry lines in a list box: each item shows the date text and keeps the whole
// line, with the entry name after its first '=', out of sight.

#include <string>
#include <vector>

class QListWidget;
class QListWidgetItem;
struct TEntryLine;

// Replaces the list's lines by lines, in this order.
void SetEntryLines(QListWidget* list, const std::vector<TEntryLine>& lines);
void SetLines(QListWidget* list, const std::vector<std::string>& lines);

// The whole line of an item (Windows-1252).
std::string LineOfItem(const QListWidgetItem* item);

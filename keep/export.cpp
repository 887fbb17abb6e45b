/*
 * Turns a child's stored diary pages into readable ones: it proposes a range of dates, reads and
 * unscrambles the pages chosen, and writes them as UTF-8 text files. The caller passes the
 * proposal of WholeDiary, as changed by the child, to PagesToExport, whose result feeds either
 * ExportTextFiles or a printout. File names drive the selection: a restored copy takes its date
 * from the name of its original. No state is kept between calls.
 */
#include "keep/export.h"

#include <QDate>
#include <QString>

#include <algorithm>
#include <cerrno>
#include <cstdio>

#include "data/diaryuser.h"
#include "data/entryfile.h"
#include "find/entrylist.h"
#include "keep/backup.h"
#include "platform/safefile.h"
#include "platform/textcodec.h"

namespace {

struct TFound {
  QDate date;  // invalid for the chest
  TExportPage page;
};

std::string IsoDate(const QDate& d) {
  char text[16];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", d.year(), d.month(), d.day());
  return text;
}

}  // namespace

TExportChoice WholeDiary(const TDiaryUser& user, const TEntryDate& today) {
  QDate first, last = ToQDate(today);
  for (const std::string& name : ListEntryNames(user.DataDirectory, user.Id)) {
    std::string original = name;
    OriginalOfRestoredCopy(name, original);
    if (!IsWellFormedEntryName(original, user.BaseDate)) continue;
    const QDate d = ToQDate(ParseEntryName(original, user.BaseDate));
    if (!first.isValid() || d < first) first = d;
    if (!last.isValid() || d > last) last = d;
  }
  if (!last.isValid()) last = QDate::currentDate();
  // With no dated page the range shrinks to the single day in last.
  if (!first.isValid()) first = last;
  TExportChoice choice;
  choice.from = FromQDate(first);
  choice.to = FromQDate(last);
  return choice;
}

std::vector<TExportPage> PagesToExport(const TDiaryUser& user, const TExportChoice& choice) {
  std::vector<std::string> names = ListEntryNames(user.DataDirectory, user.Id);
  // The listing leaves the chest out because it has no date, so it is added by hand. If it cannot
  // be read, it is dropped below like any other page.
  names.push_back(ChestPath("", user.Id));
  const QDate from = ToQDate(choice.from), to = ToQDate(choice.to);

  std::vector<TFound> found;
  for (const std::string& name : names) {
    std::string original = name;
    OriginalOfRestoredCopy(name, original);
    const bool chest = QString::fromStdString(original).compare(
                           QString::fromStdString(ChestPath("", user.Id)), Qt::CaseInsensitive) == 0;
    TFound f;
    if (chest) {
      if (!choice.chest) continue;
      f.page.title = ChestTitle(user.Name);
      f.page.fileName = "Treasure Chest";
    } else {
      if (!choice.dated || !IsWellFormedEntryName(original, user.BaseDate)) continue;
      f.date = ToQDate(ParseEntryName(original, user.BaseDate));
      // Both ends count. A range with from after to matches no dated page, so the caller must put
      // the two in order.
      if (!f.date.isValid() || f.date < from || f.date > to) continue;
      f.page.title = EntryDateText(name, user.BaseDate);
      f.page.fileName = IsoDate(f.date);
    }
    // " (restored)" or " (restored 2)" of a restored copy.
    f.page.fileName += EntryDateText(name, user.BaseDate).substr(EntryDateText(original, user.BaseDate).size());
    f.page.fileName += ".txt";
    TPageLoad load = ReadPageFile(user.DataDirectory + name, user.Key);
    if (load.state != TPageRead::Read) continue;
    f.page.name = name;
    f.page.text = std::move(load.text);
    found.push_back(std::move(f));
  }
  // Dated pages by day, the chest after them; a page before its restored copies.
  std::stable_sort(found.begin(), found.end(), [](const TFound& a, const TFound& b) {
    if (a.date.isValid() != b.date.isValid()) return a.date.isValid();
    if (a.date != b.date) return a.date < b.date;
    // Length goes first because in plain text order a space sorts before a dot, which would put
    // "1995-03-05 (restored).txt" ahead of "1995-03-05.txt". By length, 14 characters come before
    // 25.
    return a.page.fileName.size() < b.page.fileName.size() ||
           (a.page.fileName.size() == b.page.fileName.size() && a.page.fileName < b.page.fileName);
  });
  std::vector<TExportPage> pages;
  pages.reserve(found.size());
  for (TFound& f : found) pages.push_back(std::move(f.page));
  return pages;
}

std::string PageAsUtf8(const std::string& text) {
  QString unicode = FromWin1252(text);
  unicode.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  return unicode.toUtf8().toStdString();
}

size_t ExportTextFiles(const std::vector<TExportPage>& pages, const std::string& folder,
                       std::string& why) {
  size_t written = 0;
  for (const TExportPage& p : pages) {
    if (!WriteFileAtomically(folder + "/" + p.fileName, PageAsUtf8(p.text))) {
      // errno must be read straight after the failed write, before another call can change it.
      why = WriteFailureReason(errno, folder);
      return written;
    }
    ++written;
  }
  return written;
}

#pragma once
// Export to read: a child's pages of a range of dates (and/or the chest),
// unscrambled, in date order, for a printout to a PDF file or for plain UTF-8
// text files, one per page, named by date. The exported copy is not protected.

#include <string>
#include <vector>

#include "data/entrydate.h"

struct TDiaryUser;

struct TExportChoice {
  bool dated = true;  // the dated pages from..to, both days included
  TEntryDate from, to;
  bool chest = false;
};

struct TExportPage {
  std::string name;      // the page's file name
  // What the printout's header says the page is: "March 05, 1995", or the
  // chest's title.
  std::string title;
  std::string fileName;  // "1995-03-05.txt", "1995-03-05 (restored).txt", "Treasure Chest.txt"
  std::string text;      // unscrambled, Windows-1252 with CR LF line breaks
};

// What the dialog offers first: every dated page the child has, from the first
// to the last (today if that is later), and not the chest.
TExportChoice WholeDiary(const TDiaryUser& user, const TEntryDate& today);

// The pages chosen, read and unscrambled with the child's key, in date order, a
// page's restored copies after it and the chest last. Pages that cannot be read
// are left out.
std::vector<TExportPage> PagesToExport(const TDiaryUser& user, const TExportChoice& choice);

// The text of a page as a UTF-8 text file: the same characters, line breaks as
// the desktop's text files have them.
std::string PageAsUtf8(const std::string& text);

// Writes each page as a text file in folder (a path without the trailing '/').
// Returns the number written; on a failure, why tells it (and the files written
// before stay).
size_t ExportTextFiles(const std::vector<TExportPage>& pages, const std::string& folder,
                       std::string& why);

#pragma once
// The child's entries as the open dialog and the search list them: the file names
// in the data folder that have the child's ID as extension and a name part of at
// most six characters, the treasure chest left out. No widgets here.
//
// Names are matched without regard to case but kept as they are on disk, so a
// page saved as 030595.ABC still opens. The list order is decided here, by the
// lower-case name, so that no widget can reorder it.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

struct TDiaryUser;
struct TPageIdentity;

namespace entrylist {
// The most characters of a file name's part before the dot.
inline constexpr size_t kMaxStem = 6;
}  // namespace entrylist

// One line of an entry list: what the child sees, and the file it stands for.
// The two travel together from the listing to the page that opens, so a name
// never has to be read back out of what is shown.
struct TEntryLine {
  std::string dateText;  // "March 05, 1995", Windows-1252, as the list shows it
  std::string name;      // "030595.abc", the file's name as on disk, any bytes
  // Lines order by what they show, then by name.
  auto operator<=>(const TEntryLine&) const = default;
};

// True when fileName (no folder) would be listed for the ID: one dot, a name part
// of one to six characters, the ID as extension (any case), and not the chest;
// or a restored copy of such a name or of the chest.
// The name part may hold blanks, '=', control codes and letters beyond ASCII;
// not a slash, which would lead into another folder, and only UTF-8, as the page
// files take their names.
bool IsListedName(std::string_view fileName, std::string_view id);

// A page that a restore found different from the one here is kept beside it as a
// restored copy: "030595.abc" becomes "030595~1.abc", then "030595~2.abc", and
// the chest "CHEST~1.abc". The list shows it as the page's date text followed by
// "(restored)".
std::string RestoredCopyName(std::string_view name, int n);
// The page a restored copy was kept beside; false when name is no restored copy.
bool OriginalOfRestoredCopy(std::string_view name, std::string& original);

// The folder part of a data directory prefix and what a file name in it must
// start with: "/data/" gives "/data/" and "", "/data/x" gives "/data/" and "x",
// "x" gives "./" and "x".
void SplitDataPrefix(std::string_view prefix, std::string& folder, std::string& start);

// The names of the regular files in the data folder that IsListedName admits,
// relative to the data directory prefix, in list order. A folder that cannot be
// read gives an empty list.
std::vector<std::string> ListEntryNames(std::string_view dataDirectory, std::string_view id);

// The same names, each handed to take as the folder gives it, in no order; false
// when the folder cannot be read.
bool VisitEntryNames(std::string_view dataDirectory, std::string_view id,
                     const std::function<void(std::string&&)>& take);

// A stretch of a folder's listing as the system hands it over (its directory
// records), not yet sifted: the listing goes on while others sift what came.
struct TFolderBatch {
  std::vector<char> records;
};

// Reads the open folder dirFd from where it stands to its end, a batch of
// about a hundred names at a time, handing each batch to take; false, with
// errno saying why, when reading it fails.
bool ReadFolderBatches(int dirFd, const std::function<void(TFolderBatch&&)>& take);

// Hands take every name of a batch read from the folder dirFd that
// VisitEntryNames would give for the data directory whose names start with
// start (see SplitDataPrefix).
void TakeEntryNames(const TFolderBatch& batch, int dirFd, std::string_view start,
                    std::string_view id, const std::function<void(std::string_view)>& take);

// Puts names in list order.
void SortInListOrder(std::vector<std::string>& names);

// The lines of the child's entries, in list order.
std::vector<TEntryLine> FillEntryList(const TDiaryUser& user);

// The date text of a listed name: "March 05, 1995" for an entry name, and for
// a name that only looks like one its part before the dot and "(no date)", so
// it never passes for another day's page. That part is shown readably: its
// UTF-8 as characters, each control code and each character Windows-1252 lacks
// as '?'. A restored copy reads "March 05, 1995 (restored)", numbered from its
// second copy on.
std::string EntryDateText(std::string_view name, int pivot);

// Line of a name, with the date text for the pivot.
TEntryLine MakeEntryLine(std::string_view name, int pivot);

// True when name is an entry name that MakeEntryName gives back for its own
// date: a real month and day, six digits, a dot and an extension.
bool IsWellFormedEntryName(std::string_view name, int pivot);

// The page of a listed name. A name that is no real entry name still opens its
// own file, but carries no date, so it can never pass for today's page or the
// chest.
TPageIdentity EntryPageByName(std::string_view name, const TDiaryUser& user);

// The page of a search result: as EntryPageByName, titled by the line's date
// text alone.
TPageIdentity SearchResultPage(const TEntryLine& line, const TDiaryUser& user);

#pragma once
// The search over several entries: each chosen entry file is read whole,
// unscrambled with the child's key and compared with the search text without
// regard to the case of a to z. And the search state the editor keeps for the
// length of the program, through which Next Entry and Previous Entry step.
// No widgets here.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "find/entrylist.h"

struct TDiaryUser;

namespace entrysearch {
// The search text field holds at most this many characters.
inline constexpr int kMaxText = 49;
// String numbers.
inline constexpr int kMsgNoText = 1090;
inline constexpr int kMsgNoEntries = 1091;
inline constexpr int kMsgNotWhole = 1285;
inline constexpr int kStrSelectAll = 1008;
inline constexpr int kStrUnselectAll = 1009;
}  // namespace entrysearch

// The lines of a list and the one selected (-1 for none).
struct TListData {
  std::vector<TEntryLine> lines;
  int selected = -1;
};

struct TSearchData {
  TListData FoundList;     // result lines in list order; the line selected at View
  std::string SearchText;  // as the child typed it, Windows-1252
  // Counted in int: a diary of many years can hold more results than 16 bits count.
  int CurrentResult = -1;  // the result shown by the last View, Next or Previous
  int ResultCount = 0;     // lines of the result list at View
};

// The text compared: at most kMaxText characters, a to z made capitals.
std::string SearchKey(std::string_view typed);

struct TSearchOutcome {
  std::vector<std::string> found;
  // Set when an entry could not be opened for a reason that says nothing about
  // the entry (no free file descriptor, no memory, a file server that does not
  // answer): then found is no answer, and this names the entry (or the folder).
  std::string notSearched;
};

// The names among names whose entry file, read whole and unscrambled with the
// child's key, contains key. Files that cannot be read whole, are missing, no
// regular file, or are larger than a page the editor can load are left out.
// Names keep their order. Several threads share the work; threads, when not 0,
// says how many (1: this thread alone).
TSearchOutcome SearchEntries(const TDiaryUser& user, const std::vector<std::string>& names,
                             std::string_view key, size_t threads = 0);

// The same over every entry ListEntryNames gives, found in list order; the
// folder is listed while the names listed so far are searched.
TSearchOutcome SearchAllEntries(const TDiaryUser& user, std::string_view key, size_t threads = 0);

// Result lines in the result list's order: by their date text, then by name;
// a name given twice gives one line.
std::vector<TEntryLine> ResultLines(const std::vector<std::string>& names, int pivot);

// Next Entry and Previous Entry.
bool CanStepNext(const TSearchData& s);
bool CanStepPrev(const TSearchData& s);

// Result line i, or nothing when there is no such line.
std::optional<TEntryLine> ResultLine(const TSearchData& s, int i);

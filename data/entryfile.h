#pragma once
// Page files: an entry or the treasure chest, holding the page's text with CR LF
// line breaks, scrambled byte by byte with the child's key. No header, no length
// field; an empty page is a file of 0 bytes.

#include <cstdint>
#include <functional>
#include <string>

#include "data/filestamp.h"

namespace pagefile {
// A file of this many bytes or more is not loaded.
inline constexpr long kLoadLimit = 65535;
// The longest text that can be saved and loaded again.
inline constexpr long kMaxText = kLoadLimit - 1;
}  // namespace pagefile

enum class TPageRead {
  Read,        // the file was read and unscrambled
  Missing,     // there is no file (or no regular file) at the path: an empty page
  Unreadable,  // a file is there but cannot be shown: too large, a read error, or a
               // zero byte inside. The page shows empty and the file must be kept.
};

struct TPageLoad {
  TPageRead state = TPageRead::Missing;
  std::string text;  // empty unless state is Read
  TFileStamp stamp;  // the file as read, when state is Read
};

// Reads and unscrambles the page file at path. Only regular files are opened;
// a folder, a pipe or a device under the page's name counts as missing and never
// blocks.
TPageLoad ReadPageFile(const std::string& path, int16_t key);

// The page that a file's bytes hold: Read with the unscrambled text, or
// Unreadable for bytes that no save writes (too many, or a zero byte inside).
TPageLoad DecodePage(std::string bytes, int16_t key);

struct TPageSave {
  bool ok = false;
  std::string backupPath;  // where a kept unreadable file was moved, if any
  std::string otherPath;   // where another copy's version of the page was kept, if any
  TFileStamp stamp;        // the file as written, when ok
};

// What a save checks before it replaces a page that was read: another copy of
// the program (on this PC or on another that shares the folder) may have saved
// it meanwhile. The check is by size and content, not by time: another PC's
// clock and a file server's coarse times can give a changed file the old time.
struct TPageCheck {
  TFileStamp read;  // the file as the page was read (exists false: there was none)
  // The full path of the n-th name (1, 2, ...) under which another version is kept.
  std::function<std::string(int n)> copyPath;
};

// Scrambles text in place, writes it to path and restores text, whatever the
// outcome. The file is replaced atomically: a failed or short write leaves the
// old file exactly as it was. When keepExisting is set, a file already at path
// is first given a backup name beside it ("<name>.unreadable", numbered when
// taken), so a page that could not be loaded is never lost, not even for a
// moment. A link under the page's name, wherever it leads, or anything else that
// is not a regular file makes the save fail.
//
// With check, a page that is no longer the one read is first kept under the
// first free of check's copy names, in the same turn as the save, so both
// versions stay.
TPageSave WritePageFile(const std::string& path, int16_t key, std::string& text, bool keepExisting,
                        const TPageCheck* check = nullptr);

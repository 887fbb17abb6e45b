#pragma once
// Which files of the data folder a backup takes: every file that is one child's,
// and the files all children share. This is the one list of them; a new kind of
// file a child owns is one more line in kOtherChildFiles (diaryfiles.cpp).

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace keep {
inline constexpr std::string_view kPhoneList = "PHONE.DAT";
inline constexpr std::string_view kWordList = "WORDS.DAT";
}  // namespace keep

// True for a file name that belongs to the child id: a dated page, the chest, a
// restored copy of either, or another file of the child's own.
bool IsChildFile(std::string_view name, std::string_view id);

// True for a page file (a dated page, the chest or a restored copy): these are
// scrambled with the child's key.
bool IsScrambledFile(std::string_view name, std::string_view id);

// True for PHONE.DAT and WORDS.DAT.
bool IsSharedFile(std::string_view name);

// The child id that owns name, if any file kind of a child matches it. Empty for
// the shared files and every other name.
std::string OwnerOfFile(std::string_view name);

// The names, relative to the data directory prefix, of the regular files in the
// data folder that belong to a child for whom isChild is true, sorted, and after
// them the shared files that exist.
std::vector<std::string> DiaryFileNames(std::string_view dataDirectory,
                                        const std::function<bool(const std::string&)>& isChild);

// Flushes the folder that holds path, so the names just given in it last.
void SyncFolderOf(const std::string& path);

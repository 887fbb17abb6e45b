#pragma once
// Replacing a file's content so that a crash, a full disk or a short write never
// leaves a half-written file: the bytes go to a temporary file beside the old
// one, are flushed, and only then renamed over it. On failure the old file is
// untouched.
//
// Only a regular file, or nothing, is ever replaced. Where links are allowed, a
// symbolic link under the name is followed when it leads to a regular file; a
// link to a device, a pipe, a folder or nothing, and a device, pipe or folder
// under the name itself, make the write fail and stay as they are.
//
// Each file has one temporary, ".~<name>.wrenquill.tmp" beside it: a name no
// person gives a copy of their own, which file-sync programs and file servers
// leave alone. A writer holds its temporary's turn (a lock on a byte past any
// content, which blocks no reader) from creation to rename, so writers of one
// file take turns, and a temporary that nobody holds is what a killed write
// left: the next write of that file starts it afresh, and
// RemoveLeftoverTemporaries clears a whole folder of them.

#include <sys/stat.h>

#include <functional>
#include <optional>
#include <string>
#include <string_view>

enum class TLinkRule {
  AnyRegularFile,  // a link may lead anywhere, as a settings file kept elsewhere does
  NoLink,          // only a regular file of its own under the name: a link is refused
};

// The file that a write to path would replace: path itself when it is a regular
// file or nothing, the resolved target of an acceptable link, or nothing when the
// write must be refused (errno tells why; ELOOP for a refused link).
std::optional<std::string> ResolveWriteTarget(const std::string& path, TLinkRule links);

// False, with errno set, when the bytes were not stored. The new file has the
// private file mode.
bool WriteFileAtomically(const std::string& path, std::string_view bytes,
                         TLinkRule links = TLinkRule::AnyRegularFile);

// The same, for content that depends on what the file holds now: make is called
// once this write has its turn, so no other writer of the file can replace it
// between what make reads and the rename. make fills bytes, or returns false
// (with errno set) to leave the file as it is. written, when given, receives the
// new file's status.
bool ReplaceFile(const std::string& path, TLinkRule links,
                 const std::function<bool(std::string& bytes)>& make,
                 struct stat* written = nullptr);

// Puts bytes under path when nothing is there yet, in one step through the
// temporary, so no half-written file is ever seen and a file that appears
// meanwhile is kept. False, with errno (EEXIST when a file is under the name),
// when nothing was written; a link, a pipe or a folder there is refused too.
bool CreateFileAtomically(const std::string& path, std::string_view bytes);

// The same for a marker that a crash may lose without harm (which PC has a
// diary open): whole before its name appears, on this machine and to the other
// clients of a file server, but not flushed to the disk, so a power cut may
// leave it empty or damaged. Its readers take such a file for no marker.
bool CreateMarkerFile(const std::string& path, std::string_view bytes);

// Creates the file at path, which must not exist yet, holding bytes, flushed and
// private. False, with errno (EEXIST when the name is taken), when it was not
// made; then nothing is left under the name.
bool WriteNewFile(const std::string& path, std::string_view bytes);

// Makes a file under the first free one of base, "<base>.1", "<base>.2", ...:
// make creates the named file, or fails with errno EEXIST when the name is
// taken. The name used, or empty when make failed for another reason.
std::string UseFreeName(const std::string& base,
                        const std::function<bool(const std::string& name)>& make);

// The temporary that a write of the file at target goes through.
std::string TemporaryPathOf(const std::string& target);

// True for the name of a temporary, of any file.
bool IsTemporaryName(std::string_view name);

// Removes the temporaries in folder that no running write holds, left by writes
// that were killed. Reads the whole folder once: for the program's start, never
// for a save.
void RemoveLeftoverTemporaries(const std::string& folder);

// The folder that holds path ("." for a bare name).
std::string FolderOf(const std::string& path);

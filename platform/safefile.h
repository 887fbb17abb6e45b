#pragma once
// Replacing a file's content so that a crash, a full disk or a short write never
// leaves a half-written file: the bytes go to a new file beside the old one, are
// flushed, and only then renamed over it. On failure the old file is untouched.
//
// Only a regular file, or nothing, is ever replaced. A symbolic link under the
// name is followed when it leads to a regular file; a link to a device, a pipe, a
// folder or nothing, and a device, pipe or folder under the name itself, make the
// write fail and stay as they are.

#include <optional>
#include <string>
#include <string_view>

enum class TLinkRule {
  AnyRegularFile,  // a link may lead anywhere, as a settings file kept elsewhere does
  StayInFolder,    // a link must lead to a file in the folder that holds the name
};

// The file that a write to path would replace: path itself when it is a regular
// file or nothing, the resolved target of an acceptable link, or nothing when the
// write must be refused (errno tells why).
std::optional<std::string> ResolveWriteTarget(const std::string& path, TLinkRule links);

// False, with errno set, when the bytes were not stored. Temporary files left by
// an earlier write of the same file that was killed before its rename are removed
// first; a write still running in another process keeps its own.
bool WriteFileAtomically(const std::string& path, std::string_view bytes,
                         TLinkRule links = TLinkRule::AnyRegularFile);

// Removes "<target>.XXXXXX" temporaries of target that no running write holds.
void RemoveLeftoverTemporaries(const std::string& target);

// True for a name of the temporaries' pattern: target's name, a dot, six letters
// or digits.
bool IsTemporaryName(std::string_view name, std::string_view targetName);

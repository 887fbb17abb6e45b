#pragma once
// The list of contents that every backup carries as its first member: what kind
// of backup it is (one child's diary or everything of the machine) and, for each
// other member, its size and SHA-256. A restore believes nothing of an archive
// that this list does not vouch for.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace keep {
// The member that holds the list.
inline constexpr std::string_view kManifestName = "wrenquill-backup.txt";
// The member that holds the settings: the child's section, or the whole file.
inline constexpr std::string_view kSettingsName = "WRENQIL.INI";
// The first line of every list; a later format gets a new number.
inline constexpr std::string_view kManifestHeader = "Wrenquill backup 1";
// The largest list read; 100,000 members fit several times over.
inline constexpr size_t kMaxManifestBytes = 16u << 20;
}  // namespace keep

struct TManifestEntry {
  std::string name;
  uint64_t size = 0;
  std::string sha256;  // 64 lower-case hex digits
  bool operator==(const TManifestEntry&) const = default;
};

struct TManifest {
  // The child whose diary this is; empty for a backup of every child.
  std::string childId;
  std::vector<TManifestEntry> entries;
};

// The SHA-256 of bytes as 64 lower-case hex digits.
std::string Sha256Hex(std::string_view bytes);

// The entry for a member holding bytes.
TManifestEntry MakeEntry(std::string name, std::string_view bytes);

std::string FormatManifest(const TManifest& manifest);

// False, with why set to a sentence for the person restoring, when text is not a
// list of this format: a wrong header, a line that does not parse, a name that a
// member may not have, or a name listed twice.
bool ParseManifest(std::string_view text, TManifest& manifest, std::string& why);

// True for a name a member of a backup may have: a plain file name, no folder
// part, nothing that climbs out of a folder, no control or non-ASCII character.
bool IsPlainMemberName(std::string_view name);

#pragma once
// Zip archives of a diary's files, over libzip (in a module of its own, loaded
// at the first archive made or read). Writing makes the whole archive
// in memory; reading takes the archive's bytes and gives every member, refusing
// anything a backup never holds: links, folders, encrypted or oddly packed
// members, and members larger than a limit. No widgets, no files written here.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace keep {
// No member of a backup is larger than this.
inline constexpr uint64_t kMaxMemberBytes = 64u << 20;
// Nor is a whole backup: ten years of pages take some 6 MB.
inline constexpr uint64_t kMaxArchiveBytes = 1ull << 30;
inline constexpr uint64_t kMaxMembers = 200000;
}  // namespace keep

struct TArchiveMember {
  std::string name;
  std::string bytes;
};

namespace keep {
class TZipReading;
}

// The archive holding members, in their order, deflated. False when libzip
// failed (out of memory) or could not be loaded, with why set.
bool BuildZip(const std::vector<TArchiveMember>& members, std::string& zip, std::string& why);

// A member as the archive's directory describes it, before it is read.
struct TArchiveEntry {
  std::string name;
  uint64_t size = 0;
  bool plainFile = true;  // false for a folder, a link or a device
};

class TArchiveReader {
public:
  TArchiveReader();
  ~TArchiveReader();
  TArchiveReader(const TArchiveReader&) = delete;
  TArchiveReader& operator=(const TArchiveReader&) = delete;

  // Opens the archive held in bytes, which must outlive the reader. False, with
  // why set, for bytes that are no zip archive (or when libzip could not be loaded).
  bool Open(std::string_view bytes, std::string& why);

  const std::vector<TArchiveEntry>& Entries() const;

  // Reads member i whole when it unpacks to exactly expected bytes; false for a
  // member that is longer or shorter, encrypted, or fails its CRC.
  bool Read(size_t i, uint64_t expected, std::string& out) const;

private:
  std::unique_ptr<keep::TZipReading> reading_;
};

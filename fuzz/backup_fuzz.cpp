// Backup archives: any bytes offered as a backup are either refused with a reason
// or give members that the list of contents vouches for, each of a plain name and
// of exactly its listed size and sum.

#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "keep/backup.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  TBackupContents contents;
  std::string why;
  if (!ReadBackup(bytes, contents, why)) {
    if (why.empty() || !contents.members.empty()) std::abort();
    return 0;
  }
  if (contents.members.size() != contents.manifest.entries.size()) std::abort();
  for (size_t i = 0; i < contents.members.size(); ++i) {
    const TArchiveMember& m = contents.members[i];
    const TManifestEntry& e = contents.manifest.entries[i];
    if (m.name != e.name || !IsPlainMemberName(m.name) || m.bytes.size() != e.size ||
        Sha256Hex(m.bytes) != e.sha256)
      std::abort();
  }
  return 0;
}

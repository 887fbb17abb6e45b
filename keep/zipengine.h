#pragma once
// The zip engine behind keep/archive.h, in a module of its own
// ("wrenquill-zip"): libzip and the libraries it brings are loaded only when a
// backup is made or read. No widgets.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

struct TArchiveMember;
struct TArchiveEntry;

namespace keep {

// An archive opened for reading; its bytes must outlive it.
class TZipReading {
public:
  virtual ~TZipReading() = default;
  virtual const std::vector<TArchiveEntry>& Entries() const = 0;
  // Member i whole when it unpacks to exactly expected bytes.
  virtual bool Read(size_t i, uint64_t expected, std::string& out) const = 0;
};

class TZipEngine {
public:
  virtual ~TZipEngine() = default;
  // False when libzip failed (out of memory).
  virtual bool Build(const std::vector<TArchiveMember>& members, std::string& zip) const = 0;
  // Null for bytes that are no zip archive, or one with more members than a backup has.
  virtual std::unique_ptr<TZipReading> Open(std::string_view bytes) const = 0;
};

inline constexpr const char* kZipModule = "wrenquill-zip";
inline constexpr const char* kZipEntry = "WrenquillZipEngine";

}  // namespace keep

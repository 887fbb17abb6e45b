// The zip engine over libzip, built as the module "wrenquill-zip".

#include <zip.h>

#include <sys/stat.h>

#include "keep/archive.h"
#include "keep/zipengine.h"
#include "platform/module.h"

namespace keep {
namespace {

// Diary text packs nearly as small at deflate's fastest level as at its default
// (2.6 MB against 2.5 MB for ten years of pages) in half the time.
constexpr zip_uint32_t kLevel = 1;

// Every member is a file for its owner alone, as the data folder's files are.
constexpr zip_uint32_t kMemberMode = S_IFREG | 0600;

class TZipError {
public:
  TZipError() { zip_error_init(&error_); }
  ~TZipError() { zip_error_fini(&error_); }
  TZipError(const TZipError&) = delete;
  TZipError& operator=(const TZipError&) = delete;
  zip_error_t* get() { return &error_; }

private:
  zip_error_t error_;
};

bool ReadSource(zip_source_t* src, std::string& out) {
  if (zip_source_open(src) < 0) return false;
  bool ok = zip_source_seek(src, 0, SEEK_END) == 0;
  const zip_int64_t size = ok ? zip_source_tell(src) : -1;
  ok = size >= 0 && zip_source_seek(src, 0, SEEK_SET) == 0;
  if (ok) {
    out.resize(static_cast<size_t>(size));
    ok = zip_source_read(src, out.data(), static_cast<zip_uint64_t>(size)) == size;
  }
  zip_source_close(src);
  return ok;
}

bool BuildZip(const std::vector<TArchiveMember>& members, std::string& zip) {
  TZipError error;
  zip_source_t* src = zip_source_buffer_create(nullptr, 0, 0, error.get());
  if (!src) return false;
  zip_source_keep(src);
  zip_t* za = zip_open_from_source(src, ZIP_TRUNCATE, error.get());
  if (!za) {
    zip_source_free(src);
    zip_source_free(src);
    return false;
  }
  bool ok = true;
  for (const TArchiveMember& m : members) {
    zip_source_t* data = zip_source_buffer(za, m.bytes.data(), m.bytes.size(), 0);
    const zip_int64_t i = data ? zip_file_add(za, m.name.c_str(), data, ZIP_FL_ENC_UTF_8) : -1;
    if (i < 0) {
      if (data) zip_source_free(data);
      ok = false;
      break;
    }
    const auto index = static_cast<zip_uint64_t>(i);
    ok = zip_set_file_compression(za, index, ZIP_CM_DEFLATE, kLevel) == 0 &&
         zip_file_set_external_attributes(za, index, 0, ZIP_OPSYS_UNIX, kMemberMode << 16) == 0;
    if (!ok) break;
  }
  if (!ok) {
    zip_discard(za);
    zip_source_free(src);
    return false;
  }
  ok = zip_close(za) == 0;
  if (!ok) zip_discard(za);
  ok = ok && ReadSource(src, zip);
  zip_source_free(src);
  return ok;
}

class TLibzipReading final : public TZipReading {
public:
  ~TLibzipReading() override {
    if (zip_) zip_discard(zip_);
  }
  bool Open(std::string_view bytes);
  const std::vector<TArchiveEntry>& Entries() const override { return entries_; }
  bool Read(size_t i, uint64_t expected, std::string& out) const override;

private:
  zip_t* zip_ = nullptr;
  std::vector<TArchiveEntry> entries_;
};

bool TLibzipReading::Open(std::string_view bytes) {
  TZipError error;
  zip_source_t* src = zip_source_buffer_create(bytes.data(), bytes.size(), 0, error.get());
  if (!src) return false;
  zip_ = zip_open_from_source(src, ZIP_RDONLY, error.get());
  if (!zip_) {
    zip_source_free(src);
    return false;
  }
  const zip_int64_t n = zip_get_num_entries(zip_, 0);
  if (n < 0 || static_cast<uint64_t>(n) > keep::kMaxMembers) return false;
  entries_.reserve(static_cast<size_t>(n));
  for (zip_int64_t i = 0; i < n; ++i) {
    const auto index = static_cast<zip_uint64_t>(i);
    zip_stat_t st;
    if (zip_stat_index(zip_, index, 0, &st) != 0 || !(st.valid & ZIP_STAT_NAME) ||
        !(st.valid & ZIP_STAT_SIZE))
      return false;
    TArchiveEntry e;
    e.name = st.name;
    e.size = st.size;
    zip_uint8_t opsys = 0;
    zip_uint32_t attributes = 0;
    if (zip_file_get_external_attributes(zip_, index, 0, &opsys, &attributes) != 0) return false;
    const zip_uint32_t type = (attributes >> 16) & S_IFMT;
    if (opsys == ZIP_OPSYS_UNIX && type != 0 && type != S_IFREG) e.plainFile = false;
    if (!e.name.empty() && e.name.back() == '/') e.plainFile = false;
    if ((st.valid & ZIP_STAT_ENCRYPTION_METHOD) && st.encryption_method != ZIP_EM_NONE)
      e.plainFile = false;
    if ((st.valid & ZIP_STAT_COMP_METHOD) && st.comp_method != ZIP_CM_STORE &&
        st.comp_method != ZIP_CM_DEFLATE)
      e.plainFile = false;
    entries_.push_back(std::move(e));
  }
  return true;
}

bool TLibzipReading::Read(size_t i, uint64_t expected, std::string& out) const {
  out.clear();
  if (!zip_ || i >= entries_.size() || !entries_[i].plainFile || entries_[i].size != expected ||
      expected > keep::kMaxMemberBytes)
    return false;
  zip_file_t* f = zip_fopen_index(zip_, i, 0);
  if (!f) return false;
  // One byte more than expected shows a member that unpacks to more than it says;
  // reading on to the end makes libzip check the CRC.
  out.resize(static_cast<size_t>(expected) + 1);
  uint64_t got = 0;
  bool ok = true;
  for (;;) {
    const zip_int64_t n = zip_fread(f, out.data() + got, out.size() - got);
    if (n < 0) {
      ok = false;
      break;
    }
    if (n == 0) break;
    got += static_cast<uint64_t>(n);
    if (got > expected) {
      ok = false;
      break;
    }
  }
  zip_fclose(f);
  ok = ok && got == expected;
  out.resize(ok ? static_cast<size_t>(expected) : 0);
  return ok;
}

class TLibzipEngine final : public TZipEngine {
public:
  bool Build(const std::vector<TArchiveMember>& members, std::string& zip) const override {
    return BuildZip(members, zip);
  }
  std::unique_ptr<TZipReading> Open(std::string_view bytes) const override {
    auto reading = std::make_unique<TLibzipReading>();
    if (!reading->Open(bytes)) return nullptr;
    return reading;
  }
};

}  // namespace
}  // namespace keep

WQ_MODULE_ENTRY const keep::TZipEngine* WrenquillZipEngine() {
  static const keep::TLibzipEngine engine;
  return &engine;
}

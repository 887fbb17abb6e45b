/*
 * Zip work goes to an engine fetched through LoadModule; building and opening both give up with a
 * reason when it cannot be had. Open has to succeed before a reader gives anything, since Entries
 * and Read go through the reading it keeps and otherwise answer with an empty list and false.
 */
#include "keep/archive.h"

#include "keep/keepmessages.h"
#include "keep/zipengine.h"
#include "platform/module.h"
#include "resources/strings.h"

namespace {

// The engine, or null with why saying that it could not be loaded.
const keep::TZipEngine* Engine(std::string& why) {
  std::string error;
  const auto* engine = LoadModule<const keep::TZipEngine>(keep::kZipModule, keep::kZipEntry, error);
  if (!engine) why = FormatString(keep::kMsgPartMissing, {error});
  return engine;
}

}  // namespace

bool BuildZip(const std::vector<TArchiveMember>& members, std::string& zip, std::string& why) {
  const keep::TZipEngine* engine = Engine(why);
  if (!engine) return false;
  why = FormatString(keep::kMsgCannotWrite, {});
  return engine->Build(members, zip);
}

TArchiveReader::TArchiveReader() = default;
TArchiveReader::~TArchiveReader() = default;

bool TArchiveReader::Open(std::string_view bytes, std::string& why) {
  if (bytes.size() > keep::kMaxArchiveBytes) {
    why = FormatString(keep::kMsgTooLarge, {});
    return false;
  }
  const keep::TZipEngine* engine = Engine(why);
  if (!engine) return false;
  // Set before the attempt, so why holds this text after a success too; only the returned bool
  // tells the outcome.
  why = FormatString(keep::kMsgNotBackup, {});
  reading_ = engine->Open(bytes);
  return reading_ != nullptr;
}

const std::vector<TArchiveEntry>& TArchiveReader::Entries() const {
  // Static, so the returned reference stays valid when nothing is open.
  static const std::vector<TArchiveEntry> none;
  return reading_ ? reading_->Entries() : none;
}

bool TArchiveReader::Read(size_t i, uint64_t expected, std::string& out) const {
  out.clear();
  return reading_ && reading_->Read(i, expected, out);
}

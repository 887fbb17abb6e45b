// Recovery copies: any bytes under the copy's name give no copy or a copy of one of
// the child's own pages that a page can hold, and what decodes encodes back to
// the same bytes.

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "data/entryfile.h"
#include "find/entrylist.h"
#include "recovery/recoverycopy.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzedDataProvider in(data, size);
  const auto key = in.ConsumeIntegral<int16_t>();
  const std::string bytes = in.ConsumeRemainingBytesAsString();
  const std::optional<TRecovered> copy = DecodeRecoveryCopy(bytes, "abc", key);
  if (!copy) return 0;
  if (copy->pageName != "CHEST.abc" && !IsListedName(copy->pageName, "abc")) std::abort();
  if (copy->pageName.find('/') != std::string::npos) std::abort();
  if (copy->text.size() > static_cast<size_t>(pagefile::kMaxText)) std::abort();
  if (copy->text.find('\0') != std::string::npos) std::abort();
  if (EncodeRecoveryCopy(copy->pageName, copy->text, key) != bytes) std::abort();
  return 0;
}

// Page files: any bytes under a page's name open as a page or as unreadable, and
// whatever opens saves and opens again as the same text.

#include <fuzzer/FuzzedDataProvider.h>

#include <unistd.h>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "data/entryfile.h"
#include "data/scrambler.h"

namespace {

std::string Folder() {
  const char* shm = "/dev/shm";
  std::string base = ::access(shm, W_OK) == 0 ? shm : "/tmp";
  std::string tmpl = base + "/wq-pagefuzz-XXXXXX";
  if (!::mkdtemp(tmpl.data())) std::abort();
  return tmpl;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string folder = Folder();
  FuzzedDataProvider in(data, size);
  const auto key = in.ConsumeIntegral<int16_t>();
  const bool viaFile = in.ConsumeBool();
  // Sometimes the bytes repeat up to a length around the load limit, which no
  // input of the fuzzer's usual size reaches.
  const int around = in.ConsumeIntegralInRange(0, 3);
  std::string bytes = in.ConsumeRemainingBytesAsString();
  if (around > 0 && !bytes.empty()) {
    const size_t length = static_cast<size_t>(pagefile::kLoadLimit) - 2 + around;
    while (bytes.size() < length) bytes += bytes.substr(0, length - bytes.size());
  }

  const TPageLoad load = DecodePage(bytes, key);
  if (load.state == TPageRead::Missing) std::abort();
  if (load.state == TPageRead::Unreadable) {
    if (bytes.size() < static_cast<size_t>(pagefile::kLoadLimit) &&
        bytes.find('\0') == std::string::npos)
      std::abort();
    return 0;
  }
  if (load.text.size() != bytes.size()) std::abort();
  // Scrambling what was read gives the file's bytes back.
  std::string again = load.text;
  ScrambleText(again, key);
  if (again != bytes) std::abort();
  // And the other way round: the bytes taken as text survive a scramble.
  std::string text = bytes;
  ScrambleText(text, key);
  UnscrambleText(text, key);
  if (text != bytes) std::abort();

  if (viaFile) {
    const std::string path = folder + "/010203.abc";
    std::string page = load.text;
    if (!WritePageFile(path, key, page, false).ok || page != load.text) std::abort();
    const TPageLoad back = ReadPageFile(path, key);
    if (back.state != TPageRead::Read || back.text != load.text) std::abort();
  }
  return 0;
}

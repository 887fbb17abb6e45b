// Any page may be read aloud: whatever its bytes, its sentences come in order,
// inside the page, none longer than the engine is handed at once, none starting
// or ending with a blank, and every byte that is not a blank is in one of them.

#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "speech/speechengine.h"

namespace {
bool Blank(unsigned char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == 0xA0; }
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::size_t covered = 0;
  for (const speech::TTextSpan& s : speech::Sentences(text)) {
    if (s.length == 0 || s.length > speech::kMaxSentenceBytes) std::abort();
    if (s.start < covered || s.start + s.length > size) std::abort();
    if (Blank(text[s.start]) || Blank(text[s.start + s.length - 1])) std::abort();
    for (std::size_t i = covered; i < s.start; ++i)
      if (!Blank(text[i])) std::abort();
    covered = s.start + s.length;
  }
  for (std::size_t i = covered; i < size; ++i)
    if (!Blank(text[i])) std::abort();
  return 0;
}

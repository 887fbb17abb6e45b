// Settings files come from anywhere: another program, an old copy, a hand edit.
// Reading must never fail, and a write must change exactly the value written.

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/profile.h"

namespace {

bool Blank(char c) { return c == ' ' || c == '\t'; }

bool SameName(std::string_view a, std::string_view b) {
  auto trim = [](std::string_view s) {
    while (!s.empty() && Blank(s.front())) s.remove_prefix(1);
    while (!s.empty() && Blank(s.back())) s.remove_suffix(1);
    return s;
  };
  a = trim(a);
  b = trim(b);
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    unsigned char x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[i]);
    if (x < 128) x = static_cast<unsigned char>(std::tolower(x));
    if (y < 128) y = static_cast<unsigned char>(std::tolower(y));
    if (x != y) return false;
  }
  return true;
}

// The names a write accepts: something besides blanks, not opening like a
// comment or a section, none of the forbidden characters.
bool Writable(std::string_view name, std::string_view forbidden) {
  std::string_view t = name;
  while (!t.empty() && Blank(t.front())) t.remove_prefix(1);
  if (t.empty() || t.front() == ';' || t.front() == '[') return false;
  return name.find_first_of(forbidden) == std::string_view::npos;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace std::string_view_literals;
  FuzzedDataProvider in(data, size);
  const std::string section = in.ConsumeRandomLengthString(16);
  const std::string key = in.ConsumeRandomLengthString(16);
  const std::string value = in.ConsumeRandomLengthString(32);
  const std::string content = in.ConsumeRemainingBytesAsString();

  const auto found = profile_text::Lookup(content, section, key);
  profile_text::ParseInt(found.value_or(content));

  // The section's entries agree with what Lookup gives for each of their keys.
  const auto entries = profile_text::SectionEntries(content, section);
  for (size_t i = 0; i < entries.size(); ++i) {
    bool first = true;
    for (size_t j = 0; j < i && first; ++j) first = !SameName(entries[j].first, entries[i].first);
    if (!first) continue;
    const auto v = profile_text::Lookup(content, section, entries[i].first);
    if (!v || *v != entries[i].second) std::abort();
  }

  if (!Writable(section, "[]\r\n\0"sv) || !Writable(key, "=\r\n\0"sv) ||
      value.find_first_of("\r\n\0"sv) != std::string::npos)
    return 0;
  const std::string out = profile_text::Update(content, section, key, value);
  // The value reads back as written...
  if (profile_text::Lookup(out, section, key) != value) std::abort();
  // ...every other key of the section reads as before...
  for (const auto& [k, v] : entries) {
    if (SameName(k, key)) continue;
    if (profile_text::Lookup(out, section, k) != profile_text::Lookup(content, section, k))
      std::abort();
  }
  // ...and so does the same key in a section of another name.
  if (!SameName(section, "x") &&
      profile_text::Lookup(out, "x", key) != profile_text::Lookup(content, "x", key))
    std::abort();
  // A byte-order mark stays first.
  if (content.rfind("\xEF\xBB\xBF", 0) == 0 && out.rfind("\xEF\xBB\xBF", 0) != 0) std::abort();
  // Writing the same value again changes nothing.
  if (profile_text::Update(out, section, key, value) != out) std::abort();
  return 0;
}

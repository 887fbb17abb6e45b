#pragma once
// A diary of many years for the finding benchmarks: one entry per day from
// 1 January 1981 on, each about 1.5 KB of plain words in CR LF lines, scrambled
// as the editor saves them; one entry in `every` holds the word. Optionally the
// same texts unscrambled in a second folder, for tools that cannot unscramble.

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "data/entrydate.h"
#include "data/scrambler.h"

namespace findcorpus {

inline std::string EntryText(uint32_t seed, bool withWord, const std::string& word) {
  static const char* const kWords[] = {
      "today", "we",      "went",   "to",       "the",   "lake", "and",    "saw",   "ducks",
      "Anna",  "said",    "it",     "was",      "cold",  "but",  "sunny",  "after", "school",
      "I",     "read",    "a",      "book",     "about", "owls", "dinner", "had",   "soup",
      "my",    "brother", "played", "football", "in",    "park", "Granny", "came",  "visit"};
  constexpr size_t kCount = sizeof kWords / sizeof kWords[0];
  std::string text;
  uint32_t x = seed * 2654435761u + 12345u;
  size_t line = 0;
  const size_t wordAt = 700 + seed % 600;
  while (text.size() < 1500) {
    x = x * 1103515245u + 12345u;
    if (withWord && text.size() >= wordAt && text.find(word) == std::string::npos) {
      text += word;
    } else {
      text += kWords[(x >> 16) % kCount];
    }
    line += 1;
    text += line % 12 == 0 ? "\r\n" : " ";
  }
  return text;
}

// Writes count entries of id; returns their names in date order.
inline std::vector<std::string> Write(const std::string& dir, const std::string& plainDir,
                                      const std::string& id, int16_t key, int count,
                                      const std::string& word, int every) {
  std::vector<std::string> names;
  constexpr int kDated = 36500;
  for (int i = 0; i < count; ++i) {
    // 365 days a year, 29 February left out, so a hundred years of names differ;
    // beyond them, names without a date ("x00000.abc"), which the lists take too.
    int doy = i % 365, month = 1;
    while (doy >= DaysInMonth(month, 2001)) doy -= DaysInMonth(month++, 2001);
    const TEntryDate date{static_cast<int16_t>(1981 + i / 365), static_cast<uint8_t>(doy + 1),
                          static_cast<uint8_t>(month)};
    char undated[16];
    std::snprintf(undated, sizeof undated, "x%05d.", i - kDated);
    const std::string name = i < kDated ? MakeEntryName(date, id) : undated + id;
    std::string text = EntryText(static_cast<uint32_t>(i), i % every == every / 2, word);
    if (!plainDir.empty()) std::ofstream(plainDir + name, std::ios::binary) << text;
    ScrambleText(text, key);
    std::ofstream(dir + name, std::ios::binary) << text;
    names.push_back(name);
  }
  return names;
}

}  // namespace findcorpus

#pragma once
// Versions of a page for tests that write a page again and again and then ask
// which version the file holds: each starts with its number and has a length
// and bytes of its own, so a cut or mixed file shows.

#include <cstdlib>
#include <string>

inline std::string PageVersion(int v) {
  std::string text = "v" + std::to_string(v) + ";";
  const size_t length = 2000 + static_cast<size_t>(v) * 7919 % 40000;
  while (text.size() < length) text += static_cast<char>('a' + (text.size() + v) % 26);
  text += "\r\nend " + std::to_string(v);
  return text;
}

// The version a page's text is, or -1 when it is no whole version.
inline int PageVersionOf(const std::string& text) {
  if (text.size() < 2 || text[0] != 'v') return -1;
  const int v = std::atoi(text.c_str() + 1);
  return PageVersion(v) == text ? v : -1;
}

#pragma once
// Raw file access for tests, beside the code under test rather than through
// it: names are taken byte for byte, contents whole.

#include <fstream>
#include <sstream>
#include <string>

// The whole file, or "<missing>" when it cannot be read.
inline std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return "<missing>";
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Replaces the file with bytes; false when it could not be written whole.
[[nodiscard]] inline bool WriteAll(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out.flush());
}

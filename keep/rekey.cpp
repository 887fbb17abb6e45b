#include "keep/rekey.h"

#include "data/scrambler.h"

std::string VerifierOfKey(int16_t key) {
  std::string v(scramble::kVerifier);
  ScrambleText(v, key);
  return v;
}

std::optional<int16_t> KeyOfVerifier(std::string_view stored) {
  if (stored.size() != scramble::kVerifier.size()) return std::nullopt;
  for (int16_t key = 1; key < scramble::kModulus; ++key)
    if (VerifierOfKey(key) == stored) return key;
  return std::nullopt;
}

void Rekey(std::string& bytes, int16_t from, int16_t to) {
  if (from == to) return;
  UnscrambleText(bytes, from);
  ScrambleText(bytes, to);
}

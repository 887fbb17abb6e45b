#pragma once
// Keys recovered from stored password checks, and pages moved from one key to
// another. A stored check is the fixed verifier text scrambled with the key, so
// the key is the one of the few possible keys that gives it back.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// The key whose verifier is stored; nothing when no key gives it.
std::optional<int16_t> KeyOfVerifier(std::string_view stored);

// The stored check of key.
std::string VerifierOfKey(int16_t key);

// A page file's bytes, scrambled with from, scrambled with to instead.
void Rekey(std::string& bytes, int16_t from, int16_t to);

#include "data/scrambler.h"

#include "data/settings.h"
#include "platform/profile.h"

#include <cstring>

namespace {

using namespace scramble;

// Keys outside 1 to kModulus - 1 never come from KeyFromText; folding any key
// into 0 to kSpan - 1 keeps every byte inside the span, so a bad key can neither
// turn a byte into zero nor break the round trip.
unsigned char SpanStep(int16_t key) {
  return static_cast<unsigned char>(((key % kSpan) + kSpan) % kSpan);
}

inline unsigned char Forward(unsigned char c, unsigned char step) {
  if (c < kLo || c > kHi) return c;
  const int v = c + step;
  return static_cast<unsigned char>(v > kHi ? v - kSpan : v);
}

inline unsigned char Backward(unsigned char c, unsigned char step) {
  if (c < kLo || c > kHi) return c;
  const int v = c - step;
  return static_cast<unsigned char>(v < kLo ? v + kSpan : v);
}

// The shift of every code for one key, worked out once per call: a page is
// then one table look-up per byte.
class TShiftTable {
public:
  TShiftTable(unsigned char (*shift)(unsigned char, unsigned char), int16_t key) {
    const unsigned char step = SpanStep(key);
    for (int c = 0; c < 256; ++c) map_[c] = shift(static_cast<unsigned char>(c), step);
  }
  char operator()(char c) const { return static_cast<char>(map_[static_cast<unsigned char>(c)]); }

private:
  unsigned char map_[256];
};

void ShiftUntilZero(char* text, const TShiftTable& shift) {
  if (!text) return;
  for (; *text; ++text) *text = shift(*text);
}

void ShiftAll(std::string& text, const TShiftTable& shift) {
  for (char& c : text) c = shift(c);
}

}  // namespace

int16_t KeyFromText(std::string_view text) {
  uint16_t sum = 0;  // unsigned, so the wrap-around is defined; read back as signed
  for (char ch : text) {
    if (ch == '\0') break;
    const int c = static_cast<signed char>(ch);
    sum = static_cast<uint16_t>(sum + c * c);
  }
  int rem = static_cast<int16_t>(sum) % kModulus;
  if (rem < 0) rem = -rem;
  if (rem == 0) rem = kFallbackKey;
  return static_cast<int16_t>(rem);
}

void ScrambleText(char* text, int16_t key) { ShiftUntilZero(text, TShiftTable(Forward, key)); }
void UnscrambleText(char* text, int16_t key) { ShiftUntilZero(text, TShiftTable(Backward, key)); }
void ScrambleText(std::string& text, int16_t key) { ShiftAll(text, TShiftTable(Forward, key)); }
void UnscrambleText(std::string& text, int16_t key) { ShiftAll(text, TShiftTable(Backward, key)); }

bool StorePassword(TProfile& settings, std::string_view id, std::string_view password,
                   std::string_view name) {
  char verifier[settings::kVerifierSize] = {};
  static_assert(kVerifier.size() < sizeof verifier);
  std::memcpy(verifier, kVerifier.data(), kVerifier.size());
  ScrambleText(verifier, KeyFromText(password));
  // One update, so a diary never has a password without its name.
  return settings.WriteStrings(id, {{settings::kPassword, verifier}, {settings::kName, name}});
}

int16_t CheckPassword(const TProfile& settings, std::string_view id, std::string_view password,
                      std::string& name) {
  const int16_t key = KeyFromText(password);
  char stored[settings::kVerifierSize] = {};
  settings.GetString(id, settings::kPassword, "", stored, settings::kVerifierSize);
  // Read before any outcome, so a wrong password still greets the child by name.
  // Read whole, so that CutName knows whether it was cut.
  char nameBuf[settings::kPathSize] = {};
  settings.GetString(id, settings::kName, "", nameBuf, settings::kPathSize);
  name = CutName(nameBuf);

  if (stored[0] == '\0') return kPasswordUnknownId;
  UnscrambleText(stored, key);
  return std::string_view(stored) == kVerifier ? kPasswordRight : kPasswordWrong;
}

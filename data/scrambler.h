#pragma once
// Light scrambling of page text and the password verifier. Every byte inside one
// span of codes is rotated inside that span by a key taken from the password;
// every other byte (blanks, line breaks, codes 128 to 255) passes unchanged.
//
// The constants below are part of the stored format: verifiers and pages written
// with one set of values read back only with the same set. Never change them.

#include <cstdint>
#include <string>
#include <string_view>

class TProfile;

namespace scramble {
// The span: '0' to 'z' holds the digits, both alphabets and the codes between
// them. Blanks, quotes and control codes lie outside it, so a scrambled verifier
// never gains a quote or a blank at its ends and reads back from the settings
// file unchanged.
inline constexpr unsigned char kLo = '0';
inline constexpr unsigned char kHi = 'z';
inline constexpr int kSpan = kHi - kLo + 1;  // 75
// Keys run from 1 to kModulus - 1.
inline constexpr int kModulus = 71;
// The key of a text whose derivation gives 0.
inline constexpr int kFallbackKey = 13;
// The fixed verifier text: 19 characters, all inside the span.
inline constexpr std::string_view kVerifier = "WrenquillVerifier19";
}  // namespace scramble

// The key of a text: the 16-bit wrapped sum of the squares of its signed bytes,
// reduced modulo kModulus, made positive, and kFallbackKey instead of 0.
int16_t KeyFromText(std::string_view text);

// Both shifts work in place, stop at a zero byte, and never change the length.
void ScrambleText(char* text, int16_t key);
void UnscrambleText(char* text, int16_t key);
// The same for a whole buffer of known length (page text holds no zero byte).
void ScrambleText(std::string& text, int16_t key);
void UnscrambleText(std::string& text, int16_t key);

// Results of CheckPassword.
inline constexpr int16_t kPasswordUnknownId = 1;
inline constexpr int16_t kPasswordRight = 0;
inline constexpr int16_t kPasswordWrong = -1;

// Writes the verifier scrambled with the password's key as Password, then the
// display name as Name, in section id, in one update of the settings file.
// Returns true only when both reached it; otherwise neither did.
bool StorePassword(TProfile& settings, std::string_view id, std::string_view password,
                   std::string_view name);

// Reads section id's verifier and Name (name receives at most 19 characters on
// every call, whatever the result) and tells whether password opens it.
int16_t CheckPassword(const TProfile& settings, std::string_view id, std::string_view password,
                      std::string& name);

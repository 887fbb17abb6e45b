#pragma once
// Each child's choice of how pages are read aloud, kept in the child's section
// of WRENQIL.INI: the speed, the voice, and whether spelling suggestions are
// spoken. No widgets.

#include <string>
#include <string_view>

#include "speech/speechengine.h"

class TProfile;

namespace speech {
inline constexpr std::string_view kKeySpeed = "ReadAloudSpeed";  // "Slow" or "Normal"
inline constexpr std::string_view kKeyVoice = "ReadAloudVoice";  // a voice identifier; empty: the language's own
inline constexpr std::string_view kKeySpeakSuggestions = "SpeakSuggestions";  // 1 or 0
inline constexpr std::string_view kSpeedSlow = "Slow";
inline constexpr std::string_view kSpeedNormal = "Normal";

struct TSpeechChoice {
  bool slow = false;
  std::string voice;
  bool speakSuggestions = true;
  bool operator==(const TSpeechChoice&) const = default;
};

// Missing or unknown values read as their defaults: normal speed, the
// language's own voice, suggestions spoken.
TSpeechChoice ReadSpeechChoice(const TProfile& settings, std::string_view id);
// All three values in one update, or none.
bool WriteSpeechChoice(TProfile& settings, std::string_view id, const TSpeechChoice& choice);

// The language of the desktop's locale, in the engine's form ("en-us").
std::string SystemLanguage();
// What the engine is asked for: the child's choice in the desktop's language.
TSpeechOptions OptionsFor(const TSpeechChoice& choice);
}  // namespace speech

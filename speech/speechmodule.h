#pragma once
// The speech engine (eSpeak NG) and the sound output (PulseAudio) behind
// speech/speechengine.h and speech/soundoutput.h, in a module of their own
// ("wrenquill-speech"): their libraries are loaded at the first reading aloud
// or choice of voice, not when the program starts. No widgets.

#include <atomic>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "speech/soundoutput.h"
#include "speech/speechengine.h"

namespace speech {

// A sentence to speak: its bytes in the whole text and its characters.
struct TSentenceText {
  std::size_t start = 0;
  std::size_t length = 0;
  std::wstring text;
};

class TSpeechEngine {
public:
  virtual ~TSpeechEngine() = default;
  // 0 when the engine cannot start (its voice data cannot be read).
  virtual int SampleRate() = 0;
  virtual std::string VoiceFor(const TSpeechOptions& options) = 0;
  virtual std::vector<TVoice> Voices(std::string_view language) = 0;
  // Speaks sentences of win1252 in order; the words are reported in bytes of win1252.
  virtual TRenderResult Render(std::string_view win1252, const std::vector<TSentenceText>& sentences,
                               const TSpeechOptions& options, TSpeechSink& sink,
                               const std::atomic<bool>& stop) = 0;
  virtual std::unique_ptr<TSoundOutput> MakeOutput() = 0;
};

inline constexpr const char* kSpeechModule = "wrenquill-speech";
inline constexpr const char* kSpeechEntry = "WrenquillSpeechEngine";

// The blanks between words and sentences.
inline bool IsSpeechBlank(unsigned char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == 0xA0;
}

// The output over PulseAudio, inside the module.
std::unique_ptr<TSoundOutput> MakePulseStream();

}  // namespace speech

#pragma once
// Speech rendered to memory with eSpeak NG: Windows-1252 text in, 16-bit mono
// samples and the place of every spoken word out. The text is spoken a sentence
// at a time, so the first sound of a long page is ready as soon as its first
// sentence is. Free of widgets; it may run on any thread (the engine is one per
// process, and its use is taken in turns).

#include <atomic>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace speech {

// Reading speeds, in words per minute.
inline constexpr int kNormalRate = 160;
inline constexpr int kSlowRate = 115;

struct TVoice {
  std::string identifier;  // the engine's own name for it, "gmw/en-US"
  std::string name;        // what the child sees, "English (America)"
  std::string language;    // "en-us"
  bool operator==(const TVoice&) const = default;
};

struct TSpeechOptions {
  bool slow = false;
  // A voice identifier; empty, or a voice that is not installed, means the best
  // voice for language.
  std::string voice;
  std::string language = "en";
};

// A word as it is spoken: its bytes in the text that was given, and the first
// sample of the sound that says it. Short words the engine says together with
// the one before belong to it ("on the"); blanks and signs after it do not.
struct TSpokenWord {
  std::size_t start = 0;
  std::size_t length = 0;
  std::int64_t sample = 0;
  bool operator==(const TSpokenWord&) const = default;
};

// A stretch of the text, in bytes.
struct TTextSpan {
  std::size_t start = 0;
  std::size_t length = 0;
  bool operator==(const TTextSpan&) const = default;
};

// Where the rendered speech goes. A word comes at the latest with the samples
// that begin the word after it.
class TSpeechSink {
public:
  virtual ~TSpeechSink() = default;
  virtual void Word(const TSpokenWord& word) = 0;
  // False stops the rendering.
  virtual bool Samples(std::span<const std::int16_t> samples) = 0;
};

enum class TRenderResult { Done, Stopped, NoVoice };

// The engine lives in a module loaded at its first use (platform/module.h);
// true when it can be loaded.
bool EngineLoads();

// The sample rate of everything rendered; 0 when the engine cannot start.
int SampleRate();

// Installed voices that can speak language ("en" or "en-us"), the best first;
// every installed voice when language is empty.
std::vector<TVoice> Voices(std::string_view language);

// The voice options speak with: the chosen one when it is installed, else the
// best for the language, then for its main language ("en" for "en-us"), then
// English; empty when no voice is installed at all.
std::string VoiceFor(const TSpeechOptions& options);

// A language without its region: "en" for "en-us".
std::string MainLanguage(std::string_view language);

// The language a locale name stands for: "en_US.UTF-8" gives "en-us", "de_DE"
// gives "de-de"; "C" and "POSIX" give "en".
std::string LanguageOfLocale(std::string_view localeName);

// The sentences of win1252 text, in order, as they are handed to the engine: a
// sentence ends after ".", "!" or "?" before a blank or a line break, at an
// empty line, or (for text that never ends one) at the last blank before
// kMaxSentenceBytes. Stretches with nothing to say are left out.
inline constexpr std::size_t kMaxSentenceBytes = 400;
std::vector<TTextSpan> Sentences(std::string_view win1252);

// Renders win1252 text into sink, sentence by sentence, until the end, until
// stop is set (checked at every block of samples) or until the sink refuses.
// Word positions are bytes of win1252. Empty text, or text with nothing to say,
// renders nothing and is Done.
TRenderResult Render(std::string_view win1252, const TSpeechOptions& options, TSpeechSink& sink,
                     const std::atomic<bool>& stop);

}  // namespace speech

// The speech engine over eSpeak NG and the sound output, built as the module
// "wrenquill-speech".

#include <espeak-ng/speak_lib.h>

#include <algorithm>
#include <cctype>
#include <mutex>
#include <optional>

#include "platform/module.h"
#include "speech/speechmodule.h"

namespace speech {
namespace {

// The engine keeps its state in the library itself: one user at a time.
std::mutex gEngineMutex;
int gSampleRate = 0;  // 0 before the first start, -1 when the engine could not start
std::string gCurrentVoice;
int gCurrentRate = 0;

// The rendering under way, for the engine's callback.
struct TRender {
  TSpeechSink* sink = nullptr;
  const std::atomic<bool>* stop = nullptr;
  std::size_t offset = 0;       // the sentence's first byte in the whole text
  std::size_t textLength = 0;   // bytes of the whole text
  std::int64_t base = 0;        // samples before this sentence
  std::int64_t delivered = 0;   // samples of this sentence so far
  bool halted = false;
  // The engine says some short words together with the one before ("on the"),
  // so a word reaches up to the next one the engine names; it is handed on once
  // that one, or the sentence's end, is known.
  std::optional<TSpokenWord> pending;
  std::string_view text;
};
TRender* gRender = nullptr;


// Hands on the waiting word, reaching to end but not over the blanks and signs
// before it.
void FinishWord(TRender& r, std::size_t end) {
  if (!r.pending) return;
  TSpokenWord w = *r.pending;
  r.pending.reset();
  while (end > w.start + w.length &&
         (IsSpeechBlank(r.text[end - 1]) || std::ispunct(static_cast<unsigned char>(r.text[end - 1]))))
    --end;
  w.length = std::max(w.length, end - w.start);
  r.sink->Word(w);
}

// Called by the engine, on the rendering thread, with each block of samples
// and the events that belong to it. Returning 1 ends the rendering.
int OnSynth(short* wav, int count, espeak_EVENT* events) {
  TRender& r = *gRender;
  for (espeak_EVENT* e = events; e && e->type != espeakEVENT_LIST_TERMINATED; ++e) {
    if (e->type != espeakEVENT_WORD) continue;
    // Positions count characters from 1; each Windows-1252 byte is one character.
    const std::size_t start = r.offset + static_cast<std::size_t>(std::max(0, e->text_position - 1));
    if (start >= r.textLength) continue;
    const std::size_t length = std::min<std::size_t>(std::max(0, e->length), r.textLength - start);
    // A second name for the same place (a number said in parts) adds nothing.
    if (r.pending && start <= r.pending->start) continue;
    const std::int64_t sample = r.base + static_cast<std::int64_t>(e->audio_position) * gSampleRate / 1000;
    FinishWord(r, start);
    r.pending = TSpokenWord{start, length, sample};
  }
  if (wav && count > 0) {
    if (!r.sink->Samples({reinterpret_cast<const std::int16_t*>(wav), static_cast<std::size_t>(count)}))
      r.halted = true;
    r.delivered += count;
  }
  if (r.stop->load()) r.halted = true;
  return r.halted ? 1 : 0;
}

// Starts the engine once; false when its voice data cannot be read.
bool StartEngine() {
  if (gSampleRate == 0) {
    // The engine may not end the program when its data is missing.
    const int rate = espeak_Initialize(AUDIO_OUTPUT_SYNCHRONOUS, 20, nullptr,
                                       espeakINITIALIZE_DONT_EXIT);
    gSampleRate = rate > 0 ? rate : -1;
    if (gSampleRate > 0) espeak_SetSynthCallback(OnSynth);
  }
  return gSampleRate > 0;
}

std::vector<TVoice> ListVoices(std::string_view language) {
  std::vector<TVoice> out;
  const std::string lang(language);
  espeak_VOICE spec{};
  spec.languages = lang.c_str();
  const espeak_VOICE** voices = espeak_ListVoices(lang.empty() ? nullptr : &spec);
  for (int i = 0; voices && voices[i]; ++i) {
    const espeak_VOICE& v = *voices[i];
    const std::string_view id = v.identifier ? v.identifier : "";
    // Variants are not voices, and MBROLA voices need a program that is not part of
    // the engine.
    if (id.empty() || id.starts_with("mb/") || id.starts_with("!v/")) continue;
    out.push_back({std::string(id), v.name ? v.name : std::string(id),
                   v.languages && v.languages[0] ? std::string(v.languages + 1) : std::string()});
  }
  return out;
}

std::string PickVoice(const TSpeechOptions& options) {
  if (!options.voice.empty()) {
    for (const TVoice& v : ListVoices({}))
      if (v.identifier == options.voice) return v.identifier;
  }
  std::string lang = options.language;
  for (;;) {
    if (auto voices = ListVoices(lang); !voices.empty()) return voices.front().identifier;
    const auto dash = lang.rfind('-');
    if (dash != std::string::npos) {
      lang.resize(dash);
    } else if (lang != "en") {
      lang = "en";
    } else {
      return {};
    }
  }
}

int EngineSampleRate() {
  std::lock_guard lock(gEngineMutex);
  return StartEngine() ? gSampleRate : 0;
}

std::string EngineVoiceFor(const TSpeechOptions& options) {
  std::lock_guard lock(gEngineMutex);
  return StartEngine() ? PickVoice(options) : std::string();
}

std::vector<TVoice> EngineVoices(std::string_view language) {
  std::lock_guard lock(gEngineMutex);
  if (!StartEngine()) return {};
  return ListVoices(language);
}

TRenderResult EngineRender(std::string_view win1252, const std::vector<TSentenceText>& sentences,
                           const TSpeechOptions& options, TSpeechSink& sink,
                           const std::atomic<bool>& stop) {
  if (sentences.empty()) return TRenderResult::Done;

  std::lock_guard lock(gEngineMutex);
  if (!StartEngine()) return TRenderResult::NoVoice;
  const std::string voice = PickVoice(options);
  if (voice.empty()) return TRenderResult::NoVoice;
  if (voice != gCurrentVoice) {
    if (espeak_SetVoiceByName(voice.c_str()) != EE_OK) return TRenderResult::NoVoice;
    gCurrentVoice = voice;
    gCurrentRate = 0;  // a new voice starts at its own speed
  }
  const int rate = options.slow ? kSlowRate : kNormalRate;
  if (rate != gCurrentRate) {
    espeak_SetParameter(espeakRATE, rate, 0);
    gCurrentRate = rate;
  }

  TRender render;
  render.sink = &sink;
  render.stop = &stop;
  render.textLength = win1252.size();
  render.text = win1252;
  gRender = &render;
  for (const TSentenceText& s : sentences) {
    if (stop.load()) break;
    const std::wstring& wide = s.text;
    render.offset = s.start;
    render.delivered = 0;
    espeak_Synth(wide.c_str(), (wide.size() + 1) * sizeof(wchar_t), 0, POS_CHARACTER, 0,
                 espeakCHARS_WCHAR | espeakENDPAUSE, nullptr, nullptr);
    render.base += render.delivered;
    if (render.halted) break;
    FinishWord(render, s.start + s.length);
  }
  gRender = nullptr;
  return (render.halted || stop.load()) ? TRenderResult::Stopped : TRenderResult::Done;
}

class TEspeakEngine final : public TSpeechEngine {
public:
  int SampleRate() override { return EngineSampleRate(); }
  std::string VoiceFor(const TSpeechOptions& options) override { return EngineVoiceFor(options); }
  std::vector<TVoice> Voices(std::string_view language) override { return EngineVoices(language); }
  TRenderResult Render(std::string_view win1252, const std::vector<TSentenceText>& sentences,
                       const TSpeechOptions& options, TSpeechSink& sink,
                       const std::atomic<bool>& stop) override {
    return EngineRender(win1252, sentences, options, sink, stop);
  }
  std::unique_ptr<TSoundOutput> MakeOutput() override { return MakePulseStream(); }
};

}  // namespace
}  // namespace speech

WQ_MODULE_ENTRY speech::TSpeechEngine* WrenquillSpeechEngine() {
  static speech::TEspeakEngine engine;
  return &engine;
}

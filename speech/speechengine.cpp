/*
 * Answers questions about speech by passing them to the engine that LoadModule supplies, with an
 * empty answer (0, an empty string or list, NoVoice, null) when there is none. What needs no
 * engine is done here: reading locale names and cutting text into sentences. Render joins the two,
 * handing the engine each sentence as wide characters along with its byte offsets, so that words
 * can be reported as places in the caller's text.
 */
#include "speech/speechengine.h"

#include <algorithm>
#include <cctype>

#include "platform/module.h"
#include "platform/textcodec.h"
#include "speech/speechmodule.h"

namespace speech {
namespace {

bool Blank(unsigned char c) { return IsSpeechBlank(c); }
bool EndsSentence(unsigned char c) { return c == '.' || c == '!' || c == '?'; }
// Closing quotes and brackets that may follow a sentence's end: " ' ) ] ’ ”.
bool Closer(unsigned char c) { return c == '"' || c == '\'' || c == ')' || c == ']' || c == 0x92 || c == 0x94; }

TSpeechEngine* Engine() {
  std::string error;
  return LoadModule<TSpeechEngine>(kSpeechModule, kSpeechEntry, error);
}

}  // namespace

bool EngineLoads() { return Engine() != nullptr; }

int SampleRate() {
  TSpeechEngine* engine = Engine();
  return engine ? engine->SampleRate() : 0;
}

std::string VoiceFor(const TSpeechOptions& options) {
  TSpeechEngine* engine = Engine();
  return engine ? engine->VoiceFor(options) : std::string();
}

std::vector<TVoice> Voices(std::string_view language) {
  TSpeechEngine* engine = Engine();
  return engine ? engine->Voices(language) : std::vector<TVoice>();
}

std::string LanguageOfLocale(std::string_view localeName) {
  // Cuts at the first "." or "@", so "de_DE@euro" leaves "de_DE"; with neither, the whole name
  // stays.
  const std::string_view base = localeName.substr(0, localeName.find_first_of(".@"));
  if (base.empty() || base == "C" || base == "POSIX") return "en";
  std::string lang;
  for (char c : base) lang += c == '_' ? '-' : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return lang;
}

std::string MainLanguage(std::string_view language) {
  return std::string(language.substr(0, language.find('-')));
}

std::vector<TTextSpan> Sentences(std::string_view t) {
  std::vector<TTextSpan> out;
  const std::size_t n = t.size();
  auto add = [&](std::size_t b, std::size_t e) {
    while (b < e && Blank(t[b])) ++b;
    while (e > b && Blank(t[e - 1])) --e;
    if (e > b) out.push_back({b, e - b});
  };
  // begin is the first byte not yet handed to add. lastBlank is the latest blank met since, and
  // equals begin when there was none, so both must move together at every cut.
  std::size_t begin = 0, lastBlank = 0;
  for (std::size_t i = 0; i < n;) {
    const unsigned char c = t[i];
    if (EndsSentence(c)) {
      std::size_t j = i;
      while (j < n && EndsSentence(t[j])) ++j;
      while (j < n && Closer(t[j])) ++j;
      // The blank after the signs is what keeps "3.14" whole, while "Stop!" in quotes ends after
      // its closing quote. A stretch already over the limit is left to the length cut below.
      if ((j == n || Blank(t[j])) && j - begin <= kMaxSentenceBytes) {
        add(begin, j);
        begin = lastBlank = i = j;
        continue;
      }
    }
    if (c == '\n') {
      std::size_t k = i + 1;
      while (k < n && (t[k] == ' ' || t[k] == '\t' || t[k] == '\r')) ++k;
      // A line of only spaces or tabs counts as empty. The scan goes on from the second line
      // break, so further empty lines yield only blanks, which add drops.
      if (k < n && t[k] == '\n') {
        add(begin, i);
        begin = lastBlank = i = k;
        continue;
      }
    }
    if (i - begin >= kMaxSentenceBytes) {
      // With no blank to cut at, the cut falls in mid-word: 1000 letters in a row become stretches
      // of 400, 400 and 200 bytes.
      const std::size_t cut = lastBlank > begin ? lastBlank : i;
      add(begin, cut);
      begin = lastBlank = cut;
    }
    if (Blank(c)) lastBlank = i;
    ++i;
  }
  add(begin, n);
  return out;
}

TRenderResult Render(std::string_view win1252, const TSpeechOptions& options, TSpeechSink& sink,
                     const std::atomic<bool>& stop) {
  std::vector<TSentenceText> sentences;
  for (const TTextSpan& s : Sentences(win1252)) {
    const QString text = FromWin1252(win1252.substr(s.start, s.length));
    // Windows-1252 has no character beyond 16 bits, so one QChar makes one wchar_t and no
    // surrogate pairs arise.
    std::wstring wide(static_cast<std::size_t>(text.size()), L'\0');
    std::transform(text.begin(), text.end(), wide.begin(),
                   [](QChar ch) { return static_cast<wchar_t>(ch.unicode()); });
    sentences.push_back({s.start, s.length, std::move(wide)});
  }
  // Tested before the engine is asked for, so blank text is Done even where the engine cannot
  // load.
  if (sentences.empty()) return TRenderResult::Done;
  TSpeechEngine* engine = Engine();
  if (!engine) return TRenderResult::NoVoice;
  return engine->Render(win1252, sentences, options, sink, stop);
}

}  // namespace speech

std::unique_ptr<TSoundOutput> MakePulseOutput() {
  speech::TSpeechEngine* engine = speech::Engine();
  return engine ? engine->MakeOutput() : nullptr;
}

/*
 * Renders short texts through the speech engine into a sink that records the words and samples it
 * is given, and checks their order, timing and the ways to stop. Render() hands each word and
 * block of sound to the sink and ends early either when the shared stop flag is set or when the
 * sink refuses a block. The later tests cover the choice of a voice, the cutting of text into
 * sentences and the language taken from a locale name. The length of the sound in samples serves
 * as the measure throughout, so no sound device is needed.
 */
#include "speech/speechengine.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

using speech::TSpeechOptions;
using speech::TSpokenWord;
using speech::TTextSpan;

// Keeps everything rendered; optionally asks for a stop after some blocks.
class TRecorder : public speech::TSpeechSink {
public:
  std::vector<TSpokenWord> words;
  std::int64_t samples = 0;
  int blocks = 0;
  int blocksAfterStop = 0;
  std::atomic<bool> stop{false};
  // Blocks are counted from 1, so -1 never matches and the rendering runs to its end.
  int stopAfterBlocks = -1;

  void Word(const TSpokenWord& w) override { words.push_back(w); }
  bool Samples(std::span<const std::int16_t> s) override {
    // Checked before the flag is set below, so the block that asks for the stop is not itself
    // counted as coming after it.
    if (stop.load()) ++blocksAfterStop;
    samples += static_cast<std::int64_t>(s.size());
    if (++blocks == stopAfterBlocks) stop.store(true);
    return true;
  }
};

TSpeechOptions Options(bool slow, std::string voice, std::string language) {
  TSpeechOptions o;
  o.slow = slow;
  o.voice = std::move(voice);
  o.language = std::move(language);
  return o;
}

// The flag handed to Render() is the recorder's own, which is how a stop set inside Samples()
// reaches the engine.
speech::TRenderResult RenderInto(TRecorder& r, std::string_view text, TSpeechOptions options = {}) {
  return speech::Render(text, options, r, r.stop);
}

// The words of the text that each spoken word covers, in order.
std::vector<std::string> SpokenTexts(std::string_view text, const std::vector<TSpokenWord>& words) {
  std::vector<std::string> out;
  for (const TSpokenWord& w : words) {
    std::istringstream covered{std::string(text.substr(w.start, w.length))};
    for (std::string word; covered >> word;) out.push_back(word);
  }
  return out;
}

TEST(SpeechRender, ASentenceLastsAsLongAsItsWordsTakeToSay) {
  TRecorder r;
  ASSERT_EQ(RenderInto(r, "The cat sat on the mat."), speech::TRenderResult::Done);
  const double seconds = static_cast<double>(r.samples) / speech::SampleRate();
  // Six short words at 160 words a minute, with the pause after the sentence.
  EXPECT_GT(seconds, 1.0);
  // Six words at 160 a minute take 2.25 seconds, so the bounds leave room on both sides for the
  // voice and the pause.
  EXPECT_LT(seconds, 4.0);

  TRecorder slow;
  ASSERT_EQ(RenderInto(slow, "The cat sat on the mat.", Options(true, "", "en")), speech::TRenderResult::Done);
  EXPECT_GT(slow.samples, r.samples * 6 / 5) << "slow speech is clearly slower";
}

struct TWordCase {
  const char* what;
  std::string text;
  std::vector<std::string> words;
};

TEST(SpeechRender, WordsArriveInOrderAtTheirOwnBytes) {
  const TWordCase cases[] = {
      {"one sentence", "The cat sat on the mat.", {"The", "cat", "sat", "on", "the", "mat"}},
      {"Windows-1252 letters", "Zo\xEB had cr\xE8me in the caf\xE9 \xFC" "ber there.",
       {"Zo\xEB", "had", "cr\xE8me", "in", "the", "caf\xE9", "\xFC" "ber", "there"}},
      {"sentences, line breaks and an empty line",
       "I ran home. Mum was there!\r\n\r\n  Then we ate\r\nsoup?  Yes.",
       {"I", "ran", "home", "Mum", "was", "there", "Then", "we", "ate", "soup", "Yes"}},
  };
  for (const TWordCase& c : cases) {
    SCOPED_TRACE(c.what);
    TRecorder r;
    ASSERT_EQ(RenderInto(r, c.text), speech::TRenderResult::Done);
    EXPECT_EQ(SpokenTexts(c.text, r.words), c.words);
    for (std::size_t i = 1; i < r.words.size(); ++i) {
      // Strictly greater, so a word reported twice fails as well as one out of order.
      EXPECT_GT(r.words[i].start, r.words[i - 1].start);
      EXPECT_GT(r.words[i].sample, r.words[i - 1].sample) << "word " << i << " starts later";
    }
    ASSERT_FALSE(r.words.empty());
    EXPECT_LT(r.words.back().sample, r.samples);
  }
}

TEST(SpeechRender, NothingToSayRendersNothing) {
  for (const std::string text : {"", "   ", "\r\n\r\n\t"}) {
    TRecorder r;
    EXPECT_EQ(RenderInto(r, text), speech::TRenderResult::Done);
    EXPECT_EQ(r.samples, 0);
    EXPECT_TRUE(r.words.empty());
  }
}

TEST(SpeechRender, StopEndsTheStreamAtOnce) {
  std::string page;
  for (int i = 0; i < 40; ++i) page += "The little dog ran round and round the garden. ";
  TRecorder whole;
  ASSERT_EQ(RenderInto(whole, page), speech::TRenderResult::Done);

  TRecorder r;
  r.stopAfterBlocks = 3;
  EXPECT_EQ(RenderInto(r, page), speech::TRenderResult::Stopped);
  EXPECT_EQ(r.blocks, 3);
  EXPECT_EQ(r.blocksAfterStop, 0);
  // The page has forty sentences, so a twentieth of it is about two sentences of sound.
  EXPECT_LT(r.samples, whole.samples / 20);

  TRecorder before;
  // A stop set before the start must keep even the first block from being rendered.
  before.stop.store(true);
  EXPECT_EQ(RenderInto(before, page), speech::TRenderResult::Stopped);
  EXPECT_EQ(before.samples, 0);
}

TEST(SpeechRender, ASinkThatRefusesStopsTheRendering) {
  struct TRefuser : TRecorder {
    bool Samples(std::span<const std::int16_t> s) override {
      // Still recorded before the refusal, so the count of 1 below shows that no further block was
      // offered.
      TRecorder::Samples(s);
      return false;
    }
  } r;
  EXPECT_EQ(RenderInto(r, "One. Two. Three. Four."), speech::TRenderResult::Stopped);
  EXPECT_EQ(r.blocks, 1);
}

TEST(SpeechVoices, TheChosenVoiceSpeaksAndAMissingOneFallsBackToTheLanguage) {
  const std::vector<speech::TVoice> english = speech::Voices("en");
  // At least two, because the test below needs an English voice other than the American one.
  ASSERT_GE(english.size(), 2u);
  for (const speech::TVoice& v : english) {
    EXPECT_FALSE(v.identifier.starts_with("mb/")) << v.identifier;
    EXPECT_TRUE(v.language.starts_with("en")) << v.language;
  }
  EXPECT_EQ(speech::Voices("en-us").front().language, "en-us");

  const std::string text = "Hello there, how are you today?";
  // The same text in another voice takes another number of samples, so the count tells whether the
  // chosen voice was really used.
  auto samplesWith = [&](TSpeechOptions options) {
    TRecorder r;
    EXPECT_EQ(RenderInto(r, text, options), speech::TRenderResult::Done);
    return r.samples;
  };
  const auto american = samplesWith(Options(false, "", "en-us"));
  const std::string other =
      english[0].identifier == "gmw/en-US" ? english[1].identifier : english[0].identifier;
  EXPECT_NE(samplesWith(Options(false, other, "en-us")), american);
  EXPECT_EQ(speech::VoiceFor(Options(false, other, "en-us")), other);
  // Three fallbacks: an unknown voice gives way to the language, an unknown variant to the nearest
  // known language, and an unknown language to the first English voice.
  EXPECT_EQ(speech::VoiceFor(Options(false, "no/such-voice", "en-us")), "gmw/en-US");
  EXPECT_EQ(speech::VoiceFor(Options(false, "", "en-us-nowhere")), "gmw/en-US");
  EXPECT_EQ(speech::VoiceFor(Options(false, "", "xx-nowhere")), speech::Voices("en").front().identifier);
}

TEST(SpeechText, SentencesAreCutWhereTheyEnd) {
  struct TCase {
    std::string text;
    std::vector<TTextSpan> spans;
  };
  const std::string longText = std::string(300, 'a') + " " + std::string(300, 'b');
  // Spans are start and length in bytes. In "One. Two!  Three?" the third starts at 11, past both
  // blanks. A closing quote stays with its sentence, a single line break does not end one but an
  // empty line does. Text without an end is cut at a blank if there is one, as at 300 in longText,
  // and otherwise after 400 bytes.
  const TCase cases[] = {
      {"", {}},
      {"  \r\n ", {}},
      {"One. Two!  Three?", {{0, 4}, {5, 4}, {11, 6}}},
      {"3.5 apples", {{0, 10}}},
      {"He said \"Go!\" Then", {{0, 13}, {14, 4}}},
      {"Wait...really", {{0, 13}}},
      {"line one\r\nline two", {{0, 18}}},
      {"line one\r\n \r\nline two", {{0, 8}, {13, 8}}},
      {longText, {{0, 300}, {301, 300}}},
      {std::string(500, 'x'), {{0, 400}, {400, 100}}},
  };
  for (const TCase& c : cases) EXPECT_EQ(speech::Sentences(c.text), c.spans) << c.text;
}

TEST(SpeechText, LanguageComesFromTheLocaleName) {
  // The encoding after the dot and the modifier after the @ are dropped, and names that tell no
  // language give "en".
  const std::pair<const char*, const char*> cases[] = {
      {"en_US.UTF-8", "en-us"}, {"de_DE", "de-de"}, {"fr_FR@euro", "fr-fr"},
      {"C", "en"},              {"POSIX", "en"},    {"", "en"},
      {"pt_BR.utf8", "pt-br"},
  };
  for (auto [locale, language] : cases) EXPECT_EQ(speech::LanguageOfLocale(locale), language) << locale;
}

}  // namespace

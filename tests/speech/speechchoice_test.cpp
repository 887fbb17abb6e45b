/*
 * Checks how a child's reading choices are stored in that child's section of the settings file,
 * read back with defaults, and turned into the options for speaking. Each file test works on a
 * settings file of its own in a temporary folder.
 */
#include "speech/speechchoice.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "platform/profile.h"
#include "tests/data/test_files.h"

namespace {

// The order of the members matters: path is built from dir, and profile from path. The folder is
// removed with the struct.
struct TSettingsFile {
  QTemporaryDir dir;
  std::string path = dir.filePath(QStringLiteral("WRENQIL.INI")).toStdString();
  TProfile profile{path};
};

TEST(SpeechChoice, EachChildKeepsTheirOwnChoiceInTheirSection) {
  TSettingsFile f;
  WriteBytes(f.path, "[abc]\r\nName=Ann\r\n[xyz]\r\nName=Zed\r\n");
  const speech::TSpeechChoice ann{true, "gmw/en-GB-scotland", false};
  ASSERT_TRUE(speech::WriteSpeechChoice(f.profile, "abc", ann));
  EXPECT_EQ(speech::ReadSpeechChoice(f.profile, "abc"), ann);
  EXPECT_EQ(speech::ReadSpeechChoice(f.profile, "xyz"), speech::TSpeechChoice{});
  EXPECT_EQ(ReadBytes(f.path),
            "[abc]\r\nName=Ann\r\nReadAloudSpeed=Slow\r\nReadAloudVoice=gmw/en-GB-scotland\r\n"
            "SpeakSuggestions=0\r\n[xyz]\r\nName=Zed\r\n");
}

TEST(SpeechChoice, MissingValuesReadAsTheDefaultsOthersByTheFilesRules) {
  // The expected values are slow, voice and speak suggestions. "slow" counts whatever its capitals
  // but "Slower" does not, and a SpeakSuggestions of "x" reads as false although a missing one
  // reads as true.
  const std::pair<const char*, speech::TSpeechChoice> cases[] = {
      {"", {false, "", true}},
      {"[abc]\r\nReadAloudSpeed=slow\r\n", {true, "", true}},
      {"[abc]\r\nReadAloudSpeed=Slower\r\nSpeakSuggestions=x\r\n", {false, "", false}},
      {"[abc]\r\nReadAloudSpeed=\r\nReadAloudVoice=\r\nSpeakSuggestions=1\r\n", {false, "", true}},
  };
  for (const auto& [content, expected] : cases) {
    TSettingsFile f;
    WriteBytes(f.path, content);
    EXPECT_EQ(speech::ReadSpeechChoice(f.profile, "abc"), expected) << content;
  }
}

TEST(SpeechChoice, TheDesktopsLanguageGoesWithTheChildsChoice) {
  const speech::TSpeechOptions o = speech::OptionsFor({true, "gmw/en-US", false});
  EXPECT_TRUE(o.slow);
  EXPECT_EQ(o.voice, "gmw/en-US");
  EXPECT_EQ(o.language, speech::SystemLanguage());
  EXPECT_FALSE(o.language.empty());
}

}  // namespace

/*
 * Tests a child's own word list: the words to accept as spelled, and the corrections learned from
 * the child's choices. Lookups ignore capitals, including those of Windows-1252 letters. The list
 * is written as lines of tab-separated fields, so it refuses words that hold blanks, tabs or line
 * breaks, and reading drops damaged lines while keeping the rest. Loading and saving must never
 * replace a file that could not be read.
 */
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <sys/stat.h>

#include "spelling/childwords.h"
#include "tests/data/test_files.h"

namespace {

using spelling::TChildWords;

TEST(ChildWords, KeptWordsMatchWhateverTheirCapitals) {
  TChildWords w;
  EXPECT_TRUE(w.Keep("Biscuit"));
  EXPECT_TRUE(w.Keep("Zo\xEB"));  // Zoë
  EXPECT_FALSE(w.Keep("BISCUIT")) << "kept already";
  for (const char* word : {"Biscuit", "biscuit", "BISCUIT", "zo\xEB", "ZO\xCB"})
    EXPECT_TRUE(w.IsKept(word)) << word;
  EXPECT_FALSE(w.IsKept("Biscuits"));
  // The list keeps the spelling first given, so "BISCUIT" neither adds an entry nor changes
  // "Biscuit".
  EXPECT_EQ(w.Kept(), (std::vector<std::string>{"Biscuit", "Zo\xEB"}));
}

TEST(ChildWords, RefusesWhatIsNoWord) {
  TChildWords w;
  // The last one, 65 letters, is refused for its length alone.
  for (std::string bad : {std::string(), std::string("two words"), std::string("tab\tword"),
                          std::string("line\nbreak"), std::string(65, 'a')}) {
    EXPECT_FALSE(w.Keep(bad)) << bad;
    EXPECT_FALSE(w.Learn(bad, "word")) << bad;
    EXPECT_FALSE(w.Learn("word", bad)) << bad;
  }
  EXPECT_TRUE(w.Kept().empty());
}

TEST(ChildWords, LearnedCorrectionsLatestFirst) {
  TChildWords w;
  w.Learn("becos", "because");
  w.Learn("Becos", "beacon");
  w.Learn("wuz", "was");
  EXPECT_EQ(w.LearnedFor("BECOS"), (std::vector<std::string>{"beacon", "because"}));
  w.Learn("becos", "because");  // chosen again: the latest once more
  EXPECT_EQ(w.LearnedFor("becos"), (std::vector<std::string>{"because", "beacon"}));
  EXPECT_TRUE(w.LearnedFor("thort").empty());
}

TEST(ChildWords, TheOldestCorrectionGoesPastTheLimit) {
  TChildWords w;
  // The loop runs once more than the limit, so exactly one correction, that of "w0", has to go.
  for (size_t i = 0; i <= spelling::kMaxLearned; ++i) w.Learn("w" + std::to_string(i), "x");
  EXPECT_TRUE(w.LearnedFor("w0").empty());
  EXPECT_EQ(w.LearnedFor("w1").size(), 1u);
}

TEST(ChildWords, FileRoundTripAndDamagedLines) {
  TChildWords w;
  w.Keep("Biscuit");
  w.Keep("caf\xE9");
  w.Learn("becos", "because");
  const std::string bytes = w.Serialize();
  const TChildWords back = TChildWords::Parse(bytes);
  // Comparing the written forms covers kept words and corrections together, with their order.
  EXPECT_EQ(back.Serialize(), bytes);

  // Windows line ends, unknown and broken lines, a line cut short at the end.
  const TChildWords damaged = TChildWords::Parse(
      "keep\tBiscuit\r\nnonsense\nkeep\nkeep\ttoo\tmany\nfix\tonly\n\x01\x02\xFF\nfix\twuz\twas\nkeep\tMo");
  // A keep line needs one word and a fix line two, so "keep\ttoo\tmany" and "fix\tonly" are
  // dropped. The last line counts although it has no line end.
  EXPECT_EQ(damaged.Kept(), (std::vector<std::string>{"Biscuit", "Mo"}));
  EXPECT_EQ(damaged.LearnedFor("wuz"), (std::vector<std::string>{"was"}));
}

TEST(ChildWords, LoadAndSaveInTheDataFolder) {
  QTemporaryDir dir;
  // The closing slash is needed, because the file name is put straight after the folder.
  const std::string folder = dir.path().toStdString() + "/";
  const std::string path = spelling::WordsFilePath(folder, "abc");
  EXPECT_EQ(path, folder + ".wrenquill-abc.words");

  TChildWords w;
  EXPECT_TRUE(spelling::LoadChildWords(path, w)) << "a missing file is an empty list";
  EXPECT_TRUE(w.Kept().empty());
  w.Keep("Biscuit");
  w.Learn("becos", "because");
  ASSERT_TRUE(spelling::SaveChildWords(path, w));
  EXPECT_EQ(ReadBytes(path), w.Serialize());
  // The whole folder is listed, so any helper file left behind by saving would show up.
  EXPECT_EQ(Listing(dir.path()), QStringList{".wrenquill-abc.words"}) << "no temporary left";

  TChildWords again;
  ASSERT_TRUE(spelling::LoadChildWords(path, again));
  EXPECT_TRUE(again.IsKept("biscuit"));
  EXPECT_EQ(again.LearnedFor("becos"), (std::vector<std::string>{"because"}));
}

TEST(ChildWords, AFileThatCannotBeReadIsNeitherReadNorWrittenOver) {
  QTemporaryDir dir;
  const std::string folder = dir.path().toStdString() + "/";
  const std::string path = spelling::WordsFilePath(folder, "abc");
  TChildWords w;
  // A folder in the file's place makes reading fail even for a user whom file permissions would
  // not hold back.
  ASSERT_EQ(::mkdir(path.c_str(), 0700), 0);
  EXPECT_FALSE(spelling::LoadChildWords(path, w));
  EXPECT_FALSE(spelling::SaveChildWords(path, w));
  ::rmdir(path.c_str());

  // One byte past the largest size accepted.
  WriteBytes(path, std::string(spelling::kMaxWordsFileBytes + 1, 'a'));
  EXPECT_FALSE(spelling::LoadChildWords(path, w));
}

TEST(ChildWords, LowerCaseOfWindows1252Letters) {
  // The distance between capital and small letter varies: \xC9 to \xE9 is 0x20, \x8A to \x9A is
  // 0x10 and \x9F to \xFF is 0x60, so one fixed offset would not do.
  EXPECT_EQ(spelling::LowerWin1252("\xC9T\xC9 \xDC\x8A\x9F x"), "\xE9t\xE9 \xFC\x9A\xFF x");
  EXPECT_EQ(spelling::LowerWin1252("\xD7\xDF"), "\xD7\xDF") << "the sign and sharp s stay";
}

}  // namespace

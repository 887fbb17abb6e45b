/*
 * Tests the text scrambler and the password store that rests on it. KeyFromText turns a password
 * into a small key, ScrambleText shifts the bytes of the span by that key, and UnscrambleText
 * shifts them back. What StorePassword saves under an id is the fixed text kVerifier scrambled
 * with the password's key, not the password, and CheckPassword judges a password by that text. The
 * store's tests share a fixture with a settings file in a temporary folder, and several look at
 * the raw file as well as reading it back.
 */
#include "data/scrambler.h"

#include "data/settings.h"
#include "platform/profile.h"
#include "test_files.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <cstring>
#include <string>

using namespace scramble;

namespace {

// Both ends belong to the span. The parameter is unsigned so that codes from 128 up compare as
// large values, not as negative ones.
bool InSpan(unsigned char c) { return c >= kLo && c <= kHi; }

// Every byte value but zero, in order.
std::string AllBytes() {
  // The counter is an int because an unsigned char could never reach 256 and the loop would not
  // end. Zero is left out because it would end the text for the char pointer form.
  std::string s;
  for (int c = 1; c < 256; ++c) s += static_cast<char>(c);
  return s;
}

std::string Scrambled(std::string_view text, int16_t key) {
  std::string s(text);
  ScrambleText(s, key);
  return s;
}

// A password of letters whose key is key.
std::string PasswordWithKey(int key) {
  // Tries three-letter passwords in a fixed order and returns the first that fits, so a key gives
  // the same password on each run. An empty result means that none was found, and callers must
  // check for it.
  const std::string letters = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
  for (char a : letters)
    for (char b : letters)
      for (char c : letters) {
        std::string pw{a, b, c};
        if (KeyFromText(pw) == key) return pw;
      }
  return {};
}

}  // namespace

TEST(KeyFromText, WrapsTheSumOfSignedSquares) {
  struct Case {
    std::string text;
    int16_t key;
    const char* why;
  };
  // The sum is kept in 16 signed bits and the remainder's sign is dropped. For "zzz", 44652 -
  // 65536 = -20884, the remainder by 71 is -10, and the key is 10. A wider sum would change the
  // key, and stored verifiers would no longer match.
  const Case cases[] = {
      {"", kFallbackKey, "nothing to add: the fallback"},
      {"G", kFallbackKey, "71 * 71 is a multiple of the modulus"},
      {"a", 37, "9409 % 71"},
      {"zzz", 10, "3 * 14884 = 44652 wraps to -20884; -20884 % 71 = -10 (unwrapped: 64)"},
      {"zzzzz", 9, "74420 wraps to 8884"},
      {"\xff", 1, "255 counts as -1 (as an unsigned code it would give 14)"},
      {"\x80", 54, "128 counts as -128: 16384 % 71"},
      {"\x80\x80", 37, "32768 wraps to -32768"},
      {std::string("a\0zzz", 5), 37, "the text ends at its zero byte"},
  };
  for (const Case& c : cases) EXPECT_EQ(KeyFromText(c.text), c.key) << c.why;
}

TEST(Scramble, ShiftsWrapAroundInsideTheSpan) {
  struct Case {
    char plain;
    int16_t key;
    char scrambled;
  };
  // The span runs from '0' (48) to 'z' (122), 75 codes. 'y' with key 5 gives 126, which is 4 past
  // the end and so lands on '3', the fourth code from the start. '4' with key 70 lands exactly on
  // 'z', and '5' is the first to wrap.
  const Case cases[] = {
      {'0', 1, '1'},  {'z', 1, '0'},  {'y', 5, '3'},  {'a', 25, 'z'},
      {'a', 26, '0'}, {'4', 70, 'z'}, {'5', 70, '0'},
  };
  for (const Case& c : cases) {
    char text[] = {c.plain, '\0'};
    ScrambleText(text, c.key);
    EXPECT_EQ(text[0], c.scrambled) << c.plain << " key " << c.key;
    UnscrambleText(text, c.key);
    EXPECT_EQ(text[0], c.plain) << c.plain << " key " << c.key;
  }
}

TEST(Scramble, EveryKeyRestoresEveryByteAndPassesBytesOutsideTheSpan) {
  const std::string all = AllBytes();
  for (int key = 1; key < kModulus; ++key) {
    const auto k = static_cast<int16_t>(key);
    std::string s = all;
    ScrambleText(s, k);
    for (size_t i = 0; i < all.size(); ++i) {
      const auto before = static_cast<unsigned char>(all[i]);
      const auto after = static_cast<unsigned char>(s[i]);
      if (InSpan(before)) {
        ASSERT_TRUE(InSpan(after)) << "code " << int(before) << " key " << key;
        // Keys here stay below the 75 codes of the span, so no shift can come full circle and
        // leave a byte as it was.
        ASSERT_NE(after, before) << "code " << int(before) << " key " << key;
      } else {
        ASSERT_EQ(after, before) << "code " << int(before) << " key " << key;
      }
    }
    UnscrambleText(s, k);
    ASSERT_EQ(s, all) << "key " << key;

    // The zero-terminated form does the same to the same bytes.
    std::string c = all;
    ScrambleText(c.data(), k);
    ASSERT_EQ(c, Scrambled(all, k)) << "key " << key;
    UnscrambleText(c.data(), k);
    ASSERT_EQ(c, all) << "key " << key;
  }
}

TEST(Scramble, KeyOutsideItsRangeNeverMakesAZeroByte) {
  const std::string all = AllBytes();
  // Key 0 moves nothing, so unlike the test above this one asks only that bytes stay on their side
  // of the span and come back unchanged.
  for (int16_t key : {int16_t(-32768), int16_t(-1), int16_t(0), int16_t(kSpan), int16_t(32767)}) {
    std::string s = all;
    ScrambleText(s, key);
    for (size_t i = 0; i < s.size(); ++i)
      ASSERT_EQ(InSpan(static_cast<unsigned char>(s[i])),
                InSpan(static_cast<unsigned char>(all[i])))
          << "key " << key;
    UnscrambleText(s, key);
    EXPECT_EQ(s, all) << "key " << key;
  }
}

TEST(Scramble, ZeroTerminatedTextStopsAtTheZero) {
  char text[] = {'a', 'b', '\0', 'c', 'd', '\0'};
  ScrambleText(text, 3);
  // Key 3 turns "ab" into "de", while "cd" after the zero stays. The explicit length 6 makes the
  // comparison cover the bytes behind the first zero.
  EXPECT_EQ(std::string(text, 6), std::string("de\0cd\0", 6));
  UnscrambleText(text, 3);
  EXPECT_EQ(std::string(text, 6), std::string("ab\0cd\0", 6));
}

// The members depend on their order: path needs dir, and settings needs path. GoogleTest builds a
// new fixture for each test, so each starts without a settings file.
class Verifier : public ::testing::Test {
protected:
  QTemporaryDir dir;
  std::string path = dir.filePath("WRENQIL.INI").toStdString();
  TProfile settings{path};
};

TEST_F(Verifier, ReadsBackFromTheSettingsFileForEveryKey) {
  ASSERT_TRUE(dir.isValid());
  for (int key = 1; key < kModulus; ++key) {
    const std::string pw = PasswordWithKey(key);
    ASSERT_FALSE(pw.empty()) << "no password found for key " << key;
    // A separate id for each key keeps the earlier entries in the file, so the store is also tried
    // on a file that grows.
    const std::string id = "k" + std::to_string(key);
    ASSERT_TRUE(StorePassword(settings, id, pw, "Anna"));

    // A new TProfile reads the value, so the check does not depend on anything the settings object
    // may hold.
    EXPECT_EQ(TProfile(path).GetString(id, settings::kPassword, ""),
              Scrambled(kVerifier, static_cast<int16_t>(key)))
        << "key " << key;
    std::string name;
    EXPECT_EQ(CheckPassword(settings, id, pw, name), kPasswordRight) << "key " << key;
    EXPECT_EQ(name, "Anna");
    // Picks the password of the next key: key 1 is tried against 2, and the last key, 70, goes
    // round to 1. The two keys therefore always differ.
    const std::string other = PasswordWithKey(key % (kModulus - 1) + 1);
    EXPECT_EQ(CheckPassword(settings, id, other, name), kPasswordWrong) << "key " << key;
  }
}

TEST_F(Verifier, StoresPasswordBeforeName) {
  ASSERT_TRUE(StorePassword(settings, "abc", "apple", "Anna"));
  const std::string content = ReadBytes(path);
  const size_t password = content.find("Password=");
  const size_t name = content.find("Name=Anna");
  // Without these two checks a missing name would pass the comparison below, because npos is
  // greater than any position.
  ASSERT_NE(password, std::string::npos);
  ASSERT_NE(name, std::string::npos);
  EXPECT_LT(password, name);
}

TEST_F(Verifier, StoreReportsAFailedWrite) {
  // An ordinary file stands where the path needs a folder, so the settings file can be neither
  // created nor read.
  WriteBytes(dir.filePath("plain").toStdString(), "x");
  TProfile blocked(dir.filePath("plain/WRENQIL.INI").toStdString());
  EXPECT_FALSE(StorePassword(blocked, "abc", "apple", "Anna"));
  std::string name = "junk";
  EXPECT_EQ(CheckPassword(blocked, "abc", "apple", name), kPasswordUnknownId);
  EXPECT_EQ(name, "");
}

TEST_F(Verifier, CheckGivesItsThreeResultsAndAlwaysTheName) {
  const std::string apple = Scrambled(kVerifier, KeyFromText("apple"));
  // Writes the file by hand to get entries StorePassword would not make here: no password, an
  // empty one, and values that are too long. The XYZ after the verifier must fall beyond the 19
  // characters read, or "lng" would not count as right. "Bob the Builder Jr " with its last blank
  // is exactly 19 long.
  WriteBytes(path, "[abc]\r\nPassword=" + apple +
                       "\r\nName=Anna\r\n"
                       "[nop]\r\nName=Bert\r\n"
                       "[emp]\r\nPassword=\r\nName=Cleo\r\n"
                       "[lng]\r\nPassword=" +
                       apple + "XYZ\r\nName=ABCDEFGHIJKLMNOPQRSTUVWXYZ\r\n" +
                       "[bob]\r\nPassword=" + apple + "\r\nName=Bob the Builder Jr Smith\r\n");
  // Different passwords can share a key, and then "pear" would be accepted. Here the keys are 9
  // and 15.
  ASSERT_NE(KeyFromText("pear"), KeyFromText("apple"));
  struct Case {
    const char* id;
    const char* password;
    int16_t result;
    const char* name;
  };
  const Case cases[] = {
      {"abc", "apple", kPasswordRight, "Anna"},
      {"ABC", "apple", kPasswordRight, "Anna"},
      {"abc", "pear", kPasswordWrong, "Anna"},
      {"abc", "", kPasswordWrong, "Anna"},
      {"xyz", "apple", kPasswordUnknownId, ""},
      {"nop", "apple", kPasswordUnknownId, "Bert"},
      {"emp", "apple", kPasswordUnknownId, "Cleo"},
      // Only 19 characters of each value are read.
      {"lng", "apple", kPasswordRight, "ABCDEFGHIJKLMNOPQRS"},
      // The blank at the cut goes with it.
      {"bob", "apple", kPasswordRight, "Bob the Builder Jr"},
  };
  for (const Case& c : cases) {
    std::string name = "left over";
    EXPECT_EQ(CheckPassword(settings, c.id, c.password, name), c.result)
        << c.id << "/" << c.password;
    EXPECT_EQ(name, c.name) << c.id << "/" << c.password;
  }
}

TEST_F(Verifier, NoSettingsFileMakesEveryIdUnknown) {
  std::string name = "left over";
  EXPECT_EQ(CheckPassword(settings, "abc", "apple", name), kPasswordUnknownId);
  EXPECT_EQ(name, "");
}

// When the settings file can take the password but not the name as well, neither
// is stored: a diary with a password and no name could never be opened by name.
TEST_F(Verifier, StoreKeepsPasswordAndNameTogether) {
  const std::string old = "; " + std::string(500, '-') + "\r\n[zzz]\r\nK=v\r\n";
  WriteBytes(path, old);
  const std::string withPassword = profile_text::Update(
      old, "abc", settings::kPassword, Scrambled(kVerifier, KeyFromText("apple")));
  // Room for the password line and a little more, not for the name's line too.
  EXPECT_FALSE(WithFileSizeLimit(withPassword.size() + 4, [this] {
    return StorePassword(settings, "abc", "apple", "Anna");
  }));
  EXPECT_EQ(ReadBytes(path), old);
  // The same call without the limit must succeed, which shows that the size alone made it fail.
  ASSERT_TRUE(StorePassword(settings, "abc", "apple", "Anna"));
  std::string name;
  EXPECT_EQ(CheckPassword(settings, "abc", "apple", name), kPasswordRight);
  EXPECT_EQ(name, "Anna");
}

/*
 * Checks the conversion between Windows-1252 bytes and Qt text in both directions. One group of
 * tests takes single bytes and whole strings through FromWin1252 and ToWin1252, with iconv as an
 * independent judge of the table. The others cover what happens to characters the code page lacks:
 * ToWin1252 puts a question mark and returns false, while FitToWin1252 looks for a near form or
 * drops the character. The tests share no state and can run in any order.
 */
#include "platform/textcodec.h"

#include <gtest/gtest.h>
#include <iconv.h>

TEST(TextCodec, Windows1252RoundTripsEveryByte) {
  std::string all;
  for (int b = 1; b < 256; ++b) all += static_cast<char>(b);
  QString text = FromWin1252(all);
  EXPECT_EQ(text.size(), 255);
  std::string back;
  EXPECT_TRUE(ToWin1252(text, back));
  EXPECT_EQ(back, all);
}

// The code page is a fixed table in the program; the C library's own
// conversion is the reference for every byte it assigns.
TEST(TextCodec, EveryByteMeansWhatTheCLibrarySaysItMeans) {
  iconv_t cd = iconv_open("UTF-32LE", "WINDOWS-1252");
  ASSERT_NE(cd, reinterpret_cast<iconv_t>(-1));
  for (int b = 1; b < 256; ++b) {
    char in[1] = {static_cast<char>(b)};
    // Unsigned, so that bytes from 0x80 up are not sign-extended when the four are joined, lowest
    // first: byte 0x80 gives AC 20 00 00, which makes 0x20AC.
    unsigned char out[8];
    char* inp = in;
    char* outp = reinterpret_cast<char*>(out);
    size_t inLeft = 1, outLeft = sizeof out;
    // Null buffers put the descriptor back in its initial state, so a byte that failed to convert
    // cannot affect the next one.
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    const bool assigned = iconv(cd, &inp, &inLeft, &outp, &outLeft) != static_cast<size_t>(-1);
    // The five codes Windows-1252 leaves unassigned keep their C1 values.
    const char32_t expected =
        assigned ? static_cast<char32_t>(out[0] | out[1] << 8 | out[2] << 16 | out[3] << 24)
                 : static_cast<char32_t>(b);
    const std::u32string got = FromWin1252(std::string(1, static_cast<char>(b))).toStdU32String();
    ASSERT_EQ(got.size(), 1u) << b;
    EXPECT_EQ(got[0], expected) << "byte " << b;
  }
  iconv_close(cd);
}

TEST(TextCodec, MapsTheWindowsOnlyCodes) {
  EXPECT_EQ(FromWin1252("\x80"), QString(QChar(0x20AC)));
  EXPECT_EQ(FromWin1252("\x93\xe9"), QString::fromUtf8("\u201c\u00e9"));
  EXPECT_EQ(ToWin1252(QString::fromUtf8("caf\u00e9 \u20ac")), "caf\xe9 \x80");
}

TEST(TextCodec, CharactersOutsideTheCodePageAreReported) {
  QString text = QString::fromUtf8("a\u4e2db");
  EXPECT_FALSE(FitsWin1252(text));
  std::string out;
  EXPECT_FALSE(ToWin1252(text, out));
  // The output is filled even though the call returns false, with one question mark for the one
  // character lost.
  EXPECT_EQ(out, "a?b");
  EXPECT_TRUE(FitsWin1252(QString::fromUtf8("\u00fc\u00df")));
}

TEST(TextCodec, OemRoundTripKeepsWhatDosHoldsAndReplacesTheRest) {
  EXPECT_EQ(OemRoundTrip("abc123XYZ!?"), "abc123XYZ!?");
  // e acute, u umlaut and the pound sign exist in code page 437
  EXPECT_EQ(OemRoundTrip("\xe9\xfc\xa3"), "\xe9\xfc\xa3");
  // the euro sign does not: it comes back as some other single character
  std::string euro = OemRoundTrip("\x80");
  ASSERT_EQ(euro.size(), 1u);
  EXPECT_NE(euro, "\x80");
}

TEST(TextCodec, FitToWin1252GivesEachCharacterItsClosestForm) {
  struct TCase {
    const char* name;
    const char* in;  // UTF-8
    const char* out;
    // False only when the text comes through as the same characters; joining a letter with its
    // separate accent does not count as a change.
    bool changed;
  };
  const TCase cases[] = {
      {"kept whole", "caf\u00e9 \u20ac \u201cq\u201d \u2014 \u00bd",
       "caf\u00e9 \u20ac \u201cq\u201d \u2014 \u00bd", false},
      {"accent given apart", "e\u0301t\u00e9", "\u00e9t\u00e9", false},
      {"stroke letters", "\u0141\u00f3d\u017a \u0142 \u0111 \u0127", "L\u00f3dz l d h", true},
      {"marks the code page lacks", "\u0151\u0170 \u0101", "oU a", true},
      {"keeps the mark it can", "\u1ea5 \u1ec7", "\u00e2 \u00ea", true},
      {"emoji and its joiners", "hi \U0001F600\U0001F44D\U0001F3FD\u200d x", "hi  x", true},
      {"no form at all", "a\u4e2d\u0436b", "ab", true},
      {"signs", "1\u20132 \u2212 x\u2264y \u2192 \u2010", "1\u20132 - x<=y -> -", true},
      {"compatibility forms", "\uff21\ufb01 \u2460 \u2153", "Afi 1 1/3", true},
      {"a sign with a mark is left out", "a\u2260b", "ab", true},
      {"spaces", "a\u2003b\u200bc\u202fd", "a bc d", true},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    const TWin1252Fit fit = FitToWin1252(QString::fromUtf8(c.in));
    // Both sides are UTF-8 here, since toStdString gives UTF-8 and not Windows-1252 bytes.
    EXPECT_EQ(fit.text.toStdString(), c.out);
    EXPECT_EQ(fit.changed, c.changed);
    EXPECT_TRUE(FitsWin1252(fit.text));
  }
}

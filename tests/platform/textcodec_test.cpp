#include "platform/textcodec.h"

#include <gtest/gtest.h>

TEST(TextCodec, Windows1252RoundTripsEveryByte) {
  std::string all;
  for (int b = 1; b < 256; ++b) all += static_cast<char>(b);
  QString text = FromWin1252(all);
  EXPECT_EQ(text.size(), 255);
  std::string back;
  EXPECT_TRUE(ToWin1252(text, back));
  EXPECT_EQ(back, all);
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

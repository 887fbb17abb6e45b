// Plain file access: which names are usable, and reads that come whole or in pieces.

#include "platform/posixfile.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>

namespace {

TEST(PosixFile, UsablePathTakesOnlyNamesThatSurviveTheTripThroughUnicode) {
  struct Case {
    std::string path;
    bool usable;
  };
  const Case cases[] = {
      {"030595.abc", true},
      {"/data/a b=c~1.abc", true},
      {std::string("\x01\x7f.abc"), true},
      {"\xc3\xa9t\xc3\xa9.abc", true},       // UTF-8 letters
      {"\xe2\x82\xac.abc", true},            // the euro sign
      {"\xf0\x9f\xa6\x89.abc", true},        // beyond 16 bits
      {"", false},
      {std::string("a\0b", 3), false},
      {"\xe9t\xe9.abc", false},              // Windows-1252 bytes, no UTF-8
      {"\xc0\xaf.abc", false},               // an overlong slash
      {"\x80.abc", false},                   // a lone continuation byte
      {"\xed\xa0\x80.abc", false},           // half of a surrogate pair
      {"abc\xc3", false},                    // cut short at the end
  };
  for (const Case& c : cases) EXPECT_EQ(UsablePath(c.path), c.usable) << c.path;
}

// A pipe hands its bytes over as they come: one read is not the whole of them.
TEST(PosixFile, ReadUpToGathersPiecesUnlessReadsComeWhole) {
  for (bool whole : {false, true}) {
    int ends[2];
    ASSERT_EQ(::pipe(ends), 0);
    EXPECT_FALSE(ReadsComeWhole(ends[0]));
    ASSERT_EQ(::write(ends[1], "ab", 2), 2);
    std::thread later([&] {
      std::this_thread::sleep_for(std::chrono::milliseconds(30));
      EXPECT_EQ(::write(ends[1], "cd", 2), 2);
      ::close(ends[1]);
    });
    char buf[16] = {};
    const long n = ReadUpTo(ends[0], buf, sizeof buf, whole);
    later.join();
    ::close(ends[0]);
    if (whole) {
      EXPECT_GE(n, 2);  // one read: what had come by then
    } else {
      EXPECT_EQ(n, 4);
      EXPECT_EQ(std::string(buf, 4), "abcd");
    }
  }
}

}  // namespace

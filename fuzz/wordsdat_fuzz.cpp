// WORDS.DAT from anywhere: any content gives a count, every pick gives a question
// and its word within their lengths, and the word in capitals is the right answer.

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "wordgame/wordlist.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzedDataProvider in(data, size);
  const auto seconds = in.ConsumeIntegral<int64_t>();
  const int draws = in.ConsumeIntegralInRange(0, 4);
  int drawn[4] = {};
  for (int& d : drawn) d = in.ConsumeIntegralInRange(0, 32767);
  const std::string content = in.ConsumeRemainingBytesAsString();

  TWordList list("");
  list.SetClock([seconds] { return seconds; });
  int next = 0;
  list.SetRandom([&](std::uint16_t) { return drawn[next++ % 4]; });
  list.ReadCountFrom(content);
  for (int i = 0; i < draws; ++i) {
    if (!list.Pick()) continue;
    if (list.Question().empty() || list.Word().empty()) std::abort();
    if (list.Question().size() > static_cast<size_t>(wordgame::kMaxQuestionLength) ||
        list.Word().size() > static_cast<size_t>(wordgame::kMaxWordLength))
      std::abort();
    if (list.CheckAnswer(wordgame::ToCapitals(list.Word())) != TAnswer::Right) std::abort();
  }
  return 0;
}

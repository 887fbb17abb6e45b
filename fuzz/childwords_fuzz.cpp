// A child's words file from anywhere, and the ranking over any words: reading
// never fails, what is read writes back to a file that reads the same, and
// ranking any misspelling against any candidates gives each candidate once.

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "spelling/childwords.h"
#include "spelling/ranking.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzedDataProvider in(data, size);
  const std::string misspelling = in.ConsumeRandomLengthString(40);
  std::vector<std::string> candidates;
  for (int i = in.ConsumeIntegralInRange(0, 8); i > 0; --i)
    candidates.push_back(in.ConsumeRandomLengthString(40));
  const std::string file = in.ConsumeRemainingBytesAsString();

  const spelling::TChildWords words = spelling::TChildWords::Parse(file);
  const std::string written = words.Serialize();
  if (spelling::TChildWords::Parse(written).Serialize() != written) std::abort();
  for (const std::string& w : words.Kept())
    if (!words.IsKept(w)) std::abort();

  spelling::TRankInputs inputs;
  inputs.learned = words.LearnedFor(misspelling);
  const std::vector<std::string> ranked = spelling::Rank(misspelling, candidates, inputs);
  if (std::set<std::string>(ranked.begin(), ranked.end()).size() != ranked.size()) std::abort();
  if (spelling::EditCost(misspelling, misspelling) != 0) std::abort();
  spelling::PhoneticKey(misspelling);
  spelling::ChildCandidates(misspelling);
  return 0;
}

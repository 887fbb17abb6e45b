// Joining two copies' changes to the address list, record by record.

#include "contacts/contactmerge.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A friend written as "name" or "name:phone".
TContactRecord Friend(const std::string& text) {
  // Without a colon, find returns npos, and substr(0, npos) then takes the whole text as the name.
  // "Ann:1" gives the name "Ann" and the phone "1", while the second and fourth fields stay empty
  // in both forms.
  const size_t colon = text.find(':');
  return TContactRecord::FromTexts(text.substr(0, colon), "",
                                   colon == std::string::npos ? "" : text.substr(colon + 1), "");
}

std::vector<TContactRecord> Friends(const std::vector<std::string>& texts) {
  std::vector<TContactRecord> records;
  for (const std::string& t : texts) records.push_back(Friend(t));
  return records;
}

// Turns records back into the notation Friend reads, so results compare with plain literals and a
// failure prints readable names. Only name and phone are rendered, so a difference in another
// field would not show here.
std::vector<std::string> Texts(const std::vector<TContactRecord>& records) {
  std::vector<std::string> texts;
  for (const TContactRecord& r : records) {
    std::string t(r.Name());
    if (!r.Phone().empty()) t += ":" + std::string(r.Phone());
    texts.push_back(t);
  }
  return texts;
}

struct TMergeCase {
  const char* what;
  // The last state both copies shared, then the two lists that grew from it.
  std::vector<std::string> base, ours, theirs;
  // What stays of our list, and what has to be taken over from theirs. The vectors are compared
  // element by element, so order and repeated names count.
  std::vector<std::string> kept, added;
};

class Merge : public testing::TestWithParam<TMergeCase> {};

TEST_P(Merge, KeepsBothCopiesChanges) {
  const TMergeCase& c = GetParam();
  const TContactMerge m = MergeContacts(Friends(c.base), Friends(c.ours), Friends(c.theirs));
  EXPECT_EQ(Texts(m.kept), c.kept);
  EXPECT_EQ(Texts(m.added), c.added);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Merge,
    testing::Values(
        TMergeCase{"nothing changed", {"Ann", "Bob"}, {"Ann", "Bob"}, {"Ann", "Bob"}, {"Ann", "Bob"}, {}},
        TMergeCase{"each adds a friend", {"Ann"}, {"Ann", "Cid"}, {"Ann", "Bob"}, {"Ann", "Cid"}, {"Bob"}},
        TMergeCase{"ours unchanged keeps theirs", {"Ann"}, {"Ann"}, {"Ann", "Bob"}, {"Ann"}, {"Bob"}},
        TMergeCase{"deleted there, unchanged here", {"Ann", "Bob"}, {"Ann", "Bob"}, {"Ann"}, {"Ann"}, {}},
        TMergeCase{"deleted here, unchanged there", {"Ann", "Bob"}, {"Ann"}, {"Ann", "Bob"}, {"Ann"}, {}},
        TMergeCase{"changed on both sides", {"Ann:1"}, {"Ann:2"}, {"Ann:3"}, {"Ann:2"}, {"Ann:3"}},
        TMergeCase{"changed there, unchanged here", {"Ann:1", "Bob"}, {"Ann:1", "Bob"}, {"Ann:3", "Bob"}, {"Bob"}, {"Ann:3"}},
        TMergeCase{"deleted here, changed there", {"Ann:1"}, {}, {"Ann:3"}, {}, {"Ann:3"}},
        TMergeCase{"the same friend added on both", {}, {"Ann"}, {"Ann"}, {"Ann"}, {}},
        TMergeCase{"the same change on both", {"Ann:1"}, {"Ann:2"}, {"Ann:2"}, {"Ann:2"}, {}},
        TMergeCase{"deleted on both", {"Ann", "Bob"}, {"Bob"}, {"Bob"}, {"Bob"}, {}},
        TMergeCase{"one of two equal friends deleted there", {"Ann", "Ann"}, {"Ann", "Ann"}, {"Ann"}, {"Ann"}, {}},
        TMergeCase{"a second equal friend added here", {"Ann"}, {"Ann", "Ann"}, {"Ann", "Bob"}, {"Ann", "Ann"}, {"Bob"}}),
    [](const testing::TestParamInfo<TMergeCase>& info) {
      // GoogleTest accepts only letters, digits and underscores in a parameter name, and the names
      // must differ within the suite. "deleted on both" becomes "deleted_on_both".
      std::string name;
      for (const char* p = info.param.what; *p; ++p)
        name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
      return name;
    });

}  // namespace

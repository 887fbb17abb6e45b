/*
 * Counts how often each distinct record occurs in the three lists, then walks ours and theirs in
 * order, taking copies until the wanted number is placed.
 */
#include "contacts/contactmerge.h"

#include <algorithm>
#include <map>

namespace {

// With base 1, ours 1, theirs 0 the sum gives 0, a deletion; when both sides add one, equal counts
// give 1, not 2. The floor at 0 covers copies deleted on both sides.
struct TCounts {
  int base = 0;
  int ours = 0;
  int theirs = 0;
  int placed = 0;  // copies in the merged list so far

  // Copies of the record in the merged list.
  int Wanted() const { return ours == theirs ? ours : std::max(0, ours + theirs - base); }
};

}  // namespace

TContactMerge MergeContacts(const std::vector<TContactRecord>& base,
                            const std::vector<TContactRecord>& ours,
                            const std::vector<TContactRecord>& theirs) {
  std::map<TContactRecord::TBytes, TCounts> counts;
  for (const TContactRecord& r : base) ++counts[r.Bytes()].base;
  for (const TContactRecord& r : ours) ++counts[r.Bytes()].ours;
  for (const TContactRecord& r : theirs) ++counts[r.Bytes()].theirs;

  TContactMerge merge;
  for (const TContactRecord& r : ours) {
    TCounts& c = counts[r.Bytes()];
    if (c.placed < c.Wanted()) {
      merge.kept.push_back(r);
      ++c.placed;
    }
  }
  for (const TContactRecord& r : theirs) {
    TCounts& c = counts[r.Bytes()];
    if (c.placed < c.Wanted()) {
      merge.added.push_back(r);
      ++c.placed;
    }
  }
  return merge;
}

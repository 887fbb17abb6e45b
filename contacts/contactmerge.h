#pragma once
// Joining two copies' changes to the address list. Two children with the list
// open at once each change their own copy of what was read; when the second
// saves, the file no longer holds what it read. Friends have no number of their
// own, so a friend is the whole of its record: a changed friend is the old
// record gone and a new one come. No widgets here.

#include <vector>

#include "contacts/contactlist.h"

struct TContactMerge {
  std::vector<TContactRecord> kept;   // records of ours that stay, in our order
  std::vector<TContactRecord> added;  // records only theirs brings, in their order
};

// The three-way join of ours and theirs, both made from base: a friend added on
// either side is kept; one deleted on a side and left alone on the other goes;
// one that both sides changed is kept in both versions; what both sides did the
// same way is done once.
TContactMerge MergeContacts(const std::vector<TContactRecord>& base,
                            const std::vector<TContactRecord>& ours,
                            const std::vector<TContactRecord>& theirs);

/*
 * Keeps the address list in memory between one read of the whole file and one replacement of it.
 * Load parses the bytes into nodes_ and remembers the same records and the file's stamp in base_
 * and stamp_; Save compares that stamp with the file found then, merges when they differ, and
 * makes what it wrote the new base. Edits arrive through CommitFields, which inserts or moves a
 * node by its collation key. The moves, the search and deletion work on the shared current_ and
 * adding_, so Load must come first.
 */
#include "contacts/contactlist.h"

#include "contacts/contactmerge.h"
#include "platform/posixfile.h"
#include "platform/safefile.h"
#include "platform/textcodec.h"

#include <QString>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <new>

namespace {

struct TSlot {
  int offset;
  int width;
};

// Each slot starts where the earlier ones end: name at 0, address at 40, phone at 90, notes at
// 105, and 105 + 100 gives the 205 bytes of a record.
constexpr TSlot SlotOf(TContactField field) {
  switch (field) {
    case TContactField::Name: return {0, contacts::kNameSize};
    case TContactField::Address: return {contacts::kNameSize, contacts::kAddressSize};
    case TContactField::Phone:
      return {contacts::kNameSize + contacts::kAddressSize, contacts::kPhoneSize};
    case TContactField::Notes:
      return {contacts::kNameSize + contacts::kAddressSize + contacts::kPhoneSize,
              contacts::kNotesSize};
  }
  return {0, 0};
}

// FromTexts pairs these with its arguments by index, so the order here must stay name, address,
// phone, notes.
constexpr TContactField kFields[] = {TContactField::Name, TContactField::Address,
                                     TContactField::Phone, TContactField::Notes};

std::string_view UpToZero(std::string_view text) { return text.substr(0, text.find('\0')); }

// The whole records of a file's bytes; what is left after the last one goes to piece.
std::vector<TContactRecord> ParseRecords(std::string_view bytes, std::string& piece) {
  // Division drops the remainder: 500 bytes give 2 records, and the 90 bytes from offset 410 on
  // become the piece.
  const size_t count = bytes.size() / contacts::kRecordSize;
  std::vector<TContactRecord> records;
  records.reserve(count);
  for (size_t i = 0; i < count; ++i)
    records.push_back(TContactRecord::FromBytes(bytes.data() + i * contacts::kRecordSize));
  piece.assign(bytes.substr(count * contacts::kRecordSize));
  return records;
}

}  // namespace

// Starts from zeros and copies only the text before each terminator, so records with equal texts
// have equal bytes. MergeContacts relies on that when it compares whole records.
TContactRecord TContactRecord::FromBytes(const char* bytes) {
  TContactRecord r;
  for (TContactField f : kFields) {
    const TSlot s = SlotOf(f);
    const std::string_view text = UpToZero(std::string_view(bytes + s.offset, s.width));
    std::memcpy(r.bytes_.data() + s.offset, text.data(), text.size());
  }
  return r;
}

TContactRecord TContactRecord::FromTexts(std::string_view name, std::string_view address,
                                         std::string_view phone, std::string_view notes) {
  TContactRecord r;
  const std::string_view texts[] = {name, address, phone, notes};
  for (size_t i = 0; i < std::size(kFields); ++i) {
    const TSlot s = SlotOf(kFields[i]);
    // One byte less than the slot leaves a closing zero: a name of 45 characters is cut to 39.
    const std::string_view text = UpToZero(texts[i]).substr(0, static_cast<size_t>(s.width - 1));
    std::memcpy(r.bytes_.data() + s.offset, text.data(), text.size());
  }
  return r;
}

// The view points into this record's own bytes, so it must not outlive the record or a change to
// it.
std::string_view TContactRecord::Text(TContactField field) const {
  const TSlot s = SlotOf(field);
  return UpToZero(std::string_view(bytes_.data() + s.offset, static_cast<size_t>(s.width)));
}

TContactList::TContactList(std::string path, const QLocale& locale)
    : path_(std::move(path)), collator_(locale) {
  collator_.setCaseSensitivity(Qt::CaseSensitive);
}

std::string TContactList::PathIn(std::string_view dataDirectory) {
  std::string path(UpToZero(dataDirectory));
  path += contacts::kFileName;
  return path;
}

TContactLoad TContactList::Load() {
  TContactLoad load;
  nodes_.clear();
  current_ = nodes_.end();
  // Everything is reset before the first return, so a failed load leaves an empty list in the
  // adding state, with nothing from an earlier load.
  adding_ = true;
  piece_.clear();
  base_.clear();
  stamp_ = {};
  if (!UsablePath(path_)) return load;

  const TStampedFile file = ReadStampedFile(path_, contacts::kMaxFileBytes);
  if (file.state == TStampedRead::Missing) {
    // Made only while there is still none: another copy may have just saved one.
    struct stat st;
    // The callback leaves the new file's bytes empty and agrees only if the file is still missing;
    // otherwise EEXIST tells the code below that one has appeared.
    load.ok = load.created = ReplaceFile(
        path_, TLinkRule::NoLink,
        [this](std::string&) {
          errno = EEXIST;
          return ReadStampedFile(path_, contacts::kMaxFileBytes).state == TStampedRead::Missing;
        },
        &st);
    if (load.ok) stamp_ = StampOf(st, {});
    // Another copy made the file in the meantime, so loading starts over and reads that one.
    if (!load.ok && errno == EEXIST) return Load();
    return load;
  }
  if (file.state != TStampedRead::Read) return load;

  try {
    base_ = ParseRecords(file.bytes, piece_);
    for (const TContactRecord& r : base_) nodes_.emplace_back(r);
  } catch (const std::bad_alloc&) {
    // A list with records left out must not be saved over the whole file.
    nodes_.clear();
    piece_.clear();
    base_.clear();
    return load;
  }
  stamp_ = file.stamp;
  load.ok = true;
  load.pieceBytes = piece_.size();
  // For an empty file begin() equals end(), so there is no current record and the list starts out
  // adding.
  current_ = nodes_.begin();
  adding_ = nodes_.empty();
  return load;
}

bool TContactList::KeepPiece(const std::string& piece) const {
  return !UseFreeName(path_ + std::string(contacts::kPieceSuffix), [&piece](const std::string& name) {
            return WriteNewFile(name, piece);
          }).empty();
}

std::vector<TContactRecord> TContactList::RecordsOf(const std::list<TNode>& nodes) const {
  std::vector<TContactRecord> records;
  records.reserve(nodes.size());
  for (const TNode& n : nodes) records.push_back(n.record);
  return records;
}

// Runs as the callback of ReplaceFile; returning false stops the save before the file is replaced.
// The merged list goes to the caller's variable, not to nodes_, because the replacement can still
// fail after this.
bool TContactList::MakeSaveBytes(std::string& bytes, std::optional<std::list<TNode>>& merged) {
  // Looked at while this save has the file's turn, so nothing can change it
  // between this look and the rename.
  const TStampedFile now = ReadStampedFile(path_, contacts::kMaxFileBytes);
  if (now.state == TStampedRead::Refused || now.state == TStampedRead::Failed) {
    errno = now.error ? now.error : EIO;
    return false;
  }
  // A file gone meanwhile gets the whole list back: a list that vanished is
  // more likely lost by accident than emptied on purpose.
  const std::list<TNode>* list = &nodes_;
  if (now.state == TStampedRead::Read && !(now.stamp == stamp_)) {
    std::string piece;
    const std::vector<TContactRecord> theirs = ParseRecords(now.bytes, piece);
    // This piece belongs to the file as found now, not to the one loaded, and the new bytes will
    // not contain it.
    if (!piece.empty() && !KeepPiece(piece)) return false;
    const TContactMerge merge = MergeContacts(base_, RecordsOf(nodes_), theirs);
    merged.emplace();
    for (const TContactRecord& r : merge.kept) merged->emplace_back(r);
    // Kept records hold our order; those only the other copy has are put in by name.
    for (const TContactRecord& r : merge.added) Insert(*merged, r);
    list = &*merged;
  }
  bytes.reserve(list->size() * contacts::kRecordSize);
  for (const TNode& n : *list) bytes.append(n.record.Bytes().data(), contacts::kRecordSize);
  return true;
}

TContactSave TContactList::Save() {
  TContactSave save;
  if (!piece_.empty()) {
    if (!KeepPiece(piece_)) return save;
    // Cleared as soon as it is kept, so a retry after a failed replacement does not store the same
    // piece twice.
    piece_.clear();
  }
  std::optional<std::list<TNode>> merged;
  std::string written;
  struct stat st;
  try {
    save.ok = ReplaceFile(
        path_, TLinkRule::NoLink,
        [&](std::string& bytes) {
          if (!MakeSaveBytes(bytes, merged)) return false;
          // The stamp taken after the save needs the exact bytes that were written.
          written = bytes;
          return true;
        },
        &st);
  } catch (const std::bad_alloc&) {
    save.ok = false;
  }
  if (!save.ok) return save;
  if (merged) {
    nodes_ = std::move(*merged);
    save.merged = true;
  }
  base_ = RecordsOf(nodes_);
  stamp_ = StampOf(st, written);
  // After a merge the node current_ pointed at is gone, so it must be reset before anything uses
  // it.
  current_ = nodes_.end();
  return save;
}

QCollatorSortKey TContactList::KeyOf(std::string_view text) const {
  return collator_.sortKey(FromWin1252(text));
}

// The key is made once per node and reused by later searches. Code that changes a record's name
// must reset key_, or the node keeps sorting under its old name.
const QCollatorSortKey& TContactList::KeyOf(const TNode& node) const {
  if (!node.key_) node.key_.emplace(KeyOf(node.record.Name()));
  return *node.key_;
}

// Walks from the front and stops at the first name not less than key, so the list need not be
// sorted. With Carl, Anna in the file's order, a search for Bob stops at Carl.
TContactList::TIter TContactList::LowerBound(std::list<TNode>& nodes,
                                             const QCollatorSortKey& key) const {
  auto it = nodes.begin();
  while (it != nodes.end() && KeyOf(*it).compare(key) < 0) ++it;
  return it;
}

// Moves current_ even without a match, and to end() when every name passed is less.
bool TContactList::Find(std::string_view text) {
  const QCollatorSortKey key = KeyOf(text);
  current_ = LowerBound(key);
  return current_ != nodes_.end() && KeyOf(*current_).compare(key) == 0;
}

TContactList::TIter TContactList::Insert(std::list<TNode>& nodes,
                                         const TContactRecord& record) const {
  TNode node(record);
  const TIter at = LowerBound(nodes, KeyOf(node));
  return nodes.insert(at, std::move(node));
}

void TContactList::InsertSorted(const TContactRecord& record) { current_ = Insert(record); }

void TContactList::MoveToPlace(TIter node) {
  // The node itself moves, so a renamed record is never copied and cannot be
  // lost on the way; while its place is looked for it is out of the list.
  const TIter after = std::next(node);
  std::list<TNode> out;
  out.splice(out.begin(), nodes_, node);
  TIter at;
  try {
    at = LowerBound(KeyOf(*node));
  } catch (...) {
    // Making a key can throw; without this step out would destroy the node and leave current_
    // dangling.
    nodes_.splice(after, out, node);
    throw;
  }
  nodes_.splice(at, out, node);
}

std::optional<TContactRecord> TContactList::Unlink() {
  if (current_ == nodes_.end()) return std::nullopt;
  const TIter gone = current_;
  if (nodes_.size() == 1) {
    current_ = nodes_.end();
    adding_ = true;
  } else if (gone == nodes_.begin()) {
    current_ = std::next(gone);
  } else {
    current_ = std::prev(gone);
  }
  // Copied before the erase, which frees the node.
  TContactRecord record = gone->record;
  nodes_.erase(gone);
  return record;
}

// Changes the list only when a name was typed. A record whose name keeps its key stays where it
// is, even among equal names or in an unsorted list; moving it would put it in front of its
// equals.
TCommitResult TContactList::CommitFields(const TContactRecord& typed) {
  // With no record shown there is nothing to change, so a typed name can only
  // be a new friend.
  const bool adding = adding_ || current_ == nodes_.end();
  if (typed.Name().empty()) {
    if (adding) {
      adding_ = false;
      return {};
    }
    return {false, contacts::kMsgEnterName};
  }
  try {
    if (adding) {
      InsertSorted(typed);
    } else {
      // Must be compared before the record is overwritten, while the node still has its old name.
      const bool sameName = KeyOf(*current_).compare(KeyOf(typed.Name())) == 0;
      current_->record = typed;
      current_->key_.reset();
      if (!sameName) MoveToPlace(current_);
    }
  } catch (const std::bad_alloc&) {
    return {false, contacts::kMsgOutOfMemory};
  }
  adding_ = false;
  return {};
}

// While adding, current_ is left alone, so the record that was current before New is current
// again.
void TContactList::DeleteCurrent() {
  if (adding_) {
    adding_ = false;
    return;
  }
  Unlink();
}

bool TContactList::QuickSearch(std::string_view text) {
  if (UpToZero(text).empty()) return false;
  // With Anna and Bob, "B" lands on Bob directly, while "Zoe" runs to end() and is stepped back to
  // Bob. An empty list has no last record to step to.
  if (!Find(UpToZero(text)) && current_ == nodes_.end() && !nodes_.empty())
    current_ = std::prev(nodes_.end());
  if (current_ != nodes_.end()) adding_ = false;
  return true;
}

bool TContactList::First() {
  if (current_ == nodes_.end() || current_ == nodes_.begin()) return false;
  current_ = nodes_.begin();
  return true;
}

bool TContactList::Last() {
  // The end() test comes first because std::next must not be applied to end().
  if (current_ == nodes_.end() || std::next(current_) == nodes_.end()) return false;
  current_ = std::prev(nodes_.end());
  return true;
}

bool TContactList::Next() {
  if (current_ == nodes_.end() || std::next(current_) == nodes_.end()) return false;
  ++current_;
  return true;
}

bool TContactList::Previous() {
  if (current_ == nodes_.end() || current_ == nodes_.begin()) return false;
  --current_;
  return true;
}

const TContactRecord* TContactList::Current() const {
  return current_ == nodes_.end() ? nullptr : &current_->record;
}

// With no current record every button is off. On the first of three records first and previous are
// off; with a single record only remove is on.
TContactButtons TContactList::Buttons() const {
  TContactButtons b;
  if (current_ == nodes_.end()) return b;
  b.remove = true;
  b.first = b.previous = current_ != nodes_.begin();
  b.last = b.next = std::next(current_) != nodes_.end();
  return b;
}

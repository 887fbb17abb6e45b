#include "contacts/contactlist.h"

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

constexpr TContactField kFields[] = {TContactField::Name, TContactField::Address,
                                     TContactField::Phone, TContactField::Notes};

std::string_view UpToZero(std::string_view text) { return text.substr(0, text.find('\0')); }

bool Exists(const std::string& path) {
  struct stat st;
  return ::lstat(path.c_str(), &st) == 0 || errno != ENOENT;
}

}  // namespace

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
    const std::string_view text = UpToZero(texts[i]).substr(0, static_cast<size_t>(s.width - 1));
    std::memcpy(r.bytes_.data() + s.offset, text.data(), text.size());
  }
  return r;
}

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
  adding_ = true;
  piece_.clear();
  if (!UsablePath(path_)) return load;

  // Never through a link, and non-blocking, so a pipe under the name cannot stall the open.
  TFd fd(::open(path_.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY));
  if (fd.get() < 0) {
    if (errno != ENOENT || Exists(path_)) return load;
    load.ok = load.created = WriteFileAtomically(path_, {});
    return load;
  }
  struct stat st;
  if (::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode)) return load;

  std::string bytes;
  try {
    bytes.reserve(static_cast<size_t>(st.st_size));
    if (!ReadAll(fd.get(), bytes)) return load;
    const size_t count = bytes.size() / contacts::kRecordSize;
    for (size_t i = 0; i < count; ++i)
      nodes_.emplace_back(TContactRecord::FromBytes(bytes.data() + i * contacts::kRecordSize));
    piece_.assign(bytes, count * contacts::kRecordSize);
  } catch (const std::bad_alloc&) {
    // A list with records left out must not be saved over the whole file.
    nodes_.clear();
    piece_.clear();
    return load;
  }
  load.ok = true;
  load.pieceBytes = piece_.size();
  current_ = nodes_.begin();
  adding_ = nodes_.empty();
  return load;
}

bool TContactList::KeepPiece() {
  const std::string base = path_ + std::string(contacts::kPieceSuffix);
  for (unsigned long n = 0;; ++n) {
    const std::string name = n == 0 ? base : base + "." + std::to_string(n);
    TFd fd(::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644));
    if (fd.get() < 0) {
      if (errno == EEXIST) continue;
      return false;
    }
    if (WriteAll(fd.get(), piece_) && ::fsync(fd.get()) == 0) return true;
    ::unlink(name.c_str());
    return false;
  }
}

bool TContactList::Save() {
  if (!piece_.empty()) {
    if (!KeepPiece()) return false;
    piece_.clear();
  }
  std::string bytes;
  try {
    bytes.reserve(nodes_.size() * contacts::kRecordSize);
  } catch (const std::bad_alloc&) {
    return false;
  }
  for (const TNode& n : nodes_) bytes.append(n.record.Bytes().data(), contacts::kRecordSize);
  if (!WriteFileAtomically(path_, bytes)) return false;
  current_ = nodes_.end();
  return true;
}

QCollatorSortKey TContactList::KeyOf(std::string_view text) const {
  return collator_.sortKey(FromWin1252(text));
}

const QCollatorSortKey& TContactList::KeyOf(const TNode& node) const {
  if (!node.key_) node.key_.emplace(KeyOf(node.record.Name()));
  return *node.key_;
}

TContactList::TIter TContactList::LowerBound(const QCollatorSortKey& key) {
  auto it = nodes_.begin();
  while (it != nodes_.end() && KeyOf(*it).compare(key) < 0) ++it;
  return it;
}

bool TContactList::Find(std::string_view text) {
  const QCollatorSortKey key = KeyOf(text);
  current_ = LowerBound(key);
  return current_ != nodes_.end() && KeyOf(*current_).compare(key) == 0;
}

TContactList::TIter TContactList::Insert(const TContactRecord& record) {
  TNode node(record);
  const TIter at = LowerBound(KeyOf(node));
  return nodes_.insert(at, std::move(node));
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
  TContactRecord record = gone->record;
  nodes_.erase(gone);
  return record;
}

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

void TContactList::DeleteCurrent() {
  if (adding_) {
    adding_ = false;
    return;
  }
  Unlink();
}

bool TContactList::QuickSearch(std::string_view text) {
  if (UpToZero(text).empty()) return false;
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

TContactButtons TContactList::Buttons() const {
  TContactButtons b;
  if (current_ == nodes_.end()) return b;
  b.remove = true;
  b.first = b.previous = current_ != nodes_.begin();
  b.last = b.next = std::next(current_) != nodes_.end();
  return b;
}

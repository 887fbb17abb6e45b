#pragma once
// The address and phone list, free of widgets: PHONE.DAT's records, the list in
// name order, and what the list dialog's commands do to it.
//
// PHONE.DAT is nothing but 205-byte records back to back, in list order. Each
// record holds four zero-terminated Windows-1252 texts in fixed slots. The list
// is kept in name order only by inserting: a file written in another order keeps
// that order until records are inserted into it.

#include <QCollator>
#include <QCollatorSortKey>
#include <QLocale>

#include <array>
#include <cstddef>
#include <list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/filestamp.h"

namespace contacts {
inline constexpr int kNameSize = 40;
inline constexpr int kAddressSize = 50;
inline constexpr int kPhoneSize = 15;
inline constexpr int kNotesSize = 100;
inline constexpr int kRecordSize = kNameSize + kAddressSize + kPhoneSize + kNotesSize;
static_assert(kRecordSize == 205);

inline constexpr std::string_view kFileName = "PHONE.DAT";
// A larger file is not read: 16 MiB, some 81,000 friends, is far beyond any list
// a family keeps, and reading a file of any size could take all the memory.
inline constexpr long kMaxFileBytes = 16L * 1024 * 1024;
// Where a short trailing piece of the file is kept before a save drops it.
inline constexpr std::string_view kPieceSuffix = ".partial";

// String numbers of the address list's messages.
inline constexpr int kMsgDelete = 1055;
inline constexpr int kMsgCannotSave = 1080;
inline constexpr int kMsgNoOneToPrint = 1093;
inline constexpr int kMsgEnterName = 1094;
inline constexpr int kMsgOutOfMemory = 1095;
inline constexpr int kMsgCannotOpen = 1096;
inline constexpr int kMsgInvalidSearch = 1202;
inline constexpr int kMsgMerged = 1270;
}  // namespace contacts

enum class TContactField { Name, Address, Phone, Notes };

// One friend, as the 205 bytes it has in the file.
class TContactRecord {
public:
  using TBytes = std::array<char, contacts::kRecordSize>;

  TContactRecord() { bytes_.fill('\0'); }

  // A record read from the file. Each text ends at its first zero byte, or fills
  // its slot when it has none; whatever follows the zero becomes zeros.
  static TContactRecord FromBytes(const char* bytes);

  // A record from four typed texts, each taken up to its first zero byte and cut
  // to the most characters its box holds (its slot's width less one).
  static TContactRecord FromTexts(std::string_view name, std::string_view address,
                                  std::string_view phone, std::string_view notes);

  std::string_view Text(TContactField field) const;
  std::string_view Name() const { return Text(TContactField::Name); }
  std::string_view Address() const { return Text(TContactField::Address); }
  std::string_view Phone() const { return Text(TContactField::Phone); }
  std::string_view Notes() const { return Text(TContactField::Notes); }

  const TBytes& Bytes() const { return bytes_; }

private:
  TBytes bytes_;
};

struct TContactLoad {
  bool ok = false;        // false: the file is there but could not be read whole (1096)
  bool created = false;   // there was no file, and an empty one was made
  size_t pieceBytes = 0;  // a trailing piece shorter than a record, left out of the list
};

struct TContactSave {
  bool ok = false;      // false: the file is as it was, and so is the list
  bool merged = false;  // the file had changed since it was read; both changes are kept
};

struct TCommitResult {
  bool goOn = true;  // false: the command that asked for the commit does nothing more
  int message = 0;   // the message to show when it stops
};

// Which of the list dialog's buttons can act.
struct TContactButtons {
  bool remove = false;  // Delete; also Search
  bool first = false;
  bool last = false;
  bool next = false;
  bool previous = false;
  bool operator==(const TContactButtons&) const = default;
};

class TContactList {
public:
  // path: the full name of PHONE.DAT. Names are ordered case-sensitively by the
  // rules of locale's language.
  explicit TContactList(std::string path, const QLocale& locale = QLocale());
  TContactList(const TContactList&) = delete;
  TContactList& operator=(const TContactList&) = delete;

  // "<data directory>PHONE.DAT": the data directory is a plain prefix.
  static std::string PathIn(std::string_view dataDirectory);

  const std::string& Path() const { return path_; }

  // Builds the list from the file, in the file's order. When there is no file,
  // an empty one is made. A file that is there but is no regular file (a link
  // among them), is larger than kMaxFileBytes, cannot be opened or cannot be read
  // to its end fails, and the list stays empty: such a file must never be saved
  // over.
  TContactLoad Load();

  // Replaces the file with the whole list, atomically. When the file is no longer
  // the one Load read (another copy of the program saved meanwhile), the list
  // saved is the merge of both copies' changes (MergeContacts), and it becomes
  // this list; a file that is gone gets this list whole. A file that is now no regular file, or cannot be read, is not
  // replaced. On failure the file is as it was and the list unchanged; on success
  // there is no current record. A trailing piece of a record, in the file read or
  // in the file found at the save, is first kept beside the file, in the first
  // free of "PHONE.DAT.partial", "PHONE.DAT.partial.1", ...; when that fails,
  // nothing is saved.
  TContactSave Save();

  // Makes current the first record, in list order, whose name is not less than
  // text, or none. True when its name equals text.
  bool Find(std::string_view text);

  // Links record into its place by name: in front of the first record whose name
  // is not less than its own, so among equal names the newest comes first. The
  // new record is current, the one Find of its name stops at.
  void InsertSorted(const TContactRecord& record);

  // Takes the current record out of the list and returns it; the next current
  // record is the successor when it was the first, else the predecessor. When it
  // was the only one, the list is empty and in the adding state.
  std::optional<TContactRecord> Unlink();

  // The commit of the four boxes: in the adding state (or with no record to
  // change) a typed name is stored as a new record; otherwise the current record
  // takes the typed texts, and moves to its place when its name changed. The
  // stored record becomes current and the adding state ends. An empty name
  // stores nothing: while adding it just ends the adding state, while a stored
  // record is shown it stops with message 1094.
  TCommitResult CommitFields(const TContactRecord& typed);

  // Delete: while adding, drops the record being typed (ends the adding state);
  // otherwise removes the current record.
  void DeleteCurrent();

  // The search of the Quick Search box: lands on the first record at or after
  // text in name order, or on the last record when text sorts after every name,
  // and shows it (ends the adding state). False for an empty text (message 1202).
  bool QuickSearch(std::string_view text);

  // New: the boxes are emptied for a new record; the current record stays.
  void StartAdding() { adding_ = true; }
  bool Adding() const { return adding_; }

  // The moves; each returns whether the current record changed. The dialog
  // commits before it moves.
  bool First();
  bool Last();
  bool Next();
  bool Previous();

  bool Empty() const { return nodes_.empty(); }
  size_t Size() const { return nodes_.size(); }
  bool HasCurrent() const { return current_ != nodes_.end(); }
  // The current record, or nullptr.
  const TContactRecord* Current() const;
  TContactButtons Buttons() const;

  // Every record in list order.
  class TNode {
  public:
    explicit TNode(const TContactRecord& r) : record(r) {}
    TContactRecord record;

  private:
    friend class TContactList;
    mutable std::optional<QCollatorSortKey> key_;  // of record's name, made when first needed
  };
  const std::list<TNode>& Records() const { return nodes_; }

private:
  using TIter = std::list<TNode>::iterator;

  QCollatorSortKey KeyOf(std::string_view text) const;
  const QCollatorSortKey& KeyOf(const TNode& node) const;
  // The first node of nodes whose name is not less than key, or end().
  TIter LowerBound(std::list<TNode>& nodes, const QCollatorSortKey& key) const;
  TIter LowerBound(const QCollatorSortKey& key) { return LowerBound(nodes_, key); }
  TIter Insert(std::list<TNode>& nodes, const TContactRecord& record) const;
  TIter Insert(const TContactRecord& record) { return Insert(nodes_, record); }
  // The bytes a save writes: the records, and the file's state found at the save.
  bool MakeSaveBytes(std::string& bytes, std::optional<std::list<TNode>>& merged);
  std::vector<TContactRecord> RecordsOf(const std::list<TNode>& nodes) const;
  // Moves node, whose name changed, to its place by name.
  void MoveToPlace(TIter node);
  bool KeepPiece(const std::string& piece) const;

  std::string path_;
  QCollator collator_;
  std::list<TNode> nodes_;
  TIter current_ = nodes_.end();
  bool adding_ = true;
  std::string piece_;  // the trailing piece of the loaded file, until it is kept
  // The records and the stamp of the file as last read or written.
  std::vector<TContactRecord> base_;
  TFileStamp stamp_;
};

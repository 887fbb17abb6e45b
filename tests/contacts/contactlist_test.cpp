// The address list over real files: the record layout byte for byte, loading
// files of every length, the name order, and what each dialog command does.

#include "contacts/contactlist.h"
#include "tests/support/files.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

// A record laid out by hand: four slots of 40, 50, 15 and 100 bytes.
std::string Slot(const std::string& text, size_t width) {
  // Cuts as well as pads: a text as long as the slot or longer leaves no zero at the end.
  std::string s = text;
  s.resize(width, '\0');
  return s;
}

// A slot whose zero is followed by junk.
std::string Junk(const std::string& text, size_t width, char junk) {
  // The zero ends the text and the filler comes after it, so "Zoe" in a slot of 40 is 3 letters,
  // one zero and 36 junk bytes. A reader that took the whole slot would return the junk.
  std::string s = text + '\0';
  s.resize(width, junk);
  return s;
}

// Four slots joined with nothing between them, 205 bytes in all. The expected files in these tests
// are built from this, independently of the code under test.
std::string Record(const std::string& name, const std::string& address = "",
                   const std::string& phone = "", const std::string& notes = "") {
  return Slot(name, 40) + Slot(address, 50) + Slot(phone, 15) + Slot(notes, 100);
}

bool Exists(const std::string& path) {
  struct stat st;
  // lstat looks at the name itself, so a link counts as present even when its target is gone.
  return ::lstat(path.c_str(), &st) == 0;
}

// The names in list order, which is the order Save writes them in.
std::vector<std::string> Names(const TContactList& list) {
  std::vector<std::string> names;
  for (const auto& n : list.Records()) names.emplace_back(n.record.Name());
  return names;
}

// Gives a readable word instead of following a null Current().
std::string CurrentName(const TContactList& list) {
  return list.Current() ? std::string(list.Current()->Name()) : std::string("(none)");
}

// A record as it would come from the dialog's boxes, with address and notes left empty.
TContactRecord Typed(const std::string& name, const std::string& phone = "") {
  return TContactRecord::FromTexts(name, "", phone, "");
}

class ContactList : public testing::Test {
protected:
  void SetUp() override { ASSERT_TRUE(dir_.isValid()); }

  // Ends with a slash because the code under test puts the file name straight after it.
  std::string DataDir() const { return dir_.path().toStdString() + "/"; }
  std::string Path() const { return DataDir() + "PHONE.DAT"; }

  // A list loaded from a file holding these records, in this order.
  std::unique_ptr<TContactList> Loaded(const std::vector<std::string>& names) {
    std::string bytes;
    for (const auto& n : names) bytes += Record(n);
    EXPECT_TRUE(WriteAll(Path(), bytes));
    auto list = std::make_unique<TContactList>(Path(), kLocale);
    EXPECT_TRUE(list->Load().ok);
    return list;
  }

  // Fixed here so the name order does not depend on the language settings of the machine that runs
  // the tests.
  const QLocale kLocale{QLocale::English, QLocale::UnitedStates};
  QTemporaryDir dir_;
};

TEST_F(ContactList, PathIsTheDataDirectoryAsAPlainPrefix) {
  // The file name is added without a separator, so the folder has to bring its own closing slash.
  EXPECT_EQ(TContactList::PathIn("/home/ann/diary/"), "/home/ann/diary/PHONE.DAT");
  EXPECT_EQ(TContactList::PathIn("./"), "./PHONE.DAT");
}

TEST_F(ContactList, SavedFileHasTheRecordLayoutByteForByte) {
  // Junk after each zero, and a name and a phone that fill their slots with no
  // zero at all: readers stop at the slot's end, the junk is written as zeros.
  const std::string fullName(40, 'N');
  const std::string fullPhone(15, '7');
  std::string file = Junk("Zoe", 40, 'x') + Junk("1 Elm St", 50, 'y') + Junk("555-0101", 15, 'z') +
                     Junk("likes cats", 100, 'w');
  file += fullName +
          Slot(
              "\xc9"
              "cole 4",
              50) +
          fullPhone + Slot("caf\xe9", 100);
  ASSERT_TRUE(WriteAll(Path(), file));

  TContactList list(Path(), kLocale);
  ASSERT_TRUE(list.Load().ok);
  ASSERT_EQ(list.Size(), 2u);
  const TContactRecord& zoe = list.Records().front().record;
  EXPECT_EQ(zoe.Name(), "Zoe");
  EXPECT_EQ(zoe.Address(), "1 Elm St");
  EXPECT_EQ(zoe.Phone(), "555-0101");
  EXPECT_EQ(zoe.Notes(), "likes cats");
  const TContactRecord& full = list.Records().back().record;
  EXPECT_EQ(full.Name(), fullName);
  EXPECT_EQ(full.Address(),
            "\xc9"
            "cole 4");
  EXPECT_EQ(full.Phone(), fullPhone);

  ASSERT_TRUE(list.Save().ok);
  EXPECT_EQ(ReadAll(Path()), Record("Zoe", "1 Elm St", "555-0101", "likes cats") + fullName +
                                 Slot("\xc9"
                                      "cole 4",
                                      50) +
                                 fullPhone + Slot("caf\xe9", 100));
}

TEST_F(ContactList, TypedTextsAreCutToTheirBoxes) {
  const TContactRecord r = TContactRecord::FromTexts(std::string(60, 'a'), std::string(60, 'b'),
                                                     std::string(60, 'c'), std::string(120, 'd'));
  // Typed texts stop one byte short of the slot, 39 of 40 here, so there is always a closing zero.
  // A name read from a file may fill all 40, as the test above shows.
  EXPECT_EQ(r.Name(), std::string(39, 'a'));
  EXPECT_EQ(r.Address(), std::string(49, 'b'));
  EXPECT_EQ(r.Phone(), std::string(14, 'c'));
  EXPECT_EQ(r.Notes(), std::string(99, 'd'));
  // Comparing the raw bytes shows that the cut texts are followed by zeros up to the end of each
  // slot.
  EXPECT_EQ(std::string(r.Bytes().data(), r.Bytes().size()),
            Record(std::string(39, 'a'), std::string(49, 'b'), std::string(14, 'c'),
                   std::string(99, 'd')));
}

// One file length and what loading it should give: the number of whole records, and whether the
// list starts in the adding state because there are none.
struct TLengthCase {
  const char* what;
  size_t length;
  size_t records;
  bool adding;
};

// GoogleTest finds this by argument lookup and prints the short description instead of the raw
// bytes of the struct.
void PrintTo(const TLengthCase& c, std::ostream* os) { *os << c.what; }

class LoadLength : public ContactList, public testing::WithParamInterface<TLengthCase> {};

TEST_P(LoadLength, TakesWholeRecordsAndKeepsAShortPieceAside) {
  const TLengthCase& c = GetParam();
  std::string bytes = Record("Adams") + Record("Brown");
  bytes.resize(c.length, '#');
  ASSERT_TRUE(WriteAll(Path(), bytes));

  TContactList list(Path(), kLocale);
  const TContactLoad load = list.Load();
  ASSERT_TRUE(load.ok);
  EXPECT_FALSE(load.created);
  EXPECT_EQ(list.Size(), c.records);
  EXPECT_EQ(list.Adding(), c.adding);
  EXPECT_EQ(CurrentName(list), c.records ? "Adams" : "(none)");
  const size_t piece = c.length % 205;
  EXPECT_EQ(load.pieceBytes, piece);

  ASSERT_TRUE(list.Save().ok);
  EXPECT_EQ(ReadAll(Path()), bytes.substr(0, c.records * 205));
  // The dropped piece is kept beside the file, not lost.
  EXPECT_EQ(Exists(Path() + ".partial"), piece > 0);
  if (piece) {
    EXPECT_EQ(ReadAll(Path() + ".partial"), bytes.substr(c.records * 205));
  }
}

INSTANTIATE_TEST_SUITE_P(Lengths, LoadLength,
                         testing::Values(TLengthCase{"empty file", 0, 0, true},
                                         TLengthCase{"a piece only", 204, 0, true},
                                         TLengthCase{"one record", 205, 1, false},
                                         TLengthCase{"one record and a byte", 206, 1, false},
                                         TLengthCase{"one record and 204 bytes", 409, 1, false},
                                         TLengthCase{"two records", 410, 2, false}));

TEST_F(ContactList, AnotherPieceIsKeptUnderTheNextFreeName) {
  ASSERT_TRUE(WriteAll(Path() + ".partial", "older"));
  ASSERT_TRUE(WriteAll(Path(), Record("Adams") + "tail"));
  TContactList list(Path(), kLocale);
  ASSERT_TRUE(list.Load().ok);
  ASSERT_TRUE(list.Save().ok);
  EXPECT_EQ(ReadAll(Path() + ".partial"), "older");
  EXPECT_EQ(ReadAll(Path() + ".partial.1"), "tail");
}

TEST_F(ContactList, NoFileIsCreatedEmpty) {
  TContactList list(Path(), kLocale);
  const TContactLoad load = list.Load();
  EXPECT_TRUE(load.ok);
  EXPECT_TRUE(load.created);
  EXPECT_TRUE(list.Empty());
  EXPECT_TRUE(list.Adding());
  EXPECT_FALSE(list.HasCurrent());
  ASSERT_TRUE(Exists(Path()));
  EXPECT_EQ(ReadAll(Path()), "");
}

TEST_F(ContactList, WhatIsNoReadableFileFailsAndIsLeftAlone) {
  // A folder and a pipe under the name, a link, and a data folder that is missing.
  const std::string dirPath = DataDir() + "dir/PHONE.DAT";
  ASSERT_EQ(::mkdir((DataDir() + "dir").c_str(), 0755), 0);
  ASSERT_EQ(::mkdir(dirPath.c_str(), 0755), 0);
  const std::string fifoPath = DataDir() + "fifo.DAT";
  ASSERT_EQ(::mkfifo(fifoPath.c_str(), 0644), 0);
  const std::string target = DataDir() + "target";
  ASSERT_TRUE(WriteAll(target, Record("Adams")));
  const std::string linkPath = DataDir() + "link.DAT";
  ASSERT_EQ(::symlink(target.c_str(), linkPath.c_str()), 0);
  const std::string missing = DataDir() + "nowhere/PHONE.DAT";

  for (const std::string& path : {dirPath, fifoPath, linkPath, missing}) {
    SCOPED_TRACE(path);
    TContactList list(path, kLocale);
    EXPECT_FALSE(list.Load().ok);
    EXPECT_TRUE(list.Empty());
  }
  struct stat st;
  ASSERT_EQ(::lstat(dirPath.c_str(), &st), 0);
  EXPECT_TRUE(S_ISDIR(st.st_mode));
  ASSERT_EQ(::lstat(fifoPath.c_str(), &st), 0);
  EXPECT_TRUE(S_ISFIFO(st.st_mode));
  ASSERT_EQ(::lstat(linkPath.c_str(), &st), 0);
  EXPECT_TRUE(S_ISLNK(st.st_mode));
  EXPECT_EQ(ReadAll(target), Record("Adams"));
  EXPECT_FALSE(Exists(DataDir() + "nowhere"));
}

TEST_F(ContactList, TenMegabytesOfJunkLoadWithinTheirSlots) {
  std::string junk(10 * 1024 * 1024 + 7, '\0');
  std::mt19937 rng(7);
  for (char& c : junk) c = static_cast<char>(rng() % 4 == 0 ? 0 : rng());
  ASSERT_TRUE(WriteAll(Path(), junk));
  TContactList list(Path(), kLocale);
  const TContactLoad load = list.Load();
  ASSERT_TRUE(load.ok);
  EXPECT_EQ(list.Size(), junk.size() / 205);
  EXPECT_EQ(load.pieceBytes, junk.size() % 205);
  size_t at = 0;
  for (const auto& n : list.Records()) {
    const TContactRecord& r = n.record;
    // Each text is its slot up to the first zero, never more.
    const std::string_view name(junk.data() + at, 40);
    const std::string_view notes(junk.data() + at + 105, 100);
    EXPECT_EQ(r.Name(), name.substr(0, name.find('\0')));
    EXPECT_EQ(r.Notes(), notes.substr(0, notes.find('\0')));
    at += 205;
    if (at > 205 * 50) break;
  }
  EXPECT_EQ(ReadAll(Path()), junk);  // reading changes nothing on disk
}

TEST_F(ContactList, AFailedSaveLeavesFileAndListAsTheyWere) {
  auto list = Loaded({"Adams", "Brown"});
  ASSERT_TRUE(list->Next());
  ASSERT_TRUE(list->CommitFields(Typed("Brown", "555")).goOn);
  // The file's name now holds a folder, so nothing can replace it.
  ASSERT_EQ(::unlink(Path().c_str()), 0);
  ASSERT_EQ(::mkdir(Path().c_str(), 0755), 0);
  EXPECT_FALSE(list->Save().ok);
  EXPECT_EQ(CurrentName(*list), "Brown");
  EXPECT_EQ(Names(*list), (std::vector<std::string>{"Adams", "Brown"}));
  ASSERT_EQ(::rmdir(Path().c_str()), 0);
  EXPECT_TRUE(list->Save().ok);
  EXPECT_EQ(ReadAll(Path()), Record("Adams") + Record("Brown", "", "555"));
  EXPECT_FALSE(list->HasCurrent());
}

TEST_F(ContactList, FileOrderIsKeptAndInsertsGoBeforeTheFirstNameNotLess) {
  auto list = Loaded({"Moore", "Adams", "Zimmer", "Brown"});
  EXPECT_EQ(Names(*list), (std::vector<std::string>{"Moore", "Adams", "Zimmer", "Brown"}));
  list->InsertSorted(Typed("Carter"));  // before Moore, the first name not less
  list->InsertSorted(Typed("Young"));   // before Zimmer
  list->InsertSorted(Typed("Zz"));      // nothing is not less: at the end
  EXPECT_EQ(Names(*list), (std::vector<std::string>{"Carter", "Moore", "Adams", "Young", "Zimmer",
                                                    "Brown", "Zz"}));
}

// After an insertion the new record is current, as after Find of its name: the
// record shown is the one just stored, never the one shown before.
TEST_F(ContactList, TheInsertedRecordIsCurrentWhereFindStops) {
  for (const char* name : {"Adams", "Brown", "Miller", "Zz"}) {
    auto list = Loaded({"Brown", "Miller"});
    ASSERT_TRUE(list->Find("Miller"));
    list->InsertSorted(Typed(name, "new"));
    EXPECT_EQ(CurrentName(*list), name);
    EXPECT_EQ(list->Current()->Phone(), "new") << name;
    ASSERT_TRUE(list->Find(name));
    EXPECT_EQ(list->Current()->Phone(), "new") << name;  // among equal names the newest
  }
}

TEST_F(ContactList, OrderIsTheLanguagesAndCaseSensitive) {
  auto list = Loaded({});
  // \xc9 is E with an acute accent in the file's one-byte encoding. By byte value it would come
  // after every plain letter.
  for (const char* name : {"Fred", "\xc9mile", "apple", "Eddie", "Banana", "smith", "Smith"})
    list->InsertSorted(Typed(name));
  // Not by character codes: "apple" before "Banana", "Emile" with its accent among the E's.
  EXPECT_EQ(Names(*list), (std::vector<std::string>{"apple", "Banana", "Eddie", "\xc9mile", "Fred",
                                                    "smith", "Smith"}));
  EXPECT_TRUE(list->Find("Smith"));
  // Find tells "smith" from "Smith" and takes neither other capitals nor a missing accent for a
  // match, although the sort order puts such names side by side.
  EXPECT_EQ(CurrentName(*list), "Smith");
  EXPECT_FALSE(list->Find("SMITH"));
  EXPECT_FALSE(list->Find("Emile"));
}

TEST_F(ContactList, AmongEqualNamesTheNewestComesFirstAndBothAreSaved) {
  auto list = Loaded({"Adams", "Smith"});
  ASSERT_TRUE(list->CommitFields(Typed("Adams", "1")).goOn);  // changes the shown Adams
  list->StartAdding();
  ASSERT_TRUE(list->CommitFields(Typed("Smith", "2")).goOn);
  EXPECT_EQ(CurrentName(*list), "Smith");
  EXPECT_EQ(list->Current()->Phone(), "2");
  EXPECT_TRUE(list->Buttons().next);  // the older Smith follows
  ASSERT_TRUE(list->Save().ok);
  EXPECT_EQ(ReadAll(Path()), Record("Adams", "", "1") + Record("Smith", "", "2") + Record("Smith"));
}

TEST_F(ContactList, ARenamedRecordMovesToItsPlaceAndStaysCurrent) {
  auto list = Loaded({"Adams", "Miller", "Moore"});
  // The new name sorts last, so the record is moved from the front to the end and stays current
  // there; otherwise the next commit would change Miller by mistake.
  ASSERT_TRUE(list->CommitFields(TContactRecord::FromTexts("Zimmer", "Oak Rd", "1", "n")).goOn);
  EXPECT_EQ(Names(*list), (std::vector<std::string>{"Miller", "Moore", "Zimmer"}));
  ASSERT_EQ(CurrentName(*list), "Zimmer");
  EXPECT_EQ(list->Current()->Address(), "Oak Rd");
  EXPECT_FALSE(list->Adding());
  // A rename to a name that sorts in the same place, and a change of the other boxes only.
  ASSERT_TRUE(list->First());
  // Miller becomes Millar and is still the first of the three. The second commit changes just the
  // phone, and the size shows that neither of them added a copy.
  ASSERT_TRUE(list->CommitFields(Typed("Millar", "2")).goOn);
  ASSERT_TRUE(list->CommitFields(Typed("Millar", "3")).goOn);
  EXPECT_EQ(Names(*list), (std::vector<std::string>{"Millar", "Moore", "Zimmer"}));
  EXPECT_EQ(list->Current()->Phone(), "3");
  EXPECT_EQ(list->Size(), 3u);
}

// Which record is removed and what should be left: moves counts the steps from the first record,
// and current is the name shown afterwards.
struct TUnlinkCase {
  const char* what;
  std::vector<std::string> names;
  int moves;  // Next() presses from the first record
  std::vector<std::string> left;
  std::string current;
};

void PrintTo(const TUnlinkCase& c, std::ostream* os) { *os << c.what; }

class Unlink : public ContactList, public testing::WithParamInterface<TUnlinkCase> {};

TEST_P(Unlink, PicksTheNewCurrentRecord) {
  const TUnlinkCase& c = GetParam();
  auto list = Loaded(c.names);
  for (int i = 0; i < c.moves; ++i) ASSERT_TRUE(list->Next());
  const std::string gone = CurrentName(*list);
  // Unlink hands the removed record back to the caller instead of just dropping it.
  std::optional<TContactRecord> out = list->Unlink();
  ASSERT_TRUE(out);
  EXPECT_EQ(out->Name(), gone);
  EXPECT_EQ(Names(*list), c.left);
  EXPECT_EQ(CurrentName(*list), c.current);
  // Removing the last remaining record starts the adding state, and otherwise the list is not
  // adding.
  EXPECT_EQ(list->Adding(), list->Empty());
}

// After a removal the record before it becomes current, so B from A, B, C gives A. The first
// record has none before it and gives way to the next one.
INSTANTIATE_TEST_SUITE_P(Positions, Unlink,
                         testing::Values(TUnlinkCase{"first", {"A", "B", "C"}, 0, {"B", "C"}, "B"},
                                         TUnlinkCase{"middle", {"A", "B", "C"}, 1, {"A", "C"}, "A"},
                                         TUnlinkCase{"last", {"A", "B", "C"}, 2, {"A", "B"}, "B"},
                                         TUnlinkCase{"only", {"A"}, 0, {}, "(none)"}));

// The search text and the name it should stop at in the list Adams, Miller, Moore.
struct TSearchCase {
  const char* text;
  std::string lands;
};

void PrintTo(const TSearchCase& c, std::ostream* os) { *os << c.text; }

class QuickSearch : public ContactList, public testing::WithParamInterface<TSearchCase> {};

TEST_P(QuickSearch, LandsOnTheFirstNameAtOrAfterTheText) {
  auto list = Loaded({"Adams", "Miller", "Moore"});
  ASSERT_TRUE(list->Last());
  // Starts from the last record and in the adding state, so the search has to begin again at the
  // front and end that state as well.
  list->StartAdding();
  EXPECT_TRUE(list->QuickSearch(GetParam().text));
  EXPECT_EQ(CurrentName(*list), GetParam().lands);
  // A stored record is shown, so the next commit changes it instead of adding it again.
  EXPECT_FALSE(list->Adding());
  // Committing under the name it landed on must leave three records; a fourth would mean the list
  // still thought it was adding.
  ASSERT_TRUE(list->CommitFields(Typed(GetParam().lands, "9")).goOn);
  EXPECT_EQ(list->Size(), 3u);
}

// "Mo" passes Miller, because "Mi" is less, and stops at Moore. "Zz" is after every name and falls
// back to the last record.
INSTANTIATE_TEST_SUITE_P(Names, QuickSearch,
                         testing::Values(TSearchCase{"M", "Miller"}, TSearchCase{"Zz", "Moore"},
                                         TSearchCase{"Miller", "Miller"}, TSearchCase{"A", "Adams"},
                                         TSearchCase{"Mo", "Moore"}));

TEST_F(ContactList, QuickSearchForNothingDoesNothing) {
  auto list = Loaded({"Adams", "Miller"});
  ASSERT_TRUE(list->Next());
  // An empty text is refused and the current record stays. On the empty list below, a real text
  // returns true even though there is nothing to land on, and the adding state goes on.
  EXPECT_FALSE(list->QuickSearch(""));
  EXPECT_EQ(CurrentName(*list), "Miller");
  auto empty = Loaded({});
  EXPECT_TRUE(empty->QuickSearch("A"));
  EXPECT_FALSE(empty->HasCurrent());
  EXPECT_TRUE(empty->Adding());
}

TEST_F(ContactList, CommitWhileAdding) {
  auto list = Loaded({"Adams", "Moore"});
  list->StartAdding();
  // An empty name stores nothing and goes back to the record shown before.
  EXPECT_TRUE(list->CommitFields(Typed("")).goOn);
  EXPECT_FALSE(list->Adding());
  EXPECT_EQ(Names(*list), (std::vector<std::string>{"Adams", "Moore"}));
  EXPECT_EQ(CurrentName(*list), "Adams");

  list->StartAdding();
  // Miller is put between Adams and Moore and becomes current, and the adding state ends. A
  // message of 0 means there is nothing to tell the user.
  const TCommitResult r = list->CommitFields(Typed("Miller", "555"));
  EXPECT_TRUE(r.goOn);
  EXPECT_EQ(r.message, 0);
  EXPECT_FALSE(list->Adding());
  EXPECT_EQ(Names(*list), (std::vector<std::string>{"Adams", "Miller", "Moore"}));
  EXPECT_EQ(CurrentName(*list), "Miller");
}

TEST_F(ContactList, CommitWhileShowingARecord) {
  auto list = Loaded({"Adams", "Moore"});
  const TCommitResult r = list->CommitFields(Typed("", "555"));
  // Unlike in the adding state, an empty name here would wipe out a stored one. The caller must
  // stay on the record and show the message.
  EXPECT_FALSE(r.goOn);
  EXPECT_EQ(r.message, contacts::kMsgEnterName);
  EXPECT_EQ(CurrentName(*list), "Adams");
  // The refused commit is dropped as a whole: the phone typed with the empty name is not stored
  // either.
  EXPECT_EQ(list->Current()->Phone(), "");

  EXPECT_TRUE(list->CommitFields(Typed("Adams", "555")).goOn);
  EXPECT_EQ(list->Size(), 2u);
  EXPECT_EQ(list->Current()->Phone(), "555");
}

TEST_F(ContactList, OnAnEmptyListATypedNameIsAlwaysANewRecord) {
  auto list = Loaded({});
  // A move with nothing typed ends the adding state; there is still nothing to change.
  EXPECT_TRUE(list->CommitFields(Typed("")).goOn);
  EXPECT_FALSE(list->Adding());
  // Neither adding nor on a record, an empty name is still accepted. The typed name that follows
  // becomes a new record because there is none to change.
  EXPECT_TRUE(list->CommitFields(Typed("")).goOn);
  EXPECT_TRUE(list->CommitFields(Typed("Adams")).goOn);
  EXPECT_EQ(Names(*list), (std::vector<std::string>{"Adams"}));
  EXPECT_EQ(CurrentName(*list), "Adams");
}

TEST_F(ContactList, DeleteWhileAddingDropsOnlyTheNewRecord) {
  auto list = Loaded({"Adams", "Moore"});
  ASSERT_TRUE(list->Next());
  list->StartAdding();
  list->DeleteCurrent();
  EXPECT_FALSE(list->Adding());
  EXPECT_EQ(Names(*list), (std::vector<std::string>{"Adams", "Moore"}));
  EXPECT_EQ(CurrentName(*list), "Moore");
  list->DeleteCurrent();
  EXPECT_EQ(Names(*list), (std::vector<std::string>{"Adams"}));
  list->DeleteCurrent();
  EXPECT_TRUE(list->Empty());
  EXPECT_TRUE(list->Adding());
  ASSERT_TRUE(list->Save().ok);
  EXPECT_EQ(ReadAll(Path()), "");
}

// A list, the number of steps from its first record, and the buttons that should be enabled there.
struct TButtonsCase {
  const char* what;
  std::vector<std::string> names;
  int moves;
  TContactButtons buttons;
};

void PrintTo(const TButtonsCase& c, std::ostream* os) { *os << c.what; }

class Buttons : public ContactList, public testing::WithParamInterface<TButtonsCase> {};

TEST_P(Buttons, FollowTheCurrentRecord) {
  const TButtonsCase& c = GetParam();
  auto list = Loaded(c.names);
  // Each step has to succeed, or the buttons would be checked on a different record from the one
  // the case names.
  for (int i = 0; i < c.moves; ++i) ASSERT_TRUE(list->Next());
  EXPECT_EQ(list->Buttons(), c.buttons);
}

// {remove, first, last, next, previous}
INSTANTIATE_TEST_SUITE_P(
    States, Buttons,
    testing::Values(TButtonsCase{"empty", {}, 0, {false, false, false, false, false}},
                    TButtonsCase{"one record", {"A"}, 0, {true, false, false, false, false}},
                    TButtonsCase{
                        "first of three", {"A", "B", "C"}, 0, {true, false, true, true, false}},
                    TButtonsCase{"middle", {"A", "B", "C"}, 1, {true, true, true, true, true}},
                    TButtonsCase{"last", {"A", "B", "C"}, 2, {true, true, false, false, true}}));

TEST_F(ContactList, MovesStopAtTheEnds) {
  auto list = Loaded({"A", "B", "C"});
  // A move that cannot go anywhere returns false and keeps the current record. Loading started on
  // A, so both backward moves fail at once.
  EXPECT_FALSE(list->First());
  EXPECT_FALSE(list->Previous());
  EXPECT_TRUE(list->Last());
  EXPECT_EQ(CurrentName(*list), "C");
  EXPECT_FALSE(list->Next());
  // Lands on B, which shows that the failed Next above really stayed on C.
  EXPECT_TRUE(list->Previous());
  EXPECT_EQ(CurrentName(*list), "B");
  EXPECT_TRUE(list->First());
  EXPECT_EQ(CurrentName(*list), "A");
}

// Two copies of the program with the list open at once: whoever saves second
// keeps what the first one saved, and is told the lists were merged.
TEST_F(ContactList, SecondCopysSaveKeepsTheFirstCopysChanges) {
  auto first = Loaded({"Adams", "Brown", "Clark"});
  TContactList second(Path(), kLocale);
  ASSERT_TRUE(second.Load().ok);

  // The first child adds a friend and deletes one; the second only adds.
  first->InsertSorted(Typed("Dixon"));
  ASSERT_TRUE(first->Find("Brown"));
  ASSERT_TRUE(first->Unlink().has_value());
  const TContactSave a = first->Save();
  ASSERT_TRUE(a.ok);
  EXPECT_FALSE(a.merged);
  second.InsertSorted(Typed("Evans"));
  const TContactSave b = second.Save();
  ASSERT_TRUE(b.ok);
  EXPECT_TRUE(b.merged);
  const std::vector<std::string> both{"Adams", "Clark", "Dixon", "Evans"};
  EXPECT_EQ(Names(second), both);
  EXPECT_EQ(ReadAll(Path()), Record("Adams") + Record("Clark") + Record("Dixon") + Record("Evans"));

  // An Ok with no change at all keeps the other's new friend too.
  second.InsertSorted(Typed("Fox"));
  ASSERT_TRUE(second.Save().ok);
  const TContactSave c = first->Save();
  ASSERT_TRUE(c.ok && c.merged);
  EXPECT_EQ(Names(*first), (std::vector<std::string>{"Adams", "Clark", "Dixon", "Evans", "Fox"}));
  // Saved again with nothing new on either side, nothing is merged.
  EXPECT_FALSE(first->Save().merged);
}

// Another PC's clock, or a file system that keeps times to the second, can leave
// a changed file with its old size and time: what was read decides.
TEST_F(ContactList, ChangeWithTheSameSizeAndTimeIsSeen) {
  auto first = Loaded({"Adams"});
  TContactList second(Path(), kLocale);
  ASSERT_TRUE(second.Load().ok);
  struct stat before;
  ASSERT_EQ(::stat(Path().c_str(), &before), 0);
  ASSERT_TRUE(first->CommitFields(Typed("Adams", "555")).goOn);
  ASSERT_TRUE(first->Save().ok);
  const timespec times[2] = {before.st_atim, before.st_mtim};
  ASSERT_EQ(::utimensat(AT_FDCWD, Path().c_str(), times, 0), 0);
  struct stat after;
  ASSERT_EQ(::stat(Path().c_str(), &after), 0);
  ASSERT_EQ(after.st_size, before.st_size);

  second.InsertSorted(Typed("Brown"));
  const TContactSave save = second.Save();
  ASSERT_TRUE(save.ok);
  EXPECT_TRUE(save.merged);
  EXPECT_EQ(ReadAll(Path()), Record("Adams", "", "555") + Record("Brown"));
}

// A link put under the list's name while the list is open is never written
// through, wherever it leads; nor is a file that has grown past what is read.
TEST_F(ContactList, WhatAppearsUnderTheNameWhileOpenIsNotSavedOver) {
  const std::string other = DataDir() + "030595.abc";
  struct Case {
    const char* what;
    std::function<void()> make;
  };
  const Case cases[] = {
      {"link to a page", [&] { ASSERT_EQ(::symlink("030595.abc", Path().c_str()), 0); }},
      {"folder", [&] { ASSERT_EQ(::mkdir(Path().c_str(), 0700), 0); }},
      {"oversized file",
       [&] { ASSERT_EQ(::truncate(Path().c_str(), contacts::kMaxFileBytes + 1), 0); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(WriteAll(other, "a page"));
    auto list = Loaded({"Adams"});
    list->InsertSorted(Typed("Brown"));
    if (std::string(c.what) != "oversized file") {
      ASSERT_EQ(::unlink(Path().c_str()), 0);
    }
    c.make();
    EXPECT_FALSE(list->Save().ok);
    EXPECT_EQ(Names(*list), (std::vector<std::string>{"Adams", "Brown"}));
    EXPECT_EQ(ReadAll(other), "a page");
    ::rmdir(Path().c_str());
    ::unlink(Path().c_str());
  }
}

// A list larger than any a family keeps is refused whole, before it is read.
TEST_F(ContactList, FileLargerThanTheLimitIsRefused) {
  ASSERT_TRUE(WriteAll(Path(), ""));
  ASSERT_EQ(::truncate(Path().c_str(), contacts::kMaxFileBytes + 1), 0);
  TContactList list(Path(), kLocale);
  EXPECT_FALSE(list.Load().ok);
  EXPECT_TRUE(list.Empty());
  struct stat st;
  ASSERT_EQ(::stat(Path().c_str(), &st), 0);
  EXPECT_EQ(st.st_size, contacts::kMaxFileBytes + 1);
}

}  // namespace

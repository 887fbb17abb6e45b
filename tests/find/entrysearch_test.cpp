// The search over entry files and the search state's stepping.

#include "find/entrysearch.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>

#include "data/entrydate.h"
#include "data/entryfile.h"
#include "data/scrambler.h"
#include "find/entrylist.h"
#include "finddata.h"

namespace {

using Names = std::vector<std::string>;

Names Search(const TFindFolder& f, const Names& names, std::string_view typed) {
  return SearchEntries(f.user, names, SearchKey(typed)).found;
}

// Only the plain letters change: the t between the two \xe9 bytes becomes T, while those bytes,
// the digit and the blank stay. Sixty letters are longer than the limit, so the key comes back at
// exactly kMaxText.
TEST(EntrySearch, SearchKeyCapitalisesOnlyAtoZAndIsCut) {
  EXPECT_EQ(SearchKey("Ducks \xe9t\xe9 z9"), "DUCKS \xe9T\xe9 Z9");
  EXPECT_EQ(SearchKey(std::string(60, 'a')).size(), size_t{entrysearch::kMaxText});
}

TEST(EntrySearch, FindsTheTextUnscrambledAndWithoutRegardToCase) {
  TFindFolder f;
  ASSERT_TRUE(f.Page("010195.abc", "We saw DUCKS at the lake.\r\n"));
  ASSERT_TRUE(f.Page("010295.abc", "ducks, ducks and more ducks"));
  ASSERT_TRUE(f.Page("010395.abc", "a goose"));
  ASSERT_TRUE(f.Page("010495.abc", "at the very end: Ducks"));
  // The page ends one letter before the match would be complete, so a search that ran past the end
  // or accepted a partial match would list it.
  ASSERT_TRUE(f.Page("010595.abc", "at the very end: Duck"));
  ASSERT_TRUE(f.Page("010695.abc", "ducks", 9));  // another child's key
  ASSERT_TRUE(f.Page("010795.abc", ""));
  const Names all = ListEntryNames(f.user.DataDirectory, f.user.Id);
  EXPECT_EQ(Search(f, all, "ducks"), (Names{"010195.abc", "010295.abc", "010495.abc"}));
  EXPECT_EQ(Search(f, all, "DuCkS"), Search(f, all, "ducks"));
  // One character finds every entry holding it.
  EXPECT_EQ(Search(f, {"010195.abc", "010295.abc", "010395.abc"}, "g"), (Names{"010395.abc"}));
  // Only the chosen entries are searched.
  EXPECT_EQ(Search(f, {"010295.abc", "010395.abc"}, "ducks"), (Names{"010295.abc"}));
  // An empty key finds no entry, although an empty text could be said to stand in every page.
  EXPECT_TRUE(Search(f, all, "").empty());
}

// An entry that cannot be opened for want of a free file descriptor says nothing
// about the entry: the search says it was not done instead of "not found".
TEST(EntrySearch, NoFreeFileDescriptorIsNoAnswer) {
  TFindFolder f;
  ASSERT_TRUE(f.Page("010195.abc", "ducks"));
  ASSERT_TRUE(f.Page("010295.abc", "geese"));
  const Names all = ListEntryNames(f.user.DataDirectory, f.user.Id);
  // Every descriptor taken but one, which the folder takes; a low limit keeps
  // the taking short.
  rlimit before;
  ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &before), 0);
  const rlimit low{std::min<rlim_t>(before.rlim_cur, 256), before.rlim_max};
  ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &low), 0);
  std::vector<int> taken;
  for (int fd; (fd = ::dup(0)) >= 0;) taken.push_back(fd);
  ASSERT_EQ(errno, EMFILE);
  ASSERT_FALSE(taken.empty());
  ::close(taken.back());
  taken.pop_back();
  const TSearchOutcome starved = SearchEntries(f.user, all, SearchKey("ducks"));
  const TSearchOutcome starvedAll = SearchAllEntries(f.user, SearchKey("ducks"));
  // With none left at all, not even the folder opens.
  const int last = ::dup(0);
  const TSearchOutcome none = SearchEntries(f.user, all, SearchKey("ducks"));
  if (last >= 0) ::close(last);
  for (int fd : taken) ::close(fd);
  ::setrlimit(RLIMIT_NOFILE, &before);

  EXPECT_TRUE(starved.found.empty());
  EXPECT_EQ(starved.notSearched, "010195.abc");
  // Searching every entry lists the folder through the descriptor it opened.
  EXPECT_TRUE(starvedAll.found.empty());
  EXPECT_EQ(starvedAll.notSearched, "010195.abc");
  EXPECT_TRUE(none.found.empty());
  EXPECT_FALSE(none.notSearched.empty());
  const TSearchOutcome whole = SearchEntries(f.user, all, SearchKey("ducks"));
  EXPECT_EQ(whole.found, Names{"010195.abc"});
  EXPECT_EQ(whole.notSearched, "");
  // A name that is missing, a folder, or too large is only left out.
  ASSERT_TRUE(f.Folder("010395.abc"));
  ASSERT_TRUE(f.Raw("010495.abc", std::string(70000, 'x')));
  const TSearchOutcome leftOut =
      SearchEntries(f.user, {"010195.abc", "010395.abc", "010495.abc", "013195.abc"},
                    SearchKey("ducks"));
  EXPECT_EQ(leftOut.found, Names{"010195.abc"});
  EXPECT_EQ(leftOut.notSearched, "");
}

TEST(EntrySearch, MatchesWhereverTheFirstCharacterStands) {
  struct Case {
    const char* page;
    const char* typed;
    bool found;
  };
  // In "OWOWL" the comparison fails at the second O, and that same O begins the real match. A
  // search that went on after the failing character, instead of trying it as a new start, would
  // miss the entry.
  const Case cases[] = {
      {"oxen, ox, then an Owl", "owl", true},         // the first o's lead nowhere
      {"OWOWL", "owl", true},                         // a match right after a near miss
      {"owl", "owls", false},                         // longer than the page
      {"3 owls - 12 \xe9t\xe9", "- 12 \xc9", false},  // only a to z change case
      {"3 owls - 12 \xe9t\xe9", "- 12 \xe9T", true},
      {"line one\r\nline two", "one\r\nline", true},
      {"", "a", false},
  };
  TFindFolder f;
  for (const Case& c : cases) {
    // Every case writes the same file. Page truncates it first, so nothing of a longer page is
    // left for the next case to find.
    ASSERT_TRUE(f.Page("010195.abc", c.page));
    EXPECT_EQ(!Search(f, {"010195.abc"}, c.typed).empty(), c.found) << c.page << " / " << c.typed;
  }
}

TEST(EntrySearch, LeavesOutWhatCannotBeReadWholeWithoutStopping) {
  TFindFolder f;
  ASSERT_TRUE(f.Page("010195.abc", "owl"));
  const std::string big(pagefile::kMaxText, 'x');
  ASSERT_TRUE(f.Page("010295.abc", big.substr(0, big.size() - 3) + "owl"));  // largest page
  ASSERT_TRUE(f.Page("010395.abc", big + "owl"));                            // one byte more
  // A zero byte in the file, which would otherwise hold the text.
  std::string withZero = "owl owl";
  ScrambleText(withZero, f.user.Key);
  withZero[3] = '\0';
  ASSERT_TRUE(f.Raw("010495.abc", withZero));
  ASSERT_TRUE(f.Folder("010595.abc"));
  ASSERT_EQ(::mkfifo(f.Path("010695.abc").c_str(), 0600), 0);
  ASSERT_TRUE(f.Folder("sub"));
  ASSERT_TRUE(f.Page("sub/010895.abc", "owl"));
  ASSERT_TRUE(f.Page("CHEST.abc", "owl"));
  // 010795.abc is missing; the folder and the chest are never searched.
  const Names names = {"010195.abc", "010295.abc", "010395.abc",     "010495.abc", "010595.abc",
                       "010695.abc", "010795.abc", "sub/010895.abc", "CHEST.abc"};
  EXPECT_EQ(Search(f, names, "owl"), (Names{"010195.abc", "010295.abc"}));
}

TEST(EntrySearch, SearchesEveryListedNameWhateverItsBytes) {
  TFindFolder f;
  const Names odd = {"a b.abc", "a=b.abc", "\x01.abc", "\xc3\xa9t\xc3\xa9.abc", "\xe2\x82\xac.abc"};
  for (const std::string& name : odd) ASSERT_TRUE(f.Page(name, "an owl"));
  ASSERT_TRUE(f.Page("010195.abc", "no bird"));
  Names found = Search(f, ListEntryNames(f.user.DataDirectory, f.user.Id), "owl");
  Names expected = odd;
  std::sort(found.begin(), found.end());
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(found, expected);
}

TEST(EntrySearch, ManyEntriesAllSearchedAndKeptInOrder) {
  TFindFolder f;
  Names names, expected;
  for (int i = 0; i < 1200; ++i) {
    // Each i gives its own valid date: 28 days, 12 months, then the next year, since 28 * 12 =
    // 336. For i = 365 that is 1990 + 1, day 365 % 28 + 1 = 2, month 13 % 12 + 1 = 2, so 2
    // February 1991.
    const std::string name =
        MakeEntryName({static_cast<int16_t>(1990 + i / 336), static_cast<uint8_t>(i % 28 + 1),
                       static_cast<uint8_t>(i / 28 % 12 + 1)},
                      "abc");
    ASSERT_TRUE(f.Page(name, i % 7 == 3 ? "a heron here" : "nothing"));
    names.push_back(name);
    if (i % 7 == 3) expected.push_back(name);
  }
  // The loop made the names in order of date, with the year counting first. The listing puts them
  // in file name order, which the result has to keep.
  names = ListEntryNames(f.user.DataDirectory, f.user.Id);
  std::sort(expected.begin(), expected.end());
  Names found = Search(f, names, "HERON");
  ASSERT_EQ(found.size(), expected.size());
  // Comparing a sorted copy checks which entries were found; the check on found itself then tests
  // their order separately.
  Names sorted = found;
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(sorted, expected);
  EXPECT_TRUE(std::is_sorted(found.begin(), found.end()));
}

// The search as plainly as it can be said: each listed file read whole with
// the standard library, unscrambled, capitalised a to z and looked through.
Names ReferenceSearch(const TFindFolder& f, const Names& names, const std::string& key) {
  Names found;
  if (key.empty()) return found;
  for (const std::string& name : names) {
    const std::filesystem::path path = f.Path(name);
    std::error_code error;
    if (!IsListedName(name, f.user.Id) || !std::filesystem::is_regular_file(path, error) ||
        std::filesystem::file_size(path, error) > pagefile::kMaxText)
      continue;
    std::ifstream in(path, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    UnscrambleText(text, f.user.Key);
    if (text.find('\0') != std::string::npos) continue;
    for (char& c : text)
      if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if (text.find(key) != std::string::npos) found.push_back(name);
  }
  return found;
}

// A folder of random pages of one child, with what trips a search up: the
// words at the very start and end, one byte short of them, letters of either
// case and bytes above 127, zero bytes, pages at and past the largest size,
// other children's pages, the chest, a folder and a pipe under entry names.
void FillRandomFolder(const TFindFolder& f, unsigned seed, int count) {
  std::mt19937 random(seed);
  const std::string pieces[] = {"owl", "OWL", "Owl", "ow", "wl", " ", "\r\n", "heron", "\xe9t\xe9",
                                "\xc9T\xc9", "o", "w", "l", "the cat ", "\x81\xff"};
  auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
  for (int i = 0; i < count; ++i) {
    const std::string name = MakeEntryName({static_cast<int16_t>(1981 + i / 336),
                                            static_cast<uint8_t>(i % 28 + 1),
                                            static_cast<uint8_t>(i / 28 % 12 + 1)},
                                           pick(17) == 0 ? "ABC" : "abc");
    std::string text;
    const int length = pick(9) == 0 ? 0 : pick(400);
    while (static_cast<int>(text.size()) < length) text += pieces[pick(std::size(pieces))];
    switch (pick(23)) {
      case 0: text.resize(pagefile::kMaxText, 'x'); text.replace(text.size() - 3, 3, "owl"); break;
      case 1: text.resize(pagefile::kMaxText + 1, 'x'); text.replace(0, 3, "owl"); break;
      case 2: text.insert(text.size() / 2, 1, '\0'); break;
      case 3: ASSERT_TRUE(f.Page(name, text, 77)); continue;  // another key
      case 4: ASSERT_TRUE(f.Folder(name)); continue;
      case 5: ASSERT_EQ(::mkfifo(f.Path(name).c_str(), 0600), 0); continue;
      default: break;
    }
    ASSERT_TRUE(f.Page(name, text));
    if (pick(29) == 0) {
      ASSERT_TRUE(f.Page(name.substr(0, 7) + "xyz", text));
    }
  }
  ASSERT_TRUE(f.Page("CHEST.abc", "owl heron"));
  ASSERT_TRUE(f.Page("1234567.abc", "owl heron"));  // a name part too long to be listed
}

TEST(EntrySearch, FindsWhatTheReferenceFindsOnRandomFolders) {
  struct Corpus {
    unsigned seed;
    int count;
  };
  // Small folders for the single thread, large ones for many threads and
  // chunks that end inside the list.
  const Corpus corpora[] = {{1, 1}, {2, 40}, {3, 700}, {4, 3001}};
  const std::string keys[] = {"OWL", "O", "HERON", "OWL OWL", "\xe9T\xe9", "THE CAT OWL", "ZEBRA"};
  for (const Corpus& c : corpora) {
    TFindFolder f;
    FillRandomFolder(f, c.seed, c.count);
    const Names listed = ListEntryNames(f.user.DataDirectory, f.user.Id);
    ASSERT_FALSE(listed.empty());
    for (const std::string& key : keys) {
      const Names expected = ReferenceSearch(f, listed, key);
      for (size_t threads : {size_t{0}, size_t{1}, size_t{2}, size_t{7}}) {
        SCOPED_TRACE("corpus " + std::to_string(c.seed) + ", key " + key + ", threads " +
                     std::to_string(threads));
        EXPECT_EQ(SearchEntries(f.user, listed, key, threads).found, expected);
        EXPECT_EQ(SearchAllEntries(f.user, key, threads).found, expected);
      }
    }
    // A choice of entries is searched alone, in the order given.
    Names some;
    for (size_t i = 0; i < listed.size(); i += 3) some.push_back(listed[i]);
    std::reverse(some.begin(), some.end());
    EXPECT_EQ(SearchEntries(f.user, some, "OWL").found, ReferenceSearch(f, some, "OWL"));
  }
}

TEST(EntrySearch, SearchOfEveryEntryInAFolderThatCannotBeReadFindsNothing) {
  TFindFolder f;
  ASSERT_TRUE(f.Page("010195.abc", "owl"));
  EXPECT_EQ(SearchAllEntries(f.user, "OWL").found, (Names{"010195.abc"}));
  TDiaryUser elsewhere = f.user;
  elsewhere.DataDirectory += "nowhere/";
  EXPECT_TRUE(SearchAllEntries(elsewhere, "OWL").found.empty());
  EXPECT_TRUE(SearchAllEntries(f.user, "").found.empty());
  // A prefix that is part of the names: only "d-" names of the folder count.
  ASSERT_TRUE(f.Page("d-010295.abc", "owl"));
  elsewhere.DataDirectory = f.user.DataDirectory + "d-";
  EXPECT_EQ(SearchAllEntries(elsewhere, "OWL").found, (Names{"010295.abc"}));
}

TEST(EntrySearch, ResultLinesSortByDateTextOnce) {
  const std::vector<TEntryLine> lines =
      ResultLines({"010595.abc", "040596.abc", "010595.abc", "013100.abc", "010595.ABC"}, 81);
  EXPECT_EQ(lines, (std::vector<TEntryLine>{{"April 05, 1996", "040596.abc"},
                                            {"January 05, 1995", "010595.ABC"},
                                            {"January 05, 1995", "010595.abc"},
                                            {"January 31, 2000", "013100.abc"}}));
}

TEST(SearchData, StepsThroughThreeResults) {
  TSearchData s;
  EXPECT_FALSE(CanStepNext(s));
  EXPECT_FALSE(CanStepPrev(s));
  s.FoundList.lines = {{"A", "010195.abc"}, {"B", "010295.abc"}, {"a=b", "a b=c.abc"}};
  s.ResultCount = 3;
  s.CurrentResult = 0;
  EXPECT_TRUE(CanStepNext(s));
  EXPECT_FALSE(CanStepPrev(s));
  s.CurrentResult = 1;
  EXPECT_TRUE(CanStepNext(s));
  EXPECT_TRUE(CanStepPrev(s));
  s.CurrentResult = 2;
  EXPECT_FALSE(CanStepNext(s));
  EXPECT_EQ(ResultLine(s, 1), (TEntryLine{"B", "010295.abc"}));
  EXPECT_EQ(ResultLine(s, 2), (TEntryLine{"a=b", "a b=c.abc"}));
  EXPECT_FALSE(ResultLine(s, 3));
  EXPECT_FALSE(ResultLine(s, -1));
}

}  // namespace

// The diary's own search as one process, for timing beside other tools:
//   find_search DATADIR ID PASSWORD WORD
// lists every entry of the child, searches them all for the word as the search
// dialog does, and prints the names of the entries that hold it, one a line.
//   find_search make DIR PLAINDIR ID PASSWORD COUNT WORD EVERY
// writes a diary of COUNT entries for it (and the same texts unscrambled in
// PLAINDIR), one in EVERY holding WORD.

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "bench/findcorpus.h"
#include "data/diaryuser.h"
#include "find/entrylist.h"
#include "find/entrysearch.h"

int main(int argc, char** argv) {
  if (argc == 9 && std::strcmp(argv[1], "make") == 0) {
    findcorpus::Write(argv[2], argv[3], argv[4], KeyFromText(argv[5]), std::atoi(argv[6]), argv[7],
                      std::atoi(argv[8]));
    return 0;
  }
  if (argc != 5) {
    std::fprintf(stderr, "usage: find_search DATADIR ID PASSWORD WORD\n");
    return 2;
  }
  TDiaryUser user;
  user.DataDirectory = argv[1];
  user.Id = argv[2];
  user.Key = KeyFromText(argv[3]);
  const std::vector<std::string> names = ListEntryNames(user.DataDirectory, user.Id);
  const TSearchOutcome outcome = SearchEntries(user, names, SearchKey(argv[4]));
  for (const std::string& name : outcome.found) std::printf("%s\n", name.c_str());
  return outcome.notSearched.empty() ? 0 : 1;
}

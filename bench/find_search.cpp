// The diary's own search as one process, for timing beside other tools:
//   find_search DATADIR ID PASSWORD WORD
// searches every entry of the child for the word as the search dialog does, and
// prints the names of the entries that hold it, one a line.
//   find_search make DIR PLAINDIR ID PASSWORD COUNT WORD EVERY [SETTINGS]
// writes a diary of COUNT entries for it (and the same texts unscrambled in
// PLAINDIR unless that is ""), one in EVERY holding WORD; with SETTINGS, also a
// settings file in which the child (named Anna) can log in to DIR.

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "bench/findcorpus.h"
#include "data/diaryuser.h"
#include "data/scrambler.h"
#include "data/settings.h"
#include "find/entrysearch.h"
#include "platform/profile.h"

int main(int argc, char** argv) {
  if ((argc == 9 || argc == 10) && std::strcmp(argv[1], "make") == 0) {
    findcorpus::Write(argv[2], argv[3], argv[4], KeyFromText(argv[5]), std::atoi(argv[6]), argv[7],
                      std::atoi(argv[8]));
    if (argc == 10) {
      TProfile settings(argv[9]);
      if (!StorePassword(settings, argv[4], argv[5], "Anna") ||
          !settings.WriteString(settings::kFileLocations, settings::kDiaryDirectory, argv[2])) {
        std::fprintf(stderr, "find_search: cannot write %s\n", argv[9]);
        return 1;
      }
    }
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
  const TSearchOutcome outcome = SearchAllEntries(user, SearchKey(argv[4]));
  for (const std::string& name : outcome.found) std::printf("%s\n", name.c_str());
  return outcome.notSearched.empty() ? 0 : 1;
}

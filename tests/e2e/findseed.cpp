// Seeds a data folder for the finding walk-through with the program's own
// password store and scrambler:
//   findseed user SETTINGS ID PASSWORD NAME   a child who can log in
//   findseed page FILE PASSWORD TEXT          a page as the editor saves it

#include <cstdio>
#include <cstring>
#include <string>

#include "data/entryfile.h"
#include "data/scrambler.h"
#include "platform/profile.h"

int main(int argc, char** argv) {
  if (argc == 6 && std::strcmp(argv[1], "user") == 0) {
    TProfile settings(argv[2]);
    if (StorePassword(settings, argv[3], argv[4], argv[5])) return 0;
    std::fprintf(stderr, "findseed: cannot store the child in %s\n", argv[2]);
    return 1;
  }
  if (argc == 5 && std::strcmp(argv[1], "page") == 0) {
    std::string text = argv[4];
    if (WritePageFile(argv[2], KeyFromText(argv[3]), text, false).ok) return 0;
    std::fprintf(stderr, "findseed: cannot write %s\n", argv[2]);
    return 1;
  }
  std::fprintf(stderr,
               "usage: findseed user SETTINGS ID PASSWORD NAME | page FILE PASSWORD TEXT\n");
  return 2;
}

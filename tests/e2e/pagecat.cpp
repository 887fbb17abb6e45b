// Prints a page file as the child wrote it: unscrambled with the key of the
// password given. The end-to-end test reads the pages on disk with it.

#include <cstdio>

#include "data/entryfile.h"
#include "data/scrambler.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: pagecat PAGEFILE PASSWORD\n");
    return 2;
  }
  TPageLoad load = ReadPageFile(argv[1], KeyFromText(argv[2]));
  if (load.state != TPageRead::Read) {
    std::fprintf(stderr, "pagecat: cannot read %s\n", argv[1]);
    return 1;
  }
  std::fwrite(load.text.data(), 1, load.text.size(), stdout);
  return 0;
}

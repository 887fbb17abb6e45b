// How often each spelling checker offers the word a child meant: first, and
// among the first four (what the page's menu shows). Every checker is asked the
// same way, through the ispell pipe protocol ("aspell -a"), over a table of
// children's misspellings with the word meant, one pair a line.
//
//   spelling_rank TABLE WRENQUILL_SPELL [--misses]
//
// prints one line per checker: aspell in bad-spellers mode, hunspell, and this
// program's own ranking (wrenquill-spell). --misses lists, for this program,
// every pair whose word meant was not first, with the first four offered.

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

struct TPair {
  std::string misspelling;
  std::string meant;
};

// The suggestions for each line of input, in order; empty for a known word.
std::vector<std::vector<std::string>> Ask(const std::string& command,
                                          const std::vector<TPair>& pairs) {
  char path[] = "/tmp/spelling-rank-XXXXXX";
  const int fd = ::mkstemp(path);
  if (fd < 0) return {};
  {
    std::ofstream in(path);
    in << "!\n";  // terse: nothing for a known word but the end of its answer
    for (const TPair& p : pairs) in << '^' << p.misspelling << '\n';
  }
  ::close(fd);
  std::vector<std::vector<std::string>> answers;
  FILE* out = ::popen((command + " < " + path + " 2>/dev/null").c_str(), "r");
  if (out) {
    std::string text;
    char buf[65536];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, out)) > 0) text.append(buf, n);
    ::pclose(out);
    std::istringstream lines(text);
    std::string line;
    std::getline(lines, line);  // the banner
    std::vector<std::string> current;
    while (std::getline(lines, line)) {
      if (line.empty()) {
        answers.push_back(current);
        current.clear();
      } else if (line[0] == '&') {
        const size_t colon = line.find(": ");
        std::string list = colon == std::string::npos ? "" : line.substr(colon + 2);
        size_t start = 0;
        while (start < list.size()) {
          size_t comma = list.find(", ", start);
          if (comma == std::string::npos) comma = list.size();
          current.push_back(list.substr(start, comma - start));
          start = comma + 2;
        }
      }
    }
  }
  ::unlink(path);
  return answers;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: spelling_rank TABLE WRENQUILL_SPELL [--misses]\n");
    return 2;
  }
  const bool misses = argc > 3 && std::string(argv[3]) == "--misses";
  std::vector<TPair> pairs;
  std::ifstream table(argv[1]);
  std::string misspelling, meant;
  while (table >> misspelling >> meant) pairs.push_back({misspelling, meant});
  if (pairs.empty()) {
    std::fprintf(stderr, "spelling_rank: no pairs in %s\n", argv[1]);
    return 1;
  }

  const std::vector<std::pair<std::string, std::string>> checkers = {
      {"hunspell", "hunspell -a -d en_US"},
      {"aspell, bad-spellers", "aspell -a --lang=en_US --sug-mode=bad-spellers"},
      {"wrenquill-spell", std::string(argv[2]) + " -a --lang=en_US"},
  };
  std::printf("%-22s %8s %11s   (%zu misspellings of children 6 to 11)\n", "checker", "first",
              "first four", pairs.size());
  for (const auto& [name, command] : checkers) {
    const auto answers = Ask(command, pairs);
    if (answers.size() != pairs.size()) {
      std::printf("%-22s not run (%s)\n", name.c_str(), command.c_str());
      continue;
    }
    int first = 0, four = 0;
    for (size_t i = 0; i < pairs.size(); ++i) {
      const auto& s = answers[i];
      int at = -1;
      for (size_t k = 0; k < s.size() && at < 0; ++k)
        if (s[k] == pairs[i].meant) at = static_cast<int>(k);
      first += at == 0;
      four += at >= 0 && at < 4;
      if (misses && name == "wrenquill-spell" && at != 0) {
        std::printf("  %-14s %-14s %3d:", pairs[i].misspelling.c_str(), pairs[i].meant.c_str(), at);
        for (size_t k = 0; k < s.size() && k < 4; ++k) std::printf(" %s", s[k].c_str());
        std::printf("\n");
      }
    }
    std::printf("%-22s %7.1f%% %10.1f%%\n", name.c_str(), 100.0 * first / pairs.size(),
                100.0 * four / pairs.size());
  }
  return 0;
}

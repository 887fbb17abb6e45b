/*
 * Gives a data folder the shipped word list unless the list's name is already taken there.
 */
#include "wordgame/wordlistcopy.h"

#include <sys/stat.h>

#include <cerrno>
#include <optional>

#include "platform/safefile.h"
#include "wordgame/wordlist.h"

std::string ShippedWordListPath(const std::string& programDir) {
  return programDir + "/" + WQ_WORDS_FROM_BIN;
}

TListCopy CopyWordListIfMissing(const std::string& source, const std::string& dataFolder) {
  const std::string target = dataFolder + std::string(wordgame::kFileName);
  struct stat st {};
  // lstat does not follow links, so even a dangling symlink counts as present.
  if (::lstat(target.c_str(), &st) == 0) return TListCopy::AlreadyThere;

  std::optional<std::string> bytes = wordgame::ReadListFile(source);
  if (!bytes) return TListCopy::NoSource;

  if (CreateFileAtomically(target, *bytes)) return TListCopy::Copied;
  // EEXIST here means the name appeared after the lstat check.
  return errno == EEXIST ? TListCopy::AlreadyThere : TListCopy::Failed;
}

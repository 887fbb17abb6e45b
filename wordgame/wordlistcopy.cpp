/*
 * Installs a word list by building a finished temporary file beside the target and then giving it
 * the final name, so that name never shows half a list. The source is read whole before anything
 * is created. A failure after that removes the temporary file and keeps errno for the caller.
 */
#include "wordgame/wordlistcopy.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <optional>
#include <vector>

#include "wordgame/wordlist.h"

namespace {

bool WriteAll(int fd, const std::string& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

// Gives temp the name target unless something already has it, in one step, so a
// list that appears meanwhile is kept too.
bool RenameNoReplace(const std::string& temp, const std::string& target) {
  if (::renameat2(AT_FDCWD, temp.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0)
    return true;
  if (errno != EINVAL && errno != ENOSYS) return false;
  // A file system without that kind of rename: a hard link fails the same way.
  if (::link(temp.c_str(), target.c_str()) != 0) return false;
  ::unlink(temp.c_str());
  return true;
}

}  // namespace

std::string ShippedWordListPath(const std::string& programDir) {
  return programDir + "/" + WQ_WORDS_FROM_BIN;
}

TListCopy CopyWordListIfMissing(const std::string& source, const std::string& dataFolder) {
  const std::string target = dataFolder + std::string(wordgame::kFileName);
  struct stat st {};
  // lstat does not follow links, so even a dangling symbolic link counts as present.
  if (::lstat(target.c_str(), &st) == 0) return TListCopy::AlreadyThere;

  std::optional<std::string> bytes = wordgame::ReadListFile(source);
  if (!bytes) return TListCopy::NoSource;

  std::string pattern = target + ".XXXXXX";
  std::vector<char> temp(pattern.begin(), pattern.end());
  temp.push_back('\0');
  int fd = ::mkstemp(temp.data());
  if (fd < 0) return TListCopy::Failed;
  const std::string tempName(temp.data());
  // mkstemp creates the file with mode 0600, hence the fchmod; fsync puts the data on disk before
  // the name appears.
  bool ok = ::fchmod(fd, 0644) == 0 && WriteAll(fd, *bytes) && ::fsync(fd) == 0;
  // close comes first so the descriptor is released even when ok is already false.
  ok = ::close(fd) == 0 && ok;
  if (ok && RenameNoReplace(tempName, target)) return TListCopy::Copied;
  const int error = errno;
  ::unlink(tempName.c_str());
  errno = error;
  return error == EEXIST ? TListCopy::AlreadyThere : TListCopy::Failed;
}

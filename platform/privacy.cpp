#include "platform/privacy.h"

#include "platform/safefile.h"

#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <cerrno>

mode_t PrivateFileMode() { return 0600; }
mode_t PrivateFolderMode() { return 0700; }

bool MakeFilePrivate(int fd) { return ::fchmod(fd, PrivateFileMode()) == 0; }

mode_t FileModeFor(const std::string& path) {
  struct stat st;
  if (::stat(FolderOf(path).c_str(), &st) == 0 && S_ISDIR(st.st_mode) && (st.st_mode & S_ISGID))
    return 0660;
  return PrivateFileMode();
}

bool GiveFileModeFor(int fd, const std::string& path) {
  return ::fchmod(fd, FileModeFor(path)) == 0;
}

namespace {

bool IsFolder(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Makes folder and whatever is missing above it. The folders above are the
// account's own business and get what the umask leaves; the last one is private.
bool MakeFolder(const std::string& folder, bool last) {
  if (IsFolder(folder)) return true;
  const size_t slash = folder.rfind('/');
  if (slash != std::string::npos && slash > 0 && !MakeFolder(folder.substr(0, slash), false))
    return false;
  if (::mkdir(folder.c_str(), last ? PrivateFolderMode() : 0777) != 0)
    return errno == EEXIST && IsFolder(folder);
  // The umask may have taken bits the owner needs.
  return !last || ::chmod(folder.c_str(), PrivateFolderMode()) == 0;
}

}  // namespace

bool MakePrivateFolder(const std::string& path) {
  std::string folder = path;
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  if (folder.empty()) {
    errno = ENOENT;
    return false;
  }
  return MakeFolder(folder, true);
}

bool TightenFolder(const std::string& path) {
  if (!IsFolder(path)) {
    errno = ENOTDIR;
    return false;
  }
  return ::chmod(path.c_str(), PrivateFolderMode()) == 0;
}

void KeepMemoryPrivate() {
  const rlimit none{0, 0};
  ::setrlimit(RLIMIT_CORE, &none);
  ::prctl(PR_SET_DUMPABLE, 0, 0, 0, 0);
}

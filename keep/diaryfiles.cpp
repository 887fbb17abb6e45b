#include "keep/diaryfiles.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>
#include <sys/stat.h>

#include <algorithm>

#include "data/entrydate.h"
#include "find/entrylist.h"
#include "login/loginlogic.h"
#include "platform/asciicase.h"
#include "platform/posixfile.h"
#include "resources/strings.h"
#include "spelling/childwords.h"

namespace {

// Files a child owns beside the pages and the chest: each gives its name for an ID.
using TNameOfChildFile = std::string (*)(std::string_view id);
const TNameOfChildFile kOtherChildFiles[] = {
    [](std::string_view id) { return spelling::WordsFilePath("", id); },
};

bool IsRegularFile(const std::string& path) {
  struct stat st;
  return ::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::string IdOfName(std::string_view name) {
  const size_t dot = name.rfind('.');
  if (dot == std::string_view::npos) return {};
  const std::string id = AsciiLowerCopy(name.substr(dot + 1));
  return IsValidId(id) ? id : std::string();
}

}  // namespace

bool IsScrambledFile(std::string_view name, std::string_view id) {
  // The chest is a page, and the listing leaves it out only because it has no date.
  return IsListedName(name, id) || name == ChestPath("", id);
}

bool IsChildFile(std::string_view name, std::string_view id) {
  if (IsScrambledFile(name, id)) return true;
  for (TNameOfChildFile nameOf : kOtherChildFiles)
    if (name == nameOf(id)) return true;
  return false;
}

bool IsSharedFile(std::string_view name) { return name == keep::kPhoneList || name == keep::kWordList; }

std::string OwnerOfFile(std::string_view name) {
  if (IsSharedFile(name)) return {};
  // The ID sits in a different place in each kind of name, so every ID that the
  // name could carry is tried: the part after the last dot, or any three
  // characters of a hidden file's name.
  std::string id = IdOfName(name);
  if (!id.empty() && IsChildFile(name, id)) return id;
  for (size_t i = 0; i + 3 <= name.size(); ++i) {
    id = std::string(name.substr(i, 3));
    if (IsValidId(id) && IsChildFile(name, id)) return id;
  }
  return {};
}

std::vector<std::string> DiaryFileNames(std::string_view dataDirectory,
                                        const std::function<bool(const std::string&)>& isChild) {
  std::string folder, start;
  SplitDataPrefix(dataDirectory, folder, start);
  std::vector<std::string> names;
  std::vector<std::string> shared;
  if (DIR* dir = ::opendir(folder.c_str())) {
    while (const dirent* e = ::readdir(dir)) {
      std::string_view file(e->d_name);
      if (file.size() <= start.size() || file.substr(0, start.size()) != start) continue;
      const std::string_view name = file.substr(start.size());
      const bool common = IsSharedFile(name);
      const std::string owner = common ? std::string() : OwnerOfFile(name);
      const bool mine = !owner.empty() && isChild(owner);
      if ((mine || common) && IsRegularFile(folder + std::string(file)))
        (mine ? names : shared).emplace_back(name);
    }
    ::closedir(dir);
  }
  std::sort(names.begin(), names.end());
  std::sort(shared.begin(), shared.end());
  names.insert(names.end(), shared.begin(), shared.end());
  return names;
}

void SyncFolderOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  const std::string folder = slash == std::string::npos ? "." : path.substr(0, slash + 1);
  TFd dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (dir.get() >= 0) ::fsync(dir.get());
}

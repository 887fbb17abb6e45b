/*
 * Finds the machine-wide configuration, checks the shared diary folder it names, and turns the
 * result into the settings files that a running copy opens. Data goes one way: folder list,
 * TMachineConfig, TSettingsPlace, TSettingsFiles. Nothing here shows a message. A failure travels
 * as text in TMachineConfig::problem, which PlaceSettings does not look at, so a caller has to
 * test it first.
 */
#include "lab/sharedfolder.h"

#include "data/settings.h"
#include "platform/posixfile.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cstdlib>

namespace {

// Far above any real configuration; a larger file is not one.
constexpr long kMaxConfigSize = 64 * 1024;

// stat follows symbolic links, so a link to a folder counts as a folder; a path that cannot be
// examined does not.
bool IsFolder(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool IsYes(std::string_view value) {
  return value == "1" || value == "yes" || value == "Yes" || value == "true" || value == "True";
}

}  // namespace

std::vector<std::string> SystemConfigFolders(const char* xdgConfigDirs) {
  std::vector<std::string> folders;
  std::string_view list = xdgConfigDirs ? xdgConfigDirs : "";
  while (!list.empty()) {
    const size_t colon = list.find(':');
    // Without a colon the length is npos and substr takes the whole rest. "/a::b:/c" gives "/a"
    // and "/c": the empty and the relative entry are dropped.
    std::string_view entry = list.substr(0, colon);
    // A relative entry would depend on where the program was started.
    if (!entry.empty() && entry.front() == '/') folders.emplace_back(entry);
    list = colon == std::string_view::npos ? std::string_view() : list.substr(colon + 1);
  }
  if (folders.empty()) folders.emplace_back("/etc/xdg");
  return folders;
}

TMachineConfig ReadMachineConfig(const std::vector<std::string>& folders) {
  TMachineConfig config;
  for (const std::string& folder : folders) {
    std::string path = folder;
    // back() needs a folder that is not empty; SystemConfigFolders delivers no empty one.
    if (path.back() != '/') path += '/';
    path += lab::kConfigName;
    struct stat st;
    // lstat also finds a link that leads nowhere, so such a link ends the search instead of
    // letting a less important folder take over.
    if (::lstat(path.c_str(), &st) != 0) continue;
    config.path = path;
    break;
  }
  if (config.path.empty()) return config;

  std::string content;
  if (!ReadSmallFile(AT_FDCWD, config.path, kMaxConfigSize, content)) {
    config.problem = config.path + " cannot be read.";
    return config;
  }
  std::string dir = profile_text::Lookup(content, lab::kSharedFolder, lab::kDiaryDirectory)
                        .value_or(std::string());
  const std::string shared =
      profile_text::Lookup(content, lab::kSharedFolder, lab::kSharedSettings).value_or("");
  config.sharedSettings = IsYes(shared);
  // A file with neither key is no problem: dataDirectory stays empty and the user's own settings
  // apply.
  if (dir.empty()) {
    if (config.sharedSettings)
      config.problem = config.path + " shares the settings but names no folder.";
    return config;
  }
  if (dir.front() != '/') {
    config.problem = config.path + " names the folder " + dir + ", which is not a full path.";
    return config;
  }
  // Later paths are made by plain joining, so "/srv/diary" must become "/srv/diary/" before a file
  // name is added.
  if (dir.back() != '/') dir += '/';
  config.dataDirectory = dir;
  if (!IsFolder(dir))
    config.problem = "The diary folder " + dir + " named in " + config.path +
                     " is not there. Is the file server connected?";
  return config;
}

TSettingsPlace PlaceSettings(const TMachineConfig& config, const std::string& userSettingsPath) {
  TSettingsPlace place{userSettingsPath, userSettingsPath, config.dataDirectory};
  // Only settingsPath moves to the shared folder; placementPath stays the user's own file.
  if (config.sharedSettings && !config.dataDirectory.empty())
    place.settingsPath = config.dataDirectory + std::string(settings::kFileName);
  return place;
}

TSettingsFiles::TSettingsFiles(const TSettingsPlace& place)
    : settings(place.settingsPath), placement(place.placementPath) {
  if (!place.dataDirectory.empty())
    settings.FixValue(settings::kFileLocations, settings::kDiaryDirectory, place.dataDirectory);
}

TMachineConfig CurrentMachineConfig() {
  return ReadMachineConfig(SystemConfigFolders(std::getenv("XDG_CONFIG_DIRS")));
}

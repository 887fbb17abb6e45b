#pragma once
// A diary folder shared by several PCs (a school's or a family's file server).
// The machine-wide file wrenquill/wrenquill.conf, in the system configuration
// folders, can name the shared data folder and say that the children's settings
// (WRENQIL.INI) live in that folder, so that every PC knows every child. Each
// PC keeps the window placement in its user's own WRENQIL.INI. Without that
// file each user's own WRENQIL.INI says everything, as it always has.
//
//   [Shared Folder]
//   DiaryDirectory=/srv/diary/
//   SharedSettings=1

#include <string>
#include <string_view>
#include <vector>

#include "platform/profile.h"

namespace lab {
inline constexpr std::string_view kConfigName = "wrenquill/wrenquill.conf";
inline constexpr std::string_view kSharedFolder = "Shared Folder";
inline constexpr std::string_view kDiaryDirectory = "DiaryDirectory";
inline constexpr std::string_view kSharedSettings = "SharedSettings";
// Shown when the machine-wide file cannot be followed: "%s" is the reason.
inline constexpr int kMsgSharedFolderUnusable = 1281;
}  // namespace lab

// The system configuration folders, most important first: the absolute entries
// of XDG_CONFIG_DIRS (xdgConfigDirs, may be null), or /etc/xdg when it names none.
std::vector<std::string> SystemConfigFolders(const char* xdgConfigDirs);

struct TMachineConfig {
  std::string path;           // the file that was read; empty when there is none
  std::string dataDirectory;  // the shared data folder, ending with '/'; empty when not named
  bool sharedSettings = false;
  // Why the file cannot be followed, in a sentence for the person at the PC;
  // empty when it can.
  std::string problem;
};

// The first wrenquill/wrenquill.conf among folders. A file that is there but
// cannot be read, names a folder that is not a full path or not there, or
// shares the settings without naming a folder has a problem: the program then
// says so instead of quietly keeping this PC's children apart.
TMachineConfig ReadMachineConfig(const std::vector<std::string>& folders);

// Which files one running copy uses.
struct TSettingsPlace {
  std::string settingsPath;   // the children's sections and File Locations
  std::string placementPath;  // this PC's window placement; settingsPath unless shared
  std::string dataDirectory;  // the data folder fixed for the machine; empty: DiaryDirectory
};

// userSettingsPath: the user's own WRENQIL.INI.
TSettingsPlace PlaceSettings(const TMachineConfig& config, const std::string& userSettingsPath);

// The two settings files of a place, the data folder fixed in the children's.
struct TSettingsFiles {
  explicit TSettingsFiles(const TSettingsPlace& place);
  TProfile settings;
  TProfile placement;
};

// The machine-wide configuration as this process's environment finds it.
TMachineConfig CurrentMachineConfig();

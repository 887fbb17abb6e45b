#pragma once
// The keys of WRENQIL.INI, their defaults and the rules applied when reading them.
// One section per child, named by the child's ID, and the shared "File Locations".

#include <string>
#include <string_view>

class TProfile;

namespace settings {
inline constexpr std::string_view kFileName = "WRENQIL.INI";
inline constexpr std::string_view kPassword = "Password";
inline constexpr std::string_view kName = "Name";
inline constexpr std::string_view kWindowPosX = "WindowPosX";
inline constexpr std::string_view kWindowPosY = "WindowPosY";
inline constexpr std::string_view kWindowWidth = "WindowWidth";
inline constexpr std::string_view kWindowHeight = "WindowHeight";
inline constexpr std::string_view kBaseDate = "BaseDate";
// The folder a child's last backup went to or was restored from.
inline constexpr std::string_view kBackupFolder = "BackupFolder";
// The folder a child's last export went to.
inline constexpr std::string_view kExportFolder = "ExportFolder";
// Spelling help, in the child's section: 1 on (the default), 0 off; and the
// dictionary's language, empty for the one that suits the system's locale.
inline constexpr std::string_view kSpellingHelp = "SpellingHelp";
inline constexpr std::string_view kSpellingLanguage = "SpellingLanguage";
inline constexpr std::string_view kFileLocations = "File Locations";
inline constexpr std::string_view kDiaryDirectory = "DiaryDirectory";

inline constexpr int kDefaultWindowPosX = 0;
inline constexpr int kDefaultWindowPosY = 0;
inline constexpr int kDefaultWindowWidth = 640;
inline constexpr int kDefaultWindowHeight = 480;
inline constexpr int kDefaultBaseDate = 81;
inline constexpr std::string_view kDefaultDiaryDirectory = ".\\";

// Field sizes of the user record, terminating zero included.
inline constexpr int kIdSize = 4;
inline constexpr int kPasswordSize = 11;
inline constexpr int kNameSize = 20;
inline constexpr int kVerifierSize = 20;
inline constexpr int kDataDirectorySize = 243;
inline constexpr int kTitleSize = 70;
inline constexpr int kPathSize = 255;
}  // namespace settings

// Where the settings file shared by every child of this machine lives:
// the per-user configuration folder + "/wrenquill/WRENQIL.INI".
std::string DefaultSettingsPath();

// A display name cut to the 19 characters its field holds. A blank that the cut
// leaves at the end goes too, so a title never reads "Bob 's entry".
std::string CutName(std::string_view name);

// A pivot outside 0 to 99 is replaced by 81.
int CorrectBaseDate(int pivot);

// BaseDate of the child's section, corrected.
int ReadBaseDate(const TProfile& settings, std::string_view id);

// DiaryDirectory, at most 242 characters, with backslashes read as '/'. It is a
// plain prefix: file names are appended to it directly.
std::string ReadDataDirectory(const TProfile& settings);

struct TWindowPlacement {
  int x = settings::kDefaultWindowPosX;
  int y = settings::kDefaultWindowPosY;
  int width = settings::kDefaultWindowWidth;
  int height = settings::kDefaultWindowHeight;
  bool operator==(const TWindowPlacement&) const = default;
};

// Reads and writes WindowPosX, WindowPosY, WindowWidth, WindowHeight in that order;
// the write stores all four in one update or none, and leaves the file alone when
// it holds all four already.
TWindowPlacement ReadWindowPlacement(const TProfile& settings, std::string_view id);
bool WriteWindowPlacement(TProfile& settings, std::string_view id, const TWindowPlacement& p);

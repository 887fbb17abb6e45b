/*
 * Turns the raw values of the settings file into ones the program can use: the pivot forced into
 * range, the diary folder with forward slashes, a name short enough for its field. The readers
 * pass the defaults of settings.h along with each key, and a window placement is written only when
 * it differs from the stored one.
 */
#include "data/settings.h"

#include "platform/profile.h"

#include <QStandardPaths>

#include <algorithm>

std::string DefaultSettingsPath() {
  const QString base = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
  return base.toStdString() + "/wrenquill/" + std::string(settings::kFileName);
}

std::string CutName(std::string_view name) {
  constexpr size_t kMax = settings::kNameSize - 1;
  if (name.size() <= kMax) return std::string(name);
  // A 25-byte name whose 18th and 19th bytes alone are blanks ends up with 17 bytes. A name that
  // fits has returned above, with any blanks at its end intact.
  std::string cut(name.substr(0, kMax));
  while (!cut.empty() && cut.back() == ' ') cut.pop_back();
  return cut;
}

int CorrectBaseDate(int pivot) {
  return (pivot < 0 || pivot > 99) ? settings::kDefaultBaseDate : pivot;
}

int ReadBaseDate(const TProfile& settings, std::string_view id) {
  // The correction applies to the value read; the file keeps what it holds.
  return CorrectBaseDate(settings.GetInt(id, settings::kBaseDate, settings::kDefaultBaseDate));
}

std::string ReadDataDirectory(const TProfile& settings) {
  char buf[settings::kDataDirectorySize] = {};
  settings.GetString(settings::kFileLocations, settings::kDiaryDirectory,
                     settings::kDefaultDiaryDirectory, buf, settings::kDataDirectorySize);
  std::string dir(buf);
  // The value must bring its own last separator: the default ".\" becomes "./", and an entry then
  // "./030595.abc".
  std::replace(dir.begin(), dir.end(), '\\', '/');
  return dir;
}

TWindowPlacement ReadWindowPlacement(const TProfile& settings, std::string_view id) {
  TWindowPlacement p;
  p.x = settings.GetInt(id, settings::kWindowPosX, settings::kDefaultWindowPosX);
  p.y = settings.GetInt(id, settings::kWindowPosY, settings::kDefaultWindowPosY);
  p.width = settings.GetInt(id, settings::kWindowWidth, settings::kDefaultWindowWidth);
  p.height = settings.GetInt(id, settings::kWindowHeight, settings::kDefaultWindowHeight);
  return p;
}

bool WriteWindowPlacement(TProfile& settings, std::string_view id, const TWindowPlacement& p) {
  const std::string x = std::to_string(p.x), y = std::to_string(p.y);
  const std::string w = std::to_string(p.width), h = std::to_string(p.height);
  // A placement the file holds already, value by value, is not written again:
  // a write locks, flushes and replaces the whole file.
  auto holds = [&](std::string_view key, const std::string& value) {
    // Compared as text, so a number written differently, such as "0640" for 640, counts as changed
    // and leads to a write.
    return settings.GetString(id, key, "") == value;
  };
  if (holds(settings::kWindowPosX, x) && holds(settings::kWindowPosY, y) &&
      holds(settings::kWindowWidth, w) && holds(settings::kWindowHeight, h))
    return true;
  // One update: a placement is never stored half old, half new.
  return settings.WriteStrings(id, {{settings::kWindowPosX, x},
                                    {settings::kWindowPosY, y},
                                    {settings::kWindowWidth, w},
                                    {settings::kWindowHeight, h}});
}

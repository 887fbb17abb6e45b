// Prepares a fresh installation for the child who starts Wrenquill: a data folder
// for the pages, named in the settings file when the file names none yet.

#include "data/settings.h"
#include "platform/profile.h"

#include <QCoreApplication>
#include <QDir>
#include <QStandardPaths>

#include <cstdio>

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  TProfile profile(DefaultSettingsPath());

  if (profile.HasKey(settings::kFileLocations, settings::kDiaryDirectory)) {
    // A folder named by the settings is made when it does not exist yet.
    std::string dir = ReadDataDirectory(profile);
    if (!dir.empty() && dir.back() == '/' && !QDir().mkpath(QString::fromStdString(dir))) {
      std::fprintf(stderr, "wrenquill: cannot create the data folder %s\n", dir.c_str());
      return 1;
    }
    return 0;
  }

  QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
                 QStringLiteral("/wrenquill/");
  if (!QDir().mkpath(data)) {
    std::fprintf(stderr, "wrenquill: cannot create the data folder %s\n", qPrintable(data));
    return 1;
  }
  if (!profile.WriteString(settings::kFileLocations, settings::kDiaryDirectory,
                           QDir::cleanPath(data).toStdString() + "/")) {
    std::fprintf(stderr, "wrenquill: cannot write the settings file %s\n", profile.Path().c_str());
    return 1;
  }
  return 0;
}

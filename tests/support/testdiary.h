#pragma once
// A diary of a test's own: a temporary folder with WRENQIL.INI and the data
// folder that it names, plus raw file access that does not go through the code
// under test.

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <memory>

#include "platform/profile.h"
#include "tests/support/files.h"

// ReadAll and WriteAll for Qt's strings: the whole file, or "<missing>".
inline QByteArray ReadFileBytes(const QString& path) {
  return QByteArray::fromStdString(ReadAll(path.toStdString()));
}

[[nodiscard]] inline bool WriteFileBytes(const QString& path, const QByteArray& bytes) {
  return WriteAll(path.toStdString(), bytes.toStdString());
}

class TTestDiary {
public:
  // dataFolder: the data folder's name inside the temporary folder; empty for the
  // temporary folder itself.
  explicit TTestDiary(const QString& dataFolder = QStringLiteral("data")) {
    if (!dataFolder.isEmpty()) QDir(dir_.path()).mkdir(dataFolder);
    dataPrefix_ = dataFolder.isEmpty() ? dir_.path() + QLatin1Char('/')
                                       : dir_.filePath(dataFolder) + QLatin1Char('/');
    settings_ =
        std::make_unique<TProfile>(dir_.filePath(QStringLiteral("WRENQIL.INI")).toStdString());
    settings_->WriteString("File Locations", "DiaryDirectory", dataPrefix_.toStdString());
  }

  TProfile& Settings() { return *settings_; }
  // A file in the data folder.
  QString DataPath(const QString& name) const { return dataPrefix_ + name; }
  // A file beside WRENQIL.INI.
  QString Path(const QString& name) const { return dir_.filePath(name); }

private:
  QTemporaryDir dir_;
  QString dataPrefix_;
  std::unique_ptr<TProfile> settings_;
};

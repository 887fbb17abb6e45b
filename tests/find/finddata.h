#pragma once
// A data folder of a child's pages for the finding tests: pages are written
// scrambled with the child's key, as the editor saves them.

#include <QDir>
#include <QTemporaryDir>

#include <fstream>
#include <string>

#include "data/diaryuser.h"
#include "data/scrambler.h"

class TFindFolder {
public:
  TFindFolder() {
    user.Id = "abc";
    user.Password = "secret";
    user.Key = KeyFromText(user.Password);
    user.Name = "Anna";
    user.DataDirectory = dir.path().toStdString() + "/";
    user.BaseDate = 81;
  }

  std::string Path(const std::string& name) const { return user.DataDirectory + name; }

  // The page as the editor writes it: scrambled with key, raw bytes.
  bool Page(const std::string& name, std::string text, int16_t key = 0) const {
    ScrambleText(text, key ? key : user.Key);
    return Raw(name, text);
  }
  // The name is taken byte for byte, as the file system keeps it.
  bool Raw(const std::string& name, const std::string& bytes) const {
    std::ofstream f(Path(name), std::ios::binary | std::ios::trunc);
    f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(f.flush());
  }
  bool Folder(const std::string& name) const {
    return QDir().mkpath(QString::fromStdString(Path(name)));
  }

  QTemporaryDir dir;
  TDiaryUser user;
};

#pragma once
// A data folder and settings file for the backup tests, with children made the
// way the log-in makes them, and zips built by hand for archives that the
// program itself would never write.

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include <zip.h>

#include <sys/stat.h>

#include <map>
#include <string>

#include "data/scrambler.h"
#include "keep/archive.h"
#include "keep/manifest.h"
#include "platform/profile.h"
#include "tests/data/test_files.h"

class TKeepDiary {
public:
  TKeepDiary() : settings_(dir_.filePath("WRENQIL.INI").toStdString()) {
    QDir(dir_.path()).mkdir("data");
    data_ = dir_.filePath("data").toStdString() + "/";
    settings_.WriteString("File Locations", "DiaryDirectory", data_);
  }

  TProfile& Settings() { return settings_; }
  const std::string& Data() const { return data_; }
  std::string Path(const std::string& name) const { return dir_.filePath(QString::fromStdString(name)).toStdString(); }

  void AddChild(const std::string& id, const std::string& password, const std::string& name) {
    ASSERT_TRUE(StorePassword(settings_, id, password, name));
  }
  // A page saved with the password's key, as the editor saves it.
  void WritePage(const std::string& file, std::string text, const std::string& password) {
    ScrambleText(text, KeyFromText(password));
    WriteBytes(data_ + file, text);
  }
  std::string Raw(const std::string& file) const { return ReadBytes(data_ + file); }
  QStringList Files() const { return Listing(QString::fromStdString(data_)); }

private:
  QTemporaryDir dir_;
  TProfile settings_;
  std::string data_;
};

// A zip of the given members with a list of contents that vouches for them, for
// child id (empty: every child).
inline std::string VouchedZip(const std::string& id, const std::vector<TArchiveMember>& members) {
  TManifest manifest;
  manifest.childId = id;
  for (const TArchiveMember& m : members) manifest.entries.push_back(MakeEntry(m.name, m.bytes));
  std::vector<TArchiveMember> all{{std::string(keep::kManifestName), FormatManifest(manifest)}};
  all.insert(all.end(), members.begin(), members.end());
  std::string zip, why;
  EXPECT_TRUE(BuildZip(all, zip, why)) << why;
  return zip;
}

// A zip written straight through libzip, whose member may be a link.
inline std::string ZipWithLink(const std::string& manifestText, const std::string& linkName) {
  zip_error_t error;
  zip_error_init(&error);
  zip_source_t* src = zip_source_buffer_create(nullptr, 0, 0, &error);
  zip_source_keep(src);
  zip_t* za = zip_open_from_source(src, ZIP_TRUNCATE, &error);
  zip_file_add(za, keep::kManifestName.data(),
               zip_source_buffer(za, manifestText.data(), manifestText.size(), 0), 0);
  static const char target[] = "/etc/passwd";
  const zip_int64_t i =
      zip_file_add(za, linkName.c_str(), zip_source_buffer(za, target, sizeof target - 1, 0), 0);
  zip_file_set_external_attributes(za, static_cast<zip_uint64_t>(i), 0, ZIP_OPSYS_UNIX,
                                   static_cast<zip_uint32_t>(S_IFLNK | 0777) << 16);
  zip_close(za);
  std::string out;
  zip_source_open(src);
  zip_source_seek(src, 0, SEEK_END);
  out.resize(static_cast<size_t>(zip_source_tell(src)));
  zip_source_seek(src, 0, SEEK_SET);
  zip_source_read(src, out.data(), out.size());
  zip_source_close(src);
  zip_source_free(src);
  zip_error_fini(&error);
  return out;
}

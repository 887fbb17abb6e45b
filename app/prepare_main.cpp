// Prepares a fresh installation for the child who starts Wrenquill: a data folder
// for the pages, named in the settings file when the file names none yet, and
// the word game's list in it when it has none. Where the machine-wide
// configuration names a shared folder, only the word list is put there. The
// folders it makes for this account are closed to the machine's other accounts,
// and so are the ones it made before.

#include "data/settings.h"
#include "lab/sharedfolder.h"
#include "platform/privacy.h"
#include "platform/profile.h"
#include "platform/safefile.h"
#include "wordgame/wordlistcopy.h"

#include <QCoreApplication>
#include <QDir>
#include <QStandardPaths>

#include <sys/stat.h>

#include <cstdio>

namespace {

// A missing word list only leaves the game without words, so it never stops the
// program from starting. Only a folder named in full gets one: a relative data
// directory would put it wherever the program happens to be started.
void PutWordList(const std::string& dir) {
  if (dir.empty() || dir.front() != '/' || dir.back() != '/') return;
  const std::string source =
      ShippedWordListPath(QCoreApplication::applicationDirPath().toStdString());
  switch (CopyWordListIfMissing(source, dir)) {
    case TListCopy::Copied:
    case TListCopy::AlreadyThere: break;
    case TListCopy::NoSource:
      std::fprintf(stderr, "wrenquill: no word list at %s\n", source.c_str());
      break;
    case TListCopy::Failed:
      std::fprintf(stderr, "wrenquill: cannot put the word list into %s\n", dir.c_str());
      break;
  }
}

// The program's own folders, made by an earlier start open to everyone.
void TightenOwnFolders(const std::string& defaultData) {
  for (const std::string& folder : {FolderOf(DefaultSettingsPath()), defaultData}) {
    struct stat st;
    if (::stat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && !TightenFolder(folder))
      std::fprintf(stderr, "wrenquill: cannot close the folder %s to others\n", folder.c_str());
  }
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const TMachineConfig machine = CurrentMachineConfig();
  if (!machine.problem.empty()) {
    std::fprintf(stderr, "wrenquill: %s\n", machine.problem.c_str());
    return 1;
  }
  if (!machine.dataDirectory.empty()) {
    // A folder named for the whole machine is set up by whoever looks after it
    // (often a file server's share): it is never made here, and no user's
    // settings name it.
    PutWordList(machine.dataDirectory);
    return 0;
  }

  TProfile profile(DefaultSettingsPath());
  const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
                       QStringLiteral("/wrenquill/");
  TightenOwnFolders(QDir::cleanPath(data).toStdString());

  if (profile.HasKey(settings::kFileLocations, settings::kDiaryDirectory)) {
    // A folder named by the settings is made when it does not exist yet.
    std::string dir = ReadDataDirectory(profile);
    if (!dir.empty() && dir.back() == '/' && !MakePrivateFolder(dir)) {
      std::fprintf(stderr, "wrenquill: cannot create the data folder %s\n", dir.c_str());
      return 1;
    }
    PutWordList(dir);
    return 0;
  }

  if (!MakePrivateFolder(data.toStdString())) {
    std::fprintf(stderr, "wrenquill: cannot create the data folder %s\n", qPrintable(data));
    return 1;
  }
  if (!profile.WriteString(settings::kFileLocations, settings::kDiaryDirectory,
                           QDir::cleanPath(data).toStdString() + "/")) {
    std::fprintf(stderr, "wrenquill: cannot write the settings file %s\n", profile.Path().c_str());
    return 1;
  }
  PutWordList(ReadDataDirectory(profile));
  return 0;
}

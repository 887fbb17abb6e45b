#include "keep/keepcommands.h"

#include <QDir>
#include <QFileDialog>

#include <memory>

#include "data/diaryuser.h"
#include "data/entrydate.h"
#include "data/settings.h"
#include "keep/backup.h"
#include "keep/keepmessages.h"
#include "keep/restore.h"
#include "platform/modal.h"
#include "platform/profile.h"
#include "platform/textcodec.h"

namespace {

// The file a chooser run through runner gave, or nothing when it was cancelled.
std::string Choose(TModalRunner& runner, QFileDialog& chooser) {
  if (runner.RunDialog(chooser) != IDOK) return {};
  const QStringList files = chooser.selectedFiles();
  return files.isEmpty() ? std::string() : files.first().toStdString();
}

std::string FolderOf(const std::string& path) {
  return QFileInfo(QString::fromStdString(path)).absolutePath().toStdString();
}

void RememberFolder(TProfile& settings, const TDiaryUser& user, const std::string& file) {
  // A folder that cannot be remembered is only offered again next time.
  settings.WriteString(user.Id, settings::kBackupFolder, FolderOf(file));
}

}  // namespace

QFileDialog* MakeBackupChooser(QWidget* owner, bool save, const std::string& folder) {
  auto* chooser = new QFileDialog(owner);
  chooser->setOption(QFileDialog::DontUseNativeDialog);
  chooser->setObjectName(save ? QStringLiteral("BackupChooser") : QStringLiteral("RestoreChooser"));
  chooser->setWindowTitle(save ? QStringLiteral("Back Up My Diary") : QStringLiteral("Restore From a Backup"));
  chooser->setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  chooser->setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
  chooser->setNameFilters({QStringLiteral("Wrenquill backups (*.zip)"), QStringLiteral("All files (*)")});
  chooser->setDefaultSuffix(QStringLiteral("zip"));
  chooser->setDirectory(folder.empty() ? QDir::homePath() : QString::fromStdString(folder));
  return chooser;
}

bool RunBackup(QWidget* owner, TModalRunner& runner, const TDiaryUser& user, TProfile& settings,
               const TEntryDate& today) {
  const std::string folder = settings.GetString(user.Id, settings::kBackupFolder, "");
  std::unique_ptr<QFileDialog> chooser(MakeBackupChooser(owner, true, folder));
  chooser->selectFile(FromWin1252(SuggestedBackupName(user.Name, today.Year, today.Month, today.Day)));
  const std::string file = Choose(runner, *chooser);
  if (file.empty()) return false;

  const TBackupOutcome out = MakeBackup(TBackupRequest{user.DataDirectory, user.Id}, settings, file);
  if (!out.ok) {
    MessageBox(runner, owner, keep::kMsgBackupFailed, TMsgIcon::Exclamation, TMsgButtons::Ok, {out.why});
    return false;
  }
  RememberFolder(settings, user, file);
  const std::string shown = ToWin1252(QString::fromStdString(file));
  MessageBox(runner, owner, keep::kMsgBackupDone, TMsgIcon::Information, TMsgButtons::Ok,
             {shown, static_cast<int>(out.pages)});
  return true;
}

bool RunRestore(QWidget* owner, TModalRunner& runner, const TDiaryUser& user, TProfile& settings) {
  const std::string folder = settings.GetString(user.Id, settings::kBackupFolder, "");
  std::unique_ptr<QFileDialog> chooser(MakeBackupChooser(owner, false, folder));
  const std::string file = Choose(runner, *chooser);
  if (file.empty()) return false;

  const TRestoreOutcome out =
      RestoreBackup(file, TRestoreRequest{user.DataDirectory, user.Id, user.Id}, settings);
  if (out.ok) {
    RememberFolder(settings, user, file);
    MessageBox(runner, owner, keep::kMsgRestoreDone, TMsgIcon::Information, TMsgButtons::Ok,
               {static_cast<int>(out.pages.added), static_cast<int>(out.pages.skipped),
                static_cast<int>(out.pages.keptAside)});
  } else if (out.untouched) {
    MessageBox(runner, owner, keep::kMsgRestoreFailed, TMsgIcon::Exclamation, TMsgButtons::Ok, {out.why});
  } else {
    MessageBox(runner, owner, keep::kMsgRestoreStopped, TMsgIcon::Exclamation, TMsgButtons::Ok,
               {out.why, static_cast<int>(out.pages.added + out.pages.keptAside)});
  }
  return !out.untouched;
}

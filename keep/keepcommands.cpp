/*
 * Runs backup, restore and export from the first question to the final message. Each command asks
 * for a file or folder through a chooser from MakeKeepChooser, hands the work to the backup,
 * restore or export code, and tells the child the result. Dialogs and messages go through the
 * TModalRunner passed in. The folder used is stored in the child's settings section only after the
 * work succeeded, and is where the next chooser opens.
 */
#include "keep/keepcommands.h"

#include <QDir>
#include <QFileDialog>

#include <memory>

#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "data/diaryuser.h"
#include "data/entrydate.h"
#include "data/settings.h"
#include "keep/backup.h"
#include "keep/exportdlg.h"
#include "keep/exportprintout.h"
#include "keep/keepmessages.h"
#include "keep/restore.h"
#include "platform/modal.h"
#include "platform/posixfile.h"
#include "platform/printer.h"
#include "platform/profile.h"
#include "platform/textcodec.h"

namespace {

// The file a chooser run through runner gave, or nothing when it was cancelled.
std::string Choose(TModalRunner& runner, QFileDialog& chooser) {
  // An empty result stands for both a cancelled chooser and one with nothing selected, so callers
  // need just one test.
  if (runner.RunDialog(chooser) != IDOK) return {};
  const QStringList files = chooser.selectedFiles();
  return files.isEmpty() ? std::string() : files.first().toStdString();
}

std::string FolderOf(const std::string& path) {
  return QFileInfo(QString::fromStdString(path)).absolutePath().toStdString();
}

void RememberFolder(TProfile& settings, const TDiaryUser& user, const std::string& file,
                    std::string_view key = settings::kBackupFolder) {
  // A folder that cannot be remembered is only offered again next time.
  settings.WriteString(user.Id, key, FolderOf(file));
}

// Prints the pages into a PDF file: under a name of its own beside it first, so
// a printout that fails half way leaves no file that looks whole.
bool PrintPdf(QWidget* owner, TModalRunner& runner, const TDiaryUser& user,
              const std::vector<TExportPage>& pages, const std::string& file) {
  // The temporary name lies in the target's own folder, so the rename below stays within one file
  // system.
  std::string temp = file + ".part.XXXXXX";
  {
    // mkstemp replaces the six X characters with a unique ending and creates the file, which
    // reserves the name. The inner block lets go of the descriptor before the printer opens the
    // file by name.
    TFd reserved(::mkstemp(temp.data()));
    if (reserved.get() < 0) {
      MessageBox(runner, owner, keep::kMsgExportFailed, TMsgIcon::Exclamation, TMsgButtons::Ok,
                 {WriteFailureReason(errno, FolderOf(file))});
      return false;
    }
  }
  TPrinter pdf;
  pdf.Device().setOutputFormat(QPrinter::PdfFormat);
  pdf.Device().setOutputFileName(QString::fromStdString(temp));
  TExportPrintout printout(user.Name, pages);
  const bool printed = pdf.Print(owner, printout, false, runner);
  // The rename replaces an older file of that name in one step, so the old PDF stays whole until
  // the new one is finished.
  if (printed && ::rename(temp.c_str(), file.c_str()) == 0) return true;
  // Saved first, because unlink may overwrite errno before the message is made.
  const int error = errno;
  ::unlink(temp.c_str());
  // Only a failed rename is reported here; a print that did not succeed just returns false.
  if (printed)
    MessageBox(runner, owner, keep::kMsgExportFailed, TMsgIcon::Exclamation, TMsgButtons::Ok,
               {WriteFailureReason(error, FolderOf(file))});
  return false;
}

}  // namespace

QFileDialog* MakeKeepChooser(QWidget* owner, TChooserKind kind, const std::string& folder) {
  struct TKind {
    const char* objectName;
    const char* caption;
    QFileDialog::AcceptMode accept;
    QFileDialog::FileMode mode;
    const char* filter;
    const char* suffix;
  };
  // The rows are indexed by the value of TChooserKind, so they must stay in the order of that
  // enum: SaveBackup is row 0 and ExportFolder is row 3.
  static const TKind kinds[] = {
      {"BackupChooser", "Back Up My Diary", QFileDialog::AcceptSave, QFileDialog::AnyFile,
       "Wrenquill backups (*.zip)", "zip"},
      {"RestoreChooser", "Restore From a Backup", QFileDialog::AcceptOpen,
       QFileDialog::ExistingFile, "Wrenquill backups (*.zip)", "zip"},
      {"ExportPdfChooser", "Export to a PDF File", QFileDialog::AcceptSave, QFileDialog::AnyFile,
       "PDF files (*.pdf)", "pdf"},
      {"ExportFolderChooser", "Export to Text Files in a Folder", QFileDialog::AcceptOpen,
       QFileDialog::Directory, nullptr, nullptr},
  };
  const TKind& k = kinds[static_cast<int>(kind)];
  auto* chooser = new QFileDialog(owner);
  // Uses Qt's own dialog instead of the desktop's, so the chooser is an ordinary widget with the
  // object name set below.
  chooser->setOption(QFileDialog::DontUseNativeDialog);
  chooser->setObjectName(QString::fromLatin1(k.objectName));
  chooser->setWindowTitle(QString::fromLatin1(k.caption));
  chooser->setAcceptMode(k.accept);
  chooser->setFileMode(k.mode);
  // Only the folder chooser has no filter; it shows directories and needs no suffix.
  if (k.filter) {
    chooser->setNameFilters({QString::fromLatin1(k.filter), QStringLiteral("All files (*)")});
    // A name typed without an ending gets this one, so "mine" becomes "mine.zip" in a backup
    // chooser.
    chooser->setDefaultSuffix(QString::fromLatin1(k.suffix));
  } else {
    chooser->setOption(QFileDialog::ShowDirsOnly);
  }
  // An empty folder means none is remembered yet, and the chooser opens in the home directory.
  chooser->setDirectory(folder.empty() ? QDir::homePath() : QString::fromStdString(folder));
  return chooser;
}

bool RunBackup(QWidget* owner, TModalRunner& runner, const TDiaryUser& user, TProfile& settings,
               const TEntryDate& today) {
  const std::string folder = settings.GetString(user.Id, settings::kBackupFolder, "");
  // The unique_ptr deletes the chooser when the command ends; otherwise it would live on as a
  // child of owner.
  std::unique_ptr<QFileDialog> chooser(MakeKeepChooser(owner, TChooserKind::SaveBackup, folder));
  chooser->selectFile(FromWin1252(SuggestedBackupName(user.Name, today.Year, today.Month, today.Day)));
  const std::string file = Choose(runner, *chooser);
  if (file.empty()) return false;

  const TBackupOutcome out = MakeBackup(TBackupRequest{user.DataDirectory, user.Id}, settings, file);
  if (!out.ok) {
    MessageBox(runner, owner, keep::kMsgBackupFailed, TMsgIcon::Exclamation, TMsgButtons::Ok, {out.why});
    return false;
  }
  RememberFolder(settings, user, file);
  // The message takes the path in Windows-1252, while the file work above used the UTF-8 form.
  const std::string shown = ToWin1252(QString::fromStdString(file));
  MessageBox(runner, owner, keep::kMsgBackupDone, TMsgIcon::Information, TMsgButtons::Ok,
             {shown, static_cast<int>(out.pages)});
  return true;
}

bool RunRestore(QWidget* owner, TModalRunner& runner, const TDiaryUser& user, TProfile& settings) {
  const std::string folder = settings.GetString(user.Id, settings::kBackupFolder, "");
  std::unique_ptr<QFileDialog> chooser(MakeKeepChooser(owner, TChooserKind::OpenBackup, folder));
  const std::string file = Choose(runner, *chooser);
  if (file.empty()) return false;

  const TRestoreOutcome out =
      RestoreBackup(file, TRestoreRequest{user.DataDirectory, user.Id, user.Id}, settings);
  if (out.ok) {
    // Backup and restore share this setting, so a restore also moves the folder offered for the
    // next backup.
    RememberFolder(settings, user, file);
    MessageBox(runner, owner, keep::kMsgRestoreDone, TMsgIcon::Information, TMsgButtons::Ok,
               {static_cast<int>(out.pages.added), static_cast<int>(out.pages.skipped),
                static_cast<int>(out.pages.keptAside)});
  } else if (out.untouched) {
    MessageBox(runner, owner, keep::kMsgRestoreFailed, TMsgIcon::Exclamation, TMsgButtons::Ok, {out.why});
  } else {
    // The restore stopped after it had begun to change the diary. The count covers added files and
    // those kept aside; skipped ones are not included.
    MessageBox(runner, owner, keep::kMsgRestoreStopped, TMsgIcon::Exclamation, TMsgButtons::Ok,
               {out.why, static_cast<int>(out.pages.added + out.pages.keptAside)});
  }
  // Also true after a restore that stopped half way, since the page on screen may be out of date
  // then too.
  return !out.untouched;
}

bool RunExport(QWidget* owner, TModalRunner& runner, const TDiaryUser& user, TProfile& settings,
               const TEntryDate& today) {
  TExportChoice choice = WholeDiary(user, today);
  bool pdf = true;
  // The dialog keeps references to choice and pdf and changes them on OK, so the code below reads
  // the child's answers from these two variables.
  TExportDlg dlg(owner, choice, pdf);
  dlg.SetRunner(&runner);
  if (runner.RunDialog(dlg) != IDOK) return false;

  // The pages are read before the child is asked for a place, so an empty result is reported
  // without a needless chooser.
  const std::vector<TExportPage> pages = PagesToExport(user, choice);
  if (pages.empty()) {
    MessageBox(runner, owner, keep::kMsgExportFailed, TMsgIcon::Exclamation, TMsgButtons::Ok,
               {FormatString(keep::kMsgNothingToExport, {})});
    return false;
  }
  const std::string folder = settings.GetString(user.Id, settings::kExportFolder, "");
  std::unique_ptr<QFileDialog> chooser(
      MakeKeepChooser(owner, pdf ? TChooserKind::SavePdf : TChooserKind::ExportFolder, folder));
  if (pdf) chooser->selectFile(FromWin1252(CutName(user.Name) + "'s diary.pdf"));
  const std::string target = Choose(runner, *chooser);
  if (target.empty()) return false;

  size_t written = 0;
  if (pdf) {
    if (!PrintPdf(owner, runner, user, pages, target)) return false;
    // Counts diary pages, not printed sheets; a long page may fill several.
    written = pages.size();
    RememberFolder(settings, user, target, settings::kExportFolder);
  } else {
    std::string why;
    written = ExportTextFiles(pages, target, why);
    // A short count means a write failed. The files already written stay, and the folder is not
    // remembered.
    if (written < pages.size()) {
      MessageBox(runner, owner, keep::kMsgExportFailed, TMsgIcon::Exclamation, TMsgButtons::Ok, {why});
      return false;
    }
    // Stored directly because target is already the folder; RememberFolder would store its parent.
    settings.WriteString(user.Id, settings::kExportFolder, target);
  }
  MessageBox(runner, owner, keep::kMsgExportDone, TMsgIcon::Information, TMsgButtons::Ok,
             {static_cast<int>(written), ToWin1252(QString::fromStdString(target))});
  return true;
}

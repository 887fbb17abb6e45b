#pragma once
// The File menu's backup, restore and export, as the logged-in child runs them: a file
// chooser, the work, and a message that says how it went.

#include <string>

class QFileDialog;
class QWidget;
class TModalRunner;
class TProfile;
struct TDiaryUser;
struct TEntryDate;

// Offers a file name made of the child's name and today's date in the folder used
// last (remembered in the child's settings section), then backs the diary up
// there. True when a checked backup was made.
bool RunBackup(QWidget* owner, TModalRunner& runner, const TDiaryUser& user, TProfile& settings,
               const TEntryDate& today);

// Asks for a backup and merges it into the child's diary. True when any file was
// written, so the page on screen should be read again.
bool RunRestore(QWidget* owner, TModalRunner& runner, const TDiaryUser& user, TProfile& settings);

// Asks which pages and in which form, then where, and exports them there.
// True when every chosen page was exported.
bool RunExport(QWidget* owner, TModalRunner& runner, const TDiaryUser& user, TProfile& settings,
               const TEntryDate& today);

// The file choosers of backup, restore and export; a test answers them through
// the runner.
enum class TChooserKind { SaveBackup, OpenBackup, SavePdf, ExportFolder };
QFileDialog* MakeKeepChooser(QWidget* owner, TChooserKind kind, const std::string& folder);

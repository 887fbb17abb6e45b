#pragma once
// The File menu's backup and restore, as the logged-in child runs them: a file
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

// The file chooser both use; a test answers it through the runner.
QFileDialog* MakeBackupChooser(QWidget* owner, bool save, const std::string& folder);

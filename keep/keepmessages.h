/*
 * Numbers the texts that the backup, restore and export code passes to MessageBox and
 * FormatString, so each value must stay unique and match its string.
 */
#pragma once
// String numbers of backup, restore, export and the password help. The reasons
// (1420 and up) finish the sentence of a failure message (1401, 1403, 1405).

namespace keep {
// Filled with the path, then the number of pages.
inline constexpr int kMsgBackupDone = 1400;
inline constexpr int kMsgBackupFailed = 1401;
// Filled with three counts in this order: added, skipped, kept aside.
inline constexpr int kMsgRestoreDone = 1402;
inline constexpr int kMsgRestoreFailed = 1403;
// Filled with the count first and the path second, the reverse of kMsgBackupDone.
inline constexpr int kMsgExportDone = 1404;
inline constexpr int kMsgExportFailed = 1405;
// Filled with the reason and the number of files written before the stop.
inline constexpr int kMsgRestoreStopped = 1407;
inline constexpr int kMsgChooseExport = 1408;

inline constexpr int kMsgDiskFull = 1420;
inline constexpr int kMsgReadOnly = 1421;
inline constexpr int kMsgCannotWrite = 1422;
inline constexpr int kMsgReadBackFailed = 1423;
inline constexpr int kMsgCannotReadFile = 1424;
inline constexpr int kMsgNotBackup = 1425;
// Takes the name of the damaged member, which may be the list itself.
inline constexpr int kMsgDamaged = 1426;
inline constexpr int kMsgForeignMember = 1427;
inline constexpr int kMsgTooLarge = 1428;
inline constexpr int kMsgOtherChild = 1429;
inline constexpr int kMsgRestoreRunning = 1430;
inline constexpr int kMsgDiaryOpen = 1431;
inline constexpr int kMsgCannotOpen = 1432;
inline constexpr int kMsgNoSettings = 1433;
inline constexpr int kMsgBadVerifier = 1434;
inline constexpr int kMsgNothingToExport = 1435;
inline constexpr int kMsgNoDiary = 1436;
inline constexpr int kMsgChangedMeanwhile = 1437;
inline constexpr int kMsgPartMissing = 1438;

inline constexpr int kMsgResetDone = 1440;
inline constexpr int kMsgResetFailed = 1441;
inline constexpr int kMsgResetMismatch = 1442;
inline constexpr int kMsgResetAsk = 1443;
inline constexpr int kMsgResetAskAgain = 1444;
inline constexpr int kMsgResetResumed = 1445;
}  // namespace keep

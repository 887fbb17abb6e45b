#pragma once
// A grown-up's help with a forgotten password: the key of the stored password
// check is recovered, every page and the chest are scrambled again with the new
// password's key, each replaced atomically, and only then is the new check
// stored. A journal in the data folder names every page with the SHA-256 of its
// bytes before and after, written before the first page is touched: a change
// that was stopped at any moment is finished by running it again, and every page
// is at each moment whole under exactly one of the two keys.

#include <cstddef>
#include <string>

class TProfile;

struct TResetOutcome {
  bool ok = false;
  std::string why;      // when not ok, a sentence for the grown-up
  size_t pages = 0;     // page files now under the new key
  bool resumed = false; // an interrupted change was finished
};

// The journal of id's password change.
std::string ResetJournalPath(const std::string& dataDirectory, const std::string& id);

// True when a change of id's password was begun and not finished.
bool ResetPending(const std::string& dataDirectory, const std::string& id);

// Gives id the new password (Windows-1252, as the log-in's field delivers it),
// or, when a change is pending, finishes that one and ignores newPassword.
// Refused while the child's diary is open in the program.
TResetOutcome ResetPassword(const std::string& dataDirectory, TProfile& settings,
                            const std::string& id, const std::string& newPassword);

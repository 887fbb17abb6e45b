#pragma once
// Putting the word list that ships with the program into a data folder that has
// none, for a fresh installation. A list already there, a parent's own or
// anything else under its name, is never replaced.

#include <string>

enum class TListCopy {
  Copied,        // the folder now holds a copy of the shipped list
  AlreadyThere,  // something is already under the list's name; left as it is
  NoSource,      // the shipped list is missing or is not a list file
  Failed,        // the copy could not be written (errno tells why)
};

// Where the shipped list lies for a program in programDir.
std::string ShippedWordListPath(const std::string& programDir);

// Copies the list at source to dataFolder + "WORDS.DAT". dataFolder is the data
// directory prefix and ends with a slash.
TListCopy CopyWordListIfMissing(const std::string& source, const std::string& dataFolder);

#pragma once
// The logged-in child, as the editor keeps it for the length of the program.

#include <cstdint>
#include <string>

struct TDiaryUser {
  std::string Password;       // as typed at log-in, at most 10 characters
  std::string Id;             // three characters, lower case: settings section and file extension
  int16_t Key = 0;            // the scramble key of all the child's pages
  std::string Name;           // display name, at most 19 characters
  std::string DataDirectory;  // plain prefix of every data file name
  int16_t BaseDate = 81;      // two-digit-year pivot, 0 to 99
};

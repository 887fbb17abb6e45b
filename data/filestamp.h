#pragma once
// Telling whether a file is still the one that was read. A file the program
// keeps in memory while the child works (the address list) may be replaced
// meanwhile by another running copy, on this PC or on another one that shares
// the folder. Size and modification time alone can miss that: another PC's
// clock, and file systems that keep times to the second or two, can give a
// changed file the old time. So the stamp also holds a hash of the bytes read.
// No widgets here.

#include <QByteArray>

#include <cstdint>
#include <string>
#include <string_view>

struct stat;

struct TFileStamp {
  bool exists = false;  // false: there was no file
  int64_t size = 0;
  int64_t modifiedNs = 0;  // modification time, nanoseconds since 1970
  QByteArray hash;         // SHA-256 of the bytes read

  bool operator==(const TFileStamp&) const = default;
};

// The stamp of a file with status st whose content was bytes.
TFileStamp StampOf(const struct stat& st, std::string_view bytes);

enum class TStampedRead {
  Read,     // bytes and stamp are the file's
  Missing,  // there is no file under the name
  Refused,  // something is there that is no regular file (a link among them), or it
            // is larger than the limit: never read, never to be replaced
  Failed,   // a regular file that could not be read to its end
};

struct TStampedFile {
  TStampedRead state = TStampedRead::Missing;
  std::string bytes;
  TFileStamp stamp;  // exists only when Read
  int error = 0;     // errno of a Refused or Failed read
};

// Reads the regular file at path whole, never through a link and never waiting
// on a pipe, when it holds at most limit bytes.
TStampedFile ReadStampedFile(const std::string& path, long limit);

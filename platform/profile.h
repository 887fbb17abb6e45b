#pragma once
// Settings files of the Windows profile kind: "[Section]" lines open a section,
// "key=value" lines inside it give values. Section and key names match without
// regard to case. Existing files written by other programs must keep reading the
// same, so the rules here follow that format closely.

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// Pure text operations on a profile file's content, used by TProfile and by
// anything that reads a profile from memory.
namespace profile_text {

// The value of key in section, or nothing when the section or key is missing.
// The first of duplicate sections or keys is the one read.
std::optional<std::string> Lookup(std::string_view content, std::string_view section,
                                  std::string_view key);

// The content with key in section set to value. Only the line replaced or added
// changes; every other byte stays as it was. New keys go at the end of their
// section, new sections at the end of the file, with CR LF line ends.
std::string Update(std::string_view content, std::string_view section, std::string_view key,
                   std::string_view value);

// Decimal integer by the C library rule: leading blanks, an optional sign, digits up
// to the first non-digit; 0 when there are no digits.
int ParseInt(std::string_view text);

// Every key=value line of the first section named section, in file order, each
// key and value as Lookup reads them (duplicate keys included; the first one is
// the one Lookup gives). The views point into content. For reading many keys of
// one section without scanning the content once per key.
std::vector<std::pair<std::string_view, std::string_view>> SectionEntries(
    std::string_view content, std::string_view section);

}  // namespace profile_text

// One profile file on disk. Reads give the default when the file, section or key
// is missing. Writes replace the file atomically under a lock, so neither a crash
// nor a second running copy can lose a value.
class TProfile {
public:
  explicit TProfile(std::string path);

  const std::string& Path() const { return path_; }

  // Copies the value, or the default with its trailing blanks trimmed, cut to
  // size - 1 characters and zero-terminated; returns the number of characters copied.
  int GetString(std::string_view section, std::string_view key, std::string_view def, char* dest,
                int size) const;
  // The same without a size limit.
  std::string GetString(std::string_view section, std::string_view key, std::string_view def) const;
  // True when the file holds key in section (even with an empty value).
  bool HasKey(std::string_view section, std::string_view key) const;
  // The value read as a decimal integer, or def when the key is missing.
  int GetInt(std::string_view section, std::string_view key, int def) const;

  // The whole file as the last finished write left it, read while holding the
  // writers' lock. False when the file is missing or cannot be read.
  bool ReadWhole(std::string& content) const;

  // Creates the file, section or key as needed. Returns false when the value was
  // not stored: the file could not be read, written or locked, or the value holds
  // a line break or a zero byte (a value can never add lines or sections).
  bool WriteString(std::string_view section, std::string_view key, std::string_view value);
  bool WriteInt(std::string_view section, std::string_view key, int value);
  // Values that belong together, in one update of the file: either every one of
  // them is stored, in the order given, or none is.
  using TKeyValue = std::pair<std::string_view, std::string_view>;
  bool WriteStrings(std::string_view section, std::initializer_list<TKeyValue> values);

  // A value that something above this file decides (the machine-wide
  // configuration of a shared folder): every read of key in section gives value,
  // whatever the file holds. The file itself is not changed.
  void FixValue(std::string_view section, std::string_view key, std::string_view value);

private:
  enum class Load { Missing, Read, Unreadable };
  Load ReadContent(std::string& content) const;

  std::string path_;
  // The fixed values, as profile text.
  std::string fixed_;
};

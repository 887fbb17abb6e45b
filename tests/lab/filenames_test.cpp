// The names of every file the program makes in a data folder, checked against
// what an SMB share (and so a Windows file server or a NAS) accepts, and its
// temporaries against the ignore rules of file-sync programs, so that a folder
// shared that way holds every file and syncs only the real ones.

#include <gtest/gtest.h>

#include <fnmatch.h>

#include <string>
#include <string_view>
#include <vector>

#include "contacts/contactlist.h"
#include "data/entrydate.h"
#include "find/entrylist.h"
#include "lab/presence.h"
#include "login/loginlogic.h"
#include "platform/safefile.h"

namespace {

std::string NameOf(const std::string& path) { return path.substr(path.rfind('/') + 1); }

// Why an SMB share refuses name, or "" when it takes it: the characters Windows
// forbids, a name ending in a dot or a blank, a device name before the first
// dot, more than 255 characters.
std::string SmbRefusal(std::string_view name) {
  if (name.empty() || name.size() > 255) return "length";
  for (char c : name) {
    if (static_cast<unsigned char>(c) < 32) return "control character";
    if (std::string_view("\\/:*?\"<>|").find(c) != std::string_view::npos)
      return std::string("character ") + c;
  }
  if (name.back() == '.' || name.back() == ' ') return "ends in a dot or blank";
  std::string base(name.substr(0, name.find('.')));
  for (char& c : base) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  for (const char* device : {"CON", "PRN", "AUX", "NUL", "COM1", "COM9", "LPT1", "LPT9"})
    if (base == device) return "device name";
  return "";
}

// Every kind of name the program gives a file, for children whose IDs are also
// Windows device names.
std::vector<std::string> ProgramNames() {
  std::vector<std::string> names;
  for (const char* id : {"abc", "con", "aux", "nul", "prn", "z9z"}) {
    const std::string page = MakeEntryName(TEntryDate{1995, 5, 3}, id);
    names.push_back(page);
    names.push_back(NameOf(ChestPath("/d/", id)));
    names.push_back(RestoredCopyName(page, 1));
    names.push_back(RestoredCopyName(NameOf(ChestPath("/d/", id)), 12));
    names.push_back(page + ".unreadable");
    names.push_back(NameOf(DiaryLockPath("/d/", id)));
    names.push_back(NameOf(PresencePath("/d/", id)));
  }
  names.push_back(NameOf(TContactList::PathIn("/d/")));
  names.push_back("PHONE.DAT" + std::string(contacts::kPieceSuffix));
  names.push_back("WRENQIL.INI");
  names.push_back("WRENQIL.INI.lock");
  return names;
}

TEST(FileNames, EveryNameTheProgramMakesIsOneAnSmbShareTakes) {
  std::vector<std::string> names = ProgramNames();
  for (const std::string& name : ProgramNames())
    names.push_back(NameOf(TemporaryPathOf("/d/" + name)));
  for (const std::string& name : names) EXPECT_EQ(SmbRefusal(name), "") << name;
}

TEST(FileNames, TemporariesAreWhatSyncProgramsLeaveAlone) {
  for (const std::string& name : ProgramNames()) {
    const std::string temporary = NameOf(TemporaryPathOf("/d/" + name));
    EXPECT_TRUE(IsTemporaryName(temporary)) << temporary;
    // Nextcloud's and ownCloud's default exclusions take "*.~*", Resilio's "*.tmp".
    EXPECT_EQ(fnmatch("*.~*", temporary.c_str(), 0), 0) << temporary;
    EXPECT_EQ(fnmatch("*.tmp", temporary.c_str(), 0), 0) << temporary;
    // Hidden in every file manager, as the locks and presences are.
    EXPECT_EQ(temporary.front(), '.') << temporary;
  }
  // A person's own copies are not temporaries.
  for (const char* own : {"PHONE.DAT.backup", "PHONE.DAT.240524", "030595.abc.tmp", "~030595.abc"})
    EXPECT_FALSE(IsTemporaryName(own)) << own;
}

}  // namespace

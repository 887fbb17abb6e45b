#include "resources/strings.h"

#include <algorithm>
#include <array>
#include <iterator>

namespace {

struct TStringEntry {
  int id;
  std::string_view text;
};

// Kept in order of number, so a lookup is a binary search.
constexpr TStringEntry kStrings[] = {
    {400, "Open Today's entry or creates one if it does not exist"},
    {401, "Displays  the About Dialog Box"},
    {403, "Jump to a specific date"},
    {404, "Search multiple entries for the specified text"},
    {405, "Open the next entry that contains the search text"},
    {406, "Open the previous entry that contains the search text"},
    {407, "Opens the Treasure Chest"},
    {408, "Displays the Address/Phone List"},
    {430, "Reads the page aloud from the cursor, or the words you selected"},
    {431, "Chooses how fast and in which voice pages are read aloud"},
    {998, "Opens the help file"},
    {1000, "Wrenquill"},
    {1002, "Choose a Date"},
    {1003, "Wrenquill - Treasure Chest"},
    {1006, "%s's Treasure Chest"},
    {1008, "Select &All"},
    {1009, "UnSelect &All"},
    {1050, "%s has been changed.\nWould you like to save this entry?"},
    {1053, "Unknown ID.\n\nCreate a new diary?"},
    {1055, "Delete this person.\n\nAre you sure?"},
    {1080, "Can not save:%s\n\nPlease check the data directory."},
    {1083, "Error initializing printer."},
    {1084, "Error creating printout object."},
    {1085, "Error locking edit buffer."},
    {1086, "%s, You entered the wrong password.\n\nPlease try again."},
    {1087, "Please enter a password that's 3 - 10 characters."},
    {1088, "Please enter a 3 character ID."},
    {1089, "Please enter your name."},
    {1090, "Please enter some text to search for."},
    {1091, "Please select one or more files to search."},
    {1092,
     "The diary for the ID %s is already open in another Wrenquill window.\n\n"
     "Please close it there, then log in again."},
    {1093, "There's no one  to print."},
    {1094, "You must enter someone's name before adding a new record."},
    {1095, "Out of memory.\n\nCan not add record."},
    {1096, "Can not open:\n%s\nPlease check the data directory before entering any data."},
    {1097, "Sorry %s, that's not the right word.\n\nWould you like to try again?"},
    {1098,
     "Oh... That's not correct %s, but I think you have the right word.\n\nWould you like to try "
     "to spell it correctly?"},
    {1099, "Very Good %s!!!\n\nYou entered the right word and you spelled it correctly."},
    {1202, "Invalid search name.\n\nPlease enter a valid last name to search for."},
    {1250, "Hello %s, your ID is %s and your password is %s.\n\nPLEASE REMEMBER YOUR PASSWORD."},
    {1251,
     "Ok.. If you really want to cheat %s, the answer is %s.\n\nNow I'll have to give you a new "
     "word."},
    {1260,
     "Your diary could not be created, because the settings file %s could not be "
     "written.\n\nPlease check that its folder can be written."},
    {1280,
     "The diary for the ID %s is open on the computer %s.\n\n"
     "Please close it there, then log in again."},
    {1281,
     "Wrenquill cannot use the diary folder shared by the computers:\n%s\n\n"
     "Please ask the person who looks after this computer."},
    {1320, "There is nothing to print on the pages you chose: the last page is page %d."},
    {1321, "Printing to %s did not work.\n\nPlease check the printer, or choose another file."},
    {1340, "Reading aloud. Press Esc to stop."},
    {1341, "There are no words here to read aloud."},
    {1342, "Wrenquill cannot read aloud: no sound device was found."},
    {1343, "Wrenquill cannot read aloud: no voice for reading is installed."},
    {1344, "Your reading aloud settings could not be saved.\n\nPlease check that the settings file can be written."},
    {1345, "The usual voice for your language"},
    {9150, "January"},
    {9151, "February"},
    {9152, "March"},
    {9153, "April"},
    {9154, "May"},
    {9155, "June"},
    {9156, "July"},
    {9157, "August"},
    {9158, "September"},
    {9159, "October"},
    {9160, "November"},
    {9161, "December"},
    {9162, "Sun"},
    {9163, "Mon"},
    {9164, "Tue"},
    {9165, "Wed"},
    {9166, "Thu"},
    {9167, "Fri"},
    {9168, "Sat"},
    {24310, "Quit Wrenquill"},
    {24321, "Reverses the last operation"},
    {24322, "Cuts the selection and puts it on the clipboard"},
    {24323, "Copies the selection and puts it on the clipboard"},
    {24324, "Inserts the clipboard contents at the insertion point"},
    {24325, "Deletes the selection"},
    {24326, "Clears the current entry"},
    {24332, "Opens an existing entry"},
    {24333, "Saves the current entry"},
    {24337, "Print the current entry"},
    {24339, "Shows the current entry as it will print"},
    {24351, "Finds the specified text"},
    {24352, "Finds the specified text and changes it"},
    {24353, "Finds the next match"},
};

static_assert(std::is_sorted(std::begin(kStrings), std::end(kStrings),
                             [](const TStringEntry& a, const TStringEntry& b) {
                               return a.id < b.id;
                             }));

}  // namespace

std::string_view LoadString(int id) {
  auto it = std::lower_bound(std::begin(kStrings), std::end(kStrings), id,
                             [](const TStringEntry& e, int key) { return e.id < key; });
  if (it == std::end(kStrings) || it->id != id) return {};
  return it->text;
}

std::string FormatText(std::string_view fmt, std::initializer_list<TTextArg> args) {
  std::string out;
  out.reserve(fmt.size() + 32);
  auto next = args.begin();
  for (size_t i = 0; i < fmt.size(); ++i) {
    char c = fmt[i];
    if (c != '%' || i + 1 >= fmt.size()) {
      out += c;
      continue;
    }
    char kind = fmt[++i];
    if (kind == '%') {
      out += '%';
    } else if (kind == 's' || kind == 'd') {
      if (next == args.end()) continue;
      const TTextArg& arg = *next++;
      if (const auto* s = std::get_if<std::string_view>(&arg)) {
        out += *s;
      } else {
        out += std::to_string(std::get<int>(arg));
      }
    } else {
      out += '%';
      out += kind;
    }
  }
  return out;
}

std::string FormatString(int id, std::initializer_list<TTextArg> args) {
  return FormatText(LoadString(id), args);
}

/*
 * Holds the program's messages, hints and names by number, and fills in their placeholders.
 * LoadString finds a text by binary search, which works only while the table stays in order of
 * number; the static_assert stops the build when it does not. FormatString joins the two halves:
 * it loads a text and passes it to FormatText, which replaces each placeholder with the next
 * argument. The texts contain no argument numbers, so callers depend on the order of the
 * placeholders in each one. There is no changing state, so calls do not affect one another.
 */
#include "resources/strings.h"

#include <algorithm>
#include <array>
#include <iterator>

namespace {

// Pairs a number with its text. The text is a view of a string literal, so it stays valid as long
// as the program runs and copying an entry is cheap.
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
    {420, "Makes a checked backup of your whole diary in one file"},
    {421, "Brings back pages from a backup without changing the ones you have"},
    {422, "Makes a copy of your pages to read outside Wrenquill, as a PDF file or as text files"},
    {430, "Marks words that may be misspelled and offers spellings for them"},
    {431, "Offers spellings for the marked word at the cursor, or the next one"},
    {432, "Chooses the language of spelling help"},
    {440, "Reads the page aloud from the cursor, or the words you selected"},
    {441, "Chooses how fast and in which voice pages are read aloud"},
    {450, "Shows the page and the boxes with text of the usual size"},
    {451, "Shows the page and the boxes with large text"},
    {452, "Shows the page and the boxes with the largest text"},
    {453, "Shows and prints the page in the standard font"},
    {454, "Shows and prints the page in Andika, a font made for children learning to read"},
    {455, "Shows and prints the page in OpenDyslexic, a font made for readers with dyslexia"},
    {456, "Shows and prints the page in Comic Neue, a round and friendly font"},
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
    {1261,
     "The lock file of the diary %s is damaged:\n%s\n\nPlease ask a grown-up to delete it, then "
     "log in again."},
    {1262, "The lock file of the diary %s cannot be made:\n%s\n\nPlease check the data directory."},
    {1263,
     "A grown-up's change of the password of the diary %s is not finished yet (%s).\n\n"
     "Please ask the grown-up to run the password help again, then log in."},
    {1270, "The address list was changed in another Wrenquill window too, so both changes were kept."},
    {1280,
     "The diary for the ID %s is open on the computer %s.\n\n"
     "Please close it there, then log in again."},
    {1281,
     "Wrenquill cannot use the diary folder shared by the computers:\n%s\n\n"
     "Please ask the person who looks after this computer."},
    {1282,
     "This page was also saved in another Wrenquill window, maybe on another computer, "
     "while it was open here.\n\nBoth are kept: the other one is in the list of entries "
     "as %s."},
    {1285,
     "Wrenquill could not search all the entries: %s could not be opened.\n\nPlease close some "
     "other programs, then search again."},
    {1290,
     "Wrenquill found writing that was not saved on %s.\n\nWould you like to restore it, or "
     "discard it?"},
    {1320, "There is nothing to print on the pages you chose: the last page is page %d."},
    {1321, "Printing to %s did not work.\n\nPlease check the printer, or choose another file."},
    {1330, "This page is full."},
    {1331, "That character cannot be kept in the diary."},
    {1332, "Characters the diary cannot keep were changed or left out."},
    {1333, "Cannot find \"%s\"."},
    {1340, "Reading aloud. Press Esc to stop."},
    {1341, "There are no words here to read aloud."},
    {1342, "Wrenquill cannot read aloud: no sound device was found."},
    {1343, "Wrenquill cannot read aloud: no voice for reading is installed."},
    {1344, "Your reading aloud settings could not be saved.\n\nPlease check that the settings file can be written."},
    {1345, "The usual voice for your language"},
    {1346, "Wrenquill cannot read aloud: its part for reading aloud could not be loaded."},
    {1360,
     "The word \"%s\" is known for now, but it could not be kept for next time.\n\n"
     "Please check the data directory."},
    {1361, "There are no marked words on this page."},
    {1362, "Keep this word"},
    {1363, "Ignore"},
    {1364, "No spellings to offer"},
    {1365, "no dictionary is installed"},
    {1366, "The computer's language"},
    {1400, "Your diary was backed up to:\n%s\n\n%d pages are in the backup, and it was checked."},
    {1401, "The backup was not made: %s\n\nNo backup file was left behind."},
    {1402,
     "Restoring from the backup is done.\n\n%d pages were added, %d were already here, and %d "
     "were different and were kept beside yours as restored copies."},
    {1403, "Nothing was restored: %s\n\nYour diary is as it was."},
    {1404, "%d pages were exported to:\n%s\n\nRemember: the exported copy is not protected."},
    {1405, "The export was not finished: %s"},
    {1407,
     "The restore stopped: %s\n\n%d files were added before it stopped. Nothing that was here "
     "was changed."},
    {1408, "Please choose the dated pages, the Treasure Chest, or both."},
    {1420, "the disk is full."},
    {1421, "the folder %s is read-only."},
    {1422, "%s cannot be written to."},
    {1423, "the backup file read back did not match what was written."},
    {1424, "the file %s of the diary could not be read."},
    {1425, "this file is not a Wrenquill backup."},
    {1426, "the backup is damaged: %s does not match its list of contents."},
    {1427, "the backup holds %s, which no Wrenquill backup holds."},
    {1428, "the file is far larger than any Wrenquill backup."},
    {1429, "this is the backup of the diary %s, not of yours."},
    {1430, "another restore is running. Please wait until it has finished."},
    {1431, "the diary %s is open in Wrenquill. Please close it there first."},
    {1432, "%s cannot be opened."},
    {1433, "the settings file %s cannot be read."},
    {1434, "the password check of the diary %s in the backup is damaged."},
    {1435, "there is no page in the dates you chose."},
    {1436, "there is no diary with the ID %s."},
    {1437, "the page %s was changed by someone else meanwhile; it was left as it is."},
    {1438, "a part of Wrenquill that this needs could not be loaded (%s)."},
    {1440, "The password of the diary %s was changed: %d pages now open with the new password."},
    {1441, "The password was not changed: %s"},
    {1442, "The two passwords are not the same. Nothing was changed."},
    {1443, "New password for the diary %s (3 to 10 characters): "},
    {1444, "The same password again: "},
    {1445, "A password change of the diary %s had been stopped before it was finished; it is finished now."},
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

// Checked while compiling, so an entry put in the wrong place breaks the build instead of making
// some lookups miss texts that are there.
static_assert(std::is_sorted(std::begin(kStrings), std::end(kStrings),
                             [](const TStringEntry& a, const TStringEntry& b) {
                               // Two neighbours with the same number pass this test, since neither
                               // is less than the other. The lookup would then give the first of
                               // them and never reach the second, so a new entry needs a number
                               // not yet in use.
                               return a.id < b.id;
                             }));

}  // namespace

// Gives the text itself, not a copy, with its placeholders still in it. An unknown number gives an
// empty view, which a caller can test for; no error is raised.
std::string_view LoadString(int id) {
  // Finds the first entry whose number is not less than id. That need not be a match: for 402,
  // which has no text, it stops at 403.
  auto it = std::lower_bound(std::begin(kStrings), std::end(kStrings), id,
                             [](const TStringEntry& e, int key) { return e.id < key; });
  // The end must be tested first, because a number above the last one, 24353, leaves it pointing
  // past the table, where there is no id to read. The second test turns away a neighbour such as
  // 403 for 402.
  if (it == std::end(kStrings) || it->id != id) return {};
  return it->text;
}

// A small formatter that knows only %s, %d and %%, with no widths or precisions. Arguments are
// used strictly from left to right, so swapping two placeholders in a text means swapping the
// arguments in every caller: 1440 expects the diary first and the number of pages second.
// Arguments left over at the end are ignored.
std::string FormatText(std::string_view fmt, std::initializer_list<TTextArg> args) {
  std::string out;
  // The extra 32 bytes are only a guess at what the arguments add; the string still grows when
  // they need more.
  out.reserve(fmt.size() + 32);
  // Moves on only when a placeholder takes an argument, so %% and unknown letters do not use one
  // up.
  auto next = args.begin();
  for (size_t i = 0; i < fmt.size(); ++i) {
    char c = fmt[i];
    // A percent sign at the very end has no letter after it, so it is copied like an ordinary
    // character. The length test also keeps the next step from reading past the view, which need
    // not end in a zero byte.
    if (c != '%' || i + 1 >= fmt.size()) {
      out += c;
      continue;
    }
    // Steps over the letter as well, so it is not looked at again: "%%s" gives "%s" as plain text
    // and takes no argument.
    char kind = fmt[++i];
    if (kind == '%') {
      out += '%';
    } else if (kind == 's' || kind == 'd') {
      // With too few arguments the placeholder simply disappears and the rest of the text is still
      // copied. With the single argument "Ann", "%s and %s" becomes "Ann and ".
      if (next == args.end()) continue;
      const TTextArg& arg = *next++;
      // What the argument holds decides how it is written, not the letter in the text: a number
      // given for %s is still written as a number, and a text given for %d is still inserted as
      // text. Inserted text goes straight to the output and is not searched for placeholders, so a
      // name that contains "%s" appears as typed.
      if (const auto* s = std::get_if<std::string_view>(&arg)) {
        out += *s;
      } else {
        // Whatever is not text is taken to be an int here. If TTextArg gains another type, it
        // needs a branch of its own, because std::get throws when the variant holds something
        // else.
        out += std::to_string(std::get<int>(arg));
      }
    } else {
      // Anything unknown is kept as written, so a mistake shows up in the message. "%5d" comes out
      // as "%5d": the 5 is taken for the letter, and the d then follows as ordinary text.
      out += '%';
      out += kind;
    }
  }
  return out;
}

// The arguments are read only during the call and the result owns its characters, so views of
// temporary strings may be passed.
std::string FormatString(int id, std::initializer_list<TTextArg> args) {
  // An unknown number reaches FormatText as an empty text and gives an empty string, whatever the
  // arguments are.
  return FormatText(LoadString(id), args);
}

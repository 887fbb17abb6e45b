/*
 * Constant tables define the program's commands and the menu and tool bar that present them, and
 * small functions hand them out. Menu and tool bar rows carry only command numbers; FindCommand
 * leads from a number to the command's row, and MenuItemText makes the label from that row. The
 * accelerator list is computed from the same rows at its first use, so a key edited in kCommands
 * changes both the label and the shortcut. The tables stay unchanged while the program runs, so
 * the returned spans and pointers remain valid and the caller frees nothing.
 */
#include "resources/commands.h"

#include <vector>

namespace {

// The values are positional, so a row with a desktop key must also spell out keyIsAccelerator
// before it. Print leaves its own key empty and still gets Ctrl+P this way.
constexpr TCommandLine kCommands[] = {
    // id, menu text, tool bar button, key, the key is the main window's, desktop key
    {CM_TODAY, "&Today...", "Today", "F9"},
    {CM_FILEOPEN, "&Open", "Open", "F8", true, "Ctrl+O"},
    {CM_FILESAVE, "&Save", "Save", "F2", true, "Ctrl+S"},
    {CM_TREASURECHEST, "Treasure &Chest", "Treasure Chest"},
    {CM_PHONELIST, "&Address/Phone List...", "Address/Phone List", "Ctrl+L"},
    {CM_WORDGAME, "&Word Game...", "Word Game", "Ctrl+G"},
    {CM_FILEPRINT, "&Print", "Print", "", true, "Ctrl+P"},
    {CM_FILEPRINTPREVIEW, "Print Pre&view", ""},
    {CM_BACKUP, "&Back Up My Diary...", ""},
    {CM_RESTORE, "&Restore From a Backup...", ""},
    {CM_EXPORT, "&Export...", ""},
    {CM_EXIT, "E&xit", ""},
    {CM_EDITUNDO, "&Undo", "", "Alt+BkSp"},
    {CM_EDITCUT, "&Cut", "", "Shift+Del"},
    {CM_EDITCOPY, "C&opy", "", "Ctrl+Ins"},
    {CM_EDITPASTE, "&Paste", "", "Shift+Ins"},
    {CM_EDITDELETE, "&Delete", "", "Del", false},
    {CM_EDITCLEAR, "C&lear All", "", "Ctrl+Del"},
    {CM_READALOUD, "Read &Aloud", "Read Aloud", "F6"},
    {CM_READALOUDSETTINGS, "&Reading Aloud Settings...", ""},
    {CM_EDITFIND, "&Find", "", "", true, "Ctrl+F"},
    {CM_EDITREPLACE, "&Replace", ""},
    {CM_EDITFINDNEXT, "&Next...", "", "F3"},
    {CM_NEWSEARCH, "New &Search", "New Search"},
    {CM_NEXTENTRY, "&Next Entry", "Next Entry"},
    {CM_PREVENTRY, "&Previous Entry", "Previous Entry"},
    {CM_CHOOSEDATE, "Choose a &Date...", "Choose a Date", "Ctrl+D"},
    {CM_SPELLHELP, "&Spelling Help", ""},
    {CM_SPELLSUGGEST, "Spelling S&uggestions", "", "Shift+F7"},
    {CM_SPELLLANGUAGE, "Spelling &Language...", ""},
    {CM_HELP, "&Help", "Help", "F1"},
    {CM_ABOUT, "&About...", ""},
};

using M = TMenuKind;

constexpr TMenuLine Popup(std::string_view title) { return {M::Popup, title}; }
constexpr TMenuLine End() { return {M::EndPopup}; }
constexpr TMenuLine Item(int id, bool grayed = false) { return {M::Item, {}, id, grayed}; }
constexpr TMenuLine Separator() { return {M::Separator}; }

// Popups nest, so each Popup needs its own End: the two in a row after CM_PREVENTRY close the
// inner popup first and then Search. An id used here needs a row in kCommands, where its text
// comes from.
constexpr TMenuLine kMainMenu[] = {
    Popup("&File"),
    Item(CM_TODAY, true),
    Item(CM_FILEOPEN),
    Item(CM_FILESAVE, true),
    Separator(),
    Item(CM_TREASURECHEST),
    Item(CM_PHONELIST),
    Item(CM_WORDGAME),
    Separator(),
    Item(CM_FILEPRINT),
    Item(CM_FILEPRINTPREVIEW),
    Separator(),
    Item(CM_BACKUP),
    Item(CM_RESTORE),
    Item(CM_EXPORT),
    Separator(),
    Item(CM_EXIT),
    End(),
    Popup("&Edit"),
    Item(CM_EDITUNDO),
    Separator(),
    Item(CM_EDITCUT),
    Item(CM_EDITCOPY),
    Item(CM_EDITPASTE),
    Item(CM_EDITDELETE),
    Item(CM_EDITCLEAR),
    Separator(),
    Item(CM_READALOUD),
    End(),
    Popup("&Search"),
    Item(CM_EDITFIND),
    Item(CM_EDITREPLACE),
    Item(CM_EDITFINDNEXT),
    Item(CM_CHOOSEDATE),
    Separator(),
    Popup("&Search Multiple Entries"),
    Item(CM_NEWSEARCH),
    Separator(),
    Item(CM_NEXTENTRY),
    Item(CM_PREVENTRY),
    End(),
    End(),
    Popup("&Options"),
    Item(CM_SPELLHELP),
    Item(CM_SPELLSUGGEST),
    Item(CM_SPELLLANGUAGE),
    Separator(),
    Item(CM_READALOUDSETTINGS),
    End(),
    Popup("&Help"),
    Item(CM_HELP),
    Separator(),
    Item(CM_ABOUT),
    End(),
};

// No command has the number 0, which leaves it free to mark a separator. Each command listed here
// has a buttonName in its row, and a new one needs it too.
constexpr int kToolBar[] = {
    CM_HELP,
    0,
    CM_TODAY,
    CM_TREASURECHEST,
    CM_FILEOPEN,
    CM_CHOOSEDATE,
    CM_FILESAVE,
    CM_FILEPRINT,
    CM_READALOUD,
    0,
    CM_PHONELIST,
    CM_WORDGAME,
    0,
    CM_NEWSEARCH,
    0,
    CM_PREVENTRY,
    CM_NEXTENTRY,
};

}  // namespace

std::span<const TCommandLine> Commands() { return kCommands; }

const TCommandLine* FindCommand(int id) {
  // The loop variable must be a reference: the address of a copy would dangle after the return.
  for (const TCommandLine& c : kCommands)
    if (c.id == id) return &c;
  return nullptr;
}

std::string MenuItemText(const TCommandLine& command, std::string_view note) {
  std::string text(command.menuText);
  if (!note.empty()) text.append(" (").append(note).append(")");
  // The key goes last, after any note: "&Undo" with the note "x" gives "&Undo (x)\tAlt+BkSp".
  // Without a key there is no tab either.
  if (!command.key.empty()) text.append("\t").append(command.key);
  return text;
}

std::string KeySequenceText(std::string_view label) {
  std::string text(label);
  constexpr std::string_view kShort = "BkSp";
  // Only the first "BkSp" is replaced; a label without it, such as "Shift+F7", comes back
  // unchanged.
  if (auto at = text.find(kShort); at != std::string::npos)
    text.replace(at, kShort.size(), "Backspace");
  return text;
}

std::span<const TMenuLine> MainMenu() { return kMainMenu; }

std::span<const TAccelerator> MainAccelerators() {
  static const std::vector<TAccelerator> keys = [] {
    std::vector<TAccelerator> k;
    for (const TCommandLine& c : kCommands) {
      // One command can add two entries: Save gives F2 and Ctrl+S, both with 24333. Delete adds
      // none, because its label is flagged as no accelerator. The desktop key is not converted, so
      // its row must already hold Qt's spelling.
      if (!c.key.empty() && c.keyIsAccelerator) k.push_back({KeySequenceText(c.key), c.id});
      if (!c.desktopKey.empty()) k.push_back({std::string(c.desktopKey), c.id});
    }
    return k;
  }();
  return keys;
}

std::span<const int> ToolBarButtons() { return kToolBar; }

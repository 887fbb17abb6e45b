#pragma once
// Command ids, the command lines, the main menu, the accelerator table and the
// tool bar. The hint of a command is the string with its number.

#include <span>
#include <string>
#include <string_view>

inline constexpr int CM_TODAY = 400;
inline constexpr int CM_ABOUT = 401;
inline constexpr int CM_CHOOSEDATE = 403;
inline constexpr int CM_NEWSEARCH = 404;
inline constexpr int CM_NEXTENTRY = 405;
inline constexpr int CM_PREVENTRY = 406;
inline constexpr int CM_TREASURECHEST = 407;
inline constexpr int CM_PHONELIST = 408;
inline constexpr int CM_WORDGAME = 409;
inline constexpr int CM_BACKUP = 420;
inline constexpr int CM_RESTORE = 421;
inline constexpr int CM_EXPORT = 422;
inline constexpr int CM_SPELLHELP = 430;
inline constexpr int CM_SPELLSUGGEST = 431;
inline constexpr int CM_SPELLLANGUAGE = 432;
inline constexpr int CM_READALOUD = 440;
inline constexpr int CM_READALOUDSETTINGS = 441;
inline constexpr int CM_HELP = 998;
inline constexpr int CM_EXIT = 24310;
inline constexpr int CM_EDITUNDO = 24321;
inline constexpr int CM_EDITCUT = 24322;
inline constexpr int CM_EDITCOPY = 24323;
inline constexpr int CM_EDITPASTE = 24324;
inline constexpr int CM_EDITDELETE = 24325;
inline constexpr int CM_EDITCLEAR = 24326;
inline constexpr int CM_FILEOPEN = 24332;
inline constexpr int CM_FILESAVE = 24333;
inline constexpr int CM_FILEPRINT = 24337;
inline constexpr int CM_FILEPRINTPREVIEW = 24339;
inline constexpr int CM_EDITFIND = 24351;
inline constexpr int CM_EDITREPLACE = 24352;
inline constexpr int CM_EDITFINDNEXT = 24353;

inline constexpr int kMenuMain = 1000;
inline constexpr int kIconMain = 1001;
inline constexpr int kAccelMain = 1002;
inline constexpr int kIconAbout = 18006;

// Every command once: its menu text, the name of its tool bar button and its key
// as the menu shows it. The menu, the accelerators, the buttons' names and the
// hints (the string with the command's number) are all built from these lines.
struct TCommandLine {
  int id;
  std::string_view menuText;     // without the key; empty when the command has no menu item
  std::string_view buttonName;   // empty when the command has no tool bar button
  std::string_view key = {};     // the key's label, "Alt+BkSp"
  bool keyIsAccelerator = true;  // false: the label names a key the page handles itself
  // The usual desktop key for the command, beside the program's own; the menu
  // shows only the program's key.
  std::string_view desktopKey = {};
};

std::span<const TCommandLine> Commands();
// The line of command id, or nullptr.
const TCommandLine* FindCommand(int id);

// "&Undo\tAlt+BkSp": the menu text with its key's label after a tab; a note
// (why the command is unavailable) goes after the text, in brackets.
std::string MenuItemText(const TCommandLine& command, std::string_view note = {});
// A key's label in Qt's portable key sequence text: "Alt+BkSp" gives "Alt+Backspace".
std::string KeySequenceText(std::string_view label);

enum class TMenuKind { Popup, EndPopup, Item, Separator };

// One line of a menu: popups, titled by their text, open with Popup and close with
// EndPopup; an item names its command, whose line gives its text.
struct TMenuLine {
  TMenuKind kind;
  std::string_view text = {};
  int id = 0;
  bool grayed = false;
};

std::span<const TMenuLine> MainMenu();

// Keys of the accelerator table, in Qt's portable key sequence text.
struct TAccelerator {
  std::string key;
  int id;
};
std::span<const TAccelerator> MainAccelerators();

// The tool bar from left to right; 0 is a separator.
std::span<const int> ToolBarButtons();
inline constexpr int kToolBarSeparatorSize = 6;

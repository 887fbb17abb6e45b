#pragma once
// Command ids, the main menu, the accelerator table and the tool bar, as tables
// keyed by command id. The hint of a command is the string with its number.

#include <span>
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
inline constexpr int CM_EDITFIND = 24351;
inline constexpr int CM_EDITREPLACE = 24352;
inline constexpr int CM_EDITFINDNEXT = 24353;

inline constexpr int kMenuMain = 1000;
inline constexpr int kIconMain = 1001;
inline constexpr int kAccelMain = 1002;
inline constexpr int kIconAbout = 18006;

enum class TMenuKind { Popup, EndPopup, Item, Separator };

// One line of a menu: popups open with Popup and close with EndPopup. An item's
// text holds its shortcut label after a tab.
struct TMenuLine {
  TMenuKind kind;
  std::string_view text = {};
  int id = 0;
  bool grayed = false;
};

std::span<const TMenuLine> MainMenu();

// Keys of the accelerator table, in Qt's portable key sequence text.
struct TAccelerator {
  std::string_view key;
  int id;
};
std::span<const TAccelerator> MainAccelerators();

// The tool bar from left to right; 0 is a separator.
std::span<const int> ToolBarButtons();
inline constexpr int kToolBarSeparatorSize = 6;

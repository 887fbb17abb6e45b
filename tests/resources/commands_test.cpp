#include <gtest/gtest.h>

#include <cctype>
#include <set>
#include <string>
#include <vector>

#include "resources/commands.h"

// The menu, the tool bar and the keys are all built from the command lines, so
// every command they name must have its line with what they take from it.
TEST(Commands, MenuAndToolBarFindTheirLines) {
  for (const TMenuLine& line : MainMenu()) {
    if (line.kind != TMenuKind::Item) continue;
    const TCommandLine* c = FindCommand(line.id);
    ASSERT_NE(c, nullptr) << line.id;
    EXPECT_FALSE(c->menuText.empty()) << line.id;
  }
  for (int id : ToolBarButtons()) {
    if (id == 0) continue;
    const TCommandLine* c = FindCommand(id);
    ASSERT_NE(c, nullptr) << id;
    EXPECT_FALSE(c->buttonName.empty()) << id;
  }
  std::set<int> ids;
  for (const TCommandLine& c : Commands()) EXPECT_TRUE(ids.insert(c.id).second) << c.id;
}

TEST(Commands, TheMenuShowsTheKeyThatRunsTheCommand) {
  struct Case {
    int id;
    const char* menu;
    std::vector<std::string> keys;  // empty: no key of the main window's runs it
  };
  const Case cases[] = {
      {CM_TODAY, "&Today...\tF9", {"F9"}},
      {CM_EDITUNDO, "&Undo\tAlt+BkSp", {"Alt+Backspace"}},
      {CM_EDITCOPY, "C&opy\tCtrl+Ins", {"Ctrl+Ins"}},
      {CM_EDITDELETE, "&Delete\tDel", {}},
      {CM_TREASURECHEST, "Treasure &Chest", {}},
      // The usual desktop keys work beside the program's own, which the menu shows.
      {CM_FILESAVE, "&Save\tF2", {"F2", "Ctrl+S"}},
      {CM_FILEOPEN, "&Open\tF8", {"F8", "Ctrl+O"}},
      {CM_FILEPRINT, "&Print", {"Ctrl+P"}},
      {CM_EDITFIND, "&Find", {"Ctrl+F"}},
      // Once reached only from the tool bar.
      {CM_CHOOSEDATE, "Choose a &Date...\tCtrl+D", {"Ctrl+D"}},
      {CM_PHONELIST, "&Address/Phone List...\tCtrl+L", {"Ctrl+L"}},
      {CM_WORDGAME, "&Word Game...\tCtrl+G", {"Ctrl+G"}},
      {CM_SPELLSUGGEST, "Spelling S&uggestions\tShift+F7", {"Shift+F7"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(MenuItemText(*FindCommand(c.id)), c.menu);
    std::vector<std::string> keys;
    for (const TAccelerator& a : MainAccelerators())
      if (a.id == c.id) keys.push_back(a.key);
    EXPECT_EQ(keys, c.keys) << c.menu;
  }
}

TEST(Commands, ANoteGoesBesideTheTextBeforeTheKey) {
  EXPECT_EQ(MenuItemText(*FindCommand(CM_SPELLSUGGEST), "none here"),
            "Spelling S&uggestions (none here)\tShift+F7");
  EXPECT_EQ(MenuItemText(*FindCommand(CM_SPELLHELP), ""), "&Spelling Help");
}

// No key runs two commands, and every item of a menu has its own access key.
TEST(Commands, KeysAndAccessKeysAreUnique) {
  std::set<std::string> keys;
  for (const TAccelerator& a : MainAccelerators()) EXPECT_TRUE(keys.insert(a.key).second) << a.key;
  std::vector<std::set<char>> open;
  for (const TMenuLine& line : MainMenu()) {
    std::string_view text = line.text;
    if (line.kind == TMenuKind::Item) text = FindCommand(line.id)->menuText;
    if (line.kind == TMenuKind::Item || line.kind == TMenuKind::Popup) {
      const auto amp = text.find('&');
      EXPECT_NE(amp, std::string_view::npos) << text;
      if (amp != std::string_view::npos && !open.empty()) {
        const char k = static_cast<char>(std::tolower(static_cast<unsigned char>(text[amp + 1])));
        EXPECT_TRUE(open.back().insert(k).second) << text;
      }
    }
    if (line.kind == TMenuKind::Popup) open.emplace_back();
    if (line.kind == TMenuKind::EndPopup) open.pop_back();
  }
}

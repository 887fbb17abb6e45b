#include <gtest/gtest.h>

#include <set>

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
    const char* accelerator;  // nullptr: the key is the page's own
  };
  const Case cases[] = {
      {CM_TODAY, "&Today...\tF9", "F9"},
      {CM_EDITUNDO, "&Undo\tAlt+BkSp", "Alt+Backspace"},
      {CM_EDITCOPY, "C&opy\tCtrl+Ins", "Ctrl+Ins"},
      {CM_EDITDELETE, "&Delete\tDel", nullptr},
      {CM_TREASURECHEST, "Treasure &Chest", nullptr},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(MenuItemText(*FindCommand(c.id)), c.menu);
    const TAccelerator* found = nullptr;
    for (const TAccelerator& a : MainAccelerators())
      if (a.id == c.id) found = &a;
    if (c.accelerator) {
      ASSERT_NE(found, nullptr) << c.menu;
      EXPECT_EQ(found->key, c.accelerator);
    } else {
      EXPECT_EQ(found, nullptr) << c.menu;
    }
  }
}

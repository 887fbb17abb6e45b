#include "resources/commands.h"

namespace {

using M = TMenuKind;

constexpr TMenuLine kMainMenu[] = {
    {M::Popup, "&File"},
    {M::Item, "&Today...\tF9", CM_TODAY, true},
    {M::Item, "&Open\tF8", CM_FILEOPEN},
    {M::Item, "&Save\tF2", CM_FILESAVE, true},
    {M::Separator},
    {M::Item, "Treasure &Chest", CM_TREASURECHEST},
    {M::Separator},
    {M::Item, "&Print", CM_FILEPRINT},
    {M::Separator},
    {M::Item, "E&xit", CM_EXIT},
    {M::EndPopup},
    {M::Popup, "&Edit"},
    {M::Item, "&Undo\tAlt+BkSp", CM_EDITUNDO},
    {M::Separator},
    {M::Item, "&Cut\tShift+Del", CM_EDITCUT},
    {M::Item, "C&opy\tCtrl+Ins", CM_EDITCOPY},
    {M::Item, "&Paste\tShift+Ins", CM_EDITPASTE},
    {M::Item, "&Delete\tDel", CM_EDITDELETE},
    {M::Item, "C&lear All\tCtrl+Del", CM_EDITCLEAR},
    {M::EndPopup},
    {M::Popup, "&Search"},
    {M::Item, "&Find", CM_EDITFIND},
    {M::Item, "&Replace", CM_EDITREPLACE},
    {M::Item, "&Next...\tF3", CM_EDITFINDNEXT},
    {M::Separator},
    {M::Popup, "&Search Multiple Entries"},
    {M::Item, "New &Search", CM_NEWSEARCH},
    {M::Separator},
    {M::Item, "&Next Entry", CM_NEXTENTRY},
    {M::Item, "&Previous Entry", CM_PREVENTRY},
    {M::EndPopup},
    {M::EndPopup},
    {M::Popup, "&Help"},
    {M::Item, "&Help\tF1", CM_HELP},
    {M::Separator},
    {M::Item, "&About...", CM_ABOUT},
    {M::EndPopup},
};

constexpr TAccelerator kAccelerators[] = {
    {"F9", CM_TODAY},
    {"F1", CM_HELP},
    {"F8", CM_FILEOPEN},
    {"F2", CM_FILESAVE},
    {"Shift+Del", CM_EDITCUT},
    {"Ctrl+Ins", CM_EDITCOPY},
    {"Shift+Ins", CM_EDITPASTE},
    {"Ctrl+Del", CM_EDITCLEAR},
    {"Alt+Backspace", CM_EDITUNDO},
    {"F3", CM_EDITFINDNEXT},
};

constexpr int kToolBar[] = {
    CM_HELP,
    0,
    CM_TODAY,
    CM_TREASURECHEST,
    CM_FILEOPEN,
    CM_CHOOSEDATE,
    CM_FILESAVE,
    CM_FILEPRINT,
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

std::span<const TMenuLine> MainMenu() { return kMainMenu; }
std::span<const TAccelerator> MainAccelerators() { return kAccelerators; }
std::span<const int> ToolBarButtons() { return kToolBar; }

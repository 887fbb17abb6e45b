#include "resources/dialogs.h"

namespace {

using K = TControlKind;

constexpr TControlTemplate kLogIn[] = {
    {K::Frame, -1, "", 3, 156, 153, 22},
    {K::Label, -1, "ID:", 8, 163, 11, 8},
    {K::Edit, kIdLogInId, "", 24, 161, 23, 12, 3},
    {K::Label, -1, "Password:", 51, 163, 36, 8},
    {K::PasswordEdit, kIdLogInPassword, "", 90, 161, 59, 12, 10},
    {K::DefaultButton, kIdOk, "&Ok", 5, 194, 42, 12},
    {K::Button, kIdCancel, "&Cancel", 55, 194, 42, 12},
    {K::Button, kIdHelp, "&Help", 111, 194, 42, 12},
};

constexpr TControlTemplate kGetName[] = {
    {K::Frame, -1, "", 4, 6, 149, 63},
    {K::Label, -1, "Enter your name so I'll know what to call you from now on...", 13, 10, 132, 21},
    {K::Label, -1, "Your Name:", 13, 47, 42, 8},
    {K::Edit, kIdGetName, "", 60, 46, 79, 12, 19},
    {K::DefaultButton, kIdOk, "&Ok", 5, 76, 42, 12},
    {K::Button, kIdCancel, "&Cancel", 52, 76, 42, 12},
    {K::Button, kIdHelp, "&Help", 112, 76, 42, 12},
};

constexpr TControlTemplate kAbout[] = {
    {K::Icon, -1, "", 18, 14, 18, 20, 0, 18006},
    {K::CenteredLabel, -1, "Wrenquill", 48, 13, 166, 8},
    {K::DefaultButton, kIdOk, "&Ok", 112, 107, 40, 14},
};

// The frames and labels come before the answer box, so the box is named after
// the label beside it; the tab order is set by the dialog.
constexpr TControlTemplate kWordGame[] = {
    {K::GrayFrame, -1, "", 56, 9, 147, 69},
    {K::Label, -1, "Enter the missing word...", 60, 5, 83, 8},
    {K::BlackFrame, -1, "", 63, 19, 133, 36},
    {K::Label, kIdWordQuestion, "Sorry, I have no words, please click Quit to continue.", 68, 22,
     124, 28},
    {K::Label, -1, "The missing word is:", 63, 63, 70, 8},
    {K::Edit, kIdWordAnswer, "", 139, 61, 56, 12, 19, 0, kStyleUpperCase},
    {K::DefaultButton, kIdOk, "&Quit", 7, 86, 42, 12},
    {K::Button, kIdWordAnother, "&Another", 56, 86, 42, 12},
    {K::Button, kIdWordShowAnswer, "A&nswer", 105, 86, 42, 12},
    {K::Button, kIdHelp, "&Help", 160, 86, 42, 12},
};

constexpr TDialogTemplate kDialogs[] = {
    {kDlgLogIn, "Log In", 64, -7, 159, 216, false, kLogIn},
    {kDlgGetName, "Enter Your Name", 81, 66, 158, 95, true, kGetName},
    {kDlgWordGame, "Wrenquill - Word Game", 48, 53, 209, 104, true, kWordGame},
    {kDlgAbout, "About Wrenquill", 15, 24, 262, 125, true, kAbout},
};

}  // namespace

const TDialogTemplate* FindDialogTemplate(int id) {
  for (const TDialogTemplate& d : kDialogs)
    if (d.id == id) return &d;
  return nullptr;
}

/*
 * Fixed layouts of the program's dialogs, held as constant arrays of controls, with one table that
 * joins each array to its dialog's number, caption, place and size. A caller passes a dialog
 * number to FindDialogTemplate and reads the controls through the span in the row it gets back.
 * The order of controls within an array matters, because it decides what is drawn over what and
 * which label names a field. Ids need to be distinct only within one dialog, apart from the -1 of
 * controls that are not addressed, so kIdOk, kIdCancel and kIdHelp recur in many of them.
 */
#include "resources/dialogs.h"

namespace {

using K = TControlKind;

// The frame comes first so that the fields lying inside it are drawn over it: it spans y 156 to
// 178, and the fields span 161 to 173. The last number of each edit row is its length limit, 3 for
// the ID and 10 for the password, which agrees with the messages 1087 and 1088 in
// resources/strings.cpp. The limits are only upper bounds, so an ID or password that is too short
// has to be caught elsewhere.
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

// The name can have at most 19 characters. The frame stands before the labels and the field it
// surrounds, and the buttons sit below it, since it ends at y 69 and they start at 76.
constexpr TControlTemplate kGetName[] = {
    {K::Frame, -1, "", 4, 6, 149, 63},
    {K::Label, -1, "Enter your name so I'll know what to call you from now on...", 13, 10, 132, 21},
    {K::Label, -1, "Your Name:", 13, 47, 42, 8},
    {K::Edit, kIdGetName, "", 60, 46, 79, 12, 19},
    {K::DefaultButton, kIdOk, "&Ok", 5, 76, 42, 12},
    {K::Button, kIdCancel, "&Cancel", 52, 76, 42, 12},
    {K::Button, kIdHelp, "&Help", 112, 76, 42, 12},
};

// The two Custom rows only reserve places, 60 by 12 units each, where the dialog puts its own
// controls for the first and last date. The template says nothing about which boxes or radio
// buttons start out chosen, so the dialog has to set that. The letters after the ampersands are
// all different here (P, T, D, X, O, C, H); a new control needs a letter that is still free.
constexpr TControlTemplate kExport[] = {
    {K::Label, -1, "Export pages to read them outside Wrenquill:", 6, 6, 208, 8},
    {K::CheckBox, kIdExportDated, "Dated &pages from", 10, 20, 72, 10},
    {K::Custom, kIdExportFrom, "", 84, 19, 60, 12},
    {K::Label, -1, "to", 148, 21, 10, 8},
    {K::Custom, kIdExportTo, "", 160, 19, 60, 12},
    {K::CheckBox, kIdExportChest, "The &Treasure Chest", 10, 36, 100, 10},
    {K::GrayFrame, -1, "Export as", 6, 52, 214, 34},
    {K::RadioButton, kIdExportPdf, "One P&DF file", 12, 62, 120, 10},
    {K::RadioButton, kIdExportText, "Te&xt files, one for each page (UTF-8)", 12, 73, 200, 10},
    {K::Label, kIdExportWarning,
     "The exported copy is not protected: anyone who finds it can read it. Keep it somewhere "
     "safe, and delete it when you no longer need it.",
     6, 92, 214, 26},
    {K::DefaultButton, kIdOk, "&Ok", 6, 124, 42, 12},
    {K::Button, kIdCancel, "&Cancel", 56, 124, 42, 12},
    {K::Button, kIdHelp, "&Help", 178, 124, 42, 12},
};

// The page's Find and Replace dialogs. Each field comes after its label, which
// names it; the two direction buttons are the only pair of choices.
constexpr TControlTemplate kFind[] = {
    {K::Label, -1, "Fi&nd what:", 5, 9, 40, 8},
    {K::Edit, kIdFindWhat, "", 47, 7, 128, 12},
    {K::CheckBox, kIdFindWholeWord, "&Whole word", 5, 26, 96, 12},
    {K::CheckBox, kIdFindMatchCase, "Match &case", 5, 42, 96, 12},
    {K::GrayFrame, kIdFindDirection, "Direction", 107, 24, 68, 32},
    {K::RadioButton, kIdFindUp, "&Up", 111, 38, 26, 12},
    {K::RadioButton, kIdFindDown, "&Down", 139, 38, 34, 12},
    {K::DefaultButton, kIdOk, "&Find Next", 182, 5, 50, 14},
    {K::Button, kIdCancel, "Cancel", 182, 23, 50, 14},
};

// The search field, the two check boxes, Find Next and Cancel have the same ids as in kFind, so
// code that reads them can serve both dialogs. The direction buttons exist only in kFind, so code
// shared by the two must not count on finding them. Cancel has no shortcut letter, as C already
// belongs to "Match case".
constexpr TControlTemplate kReplace[] = {
    {K::Label, -1, "Fi&nd what:", 5, 9, 48, 8},
    {K::Edit, kIdFindWhat, "", 55, 7, 114, 12},
    {K::Label, -1, "Re&place with:", 5, 26, 48, 8},
    {K::Edit, kIdReplaceWith, "", 55, 24, 114, 12},
    {K::CheckBox, kIdFindWholeWord, "&Whole word", 5, 46, 104, 12},
    {K::CheckBox, kIdFindMatchCase, "Match &case", 5, 62, 104, 12},
    {K::DefaultButton, kIdOk, "&Find Next", 176, 4, 50, 14},
    {K::Button, kIdReplace, "&Replace", 176, 21, 50, 14},
    {K::Button, kIdReplaceAll, "Replace &All", 176, 38, 50, 14},
    {K::Button, kIdCancel, "Cancel", 176, 55, 50, 14},
};

// In the icon row the 0 fills maxLength, so that 18006 lands in picture; leaving it out would turn
// the icon's number into a length limit. The number is the same as kIconAbout in
// resources/commands.h, and the two must change together.
constexpr TControlTemplate kAbout[] = {
    {K::Icon, -1, "", 18, 14, 18, 20, 0, 18006},
    {K::CenteredLabel, -1, "Wrenquill", 48, 13, 166, 8},
    {K::CenteredLabel, -1, "Wrenquill is free software: you may share and change it", 8, 42, 246, 8},
    {K::CenteredLabel, -1, "under the GNU General Public License, version 3 or later.", 8, 52, 246, 8},
    {K::CenteredLabel, -1, "It comes with no warranty.", 8, 62, 246, 8},
    {K::CenteredLabel, -1, "Reading aloud by eSpeak NG.", 8, 82, 246, 8},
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
    {K::Button, kIdWordHearIt, "Hear &It", 7, 66, 42, 12},
};

// "'%s' on the" is filled with the document's name when the window opens.
constexpr TControlTemplate kPrinting[] = {
    {K::CenteredLabel, -1, "Now printing", 0, 8, 133, 8},
    {K::CenteredLabel, kIdPrintingDocument, "'%s' on the", 0, 18, 133, 8},
    {K::CenteredLabel, kIdPrintingDevice, "", 0, 28, 133, 8},
    {K::DefaultButton, kIdCancel, "Cancel", 46, 44, 40, 14},
};

// Each frame comes before its title label, so the label is drawn over the
// frame's line, and each list after its label, so it is named after it.
constexpr TControlTemplate kOpen[] = {
    {K::BlackFrame, -1, "", 61, 9, 90, 76},
    {K::Label, -1, "Select a file to open...", 66, 4, 73, 8},
    {K::ListBox, kIdOpenList, "", 68, 21, 77, 55},
    {K::DefaultButton, kIdOk, "&Ok", 5, 96, 42, 12},
    {K::Button, kIdCancel, "&Cancel", 52, 96, 42, 12},
    {K::Button, kIdHelp, "&Help", 112, 96, 42, 12},
};

// The default button is Search, not the button with kIdOk, which here reads View; the one with
// kIdCancel reads Done. Code that handles these ids must go by the dialog, not by the usual
// meaning of Ok. The text of the toggle button is also string 1009, and its counterpart "Select
// All" is string 1008, so a change of wording has to be made in both files. As elsewhere, each
// frame stands before its title label, and each list after the label that names it.
constexpr TControlTemplate kSearchMulti[] = {
    {K::BlackFrame, -1, "", 64, 9, 174, 34},
    {K::Label, -1, "Search parameters", 70, 5, 63, 8},
    {K::Label, -1, "Text to find:", 72, 22, 41, 8},
    {K::Edit, kIdSearchText, "", 115, 20, 58, 12, 49},
    {K::DefaultButton, kIdSearchGo, "&Search", 186, 20, 42, 12},
    {K::BlackFrame, -1, "", 11, 56, 95, 99},
    {K::Label, -1, "Entries to search", 15, 52, 56, 8},
    {K::MultiListBox, kIdSearchEntries, "", 21, 65, 77, 63},
    {K::Button, kIdSearchToggle, "UnSelect &All", 33, 135, 46, 12},
    {K::BlackFrame, -1, "", 143, 56, 95, 99},
    {K::Label, -1, "Entries containing text", 147, 52, 74, 8},
    {K::ListBox, kIdSearchResults, "", 152, 65, 77, 64},
    {K::Button, kIdOk, "&View", 170, 135, 42, 12},
    {K::Button, kIdCancel, "&Done", 71, 169, 42, 12},
    {K::Button, kIdHelp, "&Help", 144, 169, 42, 12},
};

// The drop-down lists' heights are those of their opened lists. The calendar's
// place is its rectangle, 10, 40 to 230, 200 in pixels.
constexpr TControlTemplate kChooseDate[] = {
    {K::DropDownList, kIdDateMonth, "", 9, 6, 59, 115},
    {K::DropDownList, kIdDateYear, "", 83, 6, 45, 115},
    {K::Custom, kIdDateCalendar, "", 5, 20, 110, 80},
    {K::DefaultButton, kIdOk, "&Ok", 20, 127, 23, 14},
    {K::Button, kIdCancel, "&Cancel", 47, 127, 33, 14},
    {K::Button, kIdDateToday, "&Today", 86, 127, 31, 14},
};

// Each label comes before its box, so the box is named after it; the frames
// carry their titles. The bottom row's five buttons are spaced evenly across
// the dialog, Preview beside Print List.
constexpr TControlTemplate kContacts[] = {
    {K::GrayFrame, -1, "Your Friends Information", 79, 10, 207, 94},
    {K::Label, -1, "Name:", 91, 22, 22, 8},
    {K::Edit, kIdContactName, "", 122, 20, 149, 12, 39},
    {K::Label, -1, "Address:", 85, 43, 30, 8},
    {K::Edit, kIdContactAddress, "", 122, 41, 149, 12, 49},
    {K::Label, -1, "Phone:", 89, 64, 26, 8},
    {K::Edit, kIdContactPhone, "", 122, 62, 73, 12, 14},
    {K::Label, -1, "Notes:", 91, 85, 24, 8},
    {K::Edit, kIdContactNotes, "", 122, 83, 149, 12, 99},
    {K::BlackFrame, -1, "", 7, 113, 114, 22},
    {K::Button, kIdContactFirst, "| <<", 14, 117, 20, 14},
    {K::Button, kIdContactPrevious, "<", 40, 117, 20, 14},
    {K::Button, kIdContactNext, ">", 69, 117, 20, 14},
    {K::Button, kIdContactLast, ">> |", 94, 117, 20, 14},
    {K::BlackFrame, -1, "", 181, 113, 106, 23},
    {K::Button, kIdContactNew, "&New", 191, 117, 39, 14},
    {K::Button, kIdContactDelete, "&Delete", 238, 117, 39, 14},
    {K::GrayFrame, -1, "Quick Search", 7, 146, 280, 30},
    {K::Label, -1, "Name:", 22, 158, 22, 8},
    {K::Edit, kIdContactSearchName, "", 57, 156, 132, 12, 39},
    {K::DefaultButton, kIdContactSearch, "&Search", 242, 154, 38, 14},
    {K::Button, kIdOk, "&Ok", 28, 185, 43, 14},
    {K::Button, kIdCancel, "&Cancel", 77, 185, 43, 14},
    {K::Button, kIdContactPrint, "&Print List", 126, 185, 43, 14},
    {K::Button, kIdContactPreview, "Pre&view", 175, 185, 43, 14},
    {K::Button, kIdHelp, "&Help", 224, 185, 43, 14},
};

// Each label comes before its control, so the control is named after it.
constexpr TControlTemplate kReadAloud[] = {
    {K::GrayFrame, -1, "How fast", 7, 5, 166, 36},
    {K::RadioButton, kIdReadAloudNormal, "&Normal", 16, 16, 70, 10},
    {K::RadioButton, kIdReadAloudSlow, "&Slow", 16, 28, 70, 10},
    {K::Label, -1, "&Voice:", 9, 48, 40, 8},
    {K::DropDownList, kIdReadAloudVoice, "", 9, 58, 164, 100},
    {K::CheckBox, kIdReadAloudSuggestions, "Say the spelling s&uggestions", 9, 76, 164, 10},
    {K::DefaultButton, kIdOk, "&Ok", 9, 94, 44, 14},
    {K::Button, kIdCancel, "&Cancel", 68, 94, 44, 14},
    {K::Button, kIdHelp, "&Help", 127, 94, 44, 14},
};

// The list's height of 60 is that of the opened list. Counted from y 20 it would reach 80, past
// the buttons at 44 and past the dialog's own height of 64, so it must not be taken for an overlap
// and reduced.
constexpr TControlTemplate kSpellLanguage[] = {
    {K::Label, -1, "Language of spelling help:", 8, 8, 140, 8},
    {K::DropDownList, kIdSpellLanguageList, "", 8, 20, 140, 60},
    {K::DefaultButton, kIdOk, "&Ok", 8, 44, 42, 12},
    {K::Button, kIdCancel, "&Cancel", 57, 44, 42, 12},
};

// Each row gives the number, caption, x, y, width, height, whether there is a system menu, and the
// controls. The span takes its length from the array, so adding a control needs no count here, but
// a dialog that grows needs its width and height raised by hand: in kExport the buttons end at y
// 136, inside the height of 142. The spans refer to the arrays without copying them, which works
// because those live as long as the program.
constexpr TDialogTemplate kDialogs[] = {
    {kDlgLogIn, "Log In", 64, -7, 159, 216, false, kLogIn},
    {kDlgGetName, "Enter Your Name", 81, 66, 158, 95, true, kGetName},
    {kDlgWordGame, "Wrenquill - Word Game", 48, 53, 209, 104, true, kWordGame},
    {kDlgReadAloud, "Reading Aloud", 40, 40, 180, 114, true, kReadAloud},
    {kDlgOpen, "Open File", 48, 52, 158, 115, true, kOpen},
    {kDlgExport, "Export", 30, 30, 226, 142, true, kExport},
    {kDlgSearchMulti, "Search Multiple Entries", 23, 32, 243, 186, true, kSearchMulti},
    {kDlgContacts, "Wrenquill - Address / Phone List", 28, 39, 295, 205, false, kContacts},
    {kDlgChooseDate, "", 32, 17, 137, 146, true, kChooseDate},
    {kDlgAbout, "About Wrenquill", 15, 24, 262, 125, true, kAbout},
    {kDlgPrinting, "Printing", 40, 40, 133, 64, false, kPrinting},
    {kDlgFind, "Find", 30, 73, 236, 62, true, kFind},
    {kDlgReplace, "Replace", 36, 44, 230, 94, true, kReplace},
    {kDlgSpellLanguage, "Spelling Language", 60, 60, 156, 64, true, kSpellLanguage},
};

}  // namespace

std::span<const TDialogTemplate> DialogTemplates() { return kDialogs; }

// Looks only at dialog numbers, never at the ids of controls, and the two can coincide: 260 finds
// the word game here, while inside kContacts the same number is the Preview button.
const TDialogTemplate* FindDialogTemplate(int id) {
  // The rows are in no order of number, so the search goes through them one by one, and a new
  // dialog may be added anywhere. The reference matters, because the address of the table's own
  // row is returned.
  for (const TDialogTemplate& d : kDialogs)
    if (d.id == id) return &d;
  // A number without a row ends here, so a caller must check the result before reading its
  // controls.
  return nullptr;
}

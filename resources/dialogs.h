#pragma once
// Dialog templates by number: each control's kind, id, text, position and size in
// dialog units. Pure data; TDialog (platform/dialog.h) turns a template into widgets.

#include <span>
#include <string_view>

enum class TControlKind {
  Frame,          // a sunken rectangle around other controls
  BlackFrame,     // a black rectangle, titled by its text when it has one
  GrayFrame,      // a gray rectangle, titled by its text when it has one
  Label,          // left-aligned static text
  CenteredLabel,  // centred static text
  Edit,           // one-line edit field
  PasswordEdit,   // one-line edit field showing asterisks
  MultiLineEdit,  // read-only or editable multi-line text
  Button,
  DefaultButton,
  Icon,  // an icon resource, id in `picture`
  ListBox,        // a list of lines, one selected at a time
  MultiListBox,   // a list of lines in which a click selects or deselects a line
  ComboBox,       // an edit field with a list of choices
  DropDownList,   // a choice from a list that opens below it; nothing to type
  Custom,         // a place the dialog fills with a control of its own
  CheckBox,
  RadioButton,
};

struct TControlTemplate {
  TControlKind kind;
  int id;                 // -1 for controls the program never addresses
  std::string_view text;  // Windows-1252
  int x, y, w, h;         // dialog units
  int maxLength = 0;      // edit fields: the most characters that can be typed
  int picture = 0;        // icon controls: the icon's number
  unsigned style = 0;     // kStyle... flags
};

// Style flags of a control.
inline constexpr unsigned kStyleUpperCase = 1u << 0;  // an edit field that types capitals
inline constexpr unsigned kStyleReadOnly = 1u << 1;   // text that can be read and selected, not changed
inline constexpr unsigned kStyleVScroll = 1u << 2;    // a vertical scroll bar that is always shown

struct TDialogTemplate {
  int id;
  std::string_view caption;
  int x, y, w, h;  // dialog units
  bool systemMenu;
  std::span<const TControlTemplate> controls;
};

// The template of dialog id, or nullptr.
const TDialogTemplate* FindDialogTemplate(int id);

// Dialog numbers.
inline constexpr int kDlgLogIn = 200;
inline constexpr int kDlgGetName = 210;
inline constexpr int kDlgOpen = 220;
inline constexpr int kDlgSearchMulti = 230;
inline constexpr int kDlgContacts = 240;
inline constexpr int kDlgWordGame = 260;
inline constexpr int kDlgExport = 270;
inline constexpr int kDlgReadAloud = 280;
inline constexpr int kDlgChooseDate = 9129;
inline constexpr int kDlgAbout = 18007;
inline constexpr int kDlgPrinting = 32599;
inline constexpr int kDlgFind = 1540;
inline constexpr int kDlgReplace = 1541;
inline constexpr int kDlgSpellLanguage = 436;

// The language list of the spelling language dialog.
inline constexpr int kIdSpellLanguageList = 437;

// Fields of the log-in and name dialogs.
inline constexpr int kIdLogInId = 201;
inline constexpr int kIdLogInPassword = 202;
inline constexpr int kIdGetName = 211;

// Controls of the export dialog.
inline constexpr int kIdExportDated = 271;
inline constexpr int kIdExportFrom = 272;
inline constexpr int kIdExportTo = 273;
inline constexpr int kIdExportChest = 274;
inline constexpr int kIdExportPdf = 275;
inline constexpr int kIdExportText = 276;
inline constexpr int kIdExportWarning = 277;

// Controls of the word game.
inline constexpr int kIdWordAnswer = 261;
inline constexpr int kIdWordQuestion = 262;
inline constexpr int kIdWordAnother = 263;
inline constexpr int kIdWordShowAnswer = 264;
inline constexpr int kIdWordHearIt = 265;
inline constexpr int kIdReadAloudNormal = 281;
inline constexpr int kIdReadAloudSlow = 282;
inline constexpr int kIdReadAloudVoice = 283;
inline constexpr int kIdReadAloudSuggestions = 284;

// Texts of the "Printing" window that name the document and the device.
inline constexpr int kIdPrintingDocument = 32600;
inline constexpr int kIdPrintingDevice = 32601;

// Controls of the open, date chooser and search dialogs.
inline constexpr int kIdOpenList = 221;
inline constexpr int kIdSearchGo = 231;
inline constexpr int kIdSearchToggle = 232;
inline constexpr int kIdSearchText = 233;
inline constexpr int kIdSearchResults = 234;
inline constexpr int kIdSearchEntries = 235;
inline constexpr int kIdDateMonth = 9130;
inline constexpr int kIdDateYear = 9131;
inline constexpr int kIdDateToday = 9132;
inline constexpr int kIdDateCalendar = 9133;  // the place of the painted calendar

// Controls of the address list.
inline constexpr int kIdContactSearchName = 241;
inline constexpr int kIdContactName = 242;
inline constexpr int kIdContactAddress = 244;
inline constexpr int kIdContactPhone = 249;
inline constexpr int kIdContactNotes = 251;
inline constexpr int kIdContactNew = 252;
inline constexpr int kIdContactDelete = 253;
inline constexpr int kIdContactNext = 254;
inline constexpr int kIdContactPrevious = 255;
inline constexpr int kIdContactFirst = 256;
inline constexpr int kIdContactLast = 257;
inline constexpr int kIdContactSearch = 258;
inline constexpr int kIdContactPrint = 259;
inline constexpr int kIdContactPreview = 260;

// Controls of the page's Find and Replace dialogs; Find Next is kIdOk.
inline constexpr int kIdFindWhat = 1152;
inline constexpr int kIdReplaceWith = 1153;
inline constexpr int kIdFindWholeWord = 1040;
inline constexpr int kIdFindMatchCase = 1041;
inline constexpr int kIdFindUp = 1056;
inline constexpr int kIdFindDown = 1057;
inline constexpr int kIdFindDirection = 1072;
inline constexpr int kIdReplace = 1024;
inline constexpr int kIdReplaceAll = 1025;

// Control and command ids shared by the dialogs.
inline constexpr int kIdOk = 1;
inline constexpr int kIdCancel = 2;
inline constexpr int kIdHelp = 998;

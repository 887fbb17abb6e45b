#pragma once
// The string table: every text the program shows, by number, and the formatting
// of message texts with "%s" and "%d" into strings that grow as needed.
//
// Texts a person reads (captions, messages, hints, labels) come from here or from
// the dialog templates, as Windows-1252, and become Qt strings only where a widget
// shows them (FromWin1252). Each feature names the numbers it uses as constants
// in its own header. Names that exist only for screen readers and tests (an
// accessible name, an object name) are written where their widget is made.

#include <initializer_list>
#include <string>
#include <string_view>
#include <variant>

// The text of string id (Windows-1252), or an empty text when there is none.
std::string_view LoadString(int id);

using TTextArg = std::variant<std::string_view, int>;

// Formats fmt with "%s" and "%d" (and "%%"), taking the arguments in order.
// A placeholder without an argument is left out; extra arguments are ignored.
std::string FormatText(std::string_view fmt, std::initializer_list<TTextArg> args);

// LoadString(id) formatted with args.
std::string FormatString(int id, std::initializer_list<TTextArg> args);

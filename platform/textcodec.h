#pragma once
// Conversion between the 8-bit Windows-1252 text that the program stores and
// Qt's Unicode strings. It happens only at the widget boundary.

#include <QString>
#include <string>
#include <string_view>

QString FromWin1252(std::string_view bytes);

// Converts to Windows-1252. Returns false (and converts what it can, with '?'
// for the rest) when some character has no Windows-1252 code.
bool ToWin1252(const QString& text, std::string& out);
std::string ToWin1252(const QString& text);

// True when every character of text has a Windows-1252 code.
bool FitsWin1252(const QString& text);

// Text made to fit Windows-1252.
struct TWin1252Fit {
  QString text;          // only characters that Windows-1252 has
  bool changed = false;  // some character was replaced or left out
};

// Replaces each character that Windows-1252 lacks by its closest form there: a
// letter loses the marks the code page has no room for ("ő" becomes "o"), a few
// letters and signs have a plain stand-in ("ł" becomes "l", "≤" becomes "<="),
// and what has neither (an emoji, a Chinese character) is left out.
TWin1252Fit FitToWin1252(const QString& text);

// The round trip that fields holding file-name text apply: each Windows-1252
// character is converted to its DOS (code page 437) counterpart and back, so
// characters that DOS cannot hold become their nearest DOS form.
std::string OemRoundTrip(std::string_view win1252);

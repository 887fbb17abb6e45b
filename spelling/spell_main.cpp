// wrenquill-spell: the program's spelling help on the command line, speaking the
// ispell pipe protocol as "aspell -a" does, so that its suggestions can be
// compared with other spelling checkers by the same scripts.
//
//   wrenquill-spell [-a] [-d LANG | --lang=LANG] [--words=FILE]
//
// After a banner line, each line read is checked word by word: "*" for a known
// word, "& word count offset: s1, s2, ..." for an unknown one with suggestions
// (the program's own order, best first), "# word offset" for one without; an
// empty line ends the answer to each line. A line starting with "^" is text
// whatever follows; "*word" and "@word" accept a word for the session, "!" and
// "%" switch terse mode (no "*" lines) on and off, "#" is accepted and ignored.
// Text is UTF-8; offsets count characters from the start of the text.

#include <QLocale>
#include <QString>

#include <cstdio>
#include <iostream>
#include <string>

#include "platform/textcodec.h"
#include "spelling/engine.h"
#include "spelling/speller.h"
#include "spelling/wordscan.h"

namespace {

void CheckLine(spelling::TSpeller& speller, const QString& line, bool terse) {
  std::string out;
  for (const spelling::TWordSpan& span : spelling::FindWords(line)) {
    const QString word = line.mid(span.start, span.length);
    std::string win;
    if (!ToWin1252(word, win)) continue;  // nothing the page could hold
    if (!speller.IsMisspelled(win)) {
      if (!terse) out += "*\n";
      continue;
    }
    const std::vector<std::string> suggestions = speller.Suggest(win, SIZE_MAX);
    const std::string utf8 = word.toUtf8().toStdString();
    const std::string offset = std::to_string(span.start);
    if (suggestions.empty()) {
      out += "# " + utf8 + " " + offset + "\n";
      continue;
    }
    out += "& " + utf8 + " " + std::to_string(suggestions.size()) + " " + offset + ":";
    for (size_t i = 0; i < suggestions.size(); ++i)
      out += (i ? ", " : " ") + FromWin1252(suggestions[i]).toUtf8().toStdString();
    out += "\n";
  }
  out += "\n";
  std::fputs(out.c_str(), stdout);
  std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
  std::string language;
  std::string wordsPath;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "-a") continue;
    if (arg == "-d" && i + 1 < argc) {
      language = argv[++i];
    } else if (arg.rfind("--lang=", 0) == 0) {
      language = arg.substr(7);
    } else if (arg.rfind("--words=", 0) == 0) {
      wordsPath = arg.substr(8);
    } else {
      std::fprintf(stderr, "usage: wrenquill-spell [-a] [-d LANG | --lang=LANG] [--words=FILE]\n");
      return 2;
    }
  }
  if (language.empty())
    language = spelling::LanguageForLocale(QLocale::system().name().toStdString(),
                                           spelling::InstalledLanguages());
  std::string error;
  spelling::TSpeller speller = spelling::OpenSpeller(language, &error);
  if (!speller.Available()) {
    std::fprintf(stderr, "wrenquill-spell: no dictionary for \"%s\": %s\n", language.c_str(),
                 error.c_str());
    return 1;
  }
  if (!wordsPath.empty()) {
    spelling::TChildWords words;
    if (!spelling::LoadChildWords(wordsPath, words)) {
      std::fprintf(stderr, "wrenquill-spell: cannot read %s\n", wordsPath.c_str());
      return 1;
    }
    speller.SetChildWords(std::move(words), {});
  }

  std::printf("@(#) International Ispell Version 3.1.20 (but really Wrenquill %s)\n", WQ_VERSION);
  std::fflush(stdout);
  bool terse = false;
  std::string raw;
  while (std::getline(std::cin, raw)) {
    const QString line = QString::fromUtf8(raw.data(), static_cast<qsizetype>(raw.size()));
    const QChar first = line.isEmpty() ? QChar() : line[0];
    if (first == u'!') {
      terse = true;
    } else if (first == u'%') {
      terse = false;
    } else if (first == u'*' || first == u'@' || first == u'&') {
      speller.AddKnownWords({ToWin1252(line.mid(1).trimmed())});
    } else if (first == u'#' || first == u'~' || first == u'+' || first == u'-') {
      // Saving the personal list and the formatter modes: nothing to do here.
    } else if (first == u'^') {
      CheckLine(speller, line.mid(1), terse);
    } else {
      CheckLine(speller, line, terse);
    }
  }
  return 0;
}

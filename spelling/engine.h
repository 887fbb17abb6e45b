#pragma once
// The dictionary behind spelling help, as one small interface: which words are
// known, and the candidates for one that is not. GNU aspell serves it; another
// engine (hunspell, for a language aspell lacks) can serve it the same way.
// Words go in and come out as Windows-1252.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace spelling {

class TSpellEngine {
public:
  virtual ~TSpellEngine() = default;
  // The dictionary's language code, for example "en_US".
  virtual std::string Language() const = 0;
  // True when the dictionary knows the word (in this capitalisation or one it allows).
  virtual bool Check(std::string_view word) = 0;
  // Every candidate the engine has for word, best first by its own measure.
  virtual std::vector<std::string> Candidates(std::string_view word) = 0;
};

struct TEngineOpen {
  std::unique_ptr<TSpellEngine> engine;  // missing when none could be opened
  std::string error;                     // why not, in the engine's words
};

// Opens aspell's dictionary for language, in bad-spellers mode, whose candidate
// lists reach furthest from what was typed.
TEngineOpen OpenAspell(std::string_view language);

// The language codes of the installed aspell dictionaries ("en", "en_GB",
// "de_DE"), each once, variants and jargons left out, sorted.
std::vector<std::string> AspellLanguages();

// The folder of the hunspell dictionaries ("<language>.dic" beside
// "<language>.aff") that Debian's hunspell-* packages install.
inline constexpr std::string_view kHunspellFolder = "/usr/share/hunspell";

// Opens hunspell's dictionary for language from folder.
TEngineOpen OpenHunspell(std::string_view language, std::string_view folder = kHunspellFolder);

// The language codes of the hunspell dictionaries in folder, sorted.
std::vector<std::string> HunspellLanguages(std::string_view folder = kHunspellFolder);

// The dictionary for language: aspell's, or hunspell's (from hunspellFolder)
// where aspell has none for that language.
TEngineOpen OpenEngine(std::string_view language, std::string_view hunspellFolder = kHunspellFolder);

// Every language one of the engines has a dictionary for, each once, sorted.
std::vector<std::string> InstalledLanguages(std::string_view hunspellFolder = kHunspellFolder);

// The dictionary to use for a locale name such as "de_DE.UTF-8" among the
// installed ones: the same language and country, else the language alone,
// else a dictionary of that language for another country, else English
// (American first); empty when none of these is installed.
std::string LanguageForLocale(std::string_view locale, const std::vector<std::string>& installed);

}  // namespace spelling

/*
 * Passes the opening and listing of dictionaries on to engines in a separately loaded module, and
 * chooses between aspell and hunspell. Each forwarding function asks for the module's engine table
 * first; when that is null, an opener returns the load error and a lister an empty list. The
 * functions that choose or merge are built on these forwarders, while the locale matching works
 * only on the list it is given.
 */
#include "spelling/engine.h"

#include <algorithm>
#include <set>

#include "platform/module.h"
#include "spelling/enginemodule.h"

namespace spelling {
namespace {

// The engines, or null with error saying why they could not be loaded.
const TSpellEngines* Engines(std::string& error) {
  return LoadModule<const TSpellEngines>(kSpellingModule, kSpellingEntry, error);
}

}  // namespace

TEngineOpen OpenAspell(std::string_view language) {
  TEngineOpen result;
  const TSpellEngines* engines = Engines(result.error);
  // The result owns a unique_ptr and cannot be copied, and a conditional expression does not move
  // a local by itself, hence the explicit move.
  return engines ? engines->OpenAspell(language) : std::move(result);
}

std::vector<std::string> AspellLanguages() {
  std::string error;
  const TSpellEngines* engines = Engines(error);
  return engines ? engines->AspellLanguages() : std::vector<std::string>();
}

TEngineOpen OpenHunspell(std::string_view language, std::string_view folder) {
  TEngineOpen result;
  const TSpellEngines* engines = Engines(result.error);
  return engines ? engines->OpenHunspell(language, folder) : std::move(result);
}

std::vector<std::string> HunspellLanguages(std::string_view folder) {
  std::string error;
  const TSpellEngines* engines = Engines(error);
  return engines ? engines->HunspellLanguages(folder) : std::vector<std::string>();
}

TEngineOpen OpenEngine(std::string_view language, std::string_view hunspellFolder) {
  const std::vector<std::string> aspell = AspellLanguages();
  const bool aspellHasIt = std::find(aspell.begin(), aspell.end(), language) != aspell.end();
  if (!aspellHasIt) {
    TEngineOpen hun = OpenHunspell(language, hunspellFolder);
    if (hun.engine) return hun;
  }
  // Also reached when hunspell failed too: its error is dropped and the caller sees aspell's.
  return OpenAspell(language);
}

std::vector<std::string> InstalledLanguages(std::string_view hunspellFolder) {
  std::set<std::string> codes;
  for (const std::string& c : AspellLanguages()) codes.insert(c);
  for (const std::string& c : HunspellLanguages(hunspellFolder)) codes.insert(c);
  return {codes.begin(), codes.end()};
}

std::string LanguageForLocale(std::string_view locale, const std::vector<std::string>& installed) {
  auto has = [&](std::string_view code) {
    return std::find(installed.begin(), installed.end(), code) != installed.end();
  };
  // "de_DE.UTF-8@euro" is language de, country DE.
  std::string_view name = locale.substr(0, locale.find_first_of(".@"));
  // With no underscore, find gives npos and lang is the whole name.
  const std::string_view lang = name.substr(0, name.find('_'));
  if (!name.empty() && name != "C" && name != "POSIX") {
    if (has(name)) return std::string(name);
    if (has(lang)) return std::string(lang);
    // The first match in list order wins: "de_AT" with "de_CH" and "de_DE" installed gives
    // "de_CH". Requiring the underscore keeps a longer language code that merely starts with the
    // same letters from matching.
    for (const std::string& code : installed)
      if (code.size() > lang.size() && code.compare(0, lang.size(), lang) == 0 &&
          code[lang.size()] == '_')
        return code;
  }
  for (std::string_view fallback : {"en_US", "en", "en_GB"})
    if (has(fallback)) return std::string(fallback);
  for (const std::string& code : installed)
    if (code.rfind("en_", 0) == 0) return code;
  return {};
}

}  // namespace spelling

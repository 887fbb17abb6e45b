#pragma once
// The dictionary engines behind spelling/engine.h, GNU aspell and hunspell, in
// a module of their own ("wrenquill-spelling"): their libraries are loaded when
// spelling help first opens a dictionary, after the word game is on screen,
// not when the program starts. No widgets.

#include <string>
#include <string_view>
#include <vector>

#include "spelling/engine.h"

namespace spelling {

class TSpellEngines {
public:
  virtual ~TSpellEngines() = default;
  virtual TEngineOpen OpenAspell(std::string_view language) const = 0;
  virtual std::vector<std::string> AspellLanguages() const = 0;
  virtual TEngineOpen OpenHunspell(std::string_view language, std::string_view folder) const = 0;
  virtual std::vector<std::string> HunspellLanguages(std::string_view folder) const = 0;
};

inline constexpr const char* kSpellingModule = "wrenquill-spelling";
inline constexpr const char* kSpellingEntry = "WrenquillSpellEngines";

// Inside the module.
TEngineOpen OpenAspellHere(std::string_view language);
std::vector<std::string> AspellLanguagesHere();
TEngineOpen OpenHunspellHere(std::string_view language, std::string_view folder);
std::vector<std::string> HunspellLanguagesHere(std::string_view folder);

}  // namespace spelling

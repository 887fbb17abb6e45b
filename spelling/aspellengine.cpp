// aspell behind the engine interface, in the module "wrenquill-spelling".

#include <aspell.h>

#include <QString>

#include <algorithm>
#include <set>

#include "platform/textcodec.h"
#include "spelling/enginemodule.h"

namespace spelling {
namespace {

// aspell is asked in UTF-8, so a word with a letter of Windows-1252's upper
// half (é, ü, œ) reaches the dictionary as that letter.
std::string Utf8(std::string_view win1252) {
  return FromWin1252(win1252).toUtf8().toStdString();
}

struct TConfigDeleter {
  void operator()(AspellConfig* c) const { delete_aspell_config(c); }
};
using TConfig = std::unique_ptr<AspellConfig, TConfigDeleter>;

class TAspellEngine final : public TSpellEngine {
public:
  TAspellEngine(AspellSpeller* speller, std::string language)
      : speller_(speller), language_(std::move(language)) {}
  ~TAspellEngine() override { delete_aspell_speller(speller_); }

  std::string Language() const override { return language_; }

  bool Check(std::string_view word) override {
    const std::string utf8 = Utf8(word);
    return aspell_speller_check(speller_, utf8.data(), static_cast<int>(utf8.size())) == 1;
  }

  std::vector<std::string> Candidates(std::string_view word) override {
    std::vector<std::string> out;
    const std::string utf8 = Utf8(word);
    const AspellWordList* list =
        aspell_speller_suggest(speller_, utf8.data(), static_cast<int>(utf8.size()));
    if (!list) return out;
    AspellStringEnumeration* e = aspell_word_list_elements(list);
    while (const char* s = aspell_string_enumeration_next(e)) {
      std::string candidate;
      // A candidate Windows-1252 cannot hold could never be put on the page.
      if (ToWin1252(QString::fromUtf8(s), candidate)) out.push_back(std::move(candidate));
    }
    delete_aspell_string_enumeration(e);
    return out;
  }

private:
  AspellSpeller* speller_;
  std::string language_;
};

TEngineOpen AspellOpen(std::string_view language) {
  TEngineOpen result;
  TConfig config(new_aspell_config());
  const std::string lang(language);
  aspell_config_replace(config.get(), "lang", lang.c_str());
  aspell_config_replace(config.get(), "sug-mode", "bad-spellers");
  aspell_config_replace(config.get(), "encoding", "utf-8");
  // The child's own words live in the diary's data folder, not in aspell's
  // personal files in the home folder, which several children would share.
  aspell_config_replace(config.get(), "personal", "/dev/null");
  aspell_config_replace(config.get(), "repl", "/dev/null");
  AspellCanHaveError* made = new_aspell_speller(config.get());
  if (aspell_error_number(made) != 0) {
    result.error = aspell_error_message(made);
    delete_aspell_can_have_error(made);
    return result;
  }
  result.engine = std::make_unique<TAspellEngine>(to_aspell_speller(made), lang);
  return result;
}

std::vector<std::string> AspellList() {
  TConfig config(new_aspell_config());
  std::set<std::string> codes;
  AspellDictInfoList* list = get_aspell_dict_info_list(config.get());
  AspellDictInfoEnumeration* e = aspell_dict_info_list_elements(list);
  while (const AspellDictInfo* info = aspell_dict_info_enumeration_next(e))
    if (info->code && *info->code && (!info->jargon || !*info->jargon)) codes.insert(info->code);
  delete_aspell_dict_info_enumeration(e);
  return {codes.begin(), codes.end()};
}

}  // namespace

TEngineOpen OpenAspellHere(std::string_view language) { return AspellOpen(language); }
std::vector<std::string> AspellLanguagesHere() { return AspellList(); }

}  // namespace spelling

// hunspell behind the engine interface, for a language that aspell has no
// dictionary for; in the module "wrenquill-spelling".

#include <hunspell/hunspell.h>

#include <QDir>
#include <QFileInfo>
#include <QString>

#include <algorithm>
#include <set>

#include "platform/module.h"
#include "platform/textcodec.h"
#include "spelling/enginemodule.h"

namespace spelling {
namespace {

// A dictionary's own encoding, as its .aff file names it: UTF-8 or ISO 8859-1,
// the two that hold every letter of Windows-1252's European languages.
enum class TDicEncoding { Utf8, Latin1, Other };

// Case, dashes and underscores are dropped before comparing, so "ISO8859-1" and "iso-8859-1" both
// become "ISO88591". A null name is read as empty and gives Other.
TDicEncoding EncodingOf(const char* name) {
  const QString n = QString::fromLatin1(name ? name : "").toUpper().remove(u'-').remove(u'_');
  if (n == u"UTF8") return TDicEncoding::Utf8;
  if (n == u"ISO88591" || n == u"LATIN1") return TDicEncoding::Latin1;
  return TDicEncoding::Other;
}

// Owns the hunspell handle from construction until the destructor frees it. Words arrive as
// Windows-1252, go to hunspell in the dictionary's own encoding, and suggestions make the same
// trip back.
class THunspellEngine final : public TSpellEngine {
public:
  THunspellEngine(Hunhandle* handle, std::string language, TDicEncoding encoding)
      : handle_(handle), language_(std::move(language)), encoding_(encoding) {}
  ~THunspellEngine() override { Hunspell_destroy(handle_); }

  std::string Language() const override { return language_; }

  // A word that the encoding cannot hold counts as unknown, without hunspell being asked.
  bool Check(std::string_view word) override {
    std::string bytes;
    return Encode(word, bytes) && Hunspell_spell(handle_, bytes.c_str()) != 0;
  }

  std::vector<std::string> Candidates(std::string_view word) override {
    std::vector<std::string> out;
    std::string bytes;
    if (!Encode(word, bytes)) return out;
    char** list = nullptr;
    const int n = Hunspell_suggest(handle_, &list, bytes.c_str());
    for (int i = 0; i < n; ++i) {
      const QString s = encoding_ == TDicEncoding::Utf8 ? QString::fromUtf8(list[i])
                                                         : QString::fromLatin1(list[i]);
      std::string candidate;
      // A suggestion that does not convert to Windows-1252 is left out; the others keep hunspell's
      // order.
      if (ToWin1252(s, candidate)) out.push_back(std::move(candidate));
    }
    // The list was allocated by hunspell, so it goes back through hunspell's own function with the
    // count it returned. The candidates are copies by then.
    if (list) Hunspell_free_list(handle_, &list, n);
    return out;
  }

private:
  // False for a word the dictionary's encoding cannot hold.
  bool Encode(std::string_view word, std::string& out) const {
    const QString text = FromWin1252(word);
    if (encoding_ == TDicEncoding::Utf8) {
      out = text.toUtf8().toStdString();
      return true;
    }
    // Windows-1252 holds characters beyond Latin-1: byte 0x8A is Š, U+0160, which is above 0xFF.
    // Latin-1 has no byte for it, so the word is refused rather than looked up as a different one.
    for (QChar c : text)
      if (c.unicode() > 0xFF) return false;
    out = text.toLatin1().toStdString();
    return true;
  }

  Hunhandle* handle_;
  std::string language_;
  TDicEncoding encoding_;
};

// Letters, digits, '_' and '-' pass, so "de_DE" does, while a slash or dot fails. The empty check
// is needed because all_of is true for an empty range.
bool UsableCode(std::string_view code) {
  return !code.empty() && std::all_of(code.begin(), code.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
           c == '_' || c == '-';
  });
}

}  // namespace

TEngineOpen OpenHunspellHere(std::string_view language, std::string_view folder) {
  TEngineOpen result;
  // The language becomes part of a file name: nothing but a language code.
  if (!UsableCode(language)) {
    result.error = "no hunspell dictionary for this language";
    return result;
  }
  const std::string base = std::string(folder) + "/" + std::string(language);
  const QString dic = QString::fromStdString(base + ".dic");
  const QString aff = QString::fromStdString(base + ".aff");
  // Both files are looked for first, so that a missing one is reported as a missing dictionary and
  // hunspell is never started on half a pair.
  if (!QFileInfo(dic).isFile() || !QFileInfo(aff).isFile()) {
    result.error = "no hunspell dictionary " + base + ".dic";
    return result;
  }
  Hunhandle* handle = Hunspell_create((base + ".aff").c_str(), (base + ".dic").c_str());
  if (!handle) {
    result.error = "hunspell could not read " + base + ".dic";
    return result;
  }
  const TDicEncoding encoding = EncodingOf(Hunspell_get_dic_encoding(handle));
  if (encoding == TDicEncoding::Other) {
    // The message is put together before the handle is destroyed, because the encoding name is a
    // pointer into the handle's data.
    result.error = std::string("the dictionary's encoding ") +
                   Hunspell_get_dic_encoding(handle) + " is not one Wrenquill reads";
    Hunspell_destroy(handle);
    return result;
  }
  // From here on the engine frees the handle; until this point each failing path has to do so
  // itself.
  result.engine = std::make_unique<THunspellEngine>(handle, std::string(language), encoding);
  return result;
}

std::vector<std::string> HunspellLanguagesHere(std::string_view folder) {
  std::set<std::string> codes;
  const QDir dir(QString::fromStdString(std::string(folder)));
  for (const QFileInfo& dic : dir.entryInfoList({QStringLiteral("*.dic")}, QDir::Files)) {
    const std::string code = dic.completeBaseName().toStdString();
    // Applies the same tests of name and .aff file as OpenHunspellHere, so a code listed here gets
    // past those checks there. completeBaseName drops only the last suffix: "en_US.dic" gives
    // "en_US", but "en.old.dic" gives "en.old", which the dot rules out.
    if (UsableCode(code) && QFileInfo(dir.filePath(dic.completeBaseName() + ".aff")).isFile())
      codes.insert(code);
  }
  return {codes.begin(), codes.end()};
}

// Puts the module's free functions behind the virtual interface, so that callers outside need to
// look up just one symbol, the entry function below.
class TModuleEngines final : public TSpellEngines {
public:
  TEngineOpen OpenAspell(std::string_view language) const override { return OpenAspellHere(language); }
  std::vector<std::string> AspellLanguages() const override { return AspellLanguagesHere(); }
  TEngineOpen OpenHunspell(std::string_view language, std::string_view folder) const override {
    return OpenHunspellHere(language, folder);
  }
  std::vector<std::string> HunspellLanguages(std::string_view folder) const override {
    return HunspellLanguagesHere(folder);
  }
};

}  // namespace spelling

// The name has to stay equal to kSpellingEntry, the string by which the loading side asks for it.
WQ_MODULE_ENTRY const spelling::TSpellEngines* WrenquillSpellEngines() {
  // Built on the first call and shared by later ones; the caller gets a pointer it must not
  // delete.
  static const spelling::TModuleEngines engines;
  return &engines;
}

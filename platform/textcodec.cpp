#include "platform/textcodec.h"

#include <iconv.h>

#include <array>
#include <cerrno>
#include <unordered_map>

namespace {

// One iconv conversion, opened once and used for many single bytes.
class TConverter {
public:
  TConverter(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
  ~TConverter() {
    if (ok()) iconv_close(cd_);
  }
  TConverter(const TConverter&) = delete;
  TConverter& operator=(const TConverter&) = delete;

  // The converted bytes of one byte, or nothing.
  std::string Byte(unsigned char byte) const {
    if (!ok()) return {};
    iconv(cd_, nullptr, nullptr, nullptr, nullptr);  // back to the initial state
    char in[1] = {static_cast<char>(byte)};
    char out[16];
    char* inp = in;
    char* outp = out;
    size_t inLeft = 1;
    size_t outLeft = sizeof out;
    size_t r = iconv(cd_, &inp, &inLeft, &outp, &outLeft);
    if (r == static_cast<size_t>(-1) || inLeft != 0) return {};
    return std::string(out, static_cast<size_t>(outp - out));
  }

private:
  bool ok() const { return cd_ != reinterpret_cast<iconv_t>(-1); }
  iconv_t cd_;
};

// Where Windows-1252 differs from ISO 8859-1: the codes 0x80 to 0x9F. The five
// it leaves unassigned keep their C1 values.
constexpr std::array<char16_t, 32> kWindowsOnly = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// The Windows-1252 code page as Unicode, both ways.
struct TCodePage {
  std::array<char32_t, 256> toUnicode{};
  std::unordered_map<char32_t, unsigned char> fromUnicode;

  TCodePage() {
    for (int b = 0; b < 256; ++b) {
      const auto ub = static_cast<unsigned char>(b);
      const char32_t cp = b >= 0x80 && b < 0xA0 ? kWindowsOnly[b - 0x80] : ub;
      toUnicode[ub] = cp;
      fromUnicode.emplace(cp, ub);
    }
  }
};

const TCodePage& CodePage() {
  static const TCodePage page;
  return page;
}

// Each Windows-1252 byte after a trip through code page 437 and back, as the C
// library transliterates it; read when the first ID or password is typed.
struct TOemTable {
  std::array<char, 256> roundTrip{};

  TOemTable() {
    const TConverter toOem("CP437//TRANSLIT", "WINDOWS-1252");
    const TConverter fromOem("WINDOWS-1252//TRANSLIT", "CP437");
    for (int b = 0; b < 256; ++b) {
      const auto ub = static_cast<unsigned char>(b);
      char back = '?';
      if (b < 128) {
        back = static_cast<char>(b);
      } else {
        std::string oem = toOem.Byte(ub);
        if (oem.size() == 1) {
          std::string ansi = fromOem.Byte(static_cast<unsigned char>(oem[0]));
          if (ansi.size() == 1) back = ansi[0];
        }
      }
      roundTrip[ub] = back;
    }
  }
};

const TOemTable& OemTable() {
  static const TOemTable table;
  return table;
}

// Stand-ins for characters that neither Windows-1252 has nor break down into
// something it has.
struct TStandIn {
  char32_t code;
  std::u16string_view with;
};
constexpr TStandIn kStandIns[] = {
    {0x0110, u"D"},      {0x0111, u"d"},      {0x0126, u"H"},      {0x0127, u"h"},
    {0x0131, u"i"},      {0x0138, u"k"},      {0x013F, u"L"},      {0x0140, u"l"},
    {0x0141, u"L"},      {0x0142, u"l"},      {0x014A, u"N"},      {0x014B, u"n"},
    {0x0166, u"T"},      {0x0167, u"t"},      {0x0180, u"b"},      {0x01E4, u"G"},
    {0x01E5, u"g"},      {0x0268, u"i"},      {0x02B9, u"'"},      {0x02BA, u"\""},
    {0x02BB, u"\u2018"}, {0x02BC, u"\u2019"}, {0x02C8, u"'"},      {0x1E9E, u"SS"},
    {0x2010, u"-"},      {0x2011, u"-"},      {0x2012, u"-"},      {0x2015, u"\u2014"},
    {0x201B, u"\u2018"}, {0x201F, u"\u201C"}, {0x2027, u"\u00B7"}, {0x2032, u"'"},
    {0x2033, u"\""},     {0x2035, u"`"},      {0x2043, u"-"},      {0x2044, u"/"},
    {0x2052, u"%"},      {0x2190, u"<-"},     {0x2192, u"->"},     {0x2194, u"<->"},
    {0x21D0, u"<="},     {0x21D2, u"=>"},     {0x2212, u"-"},      {0x2215, u"/"},
    {0x2216, u"\\"},     {0x2217, u"*"},      {0x2219, u"\u00B7"}, {0x2223, u"|"},
    {0x2248, u"~"},      {0x2264, u"<="},     {0x2265, u">="},     {0x2500, u"-"},
    {0x2502, u"|"},
};

const TStandIn* FindStandIn(char32_t c) {
  for (const TStandIn& s : kStandIns)
    if (s.code == c) return &s;
  return nullptr;
}

bool Has(const TCodePage& cp, char32_t c) { return cp.fromUnicode.count(c) != 0; }

bool HasAll(const TCodePage& cp, const QString& text) {
  for (char32_t c : text.toStdU32String())
    if (!Has(cp, c)) return false;
  return true;
}

// The closest Windows-1252 form of one character that the code page lacks; empty
// when there is none.
QString Closest(const TCodePage& cp, char32_t c) {
  if (const TStandIn* s = FindStandIn(c))
    return QString::fromUtf16(s->with.data(), static_cast<qsizetype>(s->with.size()));
  const std::u32string parts =
      QString::fromUcs4(&c, 1).normalized(QString::NormalizationForm_KD).toStdU32String();
  if (parts.size() == 1 && parts[0] == c) return {};

  // The parts are runs of a base character and the marks put on it.
  QString out;
  size_t i = 0;
  while (i < parts.size()) {
    const char32_t base = parts[i++];
    std::u32string marks;
    while (i < parts.size() && QChar::isMark(parts[i])) marks += parts[i++];
    QString run;
    if (Has(cp, base)) {
      run = QString::fromUcs4(&base, 1);
    } else if (const TStandIn* s = FindStandIn(base)) {
      run = QString::fromUtf16(s->with.data(), static_cast<qsizetype>(s->with.size()));
    } else {
      continue;
    }
    if (QChar::isLetter(base)) {
      // A letter keeps each mark with which it still has a code ("ấ" is "â").
      for (char32_t m : marks) {
        QString tried = (run + QString::fromUcs4(&m, 1)).normalized(QString::NormalizationForm_C);
        if (HasAll(cp, tried)) run = tried;
      }
    } else if (!marks.empty()) {
      // A sign with a mark is another sign ("≠" is no "="): all or nothing.
      QString whole = (run + QString::fromUcs4(marks.data(), static_cast<qsizetype>(marks.size())))
                          .normalized(QString::NormalizationForm_C);
      if (!HasAll(cp, whole)) continue;
      run = whole;
    }
    out += run;
  }
  return out;
}

}  // namespace

TWin1252Fit FitToWin1252(const QString& text) {
  const TCodePage& cp = CodePage();
  if (HasAll(cp, text)) return {text, false};
  // Composed first, so a letter given as a base and a separate accent is one letter.
  const QString composed = text.normalized(QString::NormalizationForm_C);
  if (HasAll(cp, composed)) return {composed, false};
  TWin1252Fit fit;
  fit.changed = true;
  for (char32_t c : composed.toStdU32String())
    fit.text += Has(cp, c) ? QString::fromUcs4(&c, 1) : Closest(cp, c);
  return fit;
}

QString FromWin1252(std::string_view bytes) {
  const TCodePage& cp = CodePage();
  std::u32string u;
  u.reserve(bytes.size());
  for (char c : bytes) u += cp.toUnicode[static_cast<unsigned char>(c)];
  return QString::fromUcs4(u.data(), static_cast<qsizetype>(u.size()));
}

bool ToWin1252(const QString& text, std::string& out) {
  const TCodePage& cp = CodePage();
  out.clear();
  out.reserve(static_cast<size_t>(text.size()));
  bool ok = true;
  for (char32_t c : text.toStdU32String()) {
    auto it = cp.fromUnicode.find(c);
    if (it == cp.fromUnicode.end()) {
      out += '?';
      ok = false;
    } else {
      out += static_cast<char>(it->second);
    }
  }
  return ok;
}

std::string ToWin1252(const QString& text) {
  std::string out;
  ToWin1252(text, out);
  return out;
}

bool FitsWin1252(const QString& text) {
  const TCodePage& cp = CodePage();
  for (char32_t c : text.toStdU32String())
    if (!cp.fromUnicode.count(c)) return false;
  return true;
}

std::string OemRoundTrip(std::string_view win1252) {
  const TOemTable& oem = OemTable();
  std::string out(win1252);
  for (char& c : out) c = oem.roundTrip[static_cast<unsigned char>(c)];
  return out;
}

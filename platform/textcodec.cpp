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

// The Windows-1252 code page as Unicode, read from the C library once.
struct TCodePage {
  std::array<char32_t, 256> toUnicode{};
  std::unordered_map<char32_t, unsigned char> fromUnicode;
  std::array<char, 256> oemRoundTrip{};

  TCodePage() {
    const TConverter toUtf32("UTF-32LE", "WINDOWS-1252");
    const TConverter toOem("CP437//TRANSLIT", "WINDOWS-1252");
    const TConverter fromOem("WINDOWS-1252//TRANSLIT", "CP437");
    for (int b = 0; b < 256; ++b) {
      auto ub = static_cast<unsigned char>(b);
      std::string u = toUtf32.Byte(ub);
      char32_t cp = ub;  // the five unassigned codes keep their C1 values
      if (u.size() == 4) {
        cp = static_cast<char32_t>(
            static_cast<unsigned char>(u[0]) | static_cast<unsigned char>(u[1]) << 8 |
            static_cast<unsigned char>(u[2]) << 16 | static_cast<unsigned char>(u[3]) << 24);
      }
      toUnicode[ub] = cp;
      fromUnicode.emplace(cp, ub);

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
      oemRoundTrip[ub] = back;
    }
  }
};

const TCodePage& CodePage() {
  static const TCodePage page;
  return page;
}

}  // namespace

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
  const TCodePage& cp = CodePage();
  std::string out(win1252);
  for (char& c : out) c = cp.oemRoundTrip[static_cast<unsigned char>(c)];
  return out;
}

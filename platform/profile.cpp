/*
 * Reads and writes settings kept as text in sections of key=value lines. The text functions work
 * on a string in memory: it is split into lines, each line is parsed, and the first matching
 * section and key is looked up or changed, leaving the other lines as they were. The profile
 * methods put a file behind them, read afresh on each call, with fixed values held in memory that
 * are asked before the file. A write checks its names and values, takes a lock, reads the file,
 * applies its changes in memory and replaces the file once.
 */
#include "platform/profile.h"

#include "platform/asciicase.h"
#include "platform/filelock.h"
#include "platform/privacy.h"
#include "platform/safefile.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <climits>
#include <cstring>
#include <vector>

namespace {

constexpr std::string_view kBlanks = " \t";

std::string_view Trim(std::string_view s) {
  size_t b = s.find_first_not_of(kBlanks);
  if (b == std::string_view::npos) return {};
  size_t e = s.find_last_not_of(kBlanks);
  return s.substr(b, e - b + 1);
}

std::string_view TrimRight(std::string_view s) {
  size_t e = s.find_last_not_of(kBlanks);
  return e == std::string_view::npos ? std::string_view{} : s.substr(0, e + 1);
}

bool SameName(std::string_view a, std::string_view b) { return EqualIgnoringAsciiCase(a, b); }

// One line of the file: where its text starts and ends, and how long its line end is.
struct TLine {
  // The text is [begin, end) without its line end, and end + eol is where the next line begins.
  // eol is 0 only for a last line that has no line end.
  size_t begin;
  size_t end;
  size_t eol;
};

// Editors that save as UTF-8 may put a byte-order mark first. It is no part of
// the first line, and stays in place when the file is written again.
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

size_t ContentStart(std::string_view content) {
  return content.substr(0, kByteOrderMark.size()) == kByteOrderMark ? kByteOrderMark.size() : 0;
}

// Takes CRLF, a lone LF and a lone CR as line ends, so a file of mixed kinds still splits. A line
// end at the very end of the content adds no empty line after it: "a\n" is one line, and empty
// content gives none.
std::vector<TLine> SplitLines(std::string_view content) {
  std::vector<TLine> lines;
  size_t pos = ContentStart(content);
  while (pos < content.size()) {
    size_t end = content.find_first_of("\r\n", pos);
    if (end == std::string_view::npos) {
      lines.push_back({pos, content.size(), 0});
      break;
    }
    size_t eol =
        (content[end] == '\r' && end + 1 < content.size() && content[end + 1] == '\n') ? 2 : 1;
    lines.push_back({pos, end, eol});
    pos = end + eol;
  }
  return lines;
}

enum class TKind { Other, Comment, Section, Entry };

struct TParsed {
  TKind kind = TKind::Other;
  std::string_view name;   // section name or key
  std::string_view value;  // entry value, trimmed and unquoted
};

// The views in the result point into line, so they last only as long as its text. Blank lines, and
// lines with neither a leading mark nor an equals sign, stay Other.
TParsed ParseLine(std::string_view line) {
  TParsed p;
  std::string_view t = Trim(line);
  if (t.empty()) return p;
  if (t.front() == ';') {
    p.kind = TKind::Comment;
  } else if (t.front() == '[') {
    p.kind = TKind::Section;
    std::string_view inner = t.substr(1);
    // Text after the closing bracket is ignored, and without a bracket find gives npos and the
    // rest of the line is the name.
    p.name = Trim(inner.substr(0, inner.find(']')));
  } else if (size_t eq = t.find('='); eq != std::string_view::npos) {
    p.kind = TKind::Entry;
    p.name = Trim(t.substr(0, eq));
    std::string_view v = Trim(t.substr(eq + 1));
    // Just one pair of equal quotes comes off, and the size check keeps a lone quote from counting
    // as both ends.
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
      v = v.substr(1, v.size() - 2);
    p.value = v;
  }
  return p;
}

// Where a key lives: the first matching section, and in it the first matching key.
struct TFound {
  bool section = false;
  size_t sectionLine = 0;
  // New entries go in after this line, so blank lines that separate the section from the next one
  // stay below them.
  size_t lastContentLine = 0;  // last non-blank line of the section (the header at least)
  bool key = false;
  size_t keyLine = 0;
  std::string_view value;
};

TFound Find(std::string_view content, const std::vector<TLine>& lines, std::string_view section,
            std::string_view key) {
  TFound f;
  section = Trim(section);
  key = Trim(key);
  bool inside = false;
  for (size_t i = 0; i < lines.size(); ++i) {
    std::string_view text = content.substr(lines[i].begin, lines[i].end - lines[i].begin);
    TParsed p = ParseLine(text);
    if (p.kind == TKind::Section) {
      // A second section of the same name further down is therefore never looked at, for reading
      // or for writing.
      if (inside) break;  // the first matching section ends here
      if (SameName(p.name, section)) {
        inside = true;
        f.section = true;
        f.sectionLine = f.lastContentLine = i;
      }
      continue;
    }
    if (!inside) continue;
    if (!Trim(text).empty()) f.lastContentLine = i;
    // The first of several equal keys counts. The loop still goes on after it, to find the
    // section's last content line.
    if (p.kind == TKind::Entry && !f.key && SameName(p.name, key)) {
      f.key = true;
      f.keyLine = i;
      f.value = p.value;
    }
  }
  return f;
}

// A value that would lose blanks or quotes on reading is written inside quotes,
// which the reading rule takes off again.
std::string EncodeValue(std::string_view value) {
  bool blankEnds = !value.empty() && (kBlanks.find(value.front()) != std::string_view::npos ||
                                      kBlanks.find(value.back()) != std::string_view::npos);
  bool quoted = value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
                value.back() == value.front();
  if (blankEnds || quoted) return "\"" + std::string(value) + "\"";
  return std::string(value);
}

// A name starting with a semicolon or an opening bracket would be read back as a comment or a
// section, so the entry could not be found again. The forbidden characters are sought in the
// untrimmed name.
bool ValidName(std::string_view name, std::string_view forbidden) {
  std::string_view t = Trim(name);
  if (t.empty()) return false;
  if (t.front() == ';' || t.front() == '[') return false;
  return name.find_first_of(forbidden) == std::string_view::npos;
}

}  // namespace

namespace profile_text {

std::optional<std::string> Lookup(std::string_view content, std::string_view section,
                                  std::string_view key) {
  auto lines = SplitLines(content);
  TFound f = Find(content, lines, section, key);
  if (!f.key) return std::nullopt;
  return std::string(f.value);
}

std::string Update(std::string_view content, std::string_view section, std::string_view key,
                   std::string_view value) {
  auto lines = SplitLines(content);
  TFound f = Find(content, lines, section, key);
  std::string entry = std::string(Trim(key)) + "=" + EncodeValue(value);
  std::string out;
  // The 8 covers the most that can be added around the names: two brackets and three CRLF line
  // ends.
  out.reserve(content.size() + entry.size() + section.size() + 8);
  // Only the text of the line is replaced, and its own line end stays. "Size = 3" set to 4 under
  // the key "size" becomes "size=4", in the caller's spelling.
  if (f.key) {
    const TLine& l = lines[f.keyLine];
    out.append(content.substr(0, l.begin));
    out.append(entry);
    out.append(content.substr(l.end));
    return out;
  }
  if (f.section) {
    const TLine& l = lines[f.lastContentLine];
    size_t after = l.end + l.eol;
    out.append(content.substr(0, l.end));
    // The section may end on a last line without a line end, which gets one here so that the new
    // entry does not run on from it.
    if (l.eol) {
      out.append(content.substr(l.end, l.eol));
    } else {
      out.append("\r\n");
    }
    out.append(entry);
    out.append("\r\n");
    out.append(content.substr(after));
    return out;
  }
  out.append(content);
  // No lines means empty content or a byte-order mark alone, and then the header comes first
  // without a line end before it.
  if (!lines.empty() && out.back() != '\n' && out.back() != '\r') out.append("\r\n");
  out.append("[");
  out.append(Trim(section));
  out.append("]\r\n");
  out.append(entry);
  out.append("\r\n");
  return out;
}

// The views point into content, which the caller must keep alive and unchanged. Repeated keys are
// all listed in file order, whereas Lookup gives only the first.
std::vector<std::pair<std::string_view, std::string_view>> SectionEntries(
    std::string_view content, std::string_view section) {
  std::vector<std::pair<std::string_view, std::string_view>> entries;
  section = Trim(section);
  bool inside = false;
  for (const TLine& l : SplitLines(content)) {
    TParsed p = ParseLine(content.substr(l.begin, l.end - l.begin));
    if (p.kind == TKind::Section) {
      if (inside) break;
      inside = SameName(p.name, section);
    } else if (inside && p.kind == TKind::Entry) {
      entries.emplace_back(p.name, p.value);
    }
  }
  return entries;
}

// Reads leading digits and ignores what follows: "12abc" gives 12, and text without a number gives
// 0.
int ParseInt(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == '\n' ||
                             text[i] == '\r' || text[i] == '\v' || text[i] == '\f'))
    ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  long long v = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    v = v * 10 + (text[i] - '0');
    // Holding v at INT_MAX + 1 keeps the next multiplication from overflowing however many digits
    // follow, and still lets a negative number reach INT_MIN. The clamp below brings a positive
    // one down to INT_MAX.
    if (v > static_cast<long long>(INT_MAX) + 1) v = static_cast<long long>(INT_MAX) + 1;
  }
  if (negative) v = -v;
  return static_cast<int>(std::clamp<long long>(v, INT_MIN, INT_MAX));
}

}  // namespace profile_text

TProfile::TProfile(std::string path) : path_(std::move(path)) {}

TProfile::Load TProfile::ReadContent(std::string& content) const {
  content.clear();
  QString name = QString::fromStdString(path_);
  QFileInfo info(name);
  // A link whose target is gone does not exist to QFileInfo but is still a link. It falls through
  // to Unreadable, so WriteStrings refuses it instead of starting from empty content.
  if (!info.exists() && !info.isSymLink()) return Load::Missing;
  QFile file(name);
  if (!info.isFile() || !file.open(QIODevice::ReadOnly)) return Load::Unreadable;
  QByteArray bytes = file.readAll();
  if (file.error() != QFileDevice::NoError) return Load::Unreadable;
  content.assign(bytes.constData(), static_cast<size_t>(bytes.size()));
  return Load::Read;
}

// Copies at most size - 1 bytes and always ends them with a NUL; the result does not count the
// NUL. With size 5, "abcdef" gives "abcd" and 4.
int TProfile::GetString(std::string_view section, std::string_view key, std::string_view def,
                        char* dest, int size) const {
  if (!dest || size <= 0) return 0;
  std::string value = GetString(section, key, def);
  size_t n = std::min(value.size(), static_cast<size_t>(size - 1));
  std::memcpy(dest, value.data(), n);
  dest[n] = '\0';
  return static_cast<int>(n);
}

std::string TProfile::GetString(std::string_view section, std::string_view key,
                                std::string_view def) const {
  if (auto v = profile_text::Lookup(fixed_, section, key)) return *v;
  std::string content;
  if (ReadContent(content) == Load::Read) {
    if (auto v = profile_text::Lookup(content, section, key)) return *v;
  }
  // The default loses its blanks at the end but keeps those in front.
  return std::string(TrimRight(def));
}

// A key with an empty value counts as present.
bool TProfile::HasKey(std::string_view section, std::string_view key) const {
  if (profile_text::Lookup(fixed_, section, key)) return true;
  std::string content;
  return ReadContent(content) == Load::Read && profile_text::Lookup(content, section, key);
}

int TProfile::GetInt(std::string_view section, std::string_view key, int def) const {
  if (auto v = profile_text::Lookup(fixed_, section, key)) return profile_text::ParseInt(*v);
  std::string content;
  if (ReadContent(content) != Load::Read) return def;
  auto v = profile_text::Lookup(content, section, key);
  // The default stands in only for a missing key or file; a key whose value is no number gives 0.
  return v ? profile_text::ParseInt(*v) : def;
}

// A missing file gives false here, while WriteStrings takes it as empty. Fixed values are not part
// of the content.
bool TProfile::ReadWhole(std::string& content) const {
  const std::optional<std::string> target = ResolveWriteTarget(path_, TLinkRule::AnyRegularFile);
  if (!target) return false;
  TFileLock lock(*target + ".lock", TFileLock::TWait::Block);
  return ReadContent(content) == Load::Read;
}

bool TProfile::WriteString(std::string_view section, std::string_view key, std::string_view value) {
  return WriteStrings(section, {{key, value}});
}

// Everything is checked before the disk is touched, and all pairs go out in one replacement, so a
// refused pair leaves none of the others written.
bool TProfile::WriteStrings(std::string_view section, std::initializer_list<TKeyValue> values) {
  using namespace std::string_view_literals;
  // The sv suffix matters: a plain literal would end at its NUL, and NUL would then not be among
  // the forbidden characters.
  if (!ValidName(section, "[]\r\n\0"sv)) return false;
  for (const TKeyValue& kv : values) {
    if (kv.second.find_first_of("\r\n\0"sv) != std::string_view::npos) return false;
    if (!ValidName(kv.first, "=\r\n\0"sv)) return false;
  }

  // The settings folder is made private: it holds every child's password check.
  if (!MakePrivateFolder(QFileInfo(QString::fromStdString(path_)).absolutePath().toStdString()))
    return false;

  // The lock lives beside the file that is really replaced, so copies that reach
  // it by different names still take turns.
  const std::optional<std::string> target = ResolveWriteTarget(path_, TLinkRule::AnyRegularFile);
  if (!target) return false;
  // Reading, updating and replacing all come after this lock. Content read before it could be out
  // of date, and writing it back would undo another copy's change.
  TFileLock lock(*target + ".lock", TFileLock::TWait::Block);
  if (!lock.Held()) return false;

  std::string content;
  // An existing file that cannot be read is never written over: it holds every
  // other child's settings.
  if (ReadContent(content) == Load::Unreadable) return false;
  for (const TKeyValue& kv : values)
    content = profile_text::Update(content, section, kv.first, kv.second);

  return WriteFileAtomically(*target, content);
}

// Changes memory only. A later write to the same key reaches the file, but the getters go on
// returning the fixed value.
void TProfile::FixValue(std::string_view section, std::string_view key, std::string_view value) {
  fixed_ = profile_text::Update(fixed_, section, key, value);
}

bool TProfile::WriteInt(std::string_view section, std::string_view key, int value) {
  return WriteString(section, key, std::to_string(value));
}

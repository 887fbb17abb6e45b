/*
 * Writes and reads the list of contents of a backup as plain text: a header line, a child line,
 * then one line per member with digest, size and name. FormatManifest and ParseManifest must agree
 * on this layout. Parsing stops at the first bad line, and manifest may then hold the entries
 * before it, so it is usable only after a true result.
 */
#include "keep/manifest.h"

#include <QCryptographicHash>

#include <set>

#include "keep/keepmessages.h"
#include "resources/strings.h"

namespace {

// True for an empty string too, so the caller must check the length itself.
bool IsHex(std::string_view s) {
  for (char c : s)
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  return true;
}

// The views point into text, which must outlive them. Both line endings are accepted, and a final
// line break adds no empty line.
std::vector<std::string_view> Lines(std::string_view text) {
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    const size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back(line);
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  return lines;
}

bool ParseSize(std::string_view s, uint64_t& out) {
  // Fifteen digits stay far below the limit of uint64_t, so the sum cannot overflow.
  if (s.empty() || s.size() > 15) return false;
  out = 0;
  for (char c : s) {
    if (c < '0' || c > '9') return false;
    out = out * 10 + static_cast<uint64_t>(c - '0');
  }
  return true;
}

}  // namespace

std::string Sha256Hex(std::string_view bytes) {
  const QByteArray hash = QCryptographicHash::hash(
      QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())),
      QCryptographicHash::Sha256);
  return hash.toHex().toStdString();
}

TManifestEntry MakeEntry(std::string name, std::string_view bytes) {
  return TManifestEntry{std::move(name), bytes.size(), Sha256Hex(bytes)};
}

bool IsPlainMemberName(std::string_view name) {
  if (name.empty() || name.size() > 255 || name == "." || name == "..") return false;
  for (char c : name) {
    const auto u = static_cast<unsigned char>(c);
    // Spaces are refused because they separate the fields of a line. The unsigned cast makes bytes
    // from 0x80 up fail the upper test even where char is signed.
    if (u <= ' ' || u >= 0x7f || c == '/' || c == '\\' || c == ':') return false;
  }
  return true;
}

std::string FormatManifest(const TManifest& manifest) {
  std::string text(keep::kManifestHeader);
  text += "\nchild ";
  // A star marks a backup of every child; ParseManifest turns it back into an empty childId.
  text += manifest.childId.empty() ? "*" : manifest.childId;
  text += '\n';
  for (const TManifestEntry& e : manifest.entries) {
    text += e.sha256;
    text += ' ';
    text += std::to_string(e.size);
    text += ' ';
    text += e.name;
    text += '\n';
  }
  return text;
}

bool ParseManifest(std::string_view text, TManifest& manifest, std::string& why) {
  manifest = TManifest{};
  const std::vector<std::string_view> lines = Lines(text);
  if (lines.size() < 2 || lines[0] != keep::kManifestHeader || lines[1].substr(0, 6) != "child ") {
    why = FormatString(keep::kMsgNotBackup, {});
    return false;
  }
  const std::string_view child = lines[1].substr(6);
  if (child != "*") {
    if (!IsPlainMemberName(child) || child.size() != 3) {
      why = FormatString(keep::kMsgDamaged, {keep::kManifestName});
      return false;
    }
    manifest.childId = std::string(child);
  }

  std::set<std::string_view> seen;
  for (size_t i = 2; i < lines.size(); ++i) {
    const std::string_view line = lines[i];
    if (line.empty()) continue;
    const size_t a = line.find(' ');
    const size_t b = a == std::string_view::npos ? a : line.find(' ', a + 1);
    TManifestEntry e;
    // The first space must be at position 64, which fixes the digest at 64 digits.
    if (b == std::string_view::npos || a != 64 || !IsHex(line.substr(0, a)) ||
        !ParseSize(line.substr(a + 1, b - a - 1), e.size)) {
      why = FormatString(keep::kMsgDamaged, {keep::kManifestName});
      return false;
    }
    const std::string_view name = line.substr(b + 1);
    // The list cannot name itself, as it cannot hold its own digest.
    if (!IsPlainMemberName(name) || name == keep::kManifestName) {
      why = FormatString(keep::kMsgForeignMember, {name});
      return false;
    }
    if (!seen.insert(name).second) {
      why = FormatString(keep::kMsgDamaged, {name});
      return false;
    }
    e.sha256 = std::string(line.substr(0, a));
    e.name = std::string(name);
    manifest.entries.push_back(std::move(e));
  }
  return true;
}

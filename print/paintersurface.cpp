#include "print/paintersurface.h"

#include <QPainter>

#include <array>

#include "platform/textcodec.h"

namespace {

const std::array<QChar, 256>& Win1252Table() {
  static const std::array<QChar, 256> table = [] {
    std::array<QChar, 256> t{};
    for (int b = 0; b < 256; ++b) {
      const char c = static_cast<char>(b);
      QString s = FromWin1252(std::string_view(&c, 1));
      t[static_cast<size_t>(b)] = s.isEmpty() ? QChar(0xFFFD) : s.front();
    }
    // The painter would move a tab to a tab stop counted from where the line
    // starts, so it would print wider than it was measured inside its word; it is
    // a blank of its own width instead, the same wherever it stands.
    t['\t'] = QLatin1Char(' ');
    return t;
  }();
  return table;
}

}  // namespace

QString PrintedText(std::string_view text) {
  const std::array<QChar, 256>& table = Win1252Table();
  QString out(static_cast<qsizetype>(text.size()), Qt::Uninitialized);
  QChar* to = out.data();
  for (char c : text) *to++ = table[static_cast<unsigned char>(c)];
  return out;
}

TPainterSurface::TPainterSurface(QPainter& painter)
    : painter_(painter), metrics_(painter.font(), painter.device()) {}

TTextExtent TPainterSurface::Extent(std::string_view text) {
  auto it = widths_.find(text);
  if (it == widths_.end())
    it = widths_.emplace(std::string(text), metrics_.horizontalAdvance(PrintedText(text))).first;
  return {it->second, metrics_.height()};
}

void TPainterSurface::DrawText(int x, int y, std::string_view text) {
  painter_.drawText(x, y + metrics_.ascent(), PrintedText(text));
}

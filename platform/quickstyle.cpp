#include "platform/quickstyle.h"

#include <QImage>
#include <QPainter>
#include <QProxyStyle>
#include <QStyleOption>
#include <QWidget>

#include <functional>

namespace {

// No run of pixels within a tile is long enough, nor are there rows enough, for
// the painter to hand the work to helpers.
constexpr int kTile = 64;
// Tiles as wide as the part: an edge drawn smooth across a tile's left or right
// side can come out a shade different from one drawn whole, while across its
// top or bottom it comes out the same.
constexpr QSize kStrip(1 << 20, kTile);

template <typename T>
void Append(QByteArray& key, const T& value) {
  key.append(reinterpret_cast<const char*>(&value), sizeof value);
}

// What every drawing of an option reads, beyond its kind.
QByteArray KeyOf(const QStyleOption& option, qreal ratio) {
  QByteArray key;
  Append(key, option.type);
  Append(key, option.version);
  Append(key, static_cast<int>(option.state));
  Append(key, option.direction);
  Append(key, option.rect.width());
  Append(key, option.rect.height());
  Append(key, option.palette.cacheKey());
  Append(key, ratio);
  return key;
}

bool Opaque(const QImage& image) {
  for (int y = 0; y < image.height(); ++y) {
    const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    for (int x = 0; x < image.width(); ++x)
      if (qAlpha(row[x]) != 255) return false;
  }
  return true;
}

// The last drawing of one part, kept as a picture.
class TPicture {
public:
  // Paints what draw paints (into a rectangle of size at 0, 0) at topLeft,
  // drawing again only when key differs from the last time. Drawn tile by
  // tile (of at most tileSize), each tile a small picture of its own that the
  // drawing is clipped to by its edges.
  void Paint(QPainter& painter, QPoint topLeft, QSize size, QSize tileSize, QByteArray key,
             const std::function<void(QPainter&)>& draw) {
    if (key != key_) {
      const qreal ratio = painter.device() ? painter.device()->devicePixelRatio() : 1.0;
      QImage whole(size * ratio, QImage::Format_ARGB32_Premultiplied);
      whole.setDevicePixelRatio(ratio);
      whole.fill(Qt::transparent);
      QPainter into(&whole);
      into.setCompositionMode(QPainter::CompositionMode_Source);
      for (int y = 0; y < size.height(); y += tileSize.height())
        for (int x = 0; x < size.width(); x += tileSize.width()) {
          const QSize part = tileSize.boundedTo(size - QSize(x, y));
          QImage tile(part * ratio, QImage::Format_ARGB32_Premultiplied);
          tile.setDevicePixelRatio(ratio);
          tile.fill(Qt::transparent);
          {
            QPainter p(&tile);
            p.translate(-x, -y);
            draw(p);
          }
          into.drawImage(QPoint(x, y), tile);
        }
      into.end();
      // An opaque picture is copied row by row, with no blending.
      if (Opaque(whole)) whole = std::move(whole).convertToFormat(QImage::Format_RGB32);
      picture_ = std::move(whole);
      key_ = std::move(key);
    }
    painter.drawImage(topLeft, picture_);
  }

private:
  QByteArray key_;
  QImage picture_;
};

class TQuickStyle : public QProxyStyle {
public:
  explicit TQuickStyle(QObject* owner) { setParent(owner); }

  void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                          QPainter* painter, const QWidget* widget) const override {
    const auto* bar = qstyleoption_cast<const QStyleOptionSlider*>(option);
    if (control != CC_ScrollBar || !bar || !Quick(*painter, *option)) {
      QProxyStyle::drawComplexControl(control, option, painter, widget);
      return;
    }
    QByteArray key = KeyOf(*bar, Ratio(*painter));
    Append(key, control);
    Append(key, static_cast<int>(bar->subControls));
    Append(key, static_cast<int>(bar->activeSubControls));
    Append(key, bar->orientation);
    Append(key, bar->minimum);
    Append(key, bar->maximum);
    Append(key, bar->upsideDown);
    Append(key, bar->sliderPosition);
    Append(key, bar->sliderValue);
    Append(key, bar->singleStep);
    Append(key, bar->pageStep);
    picture_.Paint(*painter, bar->rect.topLeft(), bar->rect.size(), kStrip, key, [&](QPainter& p) {
      QStyleOptionSlider moved = *bar;
      moved.rect.moveTo(0, 0);
      QProxyStyle::drawComplexControl(control, &moved, &p, widget);
    });
  }

  void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                   const QWidget* widget) const override {
    const auto* bar = qstyleoption_cast<const QStyleOptionToolBar*>(option);
    if (element != CE_ToolBar || !bar || !Quick(*painter, *option)) {
      QProxyStyle::drawControl(element, option, painter, widget);
      return;
    }
    QByteArray key = KeyOf(*bar, Ratio(*painter));
    Append(key, element);
    Append(key, bar->positionOfLine);
    Append(key, bar->positionWithinLine);
    Append(key, bar->toolBarArea);
    Append(key, static_cast<int>(bar->features));
    Append(key, bar->lineWidth);
    Append(key, bar->midLineWidth);
    picture_.Paint(*painter, bar->rect.topLeft(), bar->rect.size(), QSize(kTile, kTile), key,
                   [&](QPainter& p) {
      QStyleOptionToolBar moved = *bar;
      moved.rect.moveTo(0, 0);
      QProxyStyle::drawControl(element, &moved, &p, widget);
    });
  }

private:
  static qreal Ratio(const QPainter& painter) {
    return painter.device() ? painter.device()->devicePixelRatio() : 1.0;
  }

  // Only the standard style draws these parts from the option alone, and
  // scaled, turned or see-through painting would change the copied pixels.
  bool Quick(const QPainter& painter, const QStyleOption& option) const {
    return baseStyle()->name() == QLatin1String("fusion") && !option.rect.isEmpty() &&
           painter.transform().type() <= QTransform::TxTranslate && painter.opacity() == 1.0 &&
           painter.compositionMode() == QPainter::CompositionMode_SourceOver;
  }

  mutable TPicture picture_;
};

}  // namespace

void UseQuickStyle(QWidget* widget) { widget->setStyle(new TQuickStyle(widget)); }

/*
 * Paints a tool bar's panel from a stored picture for as long as the option it is drawn from stays
 * the same. drawControl packs the option's fields and the device's pixel ratio into a byte key;
 * when that differs from the key of the last picture, the base style draws a new one, and then the
 * picture is copied to the bar's place. Key and picture are mutable because drawing is const.
 */
#include "platform/toolbarlook.h"

#include <QImage>
#include <QPainter>
#include <QProxyStyle>
#include <QStyleOption>
#include <QToolBar>

namespace {

template <typename T>
void Append(QByteArray& key, const T& value) {
  // Compares by raw bytes later, so T must be a plain number or enum without padding.
  key.append(reinterpret_cast<const char*>(&value), sizeof value);
}

// Everything of the option the panel's drawing reads.
QByteArray KeyOf(const QStyleOptionToolBar& bar, qreal ratio) {
  QByteArray key;
  Append(key, bar.version);
  Append(key, static_cast<int>(bar.state));
  Append(key, bar.direction);
  // The position is left out: the picture is drawn at 0, 0, so a bar that only moves keeps it.
  Append(key, bar.rect.width());
  Append(key, bar.rect.height());
  Append(key, bar.palette.cacheKey());
  Append(key, bar.positionOfLine);
  Append(key, bar.positionWithinLine);
  Append(key, bar.toolBarArea);
  Append(key, static_cast<int>(bar.features));
  Append(key, bar.lineWidth);
  Append(key, bar.midLineWidth);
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

class TPanelPictureStyle : public QProxyStyle {
public:
  // setStyle does not take ownership, so the style is made a child of the tool bar and goes with
  // it.
  explicit TPanelPictureStyle(QObject* owner) { setParent(owner); }

  void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                   const QWidget* widget) const override {
    const auto* bar = qstyleoption_cast<const QStyleOptionToolBar*>(option);
    // Scaled, turned or see-through painting would change the copied pixels.
    const bool plain = painter->transform().type() <= QTransform::TxTranslate &&
                       painter->opacity() == 1.0 &&
                       painter->compositionMode() == QPainter::CompositionMode_SourceOver;
    if (element != CE_ToolBar || !bar || !plain || bar->rect.isEmpty() ||
        baseStyle()->name() != QLatin1String("fusion")) {
      QProxyStyle::drawControl(element, option, painter, widget);
      return;
    }
    const qreal ratio = painter->device() ? painter->device()->devicePixelRatio() : 1.0;
    QByteArray key = KeyOf(*bar, ratio);
    if (key != key_) {
      QImage picture(bar->rect.size() * ratio, QImage::Format_ARGB32_Premultiplied);
      picture.setDevicePixelRatio(ratio);
      // A new QImage holds undefined pixels; what the style leaves unpainted must stay
      // see-through.
      picture.fill(Qt::transparent);
      {
        // The block ends this painter before the picture is read and converted.
        QPainter p(&picture);
        QStyleOptionToolBar moved = *bar;
        moved.rect.moveTo(0, 0);
        QProxyStyle::drawControl(element, &moved, &p, widget);
      }
      // An opaque picture is copied row by row, with no blending.
      if (Opaque(picture)) picture = std::move(picture).convertToFormat(QImage::Format_RGB32);
      picture_ = std::move(picture);
      key_ = std::move(key);
    }
    painter->drawImage(bar->rect.topLeft(), picture_);
  }

private:
  mutable QByteArray key_;
  mutable QImage picture_;
};

}  // namespace

void KeepPanelAsPicture(QToolBar* toolBar) { toolBar->setStyle(new TPanelPictureStyle(toolBar)); }

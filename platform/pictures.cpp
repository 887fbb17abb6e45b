#include "platform/pictures.h"

namespace {
QString PicturePath(int id) { return QStringLiteral(":/pictures/%1.png").arg(id); }
}  // namespace

QPixmap LoadBitmap(int id) { return QPixmap(PicturePath(id)); }

QPixmap LoadIconPixmap(int id) { return QPixmap(PicturePath(id)); }

QIcon LoadIcon(int id) {
  QIcon icon(PicturePath(id));
  if (id == 1001) {
    // The program's icon also comes in the sizes the desktop asks for.
    for (int size : {48, 64, 128, 256})
      icon.addFile(QStringLiteral(":/pictures/icons/wrenquill-%1.png").arg(size));
  }
  return icon;
}

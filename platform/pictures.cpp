#include "platform/pictures.h"

#include <QImage>
#include <QPixmapCache>

#include <future>
#include <map>

namespace {

QString PicturePath(int id) { return QStringLiteral(":/pictures/%1.png").arg(id); }

// Pictures being decoded on another thread, by number. Only the main thread
// starts and collects them.
std::map<int, std::future<QImage>>& Preloads() {
  static std::map<int, std::future<QImage>> preloads;
  return preloads;
}

}  // namespace

void PreloadBitmap(int id) {
  auto& preloads = Preloads();
  if (preloads.count(id)) return;
  preloads.emplace(id, std::async(std::launch::async, [id] { return QImage(PicturePath(id)); }));
}

QPixmap LoadBitmap(int id) {
  const QString key = QStringLiteral("wrenquill-bitmap-%1").arg(id);
  QPixmap picture;
  if (QPixmapCache::find(key, &picture)) return picture;
  auto& preloads = Preloads();
  if (auto it = preloads.find(id); it != preloads.end()) {
    picture = QPixmap::fromImage(it->second.get());
    preloads.erase(it);
  }
  if (picture.isNull()) picture = QPixmap(PicturePath(id));
  if (!picture.isNull()) QPixmapCache::insert(key, picture);
  return picture;
}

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

#include "platform/pictures.h"

#include <QImage>
#include <QPixmapCache>

#include <future>
#include <map>
#include <system_error>
#include <utility>
#include <vector>

namespace {

QString PicturePath(int id) { return QStringLiteral(":/pictures/%1.png").arg(id); }

// Pictures being decoded on another thread, by number, and the threads that
// decode them. Only the main thread starts and collects them.
struct TPreloads {
  std::map<int, std::future<QImage>> pictures;
  std::vector<std::future<void>> decoders;
};

TPreloads& Preloads() {
  static TPreloads preloads;
  return preloads;
}

}  // namespace

void PreloadBitmaps(std::span<const int> ids) {
  auto& preloads = Preloads();
  std::vector<std::pair<int, std::promise<QImage>>> work;
  for (int id : ids) {
    if (preloads.pictures.count(id)) continue;
    std::promise<QImage> decoded;
    preloads.pictures.emplace(id, decoded.get_future());
    work.emplace_back(id, std::move(decoded));
  }
  if (work.empty()) return;
  try {
    // One thread decodes them all, in the order asked for.
    preloads.decoders.push_back(std::async(std::launch::async, [work = std::move(work)]() mutable {
      for (auto& [id, decoded] : work) decoded.set_value(QImage(PicturePath(id)));
    }));
  } catch (const std::system_error&) {
    // No thread: each picture is decoded when it is first shown.
  }
}

void PreloadBitmap(int id) { PreloadBitmaps(std::span<const int>(&id, 1)); }

QPixmap LoadBitmap(int id) {
  const QString key = QStringLiteral("wrenquill-bitmap-%1").arg(id);
  QPixmap picture;
  if (QPixmapCache::find(key, &picture)) return picture;
  auto& pictures = Preloads().pictures;
  if (auto it = pictures.find(id); it != pictures.end()) {
    try {
      picture = QPixmap::fromImage(it->second.get());
    } catch (const std::future_error&) {
      // Its decoder never started.
    }
    pictures.erase(it);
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

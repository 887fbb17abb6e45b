#include "platform/safefile.h"

#include <QSaveFile>

bool WriteFileAtomically(const std::string& path, std::string_view bytes) {
  QSaveFile out(QString::fromStdString(path));
  // Unbuffered, so a short write shows in the count: a buffered save file
  // reports a commit as done even when the disk took only part of the bytes.
  if (!out.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) return false;
  qint64 size = static_cast<qint64>(bytes.size());
  if (size > 0 && out.write(bytes.data(), size) != size) {
    out.cancelWriting();
    return false;
  }
  return out.commit();
}

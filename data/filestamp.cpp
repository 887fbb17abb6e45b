/*
 * Reads a file whole and sums it up as size, modification time and SHA-256, so that a later
 * reading can be compared with it. A read that fails is sorted by its errno into missing, refused
 * or failed, and gets no stamp.
 */
#include "data/filestamp.h"

#include "platform/posixfile.h"

#include <QCryptographicHash>

#include <fcntl.h>
#include <sys/stat.h>
#include <cerrno>
#include <new>

TFileStamp StampOf(const struct stat& st, std::string_view bytes) {
  TFileStamp stamp;
  stamp.exists = true;
  stamp.size = static_cast<int64_t>(st.st_size);
  stamp.modifiedNs = static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
  stamp.hash = QCryptographicHash::hash(
      QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())),
      QCryptographicHash::Sha256);
  return stamp;
}

TStampedFile ReadStampedFile(const std::string& path, long limit) {
  TStampedFile file;
  struct stat st;
  bool read = false;
  try {
    read = ReadSmallFile(AT_FDCWD, path, limit, file.bytes, O_NOFOLLOW, &st);
  } catch (const std::bad_alloc&) {
    // Running out of memory is turned into an errno like the others, so it ends below as Failed
    // and not as Missing.
    errno = ENOMEM;
  }
  if (read) {
    file.state = TStampedRead::Read;
    file.stamp = StampOf(st, file.bytes);
    return file;
  }
  file.error = errno;
  file.bytes.clear();
  if (file.error == ENOENT) {
    file.state = TStampedRead::Missing;
  } else if (file.error == ELOOP || file.error == EINVAL || file.error == EFBIG ||
             file.error == EISDIR) {
    file.state = TStampedRead::Refused;
  } else {
    file.state = TStampedRead::Failed;
  }
  return file;
}

#pragma once
// An exclusive lock on a lock file that the kernel releases when its holder ends,
// however it ends: a killed copy of the program never blocks the next one. The
// lock belongs to this object's open file, so two objects in one process exclude
// each other as two processes do.

#include <string>

class TFileLock {
public:
  enum class TWait { Block, DontBlock };

  TFileLock() = default;
  // Opens path (creating it empty when missing) and locks it. A link, a folder or
  // anything but a regular file under the name is never used as a lock.
  TFileLock(const std::string& path, TWait wait);
  ~TFileLock();
  TFileLock(TFileLock&& other) noexcept;
  TFileLock& operator=(TFileLock&& other) noexcept;
  TFileLock(const TFileLock&) = delete;
  TFileLock& operator=(const TFileLock&) = delete;

  bool Held() const { return fd_ >= 0; }
  // True when the lock was not taken only because another holder has it.
  bool HeldElsewhere() const { return heldElsewhere_; }
  void Release();

private:
  int fd_ = -1;
  bool heldElsewhere_ = false;
};

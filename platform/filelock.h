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
  // Opens path for writing (creating it empty, private, when missing) and locks
  // it. A link, a folder or anything but a regular file under the name is never
  // used as a lock.
  TFileLock(const std::string& path, TWait wait);
  ~TFileLock();
  TFileLock(TFileLock&& other) noexcept;
  TFileLock& operator=(TFileLock&& other) noexcept;
  TFileLock(const TFileLock&) = delete;
  TFileLock& operator=(const TFileLock&) = delete;

  bool Held() const { return fd_ >= 0; }
  // True when the lock was not taken only because another holder has it.
  bool HeldElsewhere() const { return heldElsewhere_; }
  // True when the lock was not taken because what is under the name cannot serve
  // as a lock file: a folder, a pipe, a link, or a file that refuses the lock.
  // Neither this nor HeldElsewhere: the file could not be made.
  bool Damaged() const { return damaged_; }
  void Release();

private:
  int fd_ = -1;
  bool heldElsewhere_ = false;
  bool damaged_ = false;
};

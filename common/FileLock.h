// An advisory lock between processes on a file, held from load to save: a second process that
// wants the same file waits or is told at once. Locks the side file "<path>.lock", which is never
// replaced, so the lock holds across the renames that replace the file itself.
#pragma once

#include <string>

class FileLock {
 public:
  enum class Result { Locked, Busy, Failed };

  explicit FileLock(const std::string &path);
  ~FileLock();  // unlocks
  FileLock(const FileLock &) = delete;
  FileLock &operator=(const FileLock &) = delete;

  // Takes the lock without waiting: Busy when another process holds it.
  Result tryLock();
  // Waits until the lock is free; Failed only when it cannot be taken at all.
  Result lock();
  void unlock();
  bool isLocked() const;
  // The reason of the last Failed, with the lock file's path.
  const std::string &error() const { return errorText; }
  const std::string &getLockPath() const { return lockPath; }

 private:
  Result acquire(bool wait);
  // The lock file opened, made if missing, and checked to be a regular file; false with the
  // failure recorded.
  bool openLockFile(long long &opened);
  // Locks the file openLockFile opened, which is closed unless Locked.
  Result lockOpenFile(long long opened, bool wait);
  // Records "<what> <lock path>: <reason>".
  Result fail(const std::string &what, const std::string &reason);

  std::string lockPath;
  std::string errorText;
  long long handle;  // file descriptor or Windows handle; -1 while unlocked
};

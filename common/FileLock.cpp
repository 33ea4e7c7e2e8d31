#include "FileLock.h"

#include <cerrno>
#include <cstdint>
#include <cstring>

#include "SystemCalls.h"
#include "SystemError.h"

#if defined(_WIN32)
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

#if defined(_WIN32)
HANDLE asHandle(long long handle) {
  return reinterpret_cast<HANDLE>(static_cast<intptr_t>(handle));
}
#else
// What stands at a name that is no regular file, for the refusal.
std::string kindOf(mode_t mode) {
  if (S_ISDIR(mode)) return "a directory";
  if (S_ISCHR(mode)) return "a character device";
  if (S_ISBLK(mode)) return "a block device";
  if (S_ISFIFO(mode)) return "a FIFO";
  if (S_ISSOCK(mode)) return "a socket";
  if (S_ISLNK(mode)) return "a symbolic link";
  return "something else";
}
#endif

}  // namespace

FileLock::FileLock(const std::string &path) : lockPath(path + ".lock"), handle(-1) {}

FileLock::~FileLock() { unlock(); }

bool FileLock::isLocked() const { return handle != -1; }

FileLock::Result FileLock::tryLock() { return acquire(false); }

FileLock::Result FileLock::lock() { return acquire(true); }

FileLock::Result FileLock::fail(const std::string &what, const std::string &reason) {
  errorText = what + " " + lockPath + ": " + reason;
  return Result::Failed;
}

FileLock::Result FileLock::acquire(bool wait) {
  if (isLocked()) return Result::Locked;
  errorText.clear();
#if defined(_WIN32)
  // OPEN_REPARSE_POINT opens a link itself, which is then refused: a planted link is never used.
  // The handle is not inherited, so a child started meanwhile never holds the lock.
  HANDLE file =
      SystemCalls::createFile(lockPath.c_str(), GENERIC_READ | GENERIC_WRITE,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, OPEN_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT);
  if (file == INVALID_HANDLE_VALUE) {
    return fail("cannot open the lock file",
                SystemError::reasonFor(static_cast<int>(GetLastError()), lockPath));
  }
  BY_HANDLE_FILE_INFORMATION info;
  if (GetFileInformationByHandle(file, &info) == 0) {
    const DWORD code = GetLastError();
    SystemCalls::closeHandle(file);
    return fail("cannot read the lock file", SystemError::reasonOf(static_cast<int>(code)));
  }
  if ((info.dwFileAttributes & (FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DIRECTORY)) != 0) {
    SystemCalls::closeHandle(file);
    return fail("refusing the lock file", "it is a link or a directory");
  }
  // One byte at the start, whatever the file's length: the lock is on the range, not the data.
  OVERLAPPED range{};
  const DWORD flags = LOCKFILE_EXCLUSIVE_LOCK | (wait ? 0 : LOCKFILE_FAIL_IMMEDIATELY);
  if (LockFileEx(file, flags, 0, 1, 0, &range) == 0) {
    const DWORD code = GetLastError();
    SystemCalls::closeHandle(file);
    if (!wait && (code == ERROR_LOCK_VIOLATION || code == ERROR_IO_PENDING)) return Result::Busy;
    return fail("cannot lock", SystemError::reasonOf(static_cast<int>(code)));
  }
  handle = static_cast<long long>(reinterpret_cast<intptr_t>(file));
  return Result::Locked;
#else
  // O_NOFOLLOW: a link planted at the name is refused, never followed to a file of someone
  // else's choosing. O_NONBLOCK only keeps a fifo planted there from hanging the open.
  const int common = O_CREAT | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK | O_NOCTTY;
  // A device or anything else that is no file is refused before it is opened: opening some
  // devices already acts on them. A link is left to O_NOFOLLOW.
  struct stat seen;
  if (lstat(lockPath.c_str(), &seen) == 0 && !S_ISREG(seen.st_mode) && !S_ISLNK(seen.st_mode)) {
    return fail("refusing the lock file", "it is " + kindOf(seen.st_mode) + ", not a regular file");
  }
  int fd = SystemCalls::open(lockPath.c_str(), O_RDWR | common, 0666);
  // A lock file made by another user with a stricter umask can still be locked read-only
  // (except where the lock is emulated with byte-range locks, which then says so).
  if (fd < 0 && (errno == EACCES || errno == EROFS))
    fd = SystemCalls::open(lockPath.c_str(), O_RDONLY | common, 0666);
  if (fd < 0) return fail("cannot open the lock file", SystemError::reasonOf(errno));
  struct stat info;
  if (fstat(fd, &info) != 0) {
    const int code = errno;
    SystemCalls::close(fd);
    return fail("cannot read the lock file", SystemError::reasonOf(code));
  }
  if (!S_ISREG(info.st_mode)) {
    SystemCalls::close(fd);
    return fail("refusing the lock file", "it is " + kindOf(info.st_mode) + ", not a regular file");
  }
  // flock, not fcntl: its lock belongs to this open file, so closing another descriptor of the
  // same file elsewhere in the process never drops it, and two locks in one process exclude
  // each other as they do between processes and on Windows.
  int result;
  do {
    result = flock(fd, LOCK_EX | (wait ? 0 : LOCK_NB));
  } while (result != 0 && errno == EINTR);
  if (result != 0) {
    const int code = errno;
    SystemCalls::close(fd);
    if (!wait && code == EWOULDBLOCK) return Result::Busy;
    return fail("cannot lock", SystemError::reasonOf(code));
  }
  handle = fd;
  return Result::Locked;
#endif
}

void FileLock::unlock() {
  if (!isLocked()) return;
#if defined(_WIN32)
  HANDLE file = asHandle(handle);
  OVERLAPPED range{};
  UnlockFileEx(file, 0, 1, 0, &range);
  SystemCalls::closeHandle(file);
#else
  // Unlocked before the close: a child forked meanwhile shares the open file, and would keep it.
  flock(static_cast<int>(handle), LOCK_UN);
  SystemCalls::close(static_cast<int>(handle));
#endif
  handle = -1;
}

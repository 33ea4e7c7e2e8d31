/*
 * Wraps the file calls of the operating system and of stdio so that a chosen one can be made to
 * fail. Each wrapper that can be faulted first asks consult(), which counts the call and compares
 * the count with the one armed fault; the wrapper then makes the real call, shortens it, or sets
 * the error code and returns the failure value the real call would give. inject() and
 * injectShortWrite() arm the fault, and it disarms itself once it has failed a call. Counts and
 * fault are shared by the whole process, so calls from any thread move them on.
 */
#include "SystemCalls.h"

#include <atomic>
#include <cerrno>

#if !defined(_WIN32)
#include <fcntl.h>
#include <unistd.h>
#endif

namespace {

// Sizes the counts by the highest call value, so Read must stay the last enumerator: one added
// after it would index past the array.
const int kCalls = static_cast<int>(SystemCalls::Call::Read) + 1;

// One armed fault at a time: its call, at which count of that call, the code it fails with, and
// whether it is a short write (the write after it then fails).
std::atomic<int> armedCall{-1};
// An absolute count since the last reset(), not a distance from the moment of arming.
std::atomic<int> armedAt{0};
std::atomic<int> armedCode{0};
std::atomic<bool> armedShort{false};
std::atomic<int> counts[kCalls];
// The stdio file whose read was failed, which readFailed then answers for.
std::atomic<std::FILE *> failedReading{nullptr};

enum class Act { Call, Fail, Short };

// Counts the call and answers what it must do.
Act consult(SystemCalls::Call call, int &code) {
  // The call is counted even when nothing is armed, because inject() works out its target from
  // these counts.
  const int index = static_cast<int>(call);
  const int made = ++counts[index];
  if (armedCall.load() != index) return Act::Call;
  code = armedCode.load();
  const int at = armedAt.load();
  if (armedShort.load()) {
    if (made == at) return Act::Short;
    // The short write stays armed for one more call: with armedAt at 4, write 4 is shortened and
    // write 5 fails, and only then is the fault spent.
    if (made == at + 1) {
      armedCall = -1;
      return Act::Fail;
    }
    return Act::Call;
  }
  if (made != at) return Act::Call;
  armedCall = -1;
  return Act::Fail;
}

#if defined(_WIN32)
BOOL failWith(int code) {
  SetLastError(static_cast<DWORD>(code));
  return FALSE;
}
#else
int failWith(int code) {
  errno = code;
  return -1;
}
#endif

}  // namespace

// Arms a fault for the nth call from now, 1 being the next: after 3 writes, nth 1 sets armedAt to
// 4, which the next write reaches. The old fault is disarmed first and armedCall is set last, so
// that consult() does not match a call against half-replaced settings.
void SystemCalls::inject(Call call, int nth, int code) {
  armedCall = -1;
  armedShort = false;
  armedAt = count(call) + nth;
  armedCode = code;
  armedCall = static_cast<int>(call);
}

void SystemCalls::injectShortWrite(int nth, int code) {
  inject(Call::Write, nth, code);
  // Set after inject(), which clears this flag.
  armedShort = true;
}

void SystemCalls::reset() {
  armedCall = -1;
  armedShort = false;
  armedAt = 0;
  armedCode = 0;
  for (auto &made : counts) made = 0;
  failedReading = nullptr;
}

int SystemCalls::count(Call call) { return counts[static_cast<int>(call)].load(); }

// Lets code outside these wrappers take part in the counting. Asking counts as one call, so it
// must be asked once per real call; a short write also answers true.
bool SystemCalls::isFaulted(Call call, int &code) { return consult(call, code) != Act::Call; }

#if defined(_WIN32)

HANDLE SystemCalls::createFile(const char *path, DWORD access, DWORD share, DWORD disposition,
                               DWORD flags) {
  int code = 0;
  // Failure is INVALID_HANDLE_VALUE here, not FALSE, so failWith() does not fit.
  if (consult(Call::Open, code) == Act::Fail) {
    SetLastError(static_cast<DWORD>(code));
    return INVALID_HANDLE_VALUE;
  }
  return CreateFileA(path, access, share, nullptr, disposition, flags, nullptr);
}

BOOL SystemCalls::writeFile(HANDLE file, const void *data, DWORD size, DWORD *written) {
  int code = 0;
  const Act act = consult(Call::Write, code);
  if (act == Act::Fail) return failWith(code);
  if (act == Act::Short && size > 1) size /= 2;
  return WriteFile(file, data, size, written, nullptr);
}

BOOL SystemCalls::flushFileBuffers(HANDLE file) {
  int code = 0;
  if (consult(Call::Fsync, code) == Act::Fail) return failWith(code);
  return FlushFileBuffers(file);
}

BOOL SystemCalls::closeHandle(HANDLE file) {
  int code = 0;
  const Act act = consult(Call::Close, code);
  // The handle is really closed even when a failure is to be reported, so an injected fault leaks
  // nothing; the injected code is set afterwards, where CloseHandle cannot overwrite it.
  const BOOL closed = CloseHandle(file);
  return act == Act::Fail ? failWith(code) : closed;
}

BOOL SystemCalls::moveFileEx(const char *from, const char *to, DWORD flags) {
  int code = 0;
  if (consult(Call::Rename, code) == Act::Fail) return failWith(code);
  return MoveFileExA(from, to, flags);
}

BOOL SystemCalls::deleteFile(const char *path) {
  int code = 0;
  if (consult(Call::Unlink, code) == Act::Fail) return failWith(code);
  return DeleteFileA(path);
}

BOOL SystemCalls::removeDirectory(const char *path) {
  int code = 0;
  if (consult(Call::RemoveDirectory, code) == Act::Fail) return failWith(code);
  return RemoveDirectoryA(path);
}

bool SystemCalls::removeFile(const char *path) { return deleteFile(path) != 0; }

BOOL SystemCalls::createDirectory(const char *path) {
  int code = 0;
  if (consult(Call::MakeDirectory, code) == Act::Fail) return failWith(code);
  return CreateDirectoryA(path, nullptr);
}

bool SystemCalls::makePrivateDirectory(const char *path) { return createDirectory(path) != 0; }
bool SystemCalls::removeEmptyDirectory(const char *path) { return removeDirectory(path) != 0; }

void SystemCalls::syncDirectory(const char *) {
  // MoveFileExA with write-through has made the rename durable already.
}

#else

int SystemCalls::open(const char *path, int flags, mode_t mode) {
  int code = 0;
  if (consult(Call::Open, code) == Act::Fail) return failWith(code);
  return ::open(path, flags, mode);
}

ssize_t SystemCalls::write(int fd, const void *data, std::size_t size) {
  int code = 0;
  const Act act = consult(Call::Write, code);
  if (act == Act::Fail) return failWith(code);
  // Of 10 bytes 5 are written; the caller's loop then sends the other 5, and that write fails. A
  // single byte is not halved, since 0 written would read as a full disk in
  // SafeFileWriter::write().
  if (act == Act::Short && size > 1) size /= 2;
  return ::write(fd, data, size);
}

int SystemCalls::fsync(int fd) {
  int code = 0;
  if (consult(Call::Fsync, code) == Act::Fail) return failWith(code);
  return ::fsync(fd);
}

int SystemCalls::close(int fd) {
  int code = 0;
  const Act act = consult(Call::Close, code);
  // Closed for real before the fault is reported, so the descriptor is gone in both cases and
  // errno keeps the injected code.
  const int closed = ::close(fd);
  return act == Act::Fail ? failWith(code) : closed;
}

int SystemCalls::rename(const char *from, const char *to) {
  int code = 0;
  if (consult(Call::Rename, code) == Act::Fail) return failWith(code);
  return std::rename(from, to);
}

int SystemCalls::unlink(const char *path) {
  int code = 0;
  if (consult(Call::Unlink, code) == Act::Fail) return failWith(code);
  return ::unlink(path);
}

int SystemCalls::rmdir(const char *path) {
  int code = 0;
  if (consult(Call::RemoveDirectory, code) == Act::Fail) return failWith(code);
  return ::rmdir(path);
}

// Goes through the unlink() wrapper, so the removal is counted and can be faulted.
bool SystemCalls::removeFile(const char *path) { return unlink(path) == 0; }

int SystemCalls::mkdir(const char *path, mode_t mode) {
  int code = 0;
  if (consult(Call::MakeDirectory, code) == Act::Fail) return failWith(code);
  return ::mkdir(path, mode);
}

bool SystemCalls::makePrivateDirectory(const char *path) { return mkdir(path, 0700) == 0; }
bool SystemCalls::removeEmptyDirectory(const char *path) { return rmdir(path) == 0; }

// Best effort: it returns nothing, and it calls the system directly, so its open, fsync and close
// do not shift the counts that faults are armed by.
void SystemCalls::syncDirectory(const char *directory) {
  const int dir = ::open(*directory == '\0' ? "." : directory, O_RDONLY | O_CLOEXEC);
  if (dir < 0) return;
  (void)::fsync(dir);
  ::close(dir);
}

#endif

std::FILE *SystemCalls::openForReading(const char *path) {
  int code = 0;
  if (consult(Call::OpenForReading, code) == Act::Fail) {
    errno = code;
    return nullptr;
  }
  return std::fopen(path, "rb");
}

std::size_t SystemCalls::read(void *data, std::size_t size, std::FILE *file) {
  int code = 0;
  const Act act = consult(Call::Read, code);
  if (act == Act::Fail) {
    // No real read took place, so ferror() would not report this failure; the mark lets
    // readFailed() tell it from the end of the file.
    failedReading = file;
    errno = code;
    return 0;
  }
  return std::fread(data, 1, size, file);
}

bool SystemCalls::readFailed(std::FILE *file) {
  return std::ferror(file) != 0 || (file != nullptr && failedReading.load() == file);
}

int SystemCalls::closeReading(std::FILE *file) {
  std::FILE *expected = file;
  // Clears the mark only if it belongs to this file, and before fclose(), since a later fopen()
  // may return the same pointer and would inherit the failure.
  failedReading.compare_exchange_strong(expected, nullptr);
  return std::fclose(file);
}

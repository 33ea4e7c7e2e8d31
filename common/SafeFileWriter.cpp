#include "SafeFileWriter.h"

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "ScratchDirectory.h"
#include "SystemCalls.h"
#include "SystemError.h"

#if defined(_WIN32)
#include <windows.h>
#else
#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

// A full name is "." + base + marker + pid + "." + counter: for target lib/a.txt, process 812
// makes lib/.a.txt.orvex-tmp.812.0. Creation, cleanup and isTemporaryName() share this text, so
// after a change here leftovers under the old marker are no longer recognized.
const char kMarker[] = ".orvex-tmp.";

// Temporaries of one process are told apart by a counter, so that two writers of one target in
// one process never meet either.
std::atomic<unsigned long> temporaryCounter{0};

#if defined(_WIN32)
const char kSeparators[] = "/\\";
unsigned long processId() { return GetCurrentProcessId(); }
const int kNoSpace = ERROR_DISK_FULL;
const int kDenied = ERROR_ACCESS_DENIED;
const int kNotOpen = ERROR_INVALID_HANDLE;
const int kLoop = ERROR_CANT_RESOLVE_FILENAME;
const int kNoName = ERROR_INVALID_NAME;
// What Windows answers for a directory opened as a file.
const int kIsDirectory = ERROR_ACCESS_DENIED;
#else
const char kSeparators[] = "/";
unsigned long processId() { return static_cast<unsigned long>(getpid()); }
const int kNoSpace = ENOSPC;
const int kDenied = EACCES;
const int kNotOpen = EBADF;
const int kLoop = ELOOP;
const int kNoName = ENOENT;
const int kIsDirectory = EISDIR;
#endif

#if defined(_WIN32)
int lastError() { return static_cast<int>(GetLastError()); }
#endif

// directoryOf and baseOf split at the same separator, so joining their results gives the path
// back: "out/a.txt" becomes "out/" and "a.txt".
std::string directoryOf(const std::string &path) {
  const std::size_t slash = path.find_last_of(kSeparators);
  if (slash == std::string::npos) return std::string();
  return path.substr(0, slash + 1);  // keeps the separator: "" stands for the current directory
}

// Empty for a path that ends in a separator, which open() refuses as having no file name.
std::string baseOf(const std::string &path) {
  const std::size_t slash = path.find_last_of(kSeparators);
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// ".<base>.orvex-tmp.": what every temporary of base starts with.
std::string prefixOf(const std::string &base) { return "." + base + kMarker; }

bool allDigits(const std::string &text) {
  if (text.empty()) return false;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

// The pid of a temporary's name after its prefix ("<pid>.<counter>"), or 0 when it is none.
unsigned long pidOf(const std::string &rest) {
  // Split at the first dot; a further dot lands in the counter part and fails the digit test, so
  // "812.0" gives 812 but "812.0.bak" gives 0.
  const std::size_t dot = rest.find('.');
  if (dot == std::string::npos) return 0;
  const std::string pid = rest.substr(0, dot);
  // Ten digits are enough for the largest 32-bit id, 4294967295; anything longer is not taken for
  // a pid.
  if (!allDigits(pid) || !allDigits(rest.substr(dot + 1)) || pid.size() > 10) return 0;
  return std::strtoul(pid.c_str(), nullptr, 10);
}

// Collects the names before the caller deletes anything, so removals don't disturb a running
// enumeration. A directory that cannot be read gives an empty list, and the cleanup then does
// nothing.
std::vector<std::string> namesIn(const std::string &directory) {
  std::vector<std::string> names;
#if defined(_WIN32)
  WIN32_FIND_DATAA found;
  HANDLE search = FindFirstFileA((directory.empty() ? std::string(".\\*") : directory + "*").c_str(),
                                 &found);
  if (search == INVALID_HANDLE_VALUE) return names;
  do {
    names.push_back(found.cFileName);
  } while (FindNextFileA(search, &found) != 0);
  FindClose(search);
#else
  DIR *dir = opendir(directory.empty() ? "." : directory.c_str());
  if (dir == nullptr) return names;
  while (const dirent *entry = readdir(dir)) names.push_back(entry->d_name);
  closedir(dir);
#endif
  return names;
}

bool removeFile(const std::string &path) { return SystemCalls::removeFile(path.c_str()); }

// The file a chain of links at path ends in; the path itself when it is no link. A link to a
// file that does not exist yet names where that file will be. False (code set) on a loop.
bool resolveLinks(const std::string &path, std::string &resolved, int &code) {
  resolved = path;
#if defined(_WIN32)
  const DWORD attributes = GetFileAttributesA(path.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0) {
    return true;
  }
  HANDLE file = CreateFileA(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                            nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (file == INVALID_HANDLE_VALUE) return true;  // a dangling link: replaced like a file
  char buffer[MAX_PATH * 2] = {0};
  const DWORD length = GetFinalPathNameByHandleA(file, buffer, sizeof buffer, FILE_NAME_NORMALIZED);
  CloseHandle(file);
  if (length == 0 || length >= sizeof buffer) return true;
  std::string text(buffer, length);
  if (text.compare(0, 4, "\\\\?\\") == 0) text = text.substr(4);
  resolved = text;
  (void)code;
  return true;
#else
  for (int hops = 0; hops < 40; ++hops) {
    struct stat info;
    if (lstat(resolved.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return true;
    std::vector<char> buffer(static_cast<std::size_t>(info.st_size > 0 ? info.st_size : 255) + 2);
    const ssize_t length = readlink(resolved.c_str(), buffer.data(), buffer.size() - 1);
    if (length < 0) {
      code = errno;
      return false;
    }
    const std::string next(buffer.data(), static_cast<std::size_t>(length));
    resolved = next[0] == '/' ? next : directoryOf(resolved) + next;
  }
  code = kLoop;
  return false;
#endif
}

#if defined(_WIN32)
// Windows refuses to rename over a file another process holds open with "Access denied": when the
// file cannot be opened for deleting for a sharing violation, that is why.
int renameRefusal(const std::string &destination, int code) {
  if (code != ERROR_ACCESS_DENIED) return code;
  HANDLE probe = CreateFileA(destination.c_str(), DELETE,
                             FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                             OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_BACKUP_SEMANTICS,
                             nullptr);
  if (probe != INVALID_HANDLE_VALUE) {
    CloseHandle(probe);
    return code;
  }
  return GetLastError() == ERROR_SHARING_VIOLATION ? ERROR_SHARING_VIOLATION : code;
}
#endif

}  // namespace

SafeFileWriter::SafeFileWriter(const std::string &targetPath, TargetLink targetLink)
    : target(targetPath),
      link(targetLink),
      handle(-1),
      committed(false),
      privateFile(false),
      inPlace(false),
      lifetime(Lifetime::Kept),
      copySource(nullptr) {}

// After a successful commit the handle is already -1, so this leaves the renamed file alone.
SafeFileWriter::~SafeFileWriter() { discard(); }

bool SafeFileWriter::fail(const std::string &what, int code) {
  if (errorText.empty()) {
    reasonText = SystemError::reasonFor(code, what);
    errorText = "cannot write " + what + ": " + reasonText;
  }
  return false;
}

bool SafeFileWriter::failReading(const std::string &source, const std::string &reason) {
  if (errorText.empty()) {
    // The file at fault is not the target, so the reason names it.
    errorText = "cannot read " + source + ": " + reason;
    reasonText = errorText;
  }
  return false;
}

bool SafeFileWriter::isOpen() const { return handle != -1; }

bool SafeFileWriter::open() {
  discard();
  errorText.clear();
  reasonText.clear();
  temporary.clear();
  committed = false;
  inPlace = false;
  if (target.empty() || baseOf(target).empty()) return fail("\"" + target + "\"", kNoName);
  destination = target;
  if (link == TargetLink::WriteThrough) {
    int code = 0;
    if (!resolveLinks(target, destination, code)) return fail(target, code);
  }
  bool opened = false;
  if (openInPlace(opened)) return opened;
  removeStaleTemporaries(destination);
  const std::string prefix = directoryOf(destination) + prefixOf(baseOf(destination));
  const std::string pid = std::to_string(processId());

#if defined(_WIN32)
  const DWORD attributes = GetFileAttributesA(destination.c_str());
  // A read-only file is one the user asked to keep: Windows refuses to replace it, and so do we.
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY) != 0) {
    return fail(target, kDenied);
  }
  for (int attempt = 0; attempt < 100; ++attempt) {
    const std::string name = prefix + pid + "." + std::to_string(temporaryCounter++);
    // CREATE_NEW fails on anything already at the name, a link included: it is never followed.
    HANDLE file =
        SystemCalls::createFile(name.c_str(), GENERIC_WRITE, 0, CREATE_NEW, FILE_ATTRIBUTE_NORMAL);
    if (file != INVALID_HANDLE_VALUE) {
      temporary = name;
      handle = static_cast<long long>(reinterpret_cast<intptr_t>(file));
      return true;
    }
    const DWORD code = GetLastError();
    if (code != ERROR_FILE_EXISTS && code != ERROR_ALREADY_EXISTS) {
      return fail(target, static_cast<int>(code));
    }
  }
  return fail(target, ERROR_FILE_EXISTS);
#else
  struct stat existing;
  const bool replaces = lstat(destination.c_str(), &existing) == 0 && S_ISREG(existing.st_mode);
  // A file without its owner's write permission is one the user asked to keep (root included,
  // as on Windows), and so is one this user may not write.
  if (replaces && ((existing.st_mode & S_IWUSR) == 0 || access(destination.c_str(), W_OK) != 0)) {
    return fail(target, kDenied);
  }
  for (int attempt = 0; attempt < 100; ++attempt) {
    const std::string name = prefix + pid + "." + std::to_string(temporaryCounter++);
    // O_EXCL with O_NOFOLLOW: anything planted at the name, a link included, is refused, not used.
    const int fd =
        SystemCalls::open(name.c_str(), O_CREAT | O_EXCL | O_NOFOLLOW | O_WRONLY | O_CLOEXEC,
                          replaces || privateFile ? 0600 : 0666);
    if (fd < 0) {
      if (errno == EEXIST || errno == ELOOP) continue;
      return fail(target, errno);
    }
    temporary = name;
    handle = fd;
    if (replaces) {
      // The owner where permitted (root, or a group of ours); then the mode, which a change of
      // owner may have cut.
      if ((existing.st_uid != geteuid() || existing.st_gid != getegid()) &&
          fchown(fd, existing.st_uid, existing.st_gid) != 0) {
        (void)!fchown(fd, static_cast<uid_t>(-1), existing.st_gid);
      }
      if (fchmod(fd, existing.st_mode & 07777) != 0) {
        const int code = errno;
        discard();
        return fail(target, code);
      }
    }
    return true;
  }
  return fail(target, EEXIST);
#endif
}

bool SafeFileWriter::openInPlace(bool &opened) {
#if defined(_WIN32)
  const DWORD attributes = GetFileAttributesA(destination.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
    opened = fail(target, kIsDirectory);
    return true;
  }
  // A device (NUL, CON, a pipe) opens as one; a file opened here is left to the temporary. A
  // look, made for every target, not the write: its calls are not among those a test fails.
  HANDLE file = CreateFileA(destination.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                            nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  if (GetFileType(file) == FILE_TYPE_DISK) {
    CloseHandle(file);
    return false;
  }
  handle = static_cast<long long>(reinterpret_cast<intptr_t>(file));
#else
  // stat follows a link: one to a device (as /dev/stdout is) writes the device, and stays.
  struct stat info;
  if (stat(destination.c_str(), &info) != 0 || S_ISREG(info.st_mode)) return false;
  if (S_ISDIR(info.st_mode)) {
    opened = fail(target, kIsDirectory);
    return true;
  }
  // O_NOCTTY: a terminal given as the output never becomes the run's controlling terminal. A
  // FIFO waits here for its reader, as a shell's redirection does.
  const int fd = SystemCalls::open(destination.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    opened = fail(target, errno);
    return true;
  }
  // Made a file since the look: the temporary replaces it as any file.
  if (fstat(fd, &info) != 0 || S_ISREG(info.st_mode)) {
    SystemCalls::close(fd);
    return false;
  }
  handle = fd;
#endif
  inPlace = true;
  opened = true;
  return true;
}

bool SafeFileWriter::write(const void *data, std::size_t size) {
  if (!errorText.empty()) return false;
  if (!isOpen()) return fail(target, kNotOpen);
  std::size_t left = size;
  const char *next = static_cast<const char *>(data);
  while (left > 0) {
#if defined(_WIN32)
    const DWORD piece = left > 0x40000000u ? 0x40000000u : static_cast<DWORD>(left);
    DWORD written = 0;
    if (SystemCalls::writeFile(reinterpret_cast<HANDLE>(static_cast<intptr_t>(handle)), next, piece,
                               &written) == 0) {
      return fail(target, lastError());
    }
    if (written == 0) return fail(target, kNoSpace);
#else
    const ssize_t written = SystemCalls::write(static_cast<int>(handle), next, left);
    if (written < 0) {
      if (errno == EINTR) continue;
      return fail(target, errno);
    }
    if (written == 0) return fail(target, kNoSpace);
#endif
    next += written;
    left -= static_cast<std::size_t>(written);
  }
  return true;
}

bool SafeFileWriter::commit() {
  if (!isOpen()) {
    if (committed) return true;
    if (errorText.empty()) fail(target, kNotOpen);
    return false;
  }
  if (!errorText.empty()) {
    discard();
    return false;
  }
  closeCopySource();
#if defined(_WIN32)
  HANDLE file = reinterpret_cast<HANDLE>(static_cast<intptr_t>(handle));
  handle = -1;
  // A device has no file to flush or rename: what it took is written once it is closed.
  const bool kept = lifetime == Lifetime::Kept && !inPlace;
  bool ok = !kept || SystemCalls::flushFileBuffers(file) != 0 || fail(target, lastError());
  ok = (SystemCalls::closeHandle(file) != 0 || fail(target, lastError())) && ok;
  if (ok && !inPlace &&
      SystemCalls::moveFileEx(temporary.c_str(), destination.c_str(),
                              MOVEFILE_REPLACE_EXISTING | (kept ? MOVEFILE_WRITE_THROUGH : 0)) == 0) {
    ok = fail(target, renameRefusal(destination, lastError()));
  }
#else
  const int fd = static_cast<int>(handle);
  handle = -1;
  // A device or FIFO has no file to sync or rename: what it took is written once it is closed.
  const bool kept = lifetime == Lifetime::Kept && !inPlace;
  bool ok = !kept || SystemCalls::fsync(fd) == 0 || fail(target, errno);
  // Not retried on EINTR: the descriptor is gone either way.
  ok = (SystemCalls::close(fd) == 0 || fail(target, errno)) && ok;
  if (ok && !inPlace && SystemCalls::rename(temporary.c_str(), destination.c_str()) != 0) {
    ok = fail(target, errno);
  }
  // The rename itself reaches the disk with its directory.
  if (ok && kept) SystemCalls::syncDirectory(directoryOf(destination).c_str());
#endif
  if (!ok) {
    if (!inPlace) removeFile(temporary);
    return false;
  }
  committed = true;
  return true;
}

bool SafeFileWriter::openCopySource(const std::string &source) {
  if (copySource != nullptr && copySourcePath == source) return true;
  closeCopySource();
  copySource = SystemCalls::openForReading(source.c_str());
  if (copySource == nullptr) return failReading(source, std::strerror(errno));
  copySourcePath = source;
  return true;
}

void SafeFileWriter::closeCopySource() {
  if (copySource == nullptr) return;
  SystemCalls::closeReading(copySource);
  copySource = nullptr;
  copySourcePath.clear();
}

bool SafeFileWriter::copyFrom(const std::string &source, unsigned long long offset,
                              unsigned long long size) {
  if (!errorText.empty()) return false;
  if (!isOpen()) return fail(target, kNotOpen);
  if (!openCopySource(source)) return false;
#if defined(_WIN32)
  const int sought = _fseeki64(copySource, static_cast<__int64>(offset), SEEK_SET);
#else
  const int sought = fseeko(copySource, static_cast<off_t>(offset), SEEK_SET);
#endif
  if (sought != 0) return failReading(source, std::strerror(errno));
  char block[1u << 16];
  for (unsigned long long left = size; left > 0;) {
    const std::size_t want = left < sizeof block ? static_cast<std::size_t>(left) : sizeof block;
    if (SystemCalls::read(block, want, copySource) != want) {
      return failReading(source, SystemCalls::readFailed(copySource)
                                     ? std::string(std::strerror(errno))
                                     : std::string("the file is shorter"));
    }
    if (!write(block, want)) return false;
    left -= want;
  }
  return true;
}

void SafeFileWriter::discard() {
  closeCopySource();
  if (!isOpen()) return;
#if defined(_WIN32)
  SystemCalls::closeHandle(reinterpret_cast<HANDLE>(static_cast<intptr_t>(handle)));
#else
  SystemCalls::close(static_cast<int>(handle));
#endif
  handle = -1;
  if (!inPlace) removeFile(temporary);
}

bool SafeFileWriter::writeFile(const std::string &target, const std::string &content,
                               std::string &error, TargetLink link, Lifetime lifetime) {
  SafeFileWriter writer(target, link);
  if (lifetime == Lifetime::Scratch) writer.makeScratch();
  // Stops at the first step that fails; the writer's destructor then removes whatever temporary is
  // left.
  const bool ok = writer.open() && writer.write(content) && writer.commit();
  error = ok ? std::string() : writer.error();
  return ok;
}

bool SafeFileWriter::isTemporaryName(const std::string &name) {
  const std::string base = baseOf(name);
  if (base.size() < 2 || base[0] != '.') return false;
  // The marker is searched from the end: the target's own name may hold it too.
  const std::size_t marker = base.rfind(kMarker);
  // Index 0 is the leading dot, so a marker before index 2 would leave no room for a target name.
  // In ".a.txt.orvex-tmp.812.0" it stands at 6.
  if (marker == std::string::npos || marker < 2) return false;
  // sizeof counts the terminating null, hence the minus one to land on the first digit of the pid.
  return pidOf(base.substr(marker + sizeof kMarker - 1)) != 0;
}

int SafeFileWriter::removeStaleTemporaries(const std::string &target) {
  const std::string directory = directoryOf(target);
  const std::string prefix = prefixOf(baseOf(target));
  const unsigned long self = processId();
  int removed = 0;
  for (const std::string &name : namesIn(directory)) {
    if (name.compare(0, prefix.size(), prefix) != 0) continue;
    const unsigned long pid = pidOf(name.substr(prefix.size()));
    if (pid == 0 || pid == self || ScratchDirectory::isRunning(pid)) continue;
    if (removeFile(directory + name)) ++removed;
  }
  return removed;
}

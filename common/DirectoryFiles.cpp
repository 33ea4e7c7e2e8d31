/*
 * Wraps the directory calls of Windows and POSIX behind one set of functions that return false
 * with a message on failure. removeTree builds on the others: kindOf decides whether to descend,
 * list gives the names, and removeFile takes whatever is not a directory. The system's error code
 * lasts only until the next call that sets it, so it is read or saved before any cleanup.
 */
#include "DirectoryFiles.h"

#include <cerrno>

#include "SystemCalls.h"
#include "SystemError.h"

#if defined(_WIN32)
#include <windows.h>
#else
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

// Always returns false, so a caller can record the failure and return in one statement.
bool fail(std::string &error, const std::string &what, const std::string &path, int code) {
  error = what + " " + path + ": " + SystemError::reasonFor(code, path);
  return false;
}

#if defined(_WIN32)
int lastError() { return static_cast<int>(GetLastError()); }
#endif

}  // namespace

DirectoryFiles::Kind DirectoryFiles::kindOf(const std::string &path) {
#if defined(_WIN32)
  const DWORD attributes = GetFileAttributesA(path.c_str());
  // Any failure to read the attributes counts as Missing, not just an absent name; the lstat
  // branch does the same.
  if (attributes == INVALID_FILE_ATTRIBUTES) return Kind::Missing;
  // Tested before the directory bit, because a link to a directory carries both and would
  // otherwise pass for a Directory.
  if ((attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) return Kind::Link;
  return (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0 ? Kind::Directory : Kind::File;
#else
  struct stat info;
  if (lstat(path.c_str(), &info) != 0) return Kind::Missing;
  if (S_ISLNK(info.st_mode)) return Kind::Link;
  if (S_ISDIR(info.st_mode)) return Kind::Directory;
  return S_ISREG(info.st_mode) ? Kind::File : Kind::Other;
#endif
}

bool DirectoryFiles::list(const std::string &dir, std::vector<std::string> &names,
                          std::string &error) {
  names.clear();
#if defined(_WIN32)
  WIN32_FIND_DATAA found;
  HANDLE search = FindFirstFileA((dir + "\\*").c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return fail(error, "cannot read", dir, lastError());
  do {
    const std::string name = found.cFileName;
    if (name != "." && name != "..") names.push_back(name);
  } while (FindNextFileA(search, &found) != 0);
  // FindNextFileA returns 0 both at the end and on an error, and only this code tells them apart.
  // It is saved before FindClose, which may change it.
  const int code = lastError();
  FindClose(search);
  if (code != ERROR_NO_MORE_FILES) return fail(error, "cannot read", dir, code);
#else
  DIR *opened = opendir(dir.c_str());
  if (opened == nullptr) return fail(error, "cannot read", dir, errno);
  for (;;) {
    // readdir returns null both at the end and on an error, and leaves errno alone at the end.
    // Without the reset, an old value would look like a failed read.
    errno = 0;
    const dirent *entry = readdir(opened);
    if (entry == nullptr) break;
    const std::string name = entry->d_name;
    if (name != "." && name != "..") names.push_back(name);
  }
  // Saved before closedir can overwrite it. On a failure, names keeps the entries read so far.
  const int code = errno;
  closedir(opened);
  if (code != 0) return fail(error, "cannot read", dir, code);
#endif
  return true;
}

bool DirectoryFiles::removeFile(const std::string &path, std::string &error) {
#if defined(_WIN32)
  // A link to a directory is removed as a directory, the link alone.
  const DWORD attributes = GetFileAttributesA(path.c_str());
  const bool directoryLink =
      attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
  if ((directoryLink ? SystemCalls::removeDirectory(path.c_str())
                     : SystemCalls::deleteFile(path.c_str())) == 0) {
    return fail(error, "cannot remove", path, lastError());
  }
#else
  if (SystemCalls::unlink(path.c_str()) != 0) return fail(error, "cannot remove", path, errno);
#endif
  return true;
}

// Works depth first, since a directory can be removed only once it is empty. The first failure
// ends the walk, and what was already removed stays removed.
bool DirectoryFiles::removeTree(const std::string &path, std::string &error) {
  const Kind kind = kindOf(path);
  if (kind == Kind::Missing) return true;
  if (kind != Kind::Directory) return removeFile(path, error);
  std::vector<std::string> names;
  // The whole listing is read and closed before anything is deleted, so no directory is changed
  // while being read and none stays open during the recursion.
  if (!list(path, names, error)) return false;
  for (const std::string &name : names) {
    if (!removeTree(path + "/" + name, error)) return false;
  }
#if defined(_WIN32)
  if (SystemCalls::removeDirectory(path.c_str()) == 0) {
    return fail(error, "cannot remove", path, lastError());
  }
#else
  if (SystemCalls::rmdir(path.c_str()) != 0) return fail(error, "cannot remove", path, errno);
#endif
  return true;
}

bool DirectoryFiles::makeDirectory(const std::string &path, int &code, std::string &error) {
#if defined(_WIN32)
  if (SystemCalls::createDirectory(path.c_str()) == 0) {
    code = lastError();
    // Two Windows codes can mean a taken name; folding them into one lets a caller test for
    // ERROR_FILE_EXISTS alone.
    if (code == ERROR_ALREADY_EXISTS) code = ERROR_FILE_EXISTS;
    return fail(error, "cannot make directory", path, code);
  }
#else
  // The process's umask takes its bits away from 0777.
  if (SystemCalls::mkdir(path.c_str(), 0777) != 0) {
    code = errno;
    return fail(error, "cannot make directory", path, code);
  }
#endif
  code = 0;
  return true;
}

bool DirectoryFiles::replaceLink(const std::string &from, const std::string &to,
                                 std::string &error) {
#if defined(_WIN32)
  // Windows moves no directory over a link: the link goes first. It is not made again on a
  // failure, since making links needs a privilege the user may lack.
  if (!removeFile(to, error)) return fail(error, "cannot replace the link", to, lastError());
  // With no flags, the move fails if something has taken the name again or if the target is on
  // another volume.
  if (SystemCalls::moveFileEx(from.c_str(), to.c_str(), 0) == 0) {
    return fail(error, "cannot replace the link", to, lastError());
  }
  return true;
#else
  // rename(2) moves no directory over a link: the link goes first, and comes back on a failure.
  std::vector<char> target(4096);
  // Fails when no link stands at to, so nothing has been removed by then. readlink adds no
  // terminator, hence the byte kept free for it.
  const ssize_t length = readlink(to.c_str(), target.data(), target.size() - 1);
  if (length < 0) return fail(error, "cannot replace the link", to, errno);
  target[static_cast<std::size_t>(length)] = '\0';
  if (SystemCalls::unlink(to.c_str()) != 0)
    return fail(error, "cannot replace the link", to, errno);
  if (SystemCalls::rename(from.c_str(), to.c_str()) != 0) {
    // Saved before symlink can change errno, so that the message gives the reason the rename
    // failed.
    const int code = errno;
    (void)!symlink(target.data(), to.c_str());
    return fail(error, "cannot replace the link", to, code);
  }
  return true;
#endif
}

/*
 * Wraps the file system calls of Windows and POSIX behind one set of functions and handles path
 * text. The calls that act on files return 0 for success and -1 for failure, and refuse a null or
 * empty path before the system sees it. They pass paths through osPath, whereas getParentDir
 * relies on standardizePath, which works on the text alone and does not look at the disk.
 */
#include "KxFile.h"

#include <sys/stat.h>
#include <sys/types.h>

#include <string>
#include <vector>

#if defined(_WIN32)
#include <direct.h>
#include <io.h>
#else
#include <unistd.h>
#endif

namespace {

// The OS calls refuse a trailing separator on Windows; a root keeps its own.
std::string osPath(const char *path) {
  std::string text(path);
  // The size test keeps "/" itself, while "/tmp//" becomes "/tmp".
  while (text.size() > 1 && (text.back() == '/' || text.back() == '\\')) {
    // "C:/" stops here with its slash, because "C:" alone would mean the current directory of that
    // drive; "C:/dir/" still becomes "C:/dir".
    if (text.size() == 3 && text[1] == ':') break;
    text.pop_back();
  }
  return text;
}

bool hasDrive(const std::string &text) {
  return text.size() >= 2 && text[1] == ':' &&
         ((text[0] >= 'A' && text[0] <= 'Z') || (text[0] >= 'a' && text[0] <= 'z'));
}

}  // namespace

int KxFile::access(const char *path, int mode) {
  if (path == nullptr || *path == '\0') return -1;
#if defined(_WIN32)
  // The Windows runtime has no execute test; existence stands for it.
  int osMode = mode & (Writable | Readable);
  return ::_access(osPath(path).c_str(), osMode) == 0 ? 0 : -1;
#else
  int osMode = 0;
  if (mode & Readable) osMode |= R_OK;
  if (mode & Writable) osMode |= W_OK;
  if (mode & Executable) osMode |= X_OK;
  // A mode with none of the three bits set asks only whether the path exists.
  return ::access(osPath(path).c_str(), osMode == 0 ? F_OK : osMode) == 0 ? 0 : -1;
#endif
}

int KxFile::mkdir(const char *path) {
  if (path == nullptr || *path == '\0') return -1;
#if defined(_WIN32)
  return ::_mkdir(osPath(path).c_str()) == 0 ? 0 : -1;
#else
  // The process's umask takes bits away from 0777, so the final permissions are usually narrower.
  return ::mkdir(osPath(path).c_str(), 0777) == 0 ? 0 : -1;
#endif
}

int KxFile::mkdirs(const char *path) {
  if (path == nullptr || *path == '\0') return -1;
  if (isDirectory(path)) return 0;
  // The parents are made first: "a/b/c" recurses to "a/b", then to "a", whose parent is empty,
  // which ends the recursion.
  KxString parent = getParentDir(path, 1);
  if (!parent.isEmpty() && !isDirectory(parent.c_str())) mkdirs(parent.c_str());
  // The result is ignored on purpose: another process may have made the directory in the meantime,
  // so the check below decides.
  mkdir(path);
  return isDirectory(path) ? 0 : -1;
}

int KxFile::rmdir(const char *path) {
  if (path == nullptr || *path == '\0') return -1;
#if defined(_WIN32)
  return ::_rmdir(osPath(path).c_str()) == 0 ? 0 : -1;
#else
  return ::rmdir(osPath(path).c_str()) == 0 ? 0 : -1;
#endif
}

int KxFile::remove(const char *path) {
  if (path == nullptr || *path == '\0') return -1;
  return std::remove(osPath(path).c_str()) == 0 ? 0 : -1;
}

bool KxFile::isDirectory(const char *path) {
  if (path == nullptr || *path == '\0') return false;
  struct stat info;
  if (::stat(osPath(path).c_str(), &info) != 0) return false;
  return (info.st_mode & S_IFMT) == S_IFDIR;
}

KxString KxFile::getParentDir(const char *path, int levels) {
  KxString result(path);
  standardizePath(result);
  // Each round removes one level: "/a/b" gives "/a", then "/", and a third level gives an empty
  // result.
  for (int i = 0; i < levels; ++i) {
    std::string text(result.c_str());
    bool isRoot = text == "/" || (hasDrive(text) && text.size() == 3 && text[2] == '/');
    // standardizePath turns a relative path with no names left into ".", which has no parent that
    // the text could show.
    if (text.empty() || isRoot || text == ".") return KxString();
    size_t slash = text.rfind('/');
    if (slash == std::string::npos) {
      // "C:name" has the parent "C:"; a bare name has none.
      if (hasDrive(text) && text.size() > 2) {
        result = text.substr(0, 2).c_str();
        continue;
      }
      return KxString();
    }
    if (slash == 0) {
      // The root keeps its slash; cutting at position 0 would leave nothing.
      result = "/";
    } else if (slash == 2 && hasDrive(text)) {
      // Three characters are kept so that "C:/dir" gives "C:/" and not "C:", which is a different
      // place.
      result = text.substr(0, 3).c_str();
    } else {
      result = text.substr(0, slash).c_str();
    }
  }
  return result;
}

KxString KxFile::getFileName(const char *path) {
  KxString text(path);
  text.replaceAll('\\', '/');
  // Trailing slashes go first, otherwise "a/b/" would give an empty name instead of "b".
  text.trimEnd("/");
  int slash = text.findLast('/');
  return slash == KxString::npos ? text : text.substring(slash + 1);
}

KxString &KxFile::standardizePath(KxString &path) {
  // An empty path stays empty and does not turn into ".", so callers can still tell that no path
  // was given.
  if (path.isEmpty()) return path;
  std::string text(path.c_str());
  for (char &c : text)
    if (c == '\\') c = '/';

  std::string root;
  size_t pos = 0;
  if (hasDrive(text)) {
    root = text.substr(0, 2);
    pos = 2;
  }
  // A drive without a slash, as in "C:a", stays relative to that drive's current directory.
  bool absolute = pos < text.size() && text[pos] == '/';
  if (absolute) root += '/';

  std::vector<std::string> names;
  while (pos <= text.size()) {
    size_t end = text.find('/', pos);
    if (end == std::string::npos) end = text.size();
    std::string name = text.substr(pos, end - pos);
    pos = end + 1;
    if (name.empty() || name == ".") continue;
    if (name == "..") {
      // Only a real name can be cancelled by "..": "a/../../b" drops "a", then keeps the second
      // ".." and ends as "../b".
      if (!names.empty() && names.back() != "..") {
        names.pop_back();
        continue;
      }
      if (absolute) continue;  // nothing lies above a root
    }
    names.push_back(name);
  }

  std::string result = root;
  for (size_t i = 0; i < names.size(); ++i) {
    if (i > 0) result += '/';
    result += names[i];
  }
  // A path such as "a/.." cancels out completely and means the current directory.
  if (result.empty()) result = ".";
  path = result.c_str();
  return path;
}

KxString KxFile::joinPath(const char *a, const char *b) {
  KxString result(a);
  if (result.isEmpty()) return KxString(b);
  if (!result.endsWith("/") && !result.endsWith("\\")) result.append('/');
  KxString tail(b);
  // With its leading separators gone, b always lands below a: "dir/" and "/x" give "dir/x".
  tail.trimStart("/\\");
  result.append(tail);
  return result;
}

KxString *KxFile::getClassName() const {
  static KxString name("KxFile");
  return &name;
}

bool KxFile::isKindOf(const char *className) const {
  return KxFile::getClassName()->equals(className) || KxObject::isKindOf(className);
}

#include "SystemError.h"

#include <cerrno>
#include <cstring>

#if defined(_WIN32)
#include <windows.h>
#endif

namespace {

bool separator(char c) { return c == '/' || c == '\\'; }

char upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// CON, PRN, AUX, NUL, COM1..9 and LPT1..9 name a device whatever follows a dot or blanks.
bool reservedName(const std::string &element) {
  std::string base;
  for (char c : element) {
    if (c == '.' || c == ':') break;
    base += upper(c);
  }
  while (!base.empty() && base.back() == ' ') base.pop_back();
  if (base == "CON" || base == "PRN" || base == "AUX" || base == "NUL") return true;
  return base.size() == 4 && (base.compare(0, 3, "COM") == 0 || base.compare(0, 3, "LPT") == 0) &&
         base[3] >= '1' && base[3] <= '9';
}

#if defined(_WIN32)
std::string systemText(int code) {
  char buffer[512] = {0};
  const DWORD length =
      FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                     static_cast<DWORD>(code), 0, buffer, sizeof buffer, nullptr);
  std::string text(buffer, length);
  // Windows texts end in a full stop and a line end; a message puts its own.
  while (!text.empty() &&
         (text.back() == '\r' || text.back() == '\n' || text.back() == ' ' || text.back() == '.')) {
    text.pop_back();
  }
  if (text.empty()) text = "error " + std::to_string(code);
  return text;
}

// The codes Windows gives for a path it cannot take, which say nothing of why.
bool pathRefused(int code) {
  return code == ERROR_FILE_NOT_FOUND || code == ERROR_PATH_NOT_FOUND ||
         code == ERROR_INVALID_NAME || code == ERROR_BAD_DEV_TYPE ||
         code == ERROR_FILENAME_EXCED_RANGE || code == ERROR_DIRECTORY ||
         code == ERROR_INVALID_PARAMETER || code == ERROR_ACCESS_DENIED ||
         code == ERROR_NOT_READY || code == ERROR_GEN_FAILURE || code == ERROR_INVALID_FUNCTION;
}

std::string longPathText(const std::string &path) {
  return "path longer than Windows allows (" + std::to_string(path.size()) +
         " bytes, at most " + std::to_string(SystemError::kLongestWindowsPath) + ")";
}
#endif

}  // namespace

std::string SystemError::reservedElement(const std::string &path) {
  std::size_t start = 0;
  while (start <= path.size()) {
    std::size_t end = start;
    while (end < path.size() && !separator(path[end])) ++end;
    const std::string element = path.substr(start, end - start);
    // A drive ("C:") is no element of the path's own.
    const bool drive = start == 0 && element.size() == 2 && element[1] == ':';
    if (!drive && !element.empty() && reservedName(element)) return element;
    start = end + 1;
  }
  return std::string();
}

std::string SystemError::reasonOf(int code) {
#if defined(_WIN32)
  if (code == ERROR_SHARING_VIOLATION || code == ERROR_LOCK_VIOLATION) {
    return "in use by another process";
  }
  if (code == ERROR_FILENAME_EXCED_RANGE) return "path longer than Windows allows";
  return systemText(code);
#else
  return std::strerror(code);
#endif
}

std::string SystemError::reasonFor(int code, const std::string &path) {
#if defined(_WIN32)
  if (pathRefused(code)) {
    const std::string reserved = reservedElement(path);
    // "\\?\" paths reach a file of any name: the name is then not why.
    if (!reserved.empty() && path.compare(0, 4, "\\\\?\\") != 0) {
      return "reserved name on Windows (" + reserved + ")";
    }
    if (path.size() > kLongestWindowsPath) return longPathText(path);
  }
#else
  (void)path;
#endif
  return reasonOf(code);
}

std::string SystemError::reasonOfStdio(int errnoCode, const std::string &path) {
#if defined(_WIN32)
  // The C library maps the system's code to errno and leaves it as the last error.
  const int code = static_cast<int>(GetLastError());
  if (code == ERROR_SHARING_VIOLATION || code == ERROR_LOCK_VIOLATION) return reasonOf(code);
  if (code != 0 && pathRefused(code)) {
    const std::string why = reasonFor(code, path);
    if (why != reasonOf(code)) return why;
  }
  const bool notReached = errnoCode == ENOENT || errnoCode == EINVAL || errnoCode == ENAMETOOLONG;
  if (notReached && path.size() > kLongestWindowsPath) return longPathText(path);
#else
  (void)path;
#endif
  return std::strerror(errnoCode);
}

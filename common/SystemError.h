// The operating system's text for an error code, for the messages of the common unit.
#pragma once

#include <cstddef>
#include <string>

class SystemError {
 public:
  // errno on POSIX, GetLastError on Windows; never empty. On Windows a sharing or lock violation
  // reads "in use by another process" and a name too long "path longer than Windows allows".
  static std::string reasonOf(int code);
  // The reason a call on path failed with code, saying so when the path is what Windows refuses:
  // an element that is a reserved device name, or a path longer than Windows allows. Elsewhere
  // the same as reasonOf.
  static std::string reasonFor(int code, const std::string &path);
  // The reason a stdio call on path failed (errno set). On Windows the system's own code, when it
  // is more telling than errno (a sharing violation reads as "Permission denied" in errno).
  static std::string reasonOfStdio(int errnoCode, const std::string &path);
  // The first element of path that is a reserved device name on Windows (CON, PRN, AUX, NUL,
  // COM1..COM9, LPT1..LPT9, with any extension, in any case), or empty. The same on every platform.
  static std::string reservedElement(const std::string &path);
  // The longest path the system calls take, in bytes of the path as given (MAX_PATH less its NUL).
  static constexpr std::size_t kLongestWindowsPath = 259;
};

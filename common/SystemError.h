// The operating system's text for an error code, for the messages of the common unit.
#pragma once

#include <string>

class SystemError {
 public:
  // errno on POSIX, GetLastError on Windows; never empty.
  static std::string reasonOf(int code);
};

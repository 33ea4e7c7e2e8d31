// The form of a path that reaches its file on Windows whatever its name: a path through a reserved
// device name ("aux.sym.json" names the device AUX) is given as "\\?\" and the full path, which
// the system takes as it is. Elsewhere, and for every other path, the path itself.
#pragma once

#include <string>

class WindowsPath {
 public:
  static std::string reachable(const std::string &path);
};

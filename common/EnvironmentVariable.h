// An environment variable's value, in the bytes the process's narrow calls take (UTF-8 in the
// programs of the project). Windows' own narrow call is not used: Wine's cuts a value holding
// multi-byte characters at its length in UTF-16 units.
#pragma once

#include <string>

class EnvironmentVariable {
 public:
  // False when the variable is unset; value is then empty.
  static bool read(const char *name, std::string &value);
};

// A run that cannot start or go on: bad usage or unreadable input. The tool reports its one-line
// reason and exits with 2; it never leaves the executable.
#pragma once

#include <stdexcept>
#include <string>

class ToolError : public std::runtime_error {
 public:
  explicit ToolError(const std::string &reason) : std::runtime_error(reason) {}
};

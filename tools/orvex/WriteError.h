// An output the job could not write (a full disk, a read-only directory, a file-size limit): the
// job ran and failed, exit 1, unlike ToolError's bad usage or unreadable input, which is decided
// before anything is written.
#pragma once

#include <stdexcept>
#include <string>

class WriteError : public std::runtime_error {
 public:
  // "cannot write <path>: <reason>".
  explicit WriteError(const std::string &reason) : std::runtime_error(reason) {}
};

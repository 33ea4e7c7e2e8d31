// The SHA-256 digest of a file's bytes, in lower-case hexadecimal: what an update compares to
// know a component's files are the ones its cell was imported from.
#pragma once

#include <string>

class FileDigest {
 public:
  // Of text's bytes.
  static std::string ofText(const std::string &text);
  // Of the file at path; empty when it cannot be read.
  static std::string ofFile(const std::string &path);
};

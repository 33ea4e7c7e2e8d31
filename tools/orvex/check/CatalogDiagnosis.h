// Why a catalog could not be read, in the user's terms: the system's reader only marks its status,
// so after a failed read the tool reads the catalog file itself and names the first thing in it
// the catalog library or the path resolution refuses. "FILE:LINE:COLUMN: ..." for malformed JSON,
// "FILE: entry \"KEY\" (entry 3): property \"NAME\": ..." for content, "entry 3" alone for an
// entry without a key text.
#pragma once

#include <cstddef>
#include <functional>
#include <string>

class CatalogDiagnosis {
 public:
  // True when the environment variable is set (to any value, empty included).
  using VariableTest = std::function<bool(const std::string &name)>;

  // The first problem of the catalog text, file being the name to show; empty when none is found.
  // Problems of the file's shape come first, as the catalog library refuses the whole file for
  // them; then the entries in order, a missing key or an unset variable in a resolved path.
  static std::string findProblem(const std::string &file, const std::string &text,
                                 const VariableTest &isSet);
  // The same for the file on disk and the process environment; a file that cannot be read is
  // named with the system's reason.
  static std::string diagnose(const std::string &file);

  // 1-based line and column of a byte offset into text (0 is the first byte); columns count
  // characters, not the bytes of a UTF-8 sequence.
  struct Position {
    std::size_t line;
    std::size_t column;
  };
  static Position positionOf(const std::string &text, std::size_t offset);

  // The variable a path starting with $NAME names, as the symbol library's resolution reads it;
  // empty when the path names none.
  static std::string leadingVariable(const std::string &path);
};

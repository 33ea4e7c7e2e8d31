// A text cut for a message: a name of any length (a cell name of 50 MB, a path read from a file)
// shows as its beginning and its end with its length said, so that one message line stays a few
// kilobytes whatever it names.
#pragma once

#include <cstddef>
#include <string>

class BoundedText {
 public:
  // The bytes of one text a message keeps, about; a cut text holds a few dozen more for the note
  // of its length.
  static constexpr std::size_t kLimit = 1024;

  // The text itself when it has at most limit bytes; otherwise its first three quarters of limit
  // and its last quarter, each at whole UTF-8 characters, around "... (<n> bytes in all) ...".
  // size bytes at text (NULs included); limit has no default, so that a C string and a limit
  // never pass for a text and its size.
  static std::string cut(const char *text, std::size_t size, std::size_t limit);
  static std::string cut(const std::string &text, std::size_t limit = kLimit) {
    return cut(text.data(), text.size(), limit);
  }
};

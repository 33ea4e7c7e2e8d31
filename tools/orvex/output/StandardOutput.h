// The one way the jobs write data to standard output: every write and its flush checked, so that
// a full disk or a closed stream ends the run with its reason instead of a success summary.
#pragma once

#include <string>

class StandardOutput {
 public:
  // Clears the progress bar, then writes and flushes text; throws std::runtime_error "cannot write standard output: <reason>"
  // when any of it was not written.
  static void write(const std::string &text);
  // Flushes what is left (the help text, anything written past write); false with error set
  // when standard output failed in a way write has not already reported. writing: the errno
  // left by the writes since the last check, the reason when the flush itself gives none.
  static bool finish(std::string &error, int writing = 0);

 private:
  static std::string describe(int code);

  static bool reported;
};

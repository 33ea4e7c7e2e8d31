// The one way the tool writes to standard error: messages, findings, summaries and the progress
// bar. A line first clears the bar, so that it starts on a clean line, and every write is flushed,
// so that it shows before the run goes on (a worker's lines, a wait on a lock).
#pragma once

#include <string>

class StandardError {
 public:
  // Clears the progress bar, if one is drawn, then writes and flushes the text as it is.
  static void write(const std::string &text);
  // write, with a line end.
  static void line(const std::string &text);
  // Writes and flushes the bar's own drawing, which must not clear the bar.
  static void drawBar(const std::string &text);

 private:
  static void put(const std::string &text);
};

// A one-line progress bar on standard error, drawn only when standard error is a terminal.
#pragma once

#include <string>

class ProgressBar {
 public:
  // enabled false draws nothing (quiet runs, single items).
  ProgressBar(int total, bool enabled);
  ~ProgressBar();
  ProgressBar(const ProgressBar &) = delete;
  ProgressBar &operator=(const ProgressBar &) = delete;

  // Shows that item done (0-based) of total is being worked on.
  void update(int done, const std::string &item);
  // Clears the line, so that messages and the summary start on a clean one.
  void finish();

  static bool isTerminal();
  // Clears the bar's line, if one is drawn, before other output goes to standard error; the next
  // update draws it again.
  static void interrupt();

 private:
  int total;
  bool active;
  bool drawn;
};

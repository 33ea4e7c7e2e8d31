#include "StandardError.h"

#include <cstdio>

#include "ProgressBar.h"

void StandardError::write(const std::string &text) {
  ProgressBar::interrupt();
  put(text);
}

void StandardError::line(const std::string &text) { write(text + "\n"); }

void StandardError::drawBar(const std::string &text) { put(text); }

void StandardError::put(const std::string &text) {
  // A failed write to standard error has nowhere left to be reported. Text ends at a NUL, as
  // it always has here.
  std::fputs(text.c_str(), stderr);
  std::fflush(stderr);
}

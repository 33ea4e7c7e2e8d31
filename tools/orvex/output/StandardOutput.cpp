#include "StandardOutput.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <stdexcept>

#include "ProgressBar.h"

bool StandardOutput::reported = false;

std::string StandardOutput::describe(int code) {
  // A stream can fail without an errno (an earlier failed write seen only by ferror).
  return std::string("cannot write standard output: ") +
         (code != 0 ? std::strerror(code) : "a write failed");
}

void StandardOutput::write(const std::string &text) {
  // Standard output and error are often one terminal: the bar goes before the data does.
  ProgressBar::interrupt();
  errno = 0;
  const bool written = std::fwrite(text.data(), 1, text.size(), stdout) == text.size();
  const int writeCode = errno;
  // Buffered data reaches the file only at the flush, where a full disk shows.
  const bool flushed = std::fflush(stdout) == 0;
  if (written && flushed && !std::ferror(stdout)) return;
  reported = true;
  throw std::runtime_error(describe(!written ? writeCode : errno));
}

bool StandardOutput::finish(std::string &error, int writing) {
  errno = 0;
  const bool flushed = std::fflush(stdout) == 0;
  if ((flushed && !std::ferror(stdout)) || reported) return true;
  // A stream whose earlier flush failed has dropped its data: this flush succeeds, the error stays.
  error = describe(errno != 0 ? errno : writing);
  return false;
}

/*
 * Redraws one line in place on standard error and wipes it before other output. An active bar
 * registers itself in a pointer shared by the whole file, through which the static interrupt
 * reaches it without being handed the object. The drawn flag makes finish do nothing when no line
 * is showing, so it can be called repeatedly.
 */
#include "ProgressBar.h"

#include <algorithm>
#include <cstdio>

#if defined(_WIN32)
#include <io.h>
#else
#include <unistd.h>
#endif

#include "StandardError.h"

namespace {
ProgressBar *current = nullptr;
}

ProgressBar::ProgressBar(int totalItems, bool enabled)
    : total(totalItems), active(enabled && totalItems > 1 && isTerminal()), drawn(false) {
  if (active) current = this;
}

ProgressBar::~ProgressBar() {
  finish();
  if (current == this) current = nullptr;
}

void ProgressBar::interrupt() {
  if (current) current->finish();
}

bool ProgressBar::isTerminal() {
#if defined(_WIN32)
  return _isatty(_fileno(stderr)) != 0;
#else
  return isatty(fileno(stderr)) != 0;
#endif
}

void ProgressBar::update(int done, const std::string &item) {
  if (!active) return;
  const int width = 30;
  // done must lie between 0 and total, or a length below turns negative. For 5 of 20, 5 * 30 / 20
  // gives 7 marks and leaves 23 dots.
  const int filled = total > 0 ? done * width / total : width;
  std::string bar(static_cast<std::size_t>(filled), '#');
  bar.append(static_cast<std::size_t>(width - filled), '.');
  std::string name = item.size() > 30 ? "..." + item.substr(item.size() - 27) : item;
  // Padding to a fixed width lets a short name overwrite the rest of a longer one drawn before it.
  name.resize(std::max<std::size_t>(name.size(), 30), ' ');
  StandardError::drawBar("\r[" + bar + "] " + std::to_string(done) + "/" + std::to_string(total) +
                         " " + name);
  drawn = true;
}

void ProgressBar::finish() {
  if (!drawn) return;
  StandardError::drawBar("\r" + std::string(80, ' ') + "\r");
  drawn = false;
}

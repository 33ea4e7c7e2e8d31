#include "ToolContext.h"

#include <cstdio>

ToolContext::~ToolContext() { messages.showCounted(); }

void ToolContext::printSummary(const std::string &job, const std::string &text) {
  messages.showCounted();
  if (quiet) return;
  std::fprintf(stderr, "orvex %s: %s\n", job.c_str(), text.c_str());
  std::fflush(stderr);
}

std::string ToolContext::count(long n, const char *singular, const char *plural) {
  return std::to_string(n) + " " + (n == 1 ? singular : plural);
}

std::string ToolContext::messageCount() {
  return count(messages.getShownCount(), "message", "messages");
}

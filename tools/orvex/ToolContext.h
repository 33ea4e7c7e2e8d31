// What every job of a run shares: the global options, the message sink, and the run's closing
// summary line on standard error.
#pragma once

#include <string>

#include "ToolMessageSink.h"

class ToolContext {
 public:
  ToolContext() = default;
  ToolContext(const ToolContext &) = delete;
  ToolContext &operator=(const ToolContext &) = delete;

  bool isQuiet() const { return quiet; }
  void setQuiet(bool value) { quiet = value; }
  ToolMessageSink &getMessages() { return messages; }

  // "orvex <job>: <text>" on standard error, unless quiet.
  void printSummary(const std::string &job, const std::string &text) const;
  // A plural count: "1 symbol", "3 symbols".
  static std::string count(long n, const char *singular, const char *plural);
  // ", N messages" for the summary.
  std::string messageCount();

 private:
  bool quiet = false;
  ToolMessageSink messages;
};

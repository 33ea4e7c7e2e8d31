// What every job of a run shares: the global options, the message sink, and the run's closing
// summary line on standard error.
#pragma once

#include <string>

#include "ToolMessageSink.h"

class KxStatus;

class ToolContext {
 public:
  ToolContext() = default;
  // Sums up the messages counted past the cap on a way out without a summary.
  ~ToolContext();
  ToolContext(const ToolContext &) = delete;
  ToolContext &operator=(const ToolContext &) = delete;

  bool isQuiet() const { return quiet; }
  void setQuiet(bool value) { quiet = value; }
  // Every message in full, where the messages are otherwise summed up.
  bool isVerbose() const { return verbose; }
  void setVerbose(bool value) { verbose = value; }
  ToolMessageSink &getMessages() { return messages; }

  // The sum-up of the messages counted past the cap, then "orvex <job>: <text>" on standard
  // error unless quiet (the sum-up is about messages, which quiet keeps).
  void printSummary(const std::string &job, const std::string &text);
  // A job over many cells or components: its table of results, before the summary unless quiet.
  void printTable(const std::string &table);
  // "orvex: <text>" on standard error, also when quiet: a cell or component that failed, for a
  // reason no message has shown, while the job went on with the rest.
  void reportFailure(const std::string &text);
  // "orvex: warning: <text>" on standard error, also when quiet: what the job did but another
  // platform would refuse.
  void reportWarning(const std::string &text);
  // "<group> <number>: <text>" of the status's first message on one line, the reason of a
  // failure; empty when it holds none.
  static std::string getFirstMessage(const KxStatus &status);
  // A plural count: "1 symbol", "3 symbols".
  static std::string count(long n, const char *singular, const char *plural);
  // ", N messages" for the summary.
  std::string messageCount();

 private:
  bool quiet = false;
  bool verbose = false;
  ToolMessageSink messages;
};

#include "ToolContext.h"

#include "KxMessage.h"
#include "KxStatus.h"
#include "StandardError.h"

// The sink is a member, so it still exists while this body runs. After a summary with no further
// capped messages, the call prints nothing.
ToolContext::~ToolContext() { messages.showCounted(); }

void ToolContext::printSummary(const std::string &job, const std::string &text) {
  messages.showCounted();
  if (quiet) return;
  StandardError::line("orvex " + job + ": " + text);
}

void ToolContext::printTable(const std::string &table) {
  messages.showCounted();
  if (quiet) return;
  StandardError::write(table);
}

void ToolContext::reportFailure(const std::string &text) { StandardError::line("orvex: " + text); }

void ToolContext::reportWarning(const std::string &text) {
  StandardError::line("orvex: warning: " + text);
}

std::string ToolContext::getFirstMessage(const KxStatus &status) {
  const KxMessage *message = status.getMessage(0);
  if (message == nullptr) return std::string();
  KxString text;
  message->toString(text);
  // One line, to stand in a row of a table.
  std::string line = text.c_str();
  for (char &c : line) {
    if (c == '\n' || c == '\r') c = ' ';
  }
  // For an empty or all-blank line the search gives npos, and adding 1 wraps to 0, so the whole
  // line is erased.
  line.erase(line.find_last_not_of(' ') + 1);
  return line;
}

std::string ToolContext::count(long n, const char *singular, const char *plural) {
  return std::to_string(n) + " " + (n == 1 ? singular : plural);
}

std::string ToolContext::messageCount() {
  return count(messages.getShownCount(), "message", "messages");
}

// One thing `orvex check` found in a component: where (a file, and a line of it when the finding
// has one), how bad, a stable code word and a message for the user.
#pragma once

#include <string>

struct CheckFinding {
  enum class Severity { Error, Warning };

  std::string file;
  int line = 0;  // 0: the finding is about the file, not one line of it
  Severity severity = Severity::Error;
  std::string code;
  std::string message;

  // "FILE[:LINE]: error|warning: CODE: message"
  std::string format() const;
  // "error" or "warning"
  static const char *getSeverityName(Severity severity);
};

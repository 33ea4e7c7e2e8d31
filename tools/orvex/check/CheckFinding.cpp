/*
 * Turns a finding into its one-line text; a line of 0 or less is left out.
 */
#include "CheckFinding.h"

std::string CheckFinding::format() const {
  std::string text = file;
  if (line > 0) text += ":" + std::to_string(line);
  return text + ": " + getSeverityName(severity) + ": " + code + ": " + message;
}

const char *CheckFinding::getSeverityName(Severity severity) {
  return severity == Severity::Error ? "error" : "warning";
}

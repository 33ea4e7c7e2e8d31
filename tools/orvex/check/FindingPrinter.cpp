/*
 * Prints findings one by one up to a cap for each code and holds back the rest as counts, which
 * the sum-up call prints and clears.
 */
#include "FindingPrinter.h"

#include "StandardError.h"
#include "ToolMessageSink.h"

void FindingPrinter::show(const CheckFinding &finding) {
  long &count = perCode[finding.code];
  ++count;
  if (count > kShownPerCode) {
    if (count == kShownPerCode + 1) capped.push_back(finding.code);
    return;
  }
  StandardError::line(finding.format());
}

void FindingPrinter::showCounted() {
  if (capped.empty()) return;
  std::string lines;
  for (const std::string &code : capped) {
    long &count = perCode[code];
    lines += "... and " + ToolMessageSink::groupThousands(count - kShownPerCode) + " more " + code +
             "\n";
    // Back at the cap, so a later finding counts as 101, enters capped again and is summed up
    // without those already told.
    count = kShownPerCode;
  }
  capped.clear();
  StandardError::write(lines);
}

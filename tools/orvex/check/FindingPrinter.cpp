#include "FindingPrinter.h"

#include <cstdio>

#include "ProgressBar.h"
#include "ToolMessageSink.h"

void FindingPrinter::show(const CheckFinding &finding) {
  long &count = perCode[finding.code];
  ++count;
  if (count > kShownPerCode) {
    if (count == kShownPerCode + 1) capped.push_back(finding.code);
    return;
  }
  ProgressBar::interrupt();
  std::fprintf(stderr, "%s\n", finding.format().c_str());
  std::fflush(stderr);
}

void FindingPrinter::showCounted() {
  if (capped.empty()) return;
  ProgressBar::interrupt();
  for (const std::string &code : capped) {
    long &count = perCode[code];
    std::fprintf(stderr, "... and %s more %s\n",
                 ToolMessageSink::groupThousands(count - kShownPerCode).c_str(), code.c_str());
    count = kShownPerCode;
  }
  capped.clear();
  std::fflush(stderr);
}

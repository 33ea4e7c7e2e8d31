// The system's text report as the tool runs it: marking in a folding where each symbol's messages
// begin, so that a symbol's follow-on errors are summed up as the import sums them up.
#pragma once

#include "OrvexToText.h"

class SymbolErrorFolding;

class SymbolMarkingReport : public OrvexToText {
 public:
  // folding is borrowed.
  SymbolMarkingReport(KxString *containerPath, KxString *cellName, const char *reportPath,
                      SymbolErrorFolding &folding);

 protected:
  void processSymbol(const char *label, const char *mentorName) override;

 private:
  SymbolErrorFolding &folding;
};

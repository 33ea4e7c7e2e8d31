/*
 * Before each symbol goes to the base report, hands the folding the message count so far and the
 * symbol's mentor name.
 */
#include "SymbolMarkingReport.h"

#include "KxStatus.h"
#include "SymbolErrorFolding.h"

SymbolMarkingReport::SymbolMarkingReport(KxString *containerPath, KxString *cellName,
                                         const char *reportPath, SymbolErrorFolding &marks)
    : OrvexToText(containerPath, cellName, reportPath), folding(marks) {}

void SymbolMarkingReport::processSymbol(const char *label, const char *mentorName) {
  const KxStatus *status = getReadStatus();
  // Runs before the base call, so messages that call adds count after the mark.
  folding.markSymbol(status != nullptr ? status->getMessageCount() : 0,
                     mentorName != nullptr ? mentorName : "");
  OrvexToText::processSymbol(label, mentorName);
}

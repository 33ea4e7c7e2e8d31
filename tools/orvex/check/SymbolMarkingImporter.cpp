/*
 * Runs the import unchanged except that it records the status's message count as each symbol is
 * reached.
 */
#include "SymbolMarkingImporter.h"

#include "KxStatus.h"
#include "SymbolErrorFolding.h"

SymbolMarkingImporter::SymbolMarkingImporter(KxString *containerPath, KxString *cellName,
                                             KxString *mapFilePath, KxString *library,
                                             TqLibDMPI &api, KxStatus &importStatus,
                                             SymbolErrorFolding &symbolFolding)
    : CheckingImporter(containerPath, cellName, mapFilePath, library, api, importStatus),
      status(importStatus),
      folding(symbolFolding) {}

void SymbolMarkingImporter::processSymbol(const char *label, const char *mentorName) {
  // Marked before the base class runs, so that messages it adds for this symbol have indexes at or
  // after the mark; marked afterwards, they would fall to the symbol before.
  folding.markSymbol(status.getMessageCount(), mentorName != nullptr ? mentorName : "");
  CheckingImporter::processSymbol(label, mentorName);
}

#include "SymbolMarkingImporter.h"

#include "KxStatus.h"
#include "SymbolErrorFolding.h"

SymbolMarkingImporter::SymbolMarkingImporter(KxString *containerPath, KxString *cellName,
                                             KxString *mapFilePath, KxString *library,
                                             TqLibDMPI *api, const KxStatus &importStatus,
                                             SymbolErrorFolding &symbolFolding)
    : OrvexToDM(containerPath, cellName, mapFilePath, library, api, true),
      status(importStatus),
      folding(symbolFolding) {}

void SymbolMarkingImporter::processSymbol(const char *label, const char *mentorName) {
  folding.markSymbol(status.getMessageCount(), mentorName != nullptr ? mentorName : "");
  OrvexToDM::processSymbol(label, mentorName);
}

// The system's importer as the tool runs it: keeping what the check judges, and marking in a
// folding where each symbol's messages begin.
#pragma once

#include "CheckingImporter.h"

class KxStatus;
class SymbolErrorFolding;

class SymbolMarkingImporter : public CheckingImporter {
 public:
  // status is the one the import runs on; both are borrowed.
  SymbolMarkingImporter(KxString *containerPath, KxString *cellName, KxString *mapFilePath,
                        KxString *library, TqLibDMPI &api, KxStatus &status,
                        SymbolErrorFolding &folding);

 protected:
  void processSymbol(const char *label, const char *mentorName) override;

 private:
  const KxStatus &status;
  SymbolErrorFolding &folding;
};

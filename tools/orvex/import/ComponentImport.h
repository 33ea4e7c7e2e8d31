// The import of one component as the host runs it, and of one item of an import run into a
// library file held open: what the import, round trip and report jobs and the workers share.
#pragma once

#include <string>
#include <vector>

#include "ImportItem.h"
#include "ImportOutcome.h"

struct CheckFinding;
class FindingPrinter;
class KxStatus;
class LibraryStore;
class SymbolErrorFolding;
class TqLibDMPI;
class ToolContext;

class ComponentImport {
 public:
  // One import into library (made current, created when absent) of dmpi, as the host runs it.
  // False when the importer's status or the data model refused anything.
  static bool importComponent(TqLibDMPI &dmpi, const std::string &library,
                              const std::string &component, const std::string &cell,
                              const std::string &mapFile, KxStatus &status);
  // The same, marking in folding where each symbol's messages begin, and with findings given,
  // checking the component in the same pass (ComponentChecker::judge).
  static bool importComponent(TqLibDMPI &dmpi, const std::string &library,
                              const std::string &component, const std::string &cell,
                              const std::string &mapFile, KxStatus &status,
                              SymbolErrorFolding &folding,
                              std::vector<CheckFinding> *findings = nullptr);
  // The cell an import of component makes when none is given.
  static std::string getDefaultCell(const std::string &component);

  // Imports item into scratchLibrary of the store's data model and, when it imported cleanly,
  // moves its cell into the store's library; a failed one is dropped, so that an earlier cell of
  // that name stays as it was. Shows the check's findings and the import's messages; strict
  // refuses a component with a check error.
  static ImportOutcome importItem(ToolContext &context, FindingPrinter &findings,
                                  LibraryStore &store, const std::string &scratchLibrary,
                                  const ImportItem &item, bool strict);
  // A library name the store's library does not have, for components on their way in.
  static std::string makeScratchName(const LibraryStore &store, const std::string &stem);
};

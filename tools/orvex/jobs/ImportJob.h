// orvex import: adds components to a host library file. The components are the directories given
// (a library directory stands for the component directories it holds) or a catalog's entries.
// The file is saved only when every component imported cleanly; with --keep-going a component
// that fails is left out and the others are saved.
#pragma once

#include <string>
#include <vector>

#include "ImportItem.h"
#include "ImportOutcome.h"
#include "JsonRecords.h"
#include "ToolJob.h"

struct CheckFinding;
class FindingPrinter;
class KxStatus;
class LibraryStore;
class SymbolErrorFolding;
class TqLibDMPI;
class ToolContext;

class ImportJob : public ToolJob {
 public:
  ImportJob();
  void addOptions(CLI::App &command) override;

  std::vector<std::string> components;
  std::string catalogFile;  // empty: the components given
  std::string libraryPath;
  std::string libraryName;  // empty: the file's library, else the file's stem
  std::string cell;         // empty: the component directory's name
  std::string mapFile;      // empty: <component>/<cell>.map
  bool noWait = false;      // a library file another orvex holds is refused at once
  bool keepGoing = false;   // a failed component is left out, the others saved
  bool strict = false;      // a component with a check error is refused
  JsonRecords::Format format = JsonRecords::Format::Text;
  int jobs = 1;            // worker processes the components are shared among
  std::string workerPlan;  // set in a worker: the plan of its share (ParallelImport)

  // The exit code: 0 done, 1 an import failed (without --keep-going the file is left as it was).
  // Throws ToolError.
  int run(ToolContext &context) const override;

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

 private:
  std::vector<ImportItem> planItems(ToolContext &context) const;
};

// orvex import: adds components to a host library file, which is saved only when every one of
// them imported cleanly.
#pragma once

#include <string>
#include <vector>

#include "ToolJob.h"

class KxStatus;
class SymbolErrorFolding;
class TqLibDMPI;
class ToolContext;

class ImportJob : public ToolJob {
 public:
  ImportJob();
  void addOptions(CLI::App &command) override;

  std::vector<std::string> components;
  std::string libraryPath;
  std::string libraryName;  // empty: the file's library, else the file's stem
  std::string cell;         // empty: the component directory's name
  std::string mapFile;      // empty: <component>/<cell>.map
  bool noWait = false;      // a library file another orvex holds is refused at once

  // The exit code: 0 done, 1 an import failed (the file is left as it was). Throws ToolError.
  int run(ToolContext &context) const override;

  // One import into library (made current, created when absent) of dmpi, as the host runs it.
  // False when the importer's status or the data model refused anything.
  static bool importComponent(TqLibDMPI &dmpi, const std::string &library,
                              const std::string &component, const std::string &cell,
                              const std::string &mapFile, KxStatus &status);
  // The same, marking in folding where each symbol's messages begin.
  static bool importComponent(TqLibDMPI &dmpi, const std::string &library,
                              const std::string &component, const std::string &cell,
                              const std::string &mapFile, KxStatus &status,
                              SymbolErrorFolding &folding);
  // The cell an import of component makes when none is given.
  static std::string getDefaultCell(const std::string &component);
};

// orvex import: adds components to a host library file. The components are the directories given
// (a library directory stands for the component directories it holds) or a catalog's entries.
// The file is saved only when every component imported cleanly; with --keep-going a component
// that fails is left out and the others are saved.
#pragma once

#include <string>
#include <vector>

#include "ImportItem.h"
#include "JsonRecords.h"
#include "ToolJob.h"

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

 private:
  std::vector<ImportItem> planItems(ToolContext &context) const;
};

// orvex roundtrip: imports a component, exports it to a scratch directory, imports that again and
// lists what differs between the two cells, beyond the differences the export is known to make.
// With vendor set it lists instead what differs between the component and the exported one.
// Given a library directory it does so for each of its components, with a table of their results.
#pragma once

#include <string>
#include <vector>

#include "ToolJob.h"

class LibraryDiff;
class ToolContext;

class RoundtripJob : public ToolJob {
 public:
  RoundtripJob();
  void addOptions(CLI::App &command) override;

  std::string component;  // a component directory, or a library directory of them
  std::string cell;       // empty: the component directory's name
  std::string keepDir;    // not empty: the exported component is left under it
  bool vendor = false;    // compare the symbol and map files, not the host cells

  // 0 nothing differs, 1 something differs, 2 a step failed (for a library: of any component,
  // the others still run). Throws ToolError.
  int run(ToolContext &context) const override;
  // As a comparison of files: 0 nothing differs, 1 something differs, 2 trouble.
  int getTroubleCode() const override { return 2; }
  const char *getExitCodes() const override;

  // The comparison with the documented exceptions of the export left out.
  static LibraryDiff makeDiff();

 private:
  int runLibrary(ToolContext &context, const std::vector<std::string> &components,
                 const std::string &outDir) const;
};

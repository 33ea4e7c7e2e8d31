// orvex check: reads components as the import does and tells, one line each, what the import
// would drop, refuse, cut or leave out without a word. Writes no file.
#pragma once

#include <string>
#include <vector>

#include "ToolJob.h"

class ToolContext;

class CheckJob : public ToolJob {
 public:
  CheckJob();
  void addOptions(CLI::App &command) override;

  std::vector<std::string> components;  // component or library directories
  std::string cell;                     // empty: the component directory's name
  std::string mapFile;                  // empty: <component>/<cell>.map
  std::string format = "text";          // or "json": one document for the run

  // 0 no component has an error, 1 one has. Throws ToolError.
  int run(ToolContext &context) const override;
  // 1 means "errors found": a run that could not finish is told apart.
  int getTroubleCode() const override { return 2; }
  const char *getExitCodes() const override;
};

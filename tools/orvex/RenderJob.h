// orvex render: the symbols of a cell of a host library file drawn as an SVG picture.
#pragma once

#include <string>

#include "ToolJob.h"

class ToolContext;

class RenderJob : public ToolJob {
 public:
  RenderJob();
  void addOptions(CLI::App &command) override;

  std::string libraryPath;
  std::string libraryName;  // empty: the file's library
  std::string cell;
  std::string outFile;
  std::string symbol;  // empty: every symbol of the cell

  // 0 done. Throws ToolError (nothing written).
  int run(ToolContext &context) const override;
};

// orvex render: the symbols of a cell of a host library file drawn as an SVG picture; with --all
// every cell's picture, DIR/<cell>.svg, and the pages showing them all, DIR/index.html first.
#pragma once

#include <string>

#include "ToolJob.h"

class LibraryStore;
class ToolContext;

class RenderJob : public ToolJob {
 public:
  RenderJob();
  void addOptions(CLI::App &command) override;

  std::string libraryPath;
  std::string libraryName;  // empty: the file's library
  std::string cell;
  bool all = false;  // every cell, into the directory outFile
  std::string outFile;
  std::string symbol;  // empty: every symbol of the cell

  // 0 done, 1 a cell of --all could not be drawn or the page not written. Throws ToolError
  // (nothing written).
  int run(ToolContext &context) const override;

 private:
  int runAll(ToolContext &context, LibraryStore &store) const;
};

// orvex render: the symbols of a cell of a host library file drawn as an SVG picture.
#pragma once

#include <string>

class ToolContext;

class RenderJob {
 public:
  std::string libraryPath;
  std::string libraryName;  // empty: the file's library
  std::string cell;
  std::string outFile;
  std::string symbol;  // empty: every symbol of the cell

  // 0 done. Throws ToolError (nothing written).
  int run(ToolContext &context) const;
};

// orvex list: the cells of a host library file, one line (or one JSON record) per cell, with
// their symbols, pins, parts and registration names.
#pragma once

#include <string>

#include "JsonRecords.h"
#include "ToolJob.h"

class ToolContext;

class ListJob : public ToolJob {
 public:
  ListJob();
  void addOptions(CLI::App &command) override;

  std::string libraryPath;
  std::string libraryName;  // empty: the file's library
  JsonRecords::Format format = JsonRecords::Format::Text;

  // 0 done. Throws ToolError (nothing written).
  int run(ToolContext &context) const override;
};

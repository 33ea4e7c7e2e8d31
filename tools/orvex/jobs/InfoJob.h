// orvex info: what components hold before they are imported: their symbols and pins, and their
// map files' functions, port maps, power and no-connect pins, as the system reads them.
#pragma once

#include <string>
#include <vector>

#include "JsonRecords.h"
#include "ToolJob.h"

class ToolContext;

class InfoJob : public ToolJob {
 public:
  InfoJob();
  void addOptions(CLI::App &command) override;

  std::vector<std::string> components;
  JsonRecords::Format format = JsonRecords::Format::Text;

  // 0 done, 1 a component could not be read (the others are shown). Throws ToolError.
  int run(ToolContext &context) const override;
};

// orvex report: the text report of a component, to a file (replaced only when complete) or to
// standard output.
#pragma once

#include <string>

#include "ToolJob.h"

class ToolContext;

class ReportJob : public ToolJob {
 public:
  ReportJob();
  void addOptions(CLI::App &command) override;

  std::string component;
  std::string cell;     // empty: the component directory's name
  std::string outFile;  // empty: standard output

  // 0 done, 1 the report failed (no file written). Throws ToolError.
  int run(ToolContext &context) const override;
};

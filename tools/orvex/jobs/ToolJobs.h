// The table of the tool's jobs: the usage lists them, and the command line runs them, in its
// order. A new job is a class deriving from ToolJob and one line in ToolJobs.cpp.
#pragma once

#include <memory>
#include <vector>

#include "ToolJob.h"

class ToolJobs {
 public:
  // A fresh object of every job, in the order of the usage.
  static std::vector<std::unique_ptr<ToolJob>> make();
};

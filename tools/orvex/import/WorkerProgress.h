// The progress bar of an import --jobs N run: the components the workers are done with, summed.
// Each worker writes one byte to its standard output (a file) per component it is done with, so
// that the sizes of those files are the count.
#pragma once

#include <memory>
#include <string>
#include <vector>

class WorkerProcess;

class WorkerProgress {
 public:
  // In a worker: tells the parent that one more component is done.
  static void tellOneDone();
  // Waits for every worker, drawing the bar over total components when shown (and standard error
  // is a terminal), else simply waiting for each in turn. outputFiles: each worker's standard
  // output, in the workers' order.
  static void waitAll(const std::vector<std::unique_ptr<WorkerProcess>> &workers,
                      const std::vector<std::string> &outputFiles, int total, bool shown);
};

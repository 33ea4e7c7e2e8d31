// A copy of the running orvex started on a part of a job's work, with its standard output and
// error going to files, and waited for.
#pragma once

#include <string>
#include <vector>

class WorkerProcess {
 public:
  // Starts this executable with args; throws ToolError naming the reason when it cannot.
  WorkerProcess(const std::vector<std::string> &args, const std::string &outputFile,
                const std::string &errorFile);
  // Waits for a worker not waited for.
  ~WorkerProcess();
  WorkerProcess(const WorkerProcess &) = delete;
  WorkerProcess &operator=(const WorkerProcess &) = delete;

  // The worker's exit code; -1 when it did not exit (killed by a signal).
  int wait();

 private:
#if defined(_WIN32)
  void *process = nullptr;
#else
  long pid = -1;
#endif
  bool waited = false;
  int code = -1;
};

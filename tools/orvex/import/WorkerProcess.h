// A copy of the running orvex started on a part of a job's work, with its standard output and
// error going to files, and waited for. A worker ends with the process that started it: on Linux
// the kernel ends it when its parent goes (endWithParent), on Windows it is in a job object
// that ends its processes when this one goes, and SIGTERM, SIGHUP and SIGINT end the workers
// before the run (InterruptCleanup).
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
  // Whether the worker has ended (or cannot be waited for), without waiting and without reaping
  // it: wait() then takes its exit code.
  bool hasEnded() const;
  // How it ended, after wait(): "it exited with code 1", "it was ended by signal 9 (Killed)".
  std::string describeEnd() const;

  // In a worker, first thing: asks to be ended when the parent process ends (Linux), and says
  // whether parent is still the one. A worker whose parent is gone ends at once.
  static bool endWithParent(unsigned long parent);

 private:
#if defined(_WIN32)
  void *process = nullptr;
#else
  long pid = -1;
#endif
  bool waited = false;
  int code = -1;
  int endSignal = 0;
};

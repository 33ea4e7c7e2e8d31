// While a run has worker processes and a scratch directory: SIGTERM, SIGHUP and SIGINT end the
// workers and remove the directory, then end the run by the same signal. A thread of its own
// waits for the signals (they are blocked in every other thread), so that the cleanup is
// ordinary code, whatever the run was doing when the signal came. A signal the run was started
// with ignored stays ignored. POSIX only; on Windows the workers are in a job object that ends
// them with the run (WorkerProcess), and nothing is watched.
#pragma once

#include <string>

class InterruptCleanup {
 public:
  InterruptCleanup();
  // Stops watching and gives the signals back as they were.
  ~InterruptCleanup();
  InterruptCleanup(const InterruptCleanup &) = delete;
  InterruptCleanup &operator=(const InterruptCleanup &) = delete;

  // The directory removed on a signal; before the workers start.
  void setScratch(const std::string &dir);

  // The workers a signal ends: a started worker is added, and removed with its exit status
  // when it is waited for. wait() waits for a worker and reaps it as one step that the cleanup
  // never sees half done; false when it cannot be waited for.
  static void addWorker(long pid);
  static bool wait(long pid, int &status);
};

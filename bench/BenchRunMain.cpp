// One job over one workload in a process of its own: the pins, the time, and the peak resident
// memory before and after, for the memory figures and for runs under the instruction profiler.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

#include "BenchJobs.h"

namespace {

// Peak resident set of the process so far, in KiB (0 where the system does not say).
long peakKiB() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.compare(0, 6, "VmHWM:") == 0) return std::atol(line.c_str() + 6);
  }
  return 0;
}

}  // namespace

int main(int argc, char **argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s JOB WORKLOAD\n", argv[0]);
    return 2;
  }
  const BenchJobs::Workload *workload = BenchJobs::findWorkload(argv[2]);
  if (workload == nullptr) {
    std::fprintf(stderr, "no workload %s\n", argv[2]);
    return 2;
  }
  BenchJobs jobs = BenchJobs::fromEnvironment();
  if (jobs.prepare(*workload).empty()) {
    std::fprintf(stderr, "cannot generate %s: %s\n", workload->name, jobs.getError().c_str());
    return 1;
  }
  const long before = peakKiB();
  const auto start = std::chrono::steady_clock::now();
  const long pins = jobs.runJob(argv[1], *workload);
  const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
  if (pins < 0) {
    std::fprintf(stderr, "%s %s: %s\n", argv[1], argv[2], jobs.getError().c_str());
    return 1;
  }
  std::printf("job=%s workload=%s pins=%ld seconds=%.6f peak_kib_before=%ld peak_kib=%ld\n",
              argv[1], argv[2], pins, took.count(), before, peakKiB());
  // The job alone, without the import an export or a walk starts from.
  std::printf("measured_seconds=%.6f\n", BenchJobs::getMeasuredSeconds());
  return 0;
}

// The jobs the benchmarks time, each over one named workload: the system's import, report,
// catalog and export, and the floors beside them. Shared by the benchmark program and by the
// single-run program that measures peak memory and runs under the instruction profiler.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "WorkloadGenerator.h"

class BareDdp;
class TqLibDMPI;

class BenchJobs {
 public:
  struct Workload {
    const char *name;
    WorkloadGenerator::Shape shape;
  };
  // lib74 (a), fpga (b), pins100, pins1000, pins10000 (c).
  static const std::vector<Workload> &getWorkloads();
  // Single cells larger than those, for the single-run program only: pins100000.
  static const std::vector<Workload> &getScaleWorkloads();
  static const Workload *findWorkload(const std::string &name);

  // dataRoot holds one generated directory per workload; home is the MGC_HOME of the stand-ins.
  BenchJobs(const std::string &dataRoot, const std::string &home);
  // The data under $ORVEX_BENCH_DATA and the vendor home $MGC_HOME, else the build's own (then
  // set as MGC_HOME, where the vendor binding looks).
  static BenchJobs fromEnvironment();
  ~BenchJobs();
  BenchJobs(const BenchJobs &) = delete;
  BenchJobs &operator=(const BenchJobs &) = delete;

  // Generates the workload's files unless they are there; its directory.
  std::string prepare(const Workload &workload);
  std::string getScratch(const char *job) const;
  // The workload's components in memory, for the floors (made once per workload).
  const std::vector<WorkloadGenerator::Component> &getComponents(const Workload &workload);
  // Loads the stand-in symbol library for the floors.
  void loadBare();

  // Each returns the pins it handled; negative on a failure (error says why).
  long runImport(const Workload &workload, TqLibDMPI &dmpi);
  long runReport(const Workload &workload);
  long runCatalog(const Workload &workload);
  long runBareRead(const Workload &workload);
  long runBareAdd(const Workload &workload, TqLibDMPI &dmpi);
  // The host library an export starts from: the workload imported into dmpi as library "bench".
  long runExport(const Workload &workload, TqLibDMPI &dmpi);
  // The imported library "bench" of dmpi saved as the host library file at getSavedPath().
  long runSave(const Workload &workload, TqLibDMPI &dmpi);
  std::string getSavedPath(const Workload &workload) const;
  long runBareWalk(const Workload &workload, TqLibDMPI &dmpi);
  long runBareWrite(const Workload &workload);
  static bool hasExport();

  // A job by name ("import", "report", "catalog", "export", "bare-read", "bare-add",
  // "bare-walk", "bare-write", "import-save"); exports and walks first import into a library of
  // their own. "import-save" is the import followed by the save of the library file, both measured.
  long runJob(const std::string &job, const Workload &workload);
  const std::string &getError() const { return error; }
  static void startMeasuring();
  static void stopMeasuring();
  // Seconds between the starts and stops so far: the job without what it starts from (the
  // import an export or a walk visits).
  static double getMeasuredSeconds();

 private:
  std::string dataRoot;
  std::string home;
  std::string error;
  std::unique_ptr<BareDdp> bare;
  std::vector<WorkloadGenerator::Component> components;
  std::string componentsOf;
};

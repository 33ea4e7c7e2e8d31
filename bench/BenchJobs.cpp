/*
 * Runs the benchmark jobs over generated workloads and measures them. runJob ties the parts
 * together: it makes sure the files exist, sets up what the job starts from, and puts
 * startMeasuring and stopMeasuring around the run method chosen by name. A negative result means
 * failure. The generated files, the in-memory components and the loaded symbol library are kept
 * between calls, and the measured time is one total for the process.
 */
#include "BenchJobs.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>

#include "BareDdp.h"
#include "BareHost.h"
#include "KxStatus.h"
#include "KxString.h"
#include "KxTableEx.h"
#include "OrvexParser.h"
#include "OrvexToDM.h"
#include "OrvexToText.h"
#include "TqCell.h"
#include "TqLibDMPI.h"
#include "TqLibrary.h"
#include "TqLibraryFile.h"
#ifdef ORVEX_BENCH_HAS_WRITER
#include "OrvexWriterVisitor.h"
#endif
#ifdef ORVEX_BENCH_HAS_CALLGRIND
#include <valgrind/callgrind.h>
#endif

namespace {

// Import, export, save and walk find the same cells through this one library name.
const char *const kLibrary = "bench";

// Worked out from the shape, not counted during a run: lib74 gives 2000 * 4 * 14 = 112000, fpga 1
// * 8 * 250 = 2000.
int pinsOf(const WorkloadGenerator::Shape &shape) {
  return shape.components * shape.symbols * shape.pinsPerSymbol;
}

std::string cellDir(const std::string &root, int n) { return root + "/c" + std::to_string(n); }

}  // namespace

const std::vector<BenchJobs::Workload> &BenchJobs::getWorkloads() {
  // components, symbols, pins per symbol, properties per pin besides PIN and PINTYPE, graphics.
  static const std::vector<Workload> workloads = {
      {"lib74", {2000, 4, 14, 2, 6}},
      {"fpga", {1, 8, 250, 2, 16}},
      {"pins100", {1, 1, 100, 2, 8}},
      {"pins1000", {1, 1, 1000, 2, 8}},
      {"pins10000", {1, 1, 10000, 2, 8}},
  };
  return workloads;
}

const std::vector<BenchJobs::Workload> &BenchJobs::getScaleWorkloads() {
  static const std::vector<Workload> workloads = {
      {"pins100000", {1, 1, 100000, 2, 8}},
  };
  return workloads;
}

// The lists are function-local statics, so the pointer stays valid for the rest of the program; an
// unknown name gives null.
const BenchJobs::Workload *BenchJobs::findWorkload(const std::string &name) {
  for (const std::vector<Workload> *list : {&getWorkloads(), &getScaleWorkloads()}) {
    for (const Workload &w : *list) {
      if (name == w.name) return &w;
    }
  }
  return nullptr;
}

BenchJobs::BenchJobs(const std::string &root, const std::string &mgcHome)
    : dataRoot(root), home(mgcHome) {}

BenchJobs::~BenchJobs() = default;

BenchJobs BenchJobs::fromEnvironment() {
  const char *data = std::getenv("ORVEX_BENCH_DATA");
  const char *home = std::getenv("MGC_HOME");
  if (home == nullptr || *home == '\0') {
    // The last argument asks for overwriting, needed because MGC_HOME may be set but empty.
    setenv("MGC_HOME", ORVEX_BENCH_MGC_HOME, 1);
    home = ORVEX_BENCH_MGC_HOME;
  }
  // Copying is deleted, so this must return a temporary directly, which C++17 builds in the
  // caller's object; a named local would not compile.
  return BenchJobs(data != nullptr && *data != '\0' ? data : ORVEX_BENCH_DEFAULT_DATA, home);
}

bool BenchJobs::hasExport() {
#ifdef ORVEX_BENCH_HAS_WRITER
  return true;
#else
  return false;
#endif
}

std::string BenchJobs::prepare(const Workload &workload) {
  const WorkloadGenerator generator(workload.shape);
  const std::string dir = dataRoot + "/" + generator.getTag();
  // catalog.json alone stands for the whole set: while it exists nothing is regenerated, so a
  // change to the generator that leaves the tag as it was needs the directory removed.
  if (std::filesystem::exists(dir + "/catalog.json")) return dir;
  if (!generator.writeAll(dir, error)) return std::string();
  return dir;
}

const std::vector<WorkloadGenerator::Component> &BenchJobs::getComponents(
    const Workload &workload) {
  // One workload is held at a time. Asking for another clears and refills the same vector, so a
  // reference from an earlier call then shows the new components.
  if (componentsOf != workload.name) {
    components.clear();
    const WorkloadGenerator generator(workload.shape);
    for (int n = 0; n < workload.shape.components; ++n) {
      components.push_back(generator.makeComponent(n));
    }
    componentsOf = workload.name;
  }
  return components;
}

void BenchJobs::loadBare() {
  if (!bare) bare = std::make_unique<BareDdp>(home);
}

std::string BenchJobs::getScratch(const char *job) const {
  const std::string dir = dataRoot + "/scratch/" + job;
  std::error_code ignored;
  std::filesystem::create_directories(dir, ignored);
  return dir;
}

long BenchJobs::runImport(const Workload &workload, TqLibDMPI &dmpi) {
  const std::string root = prepare(workload);
  KxString library(kLibrary);
  for (int n = 0; n < workload.shape.components; ++n) {
    KxString container(cellDir(root, n).c_str());
    KxString cell(("c" + std::to_string(n)).c_str());
    KxString map;
    OrvexToDM importer(&container, &cell, &map, &library, &dmpi, true);
    KxStatus status;
    importer.init(&status);
    importer.read(&status);
    importer.close(&status);
    // The status is tested once, after close, so close runs even when init or read failed. The
    // first component to fail ends the run.
    if (!status.isSuccess(1)) {
      error = "import of " + std::string(container.c_str()) + " failed";
      return -1;
    }
  }
  return pinsOf(workload.shape);
}

long BenchJobs::runReport(const Workload &workload) {
  const std::string root = prepare(workload);
  const std::string report = getScratch("report") + "/report.txt";
  for (int n = 0; n < workload.shape.components; ++n) {
    KxString container(cellDir(root, n).c_str());
    KxString cell(("c" + std::to_string(n)).c_str());
    OrvexToText writer(&container, &cell, report.c_str());
    KxStatus status;
    writer.init(&status);
    writer.read(&status);
    writer.close(&status);
    if (!status.isSuccess(1)) {
      error = "report of " + std::string(container.c_str()) + " failed";
      return -1;
    }
  }
  return pinsOf(workload.shape);
}

long BenchJobs::runCatalog(const Workload &workload) {
  const std::string root = prepare(workload);
  OrvexParser parser;
  KxTableEx table;
  KxStatus status;
  const unsigned long type = 1;
  const unsigned long option = 0;
  parser.readCatalog(&status, &table, KxString((root + "/catalog.json").c_str()), type, option);
  if (!status.isSuccess(1)) {
    error = "catalog of " + root + " failed";
    return -1;
  }
  // Rows, not pins: the catalog names components.
  return workload.shape.components;
}

long BenchJobs::runBareRead(const Workload &workload) {
  const std::string root = prepare(workload);
  // Covers a direct call; through runJob the library is already loaded before the clock starts.
  if (!bare) bare = std::make_unique<BareDdp>(home);
  long pins = 0;
  for (int n = 0; n < workload.shape.components; ++n) pins += bare->readComponent(cellDir(root, n));
  return pins;
}

long BenchJobs::runBareAdd(const Workload &workload, TqLibDMPI &dmpi) {
  const std::vector<WorkloadGenerator::Component> &all = getComponents(workload);
  const BareHost host;
  const KxString library(kLibrary);
  // A false result is taken to mean the library does not exist yet. It must be current before
  // cells are added, hence the second call after addLibrary.
  if (!dmpi.setObjContext(TqLibDMPI::ContextLibrary, library.c_str())) {
    dmpi.addLibrary(library);
    dmpi.setObjContext(TqLibDMPI::ContextLibrary, library.c_str());
  }
  long ports = 0;
  for (const WorkloadGenerator::Component &component : all) {
    ports += host.addComponent(dmpi, component);
  }
  return ports;
}

long BenchJobs::runExport(const Workload &workload, TqLibDMPI &dmpi) {
#ifdef ORVEX_BENCH_HAS_WRITER
  const std::string out = getScratch("export");
  KxString outputDir(out.c_str());
  KxString library(kLibrary);
  for (int n = 0; n < workload.shape.components; ++n) {
    KxString cell(("c" + std::to_string(n)).c_str());
    KxStatus status;
    OrvexWriterVisitor writer(&outputDir, &library, &cell, &cell, &dmpi, &status);
    writer.write(&status);
    if (!status.isSuccess(1)) {
      error = "export of " + std::string(cell.c_str()) + " failed";
      return -1;
    }
  }
  return pinsOf(workload.shape);
#else
  (void)workload;
  (void)dmpi;
  error = "the export is not built";
  return -1;
#endif
}

std::string BenchJobs::getSavedPath(const Workload &workload) const {
  return dataRoot + "/scratch/save/" + workload.name + ".library.json";
}

long BenchJobs::runSave(const Workload &workload, TqLibDMPI &dmpi) {
  // Called for the directory it creates; getSavedPath just builds the path beneath it.
  getScratch("save");
  const std::string path = getSavedPath(workload);
  KxStatus status;
  TqLibraryFile::save(dmpi, kLibrary, path.c_str(), &status);
  if (!status.isSuccess(1)) {
    error = std::string("save failed: ") + status.getMessageText().c_str();
    return -1;
  }
  return pinsOf(workload.shape);
}

// Returns symbols, not pins: lib74 with its 2000 cells present and four symbols in each gives
// 8000. A missing library gives -1, while a missing cell is skipped.
long BenchJobs::runBareWalk(const Workload &workload, TqLibDMPI &dmpi) {
  TqLibrary *library = dmpi.findLibrary(kLibrary);
  if (library == nullptr) return -1;
  long symbols = 0;
  for (int n = 0; n < workload.shape.components; ++n) {
    TqCell *cell = library->findCell(("c" + std::to_string(n)).c_str());
    if (cell != nullptr) symbols += BareHost::walkCell(*cell);
  }
  return symbols;
}

long BenchJobs::runBareWrite(const Workload &workload) {
  const std::string out = getScratch("bare-write");
  if (!bare) bare = std::make_unique<BareDdp>(home);
  long pins = 0;
  for (const WorkloadGenerator::Component &component : getComponents(workload)) {
    pins += bare->writeComponent(component, out + "/" + component.cell);
  }
  return pins;
}

namespace {

// Shared by the static measuring methods, hence one clock for the process however many BenchJobs
// exist.
std::chrono::steady_clock::time_point measuredFrom;
double measuredSeconds = 0.0;

}  // namespace

// Under the instruction profiler started with collection off, only the job itself is counted;
// the clock, too, runs for the job alone.
void BenchJobs::startMeasuring() {
#ifdef ORVEX_BENCH_HAS_CALLGRIND
  CALLGRIND_ZERO_STATS;
  CALLGRIND_START_INSTRUMENTATION;
#endif
  // Read last here and first in stopMeasuring, so the profiler's own calls fall outside the time.
  measuredFrom = std::chrono::steady_clock::now();
}

void BenchJobs::stopMeasuring() {
  const std::chrono::duration<double> took = std::chrono::steady_clock::now() - measuredFrom;
  // Adds up over start and stop pairs and is never reset, so a process that runs several jobs gets
  // their sum.
  measuredSeconds += took.count();
#ifdef ORVEX_BENCH_HAS_CALLGRIND
  CALLGRIND_STOP_INSTRUMENTATION;
  CALLGRIND_DUMP_STATS_AT("job");
#endif
}

double BenchJobs::getMeasuredSeconds() { return measuredSeconds; }

long BenchJobs::runJob(const std::string &job, const Workload &workload) {
  // Generating the files here keeps that cost off the clock; a prepare call inside a run method
  // then finds catalog.json and returns at once.
  if (prepare(workload).empty()) return -1;
  if (job.compare(0, 5, "bare-") == 0) {
    getComponents(workload);
    loadBare();
  }
  long result = -1;
  if (job == "import" || job == "bare-add") {
    // Declared before the start and destroyed after the stop, so neither setting up dmpi nor
    // tearing it down is timed.
    TqLibDMPI dmpi;
    startMeasuring();
    result = job == "import" ? runImport(workload, dmpi) : runBareAdd(workload, dmpi);
    stopMeasuring();
    return result;
  }
  if (job == "import-save") {
    TqLibDMPI dmpi;
    startMeasuring();
    result = runImport(workload, dmpi);
    // A failed import keeps its negative result and its error, and nothing is saved.
    if (result >= 0) result = runSave(workload, dmpi);
    stopMeasuring();
    return result;
  }
  if (job == "export" || job == "bare-walk") {
    TqLibDMPI dmpi;
    if (runImport(workload, dmpi) < 0) return -1;
    startMeasuring();
    result = job == "export" ? runExport(workload, dmpi) : runBareWalk(workload, dmpi);
    stopMeasuring();
    return result;
  }
  startMeasuring();
  if (job == "report") {
    result = runReport(workload);
  } else if (job == "catalog") {
    result = runCatalog(workload);
  } else if (job == "bare-read") {
    result = runBareRead(workload);
  } else if (job == "bare-write") {
    result = runBareWrite(workload);
  } else {
    // result is still -1 here, so an unknown name comes back as a failure.
    error = "no job " + job;
  }
  stopMeasuring();
  return result;
}

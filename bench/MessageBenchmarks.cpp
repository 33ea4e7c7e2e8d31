// What a refused map line costs beside a good one: one generated component imported twice per
// iteration under the tool's message sink, once with a map file whose PIN lines all name ports
// of the symbol and once with the same lines naming no port, each refused with a message. The
// ratio of the two times is reported for each size; it stays flat when a message costs the same
// whatever came before.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "ComponentImport.h"
#include "KxStatus.h"
#include "KxString.h"
#include "ToolContext.h"
#include "TqLibDMPI.h"
#include "WorkloadGenerator.h"

namespace {

std::string dataRoot;

// root/good/c0 and root/refused/c0: one symbol of lines pins; the refused map file names ports
// "X<pin>" the symbol lacks.
bool prepare(int lines, std::string &good, std::string &refused) {
  WorkloadGenerator::Shape shape;
  shape.pinsPerSymbol = lines;
  shape.propsPerPin = 0;
  shape.graphicsPerSymbol = 1;
  const WorkloadGenerator generator(shape);
  const std::string root = dataRoot + "/messages-" + generator.getTag();
  good = root + "/good/c0";
  refused = root + "/refused/c0";
  if (std::filesystem::exists(refused + "/c0.map")) return true;
  std::string error;
  const WorkloadGenerator::Component component = generator.makeComponent(0);
  if (!generator.writeComponent(component, good, error) ||
      !generator.writeComponent(component, refused, error)) {
    std::fprintf(stderr, "cannot generate %s: %s\n", root.c_str(), error.c_str());
    return false;
  }
  std::string map;
  for (const auto &pin : component.symbols[0].pins) {
    map += " PIN \"X" + pin.props[0].value + "\" \"" + pin.number + "\" 1\n";
  }
  std::ofstream(refused + "/c0.map", std::ios::binary) << "SYMBOL 1 0\n" << map;
  return true;
}

// Seconds for one import into a fresh data model, with a fresh sink as one run of the tool has.
double importOnce(const std::string &component, bool expectRefusals, bool &asExpected) {
  TqLibDMPI dmpi;
  dmpi.addLibrary(KxString("bench"));
  const auto start = std::chrono::steady_clock::now();
  bool imported = false;
  {
    ToolContext context;
    context.setQuiet(true);
    KxStatus status;
    imported = ComponentImport::importComponent(dmpi, "bench", component, "c0", "", status);
  }  // the sum-up line is part of the cost
  const auto end = std::chrono::steady_clock::now();
  asExpected = imported != expectRefusals;
  return std::chrono::duration<double>(end - start).count();
}

void refusedAgainstGood(benchmark::State &state) {
  const int lines = static_cast<int>(state.range(0));
  std::string good;
  std::string refused;
  if (!prepare(lines, good, refused)) return state.SkipWithError("cannot generate the component");
  double goodSeconds = 0.0;
  double refusedSeconds = 0.0;
  for (auto _ : state) {
    bool goodOk = false;
    bool refusedOk = false;
    const double g = importOnce(good, false, goodOk);
    const double r = importOnce(refused, true, refusedOk);
    if (!goodOk || !refusedOk) return state.SkipWithError("an import did not end as expected");
    goodSeconds += g;
    refusedSeconds += r;
    state.SetIterationTime(g + r);
  }
  const double runs = static_cast<double>(state.iterations());
  state.counters["lines"] = lines;
  state.counters["good_ms"] = goodSeconds / runs * 1e3;
  state.counters["refused_ms"] = refusedSeconds / runs * 1e3;
  state.counters["ratio"] = refusedSeconds / goodSeconds;
}

BENCHMARK(refusedAgainstGood)
    ->Arg(10000)
    ->Arg(40000)
    ->Iterations(3)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char **argv) {
  const char *data = std::getenv("ORVEX_BENCH_DATA");
  dataRoot = data != nullptr && *data != '\0' ? data : ORVEX_BENCH_DEFAULT_DATA;
  const char *home = std::getenv("MGC_HOME");
  if (home == nullptr || *home == '\0') setenv("MGC_HOME", ORVEX_BENCH_MGC_HOME, 1);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}

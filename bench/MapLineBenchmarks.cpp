// What a map line costs as the cell's symbols grow, at a fixed number of pins: 8,000 pins in
// cells of 4, 100, 1,000 and 4,000 symbols. A cell's symbols and ports are added through the data
// model outside the clock; the clock runs over its part and one port map per pin, made as the
// import makes them (the port by name, the pin, the pin type and the PIN_GROUP property). Beside
// it, the whole import of each cell from its files, and the ratio of the largest cell's time per
// line to the smallest's, measured alternately in one run.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "BenchJobs.h"
#include "KxListOb.h"
#include "KxString.h"
#include "KxStringPair.h"
#include "TqLibDMPI.h"
#include "WorkloadGenerator.h"

namespace {

const int kPins = 8000;
const int kSymbolCounts[] = {4, 100, 1000, 4000};

BenchJobs *jobs = nullptr;

WorkloadGenerator::Shape shapeOf(int symbols) {
  WorkloadGenerator::Shape shape;
  shape.components = 1;
  shape.symbols = symbols;
  shape.pinsPerSymbol = kPins / symbols;
  shape.propsPerPin = 2;
  shape.graphicsPerSymbol = 1;
  return shape;
}

// One cell's symbols and ports in a data model of its own, ready for its map lines.
class MapLineCell {
 public:
  explicit MapLineCell(int symbols)
      : component(WorkloadGenerator(shapeOf(symbols)).makeComponent(0)), cell("c0") {
    // The lines in one array, their fields as the map file's text hands them over, so that
    // walking them costs the same whatever the cell's shape.
    for (std::size_t s = 0; s < component.symbols.size(); ++s) {
      for (const WorkloadGenerator::Pin &pin : component.symbols[s].pins) {
        lines.push_back(
            {static_cast<int>(s), pin.props[0].value, pin.number, std::to_string(s + 1)});
      }
    }
  }

  void build() {
    dmpi = std::make_unique<TqLibDMPI>();
    dmpi->addLibrary("bench");
    dmpi->setObjContext(TqLibDMPI::ContextLibrary, "bench");
    dmpi->addCell(cell, nullptr);
    for (std::size_t s = 0; s < component.symbols.size(); ++s) {
      const KxString name(("sym_" + std::to_string(s + 1)).c_str());
      dmpi->setObjContext(TqLibDMPI::ContextCell, cell.c_str());
      dmpi->addSymbol(name, false, false, nullptr, 0);
      dmpi->setObjContext(TqLibDMPI::ContextSymbol, name.c_str());
      for (const WorkloadGenerator::Pin &pin : component.symbols[s].pins) {
        dmpi->addSymbolPort(KxString(pin.props[0].value.c_str()), false, true, false, 0, 0, 0, 0, 0,
                            0, false, false, 0, 0, 0, 0, false, 25, 0, 0, 4, nullptr, 0,
                            KxString("INPUT"), nullptr);
      }
    }
  }

  // The part and its port maps; the seconds they took, or a negative time when one was refused.
  double mapLines() {
    const auto start = std::chrono::steady_clock::now();
    dmpi->setObjContext(TqLibDMPI::ContextCell, cell.c_str());
    dmpi->addPartElec(cell, nullptr, 0);
    bool allMapped = true;
    for (const Line &line : lines) {
      dmpi->setObjContext(TqLibDMPI::ContextPart, cell.c_str());
      KxListOb properties(true, false, false);
      properties.add(new KxStringPair("PIN_GROUP", line.group.c_str()));
      allMapped &= dmpi->addPortMap(line.symbolIndex, KxString(line.port.c_str()),
                                    KxString(line.pin.c_str()), 1, false, false, true, 0,
                                    &properties, nullptr, 0, nullptr);
    }
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    return allMapped ? took.count() : -1.0;
  }

  void release() { dmpi.reset(); }

 private:
  struct Line {
    int symbolIndex;
    std::string port;
    std::string pin;
    std::string group;
  };

  WorkloadGenerator::Component component;
  std::vector<Line> lines;
  KxString cell;
  std::unique_ptr<TqLibDMPI> dmpi;
};

void mapLines(benchmark::State &state) {
  MapLineCell cell(static_cast<int>(state.range(0)));
  double seconds = 0.0;
  for (auto _ : state) {
    cell.build();
    const double took = cell.mapLines();
    cell.release();
    if (took < 0) return state.SkipWithError("a port map was refused");
    state.SetIterationTime(took);
    seconds += took;
  }
  state.counters["symbols"] = static_cast<double>(state.range(0));
  state.counters["ns_per_line"] = seconds / static_cast<double>(state.iterations()) / kPins * 1e9;
}

// The largest cell against the smallest, in each round both built first and their lines timed
// one after the other, the first of them in turns, so that both see the same moments of a shared
// machine and the same state of the allocator.
void mapLinesRatio(benchmark::State &state) {
  MapLineCell small(kSymbolCounts[0]);
  MapLineCell large(kSymbolCounts[3]);
  double smallSeconds = 0.0;
  double largeSeconds = 0.0;
  bool smallFirst = true;
  for (auto _ : state) {
    small.build();
    large.build();
    const double first = smallFirst ? small.mapLines() : large.mapLines();
    const double second = smallFirst ? large.mapLines() : small.mapLines();
    small.release();
    large.release();
    if (first < 0 || second < 0) return state.SkipWithError("a port map was refused");
    smallSeconds += smallFirst ? first : second;
    largeSeconds += smallFirst ? second : first;
    smallFirst = !smallFirst;
    state.SetIterationTime(first + second);
  }
  const double lines = static_cast<double>(state.iterations()) * kPins;
  state.counters["small_ns_per_line"] = smallSeconds / lines * 1e9;
  state.counters["large_ns_per_line"] = largeSeconds / lines * 1e9;
  state.counters["ratio"] = largeSeconds / smallSeconds;
}

// The whole import of the cell from its symbol files and map file.
void importCell(benchmark::State &state) {
  const BenchJobs::Workload workload{"scale", shapeOf(static_cast<int>(state.range(0)))};
  if (jobs->prepare(workload).empty()) return state.SkipWithError(jobs->getError().c_str());
  double seconds = 0.0;
  for (auto _ : state) {
    TqLibDMPI dmpi;
    const auto start = std::chrono::steady_clock::now();
    const long pins = jobs->runImport(workload, dmpi);
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    if (pins < 0) return state.SkipWithError(jobs->getError().c_str());
    state.SetIterationTime(took.count());
    seconds += took.count();
  }
  state.counters["symbols"] = static_cast<double>(state.range(0));
  state.counters["ms_per_import"] = seconds / static_cast<double>(state.iterations()) * 1e3;
}

void registerAll() {
  for (int symbols : kSymbolCounts) {
    benchmark::RegisterBenchmark("map_lines", mapLines)
        ->Arg(symbols)
        ->Iterations(20)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
  }
  benchmark::RegisterBenchmark("map_lines_ratio", mapLinesRatio)
      ->Iterations(20)
      ->UseManualTime()
      ->Unit(benchmark::kMillisecond);
  for (int symbols : kSymbolCounts) {
    benchmark::RegisterBenchmark("import_cell", importCell)
        ->Arg(symbols)
        ->Iterations(3)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
  }
}

}  // namespace

int main(int argc, char **argv) {
  BenchJobs all = BenchJobs::fromEnvironment();
  jobs = &all;
  registerAll();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}

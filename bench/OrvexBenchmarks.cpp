// Timings of the system's jobs over the benchmark workloads, each beside its floor: the same data
// read through the bare symbol library and the same host objects added directly.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>

#include "BenchJobs.h"
#include "TqLibDMPI.h"

namespace {

// Points at the BenchJobs local to main and is set before registerAll. The registered lambdas read
// it only when they run, so that object has to outlive RunSpecifiedBenchmarks.
BenchJobs *jobs = nullptr;

// SkipWithError marks the run as failed but does not leave the timing loop, so callers return
// straight after this.
void fail(benchmark::State &state, const char *job) {
  state.SkipWithError((std::string(job) + ": " + jobs->getError()).c_str());
}

// pins is the count of one iteration, not a sum. The rate flag multiplies it by the iterations
// before dividing by the time: 10,000 pins over 5 iterations in 0.1 s give 500,000 pins per
// second.
void setPins(benchmark::State &state, long pins) {
  state.counters["pins"] = benchmark::Counter(static_cast<double>(pins));
  state.counters["pins_per_s"] =
      benchmark::Counter(static_cast<double>(pins), benchmark::Counter::kIsIterationInvariantRate);
}

// Jobs that fill a host model start from an empty one each time; its release is not timed.
template <typename Job>
void withFreshModel(benchmark::State &state, const char *name, Job job) {
  long pins = 0;
  for (auto _ : state) {
    auto dmpi = std::make_unique<TqLibDMPI>();
    pins = job(*dmpi);
    // Only the release is paused; building the empty model above counts as part of the job. The
    // failure check waits until the clock runs again.
    state.PauseTiming();
    dmpi.reset();
    state.ResumeTiming();
    if (pins < 0) return fail(state, name);
  }
  setPins(state, pins);
}

// The job reports failure by a negative return; otherwise it returns its pin count, and the last
// iteration's count is the one reported.
template <typename Job>
void plain(benchmark::State &state, const char *name, Job job) {
  long pins = 0;
  for (auto _ : state) {
    pins = job();
    if (pins < 0) return fail(state, name);
  }
  setPins(state, pins);
}

// Exports and walks start from the workload imported once, outside the clock.
template <typename Job>
void fromImported(benchmark::State &state, const BenchJobs::Workload &w, const char *name,
                  Job job) {
  // One model serves all iterations, so a job that changed it would time different work on each
  // pass. The library may call this function several times while it settles the iteration count,
  // and each call imports anew.
  TqLibDMPI dmpi;
  if (jobs->runImport(w, dmpi) < 0) return fail(state, "import");
  long pins = 0;
  for (auto _ : state) {
    pins = job(dmpi);
    if (pins < 0) return fail(state, name);
  }
  setPins(state, pins);
}

void registerAll() {
  for (const BenchJobs::Workload &w : BenchJobs::getWorkloads()) {
    const std::string suffix = std::string("/") + w.name;
    // The lambdas run after this loop has ended, so they copy this pointer instead of referring to
    // the loop variable. The workloads it points into must still exist then.
    const BenchJobs::Workload *wl = &w;
    auto reg = [](const std::string &name, auto fn) {
      benchmark::RegisterBenchmark(name.c_str(), fn)->Unit(benchmark::kMillisecond)->UseRealTime();
    };
    reg("import" + suffix, [wl](benchmark::State &s) {
      withFreshModel(s, "import", [wl](TqLibDMPI &d) { return jobs->runImport(*wl, d); });
    });
    reg("bare_read" + suffix, [wl](benchmark::State &s) {
      // Both calls stand ahead of the loop in plain, so what they cost stays out of the timings.
      jobs->getComponents(*wl);
      jobs->loadBare();
      plain(s, "bare_read", [wl]() { return jobs->runBareRead(*wl); });
    });
    reg("bare_add" + suffix, [wl](benchmark::State &s) {
      jobs->getComponents(*wl);
      withFreshModel(s, "bare_add", [wl](TqLibDMPI &d) { return jobs->runBareAdd(*wl, d); });
    });
    if (BenchJobs::hasExport()) {
      reg("export" + suffix, [wl](benchmark::State &s) {
        fromImported(s, *wl, "export", [wl](TqLibDMPI &d) { return jobs->runExport(*wl, d); });
      });
    }
    reg("bare_walk" + suffix, [wl](benchmark::State &s) {
      fromImported(s, *wl, "bare_walk", [wl](TqLibDMPI &d) { return jobs->runBareWalk(*wl, d); });
    });
    reg("bare_write" + suffix, [wl](benchmark::State &s) {
      jobs->getComponents(*wl);
      jobs->loadBare();
      plain(s, "bare_write", [wl]() { return jobs->runBareWrite(*wl); });
    });
    reg("report" + suffix, [wl](benchmark::State &s) {
      plain(s, "report", [wl]() { return jobs->runReport(*wl); });
    });
    if (w.shape.components > 1) {
      reg("catalog" + suffix, [wl](benchmark::State &s) {
        plain(s, "catalog", [wl]() { return jobs->runCatalog(*wl); });
      });
    }
  }
}

}  // namespace

int main(int argc, char **argv) {
  BenchJobs all = BenchJobs::fromEnvironment();
  jobs = &all;
  for (const BenchJobs::Workload &w : BenchJobs::getWorkloads()) {
    // This comes before the flags are parsed, so a filter for a single benchmark still prepares
    // every workload, and one failure ends the program.
    if (all.prepare(w).empty()) {
      std::fprintf(stderr, "cannot generate %s: %s\n", w.name, all.getError().c_str());
      return 1;
    }
  }
  registerAll();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}

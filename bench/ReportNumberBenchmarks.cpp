// The report's number formatting against the C library's, over the same numbers in the same
// formats: a fixed, seeded set of coordinates as symbol files hold them (grid points, halves,
// decimals of up to three places, some of any value), each written in turn with every width and
// flag the report uses. Both append to a string, as the report's row does. The side-by-side run
// alternates the two a block at a time and gives the ratio.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "OrvexReportNumber.h"

namespace {

using Align = OrvexReportNumber::Align;

struct Format {
  int width;
  Align align;
};
const Format kFormats[] = {{4, Align::Right},  {8, Align::Right},  {10, Align::Right},
                           {15, Align::Right}, {20, Align::Right}, {5, Align::Left},
                           {8, Align::Left},   {20, Align::Left}};
const int kFormatCount = sizeof kFormats / sizeof kFormats[0];

const std::vector<double> &values() {
  static const std::vector<double> made = [] {
    std::mt19937_64 random(20240607);
    std::uniform_int_distribution<int> grid(-2000, 2000);
    std::uniform_int_distribution<int> thousandths(-2000000, 2000000);
    std::uniform_real_distribution<double> any(-5000.0, 5000.0);
    std::vector<double> out;
    for (int i = 0; i < 1024; ++i) {
      out.push_back(grid(random));
      out.push_back(grid(random) / 2.0);
      out.push_back(thousandths(random) / 1000.0);
      out.push_back(any(random));
    }
    return out;
  }();
  return made;
}

void formatOwn(std::string &out) {
  int f = 0;
  for (double value : values()) {
    const Format &format = kFormats[f];
    f = f + 1 == kFormatCount ? 0 : f + 1;
    OrvexReportNumber::append(out, value, format.width, format.align);
  }
}

void formatLibrary(std::string &out) {
  int f = 0;
  char text[64];
  for (double value : values()) {
    const Format &format = kFormats[f];
    f = f + 1 == kFormatCount ? 0 : f + 1;
    const int length = std::snprintf(
        text, sizeof text, format.align == Align::Left ? "%-*.3f" : "%*.3f", format.width, value);
    out.append(text, static_cast<std::size_t>(length));
  }
}

template <typename Formatter>
void numbers(benchmark::State &state, Formatter formatter) {
  std::string out;
  for (auto _ : state) {
    out.clear();
    formatter(out);
    benchmark::DoNotOptimize(out.data());
  }
  state.SetItemsProcessed(state.iterations() * static_cast<long>(values().size()));
}

double secondsOf(void (*formatter)(std::string &), std::string &out) {
  out.clear();
  const auto start = std::chrono::steady_clock::now();
  formatter(out);
  benchmark::DoNotOptimize(out.data());
  const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
  return took.count();
}

void numbersSideBySide(benchmark::State &state) {
  std::string out;
  std::string check;
  formatOwn(out);
  formatLibrary(check);
  if (out != check) return state.SkipWithError("the two formattings differ");
  double own = 0.0;
  double library = 0.0;
  for (auto _ : state) {
    const double o = secondsOf(formatOwn, out);
    const double l = secondsOf(formatLibrary, out);
    own += o;
    library += l;
    state.SetIterationTime(o + l);
  }
  const double count =
      static_cast<double>(state.iterations()) * static_cast<double>(values().size());
  state.counters["own_ns_per_number"] = own / count * 1e9;
  state.counters["library_ns_per_number"] = library / count * 1e9;
  state.counters["speedup"] = library / own;
}

}  // namespace

BENCHMARK_CAPTURE(numbers, own, formatOwn);
BENCHMARK_CAPTURE(numbers, snprintf, formatLibrary);
BENCHMARK(numbersSideBySide)->Iterations(400)->UseManualTime();

BENCHMARK_MAIN();

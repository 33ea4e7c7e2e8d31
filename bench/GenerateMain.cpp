// Writes a synthetic component library: orvex_bench_gen DIR COMPONENTS SYMBOLS PINS PROPS GRAPHICS.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "WorkloadGenerator.h"

// Returns 2 for a wrong argument count or a size out of range, 1 when the generator cannot write,
// with its reason on stderr, and 0 once everything is written.
int main(int argc, char **argv) {
  if (argc != 7) {
    std::fprintf(stderr,
                 "usage: %s DIR COMPONENTS SYMBOLS PINS-PER-SYMBOL PROPS-PER-PIN "
                 "GRAPHICS-PER-SYMBOL\n",
                 argv[0]);
    return 2;
  }
  WorkloadGenerator::Shape shape;
  shape.components = std::atoi(argv[2]);
  shape.symbols = std::atoi(argv[3]);
  shape.pinsPerSymbol = std::atoi(argv[4]);
  shape.propsPerPin = std::atoi(argv[5]);
  shape.graphicsPerSymbol = std::atoi(argv[6]);
  // atoi gives 0 for text that is no number, so a word in place of COMPONENTS or SYMBOLS is
  // refused here. The three remaining counts may be 0.
  if (shape.components < 1 || shape.symbols < 1 || shape.pinsPerSymbol < 0 ||
      shape.propsPerPin < 0 || shape.graphicsPerSymbol < 0) {
    std::fprintf(stderr, "sizes must be positive\n");
    return 2;
  }
  std::string error;
  if (!WorkloadGenerator(shape).writeAll(argv[1], error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  std::printf("%s: %d components, %d pins\n", argv[1], shape.components,
              WorkloadGenerator(shape).getPinCount());
  return 0;
}

// Writes N small files into one fresh directory through the safe write and prints the seconds the
// writes took: the cost of a write as its directory fills (scripts/bench-safe-write.sh).
//   orvex_bench_safewrite DIR N kept|scratch
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "SafeFileWriter.h"

int main(int argc, char **argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: %s DIR N kept|scratch\n", argv[0]);
    return 2;
  }
  const std::filesystem::path dir = argv[1];
  const long count = std::strtol(argv[2], nullptr, 10);
  const std::string lifetimeName = argv[3];
  if (count <= 0 || (lifetimeName != "kept" && lifetimeName != "scratch")) {
    std::fprintf(stderr, "N must be a positive number, the lifetime kept or scratch\n");
    return 2;
  }
  const SafeFileWriter::Lifetime lifetime =
      lifetimeName == "kept" ? SafeFileWriter::Lifetime::Kept : SafeFileWriter::Lifetime::Scratch;
  std::error_code ignored;
  std::filesystem::remove_all(dir, ignored);
  std::filesystem::create_directories(dir);
  // About the size of a cell's picture.
  const std::string content(2000, 'x');
  const auto start = std::chrono::steady_clock::now();
  for (long n = 0; n < count; ++n) {
    std::string error;
    const std::string target = (dir / ("cell" + std::to_string(n) + ".svg")).string();
    if (!SafeFileWriter::writeFile(target, content, error, SafeFileWriter::TargetLink::Replace,
                                   lifetime)) {
      std::fprintf(stderr, "%s\n", error.c_str());
      return 1;
    }
  }
  const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
  std::printf("%.6f\n", took.count());
  std::filesystem::remove_all(dir, ignored);
  return 0;
}

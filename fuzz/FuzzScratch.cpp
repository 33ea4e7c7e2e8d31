/*
 * Gives one fuzzing process its own directory for input files. The process id in its name keeps
 * parallel workers apart; the constructor empties and makes it, write replaces the last file of
 * the same name, and the destructor removes it.
 */
#include "FuzzScratch.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

FuzzScratch::FuzzScratch(const char *name) {
  const char *tmp = std::getenv("TMPDIR");
  fs::path path = fs::path(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") /
                  ("orvex-fuzz-" + std::string(name) + "-" + std::to_string(getpid()));
  std::error_code ignored;
  fs::remove_all(path, ignored);
  // Without an error code this call throws, so a directory that cannot be made stops the process.
  fs::create_directories(path);
  root = path.string();
}

FuzzScratch::~FuzzScratch() {
  std::error_code ignored;
  fs::remove_all(root, ignored);
}

std::string FuzzScratch::write(const std::string &relative, const std::uint8_t *data,
                               std::size_t size) const {
  const fs::path path = fs::path(root) / relative;
  std::error_code ignored;
  fs::create_directories(path.parent_path(), ignored);
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char *>(data), static_cast<std::streamsize>(size));
  out.close();
  // Tested after close, because buffered bytes may fail only when flushed.
  if (!out) {
    // Without its file the input would test nothing: stop rather than report a false pass.
    std::fprintf(stderr, "fuzz: cannot write %s\n", path.c_str());
    std::abort();
  }
  return path.string();
}

void FuzzScratch::defaultEnvironment(const char *name, const char *value) {
  setenv(name, value, 0);
}

// A scratch directory of one fuzzing process, where each input is written as the file a reader
// expects; removed at the end of the process. Also sets the environment the readers need.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

class FuzzScratch {
 public:
  // Makes <TMPDIR or /tmp>/orvex-fuzz-<name>-<process id>, emptied first.
  explicit FuzzScratch(const char *name);
  ~FuzzScratch();
  FuzzScratch(const FuzzScratch &) = delete;
  FuzzScratch &operator=(const FuzzScratch &) = delete;

  const std::string &dir() const { return root; }
  // Writes the bytes to <dir>/<relative> (parents made) and returns the full path.
  std::string write(const std::string &relative, const std::uint8_t *data, std::size_t size) const;

  // Sets name to value unless the environment already has it (a run outside scripts/fuzz.sh).
  static void defaultEnvironment(const char *name, const char *value);

 private:
  std::string root;
};

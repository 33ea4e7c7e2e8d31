// orvex dump: the JSON form of a host library, byte for byte the library file a JSON library of
// the same cells is, to read, review and diff. A database is read a cell at a time.
#pragma once

#include <functional>
#include <string>

#include "ToolJob.h"

class LibraryStore;
class ToolContext;

class DumpJob : public ToolJob {
 public:
  DumpJob();
  void addOptions(CLI::App &command) override;

  std::string libraryPath;
  std::string libraryName;  // empty: the library's own
  std::string outFile;      // empty: standard output

  // 0 written, 1 the output could not be written (an earlier file left as it was). Throws
  // ToolError when the library cannot be read.
  int run(ToolContext &context) const override;

 private:
  // The text, a piece at a time, to write; false when a piece could not be written.
  static bool writeText(LibraryStore &store, const std::function<bool(const std::string &)> &write);
};

// orvex export: the symbols of a cell of a host library file written as a vendor component under
// DIR/<cell>/, with the electrical part as its map file; with --all every cell of the library.
#pragma once

#include <string>

#include "ToolJob.h"

class KxStatus;
class LibraryStore;
class TqLibDMPI;
class ToolContext;

class ExportJob : public ToolJob {
 public:
  ExportJob();
  void addOptions(CLI::App &command) override;

  std::string libraryPath;
  std::string libraryName;  // empty: the file's library
  std::string cell;
  bool all = false;  // every cell of the library, each under DIR/<cell>/
  std::string outDir;
  std::string part;  // empty: the cell's name

  // 0 done, 1 the export (of a cell, with --all) failed. Throws ToolError (nothing written).
  int run(ToolContext &context) const override;

  // One export as the host runs it; false when the visitor's status failed.
  static bool exportCell(TqLibDMPI &dmpi, const std::string &library, const std::string &cell,
                         const std::string &part, const std::string &outDir, KxStatus &status);
  // False when this build has no export (the system's writer is missing).
  static bool isAvailable();
  // The name a cell's directory or a part's map file is written under.
  static std::string getComponentName(const std::string &name);

 private:
  int runAll(ToolContext &context, LibraryStore &store) const;
};

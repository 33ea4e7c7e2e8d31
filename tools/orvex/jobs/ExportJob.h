// orvex export: the symbols of a cell of a host library file written as a vendor component under
// DIR/<cell>/, with the electrical part as its map file; with --all every cell of the library.
#pragma once

#include <string>
#include <vector>

#include "ToolJob.h"

class CellFileNames;
class LibraryStore;
class ResultTable;
class TqCell;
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

 private:
  // The names of the library's cells, judged together.
  static CellFileNames judgeNames(const LibraryStore &store);
  static std::string describeRemoved(const std::vector<std::string> &removed);
  struct AllTally;
  int runAll(ToolContext &context, LibraryStore &store) const;
  // Exports one cell for --all: its row of the table and its share of the tally.
  void exportEach(ToolContext &context, LibraryStore &store, TqCell *exportedCell,
                  ResultTable &table, AllTally &tally) const;
  std::string describeAll(ToolContext &context, int cellCount, const AllTally &tally) const;
};

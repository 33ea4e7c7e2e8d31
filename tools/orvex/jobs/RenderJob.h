// orvex render: the symbols of a cell of a host library file drawn as an SVG picture; with --all
// every cell's picture, DIR/<cell>.svg, and the pages showing them all, DIR/index.html first.
#pragma once

#include <nlohmann/json.hpp>
#include <string>

#include "ToolJob.h"

class GalleryPage;
class LibraryStore;
class ResultTable;
class ToolContext;
class TqCell;

class RenderJob : public ToolJob {
 public:
  RenderJob();
  void addOptions(CLI::App &command) override;

  std::string libraryPath;
  std::string libraryName;  // empty: the file's library
  std::string cell;
  bool all = false;  // every cell, into the directory outFile
  std::string outFile;
  std::string symbol;  // empty: every symbol of the cell

  // 0 done, 1 a cell of --all could not be drawn or the page not written. Throws ToolError
  // (nothing written).
  int run(ToolContext &context) const override;

 private:
  struct AllTally;
  int runAll(ToolContext &context, LibraryStore &store) const;
  // Draws one cell for --all: its picture, its place on the page, its row of the table.
  void drawEach(ToolContext &context, LibraryStore &store, const TqCell &found, GalleryPage &page,
                ResultTable &table, AllTally &tally) const;
  // Returns why the picture was not written, empty when it was.
  static std::string drawPicture(const nlohmann::json &dumped, const std::string &picture);
};

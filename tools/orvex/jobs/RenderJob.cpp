/*
 * Draws cells of a library file as SVG, either one cell to a file or standard output, or every
 * cell into a directory with a gallery page. For one cell, run() dumps it to JSON, renders that
 * and writes the result. With --all it hands over to runAll(), which passes each cell to
 * drawEach(), and that in turn to drawPicture(); an AllTally, the gallery page and the result
 * table collect the outcomes. A cell that cannot be drawn there is reported and the others go on,
 * with exit code 1 at the end.
 */
#include "RenderJob.h"

#include <CLI/CLI.hpp>
#include <map>
#include <stdexcept>

#include "CellFileNames.h"
#include "GalleryPage.h"
#include "LibraryStore.h"
#include "ProgressBar.h"
#include "ResultTable.h"
#include "StandardOutput.h"
#include "SvgRenderer.h"
#include "ToolContext.h"
#include "ToolError.h"
#include "ToolPaths.h"
#include "TqCell.h"
#include "TqLibrary.h"
#include "WriteError.h"

RenderJob::RenderJob()
    : ToolJob("render", "draw the symbols of a cell of a host library file as SVG") {}

void RenderJob::addOptions(CLI::App &command) {
  command.add_option("--library", libraryPath, "host library file")->required()->type_name("FILE");
  CLI::Option *cellOption = command.add_option("--cell", cell, "cell to draw")->type_name("NAME");
  CLI::Option *allOption = command.add_flag(
      "--all", all, "every cell: DIR/<cell>.svg and the gallery of them all, DIR/index.html");
  // The exclusion rules out both options together; the callback below rules out neither, so run()
  // can take all as the whole choice between its two modes.
  cellOption->excludes(allOption);
  addOutOption(command, outFile, "SVG file, - for standard output; with --all the directory", false)
      ->required()
      ->type_name("FILE.svg|DIR");
  command.add_option("--symbol", symbol, "one symbol, by host or vendor name (default: all)")
      ->type_name("NAME")
      ->excludes(allOption);
  command.add_option("--name", libraryName, "library name (default: the file's)")->type_name("LIB");
  // Runs during parsing, after this function has returned, so the option pointers are captured by
  // value; CLI11 keeps the options themselves in the command.
  command.callback([cellOption, allOption] {
    if (cellOption->count() == 0 && allOption->count() == 0) {
      throw CLI::RequiredError("--cell or --all");
    }
  });
}

int RenderJob::run(ToolContext &context) const {
  if (all && outFile == "-") {
    throw ToolError("--all writes a directory of pictures, not standard output");
  }
  LibraryStore store(libraryPath);
  store.openExisting(libraryName);
  if (all) return runAll(context, store);
  // A null dump is how an unknown cell name shows. It is tested before the output path is looked
  // at, so a mistyped name leaves the output file alone.
  const nlohmann::json dumped = store.dumpCell(cell);
  if (dumped.is_null()) {
    throw ToolError("the library \"" + store.getName() + "\" has no cell \"" + cell + "\"");
  }
  const bool toStandardOutput = outFile == "-";
  // Checked before rendering, so an unusable path ends the run before any drawing is done.
  if (!toStandardOutput) ToolPaths::checkWritableFile(outFile);
  const std::string svg = SvgRenderer().render(dumped, symbol);
  bool written = true;
  if (toStandardOutput) {
    StandardOutput::write(svg);
  } else {
    try {
      // Only a WriteError is turned into a reported failure, with the summary still printed and
      // exit code 1; other exceptions leave run().
      ToolPaths::writeFileAtomically(outFile, svg);
    } catch (const WriteError &error) {
      context.reportFailure(error.what());
      written = false;
    }
  }
  // These counts are of the whole cell, so when --symbol is given the summary names that symbol
  // instead of using the symbol count.
  const LibraryStore::Counts counts = LibraryStore::countCell(dumped);
  context.printSummary(
      "render", "cell \"" + cell + "\": " +
                    (symbol.empty() ? ToolContext::count(counts.symbols, "symbol", "symbols")
                                    : "symbol " + symbol) +
                    ", " + context.messageCount() +
                    (!written ? "; " + outFile + " not written"
                              : "; drawn to " +
                                    (toStandardOutput ? std::string("standard output") : outFile)));
  return written ? 0 : 1;
}

// What the drawing of every cell adds up.
struct RenderJob::AllTally {
  // Added up for each cell dumped, whether or not its picture could be written.
  LibraryStore::Counts total;
  int drawn = 0;
  CellFileNames names;  // of every cell's picture, judged together
};

// Draws every cell of the opened store into the directory named by outFile. The result is 0 only
// if each cell was drawn and the gallery reported no failed page.
int RenderJob::runAll(ToolContext &context, LibraryStore &store) const {
  const std::string &outDir = outFile;
  ToolPaths::makeOutputDirectory(outDir);
  const std::vector<std::string> cells = store.getCellNames();
  const int cellCount = static_cast<int>(cells.size());

  ResultTable table = ResultTable::forCells({});
  GalleryPage page(store.getName(), libraryPath, outDir);
  AllTally tally;
  // All names go in before the first cell is drawn, because a verdict on one name depends on the
  // others: a clash has to be known at the first of two cells, not only at the second.
  for (const std::string &held : cells) tally.names.add(held, ".svg");
  ProgressBar progress(cellCount, !context.isQuiet());
  // A cell at a time: a database's cell is let go once it is drawn.
  for (int i = 0; i < cellCount; ++i) {
    const std::string &cellName = cells[static_cast<std::size_t>(i)];
    progress.update(i, cellName);
    const TqCell *drawn = store.findCell(cellName);
    if (drawn != nullptr) drawEach(context, store, *drawn, page, table, tally);
    // drawn may point to nothing after this, so whatever the page, table and tally need is taken
    // from the cell inside drawEach().
    store.releaseCell(cellName);
  }
  progress.update(cellCount, "gallery pages");

  const std::vector<std::string> pageFailures = page.finish();
  for (const std::string &pageFailure : pageFailures) context.reportFailure(pageFailure);
  const std::string pagePath = page.getIndexPath();

  const int drawn = tally.drawn;
  // Taken as the remainder, so a cell that findCell() did not return counts as failed too: of 5
  // cells with 4 drawn, 1 failed.
  const int failed = cellCount - drawn;
  std::string summary = ToolContext::count(cellCount, "cell", "cells") + ": " +
                        std::to_string(drawn) + " drawn, " + std::to_string(failed) + " failed; " +
                        ToolContext::count(tally.total.symbols, "symbol", "symbols") + ", " +
                        context.messageCount() + "; ";
  summary += drawn == 1 ? "1 picture" : std::to_string(drawn) + " pictures";
  summary += " written to " + outDir;
  summary += ", page " + pagePath;
  if (!page.isIndexWritten()) {
    summary += " not written";
  } else if (!pageFailures.empty()) {
    summary += ", " + std::to_string(pageFailures.size()) + " of its " +
               std::to_string(page.getCellsPageCount()) + " cells pages not written";
  }
  // The progress bar is ended before the table and the summary are printed.
  progress.finish();
  context.printTable(table.format());
  context.printSummary("render", summary);
  return failed == 0 && pageFailures.empty() ? 0 : 1;
}

// Handles one cell from dump to table row. A failure is carried as text, empty meaning drawn, and
// the cell still gets its gallery entry and its row, so both show what went wrong.
void RenderJob::drawEach(ToolContext &context, LibraryStore &store, const TqCell &found,
                         GalleryPage &page, ResultTable &table, AllTally &tally) const {
  const std::string cellName = found.getName() != nullptr ? found.getName()->c_str() : "";
  const nlohmann::json dumped = store.dumpCell(cellName);
  const LibraryStore::Counts counts = LibraryStore::countCell(dumped);
  tally.total += counts;
  const std::string fileName = CellFileNames::spell(cellName) + ".svg";
  const std::string picture = outFile + "/" + fileName;
  // A warning is reported and the cell is still drawn; a refusal becomes the failure text and
  // drawPicture() is not called, so no file is written under that name.
  const CellFileNames::Verdict named = tally.names.judgeCell(cellName);
  if (!named.warning.empty()) {
    context.reportWarning("cell \"" + cellName + "\": " + picture + ": " + named.warning);
  }
  const std::string failure = !named.refusal.empty()
                                  ? "cannot write " + picture + ": " + named.refusal
                                  : drawPicture(dumped, picture);
  if (failure.empty()) {
    ++tally.drawn;
  } else {
    context.reportFailure("cell \"" + cellName + "\": " + failure);
  }
  // The page gets the bare file name, not the path with the directory; for a failed cell it is
  // empty and the reason goes along instead.
  page.addCell(dumped, GalleryPage::getRegistrations(found), failure.empty() ? fileName : "",
               failure);
  table.addRow({cellName, failure.empty() ? "drawn" : "failed", std::to_string(counts.symbols),
                std::to_string(counts.pins), std::to_string(counts.graphics),
                std::to_string(counts.parts), failure});
}

// Returns an empty string on success, else the reason. Rendering is inside the try as well, so a
// runtime_error from the renderer fails this cell alone and not the whole run.
std::string RenderJob::drawPicture(const nlohmann::json &dumped, const std::string &picture) {
  try {
    ToolPaths::checkWritableFile(picture);
    ToolPaths::writeFileAtomically(picture, SvgRenderer().render(dumped, ""));
  } catch (const std::runtime_error &error) {  // ToolError or WriteError: this cell failed
    return error.what();
  }
  return std::string();
}

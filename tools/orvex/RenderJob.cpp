#include "RenderJob.h"

#include <CLI/CLI.hpp>

#include "LibraryStore.h"
#include "StandardOutput.h"
#include "SvgRenderer.h"
#include "ToolContext.h"
#include "ToolError.h"
#include "ToolPaths.h"

RenderJob::RenderJob()
    : ToolJob("render", "draw the symbols of a cell of a host library file as SVG") {}

void RenderJob::addOptions(CLI::App &command) {
  command.add_option("--library", libraryPath, "host library file")->required()->type_name("FILE");
  command.add_option("--cell", cell, "cell to draw")->required()->type_name("NAME");
  addOutOption(command, outFile, "SVG file, - for standard output", false)
      ->required()
      ->type_name("FILE.svg");
  command.add_option("--symbol", symbol, "one symbol, by host or vendor name (default: all)")
      ->type_name("NAME");
  command.add_option("--name", libraryName, "library name (default: the file's)")
      ->type_name("LIB");
}

int RenderJob::run(ToolContext &context) const {
  LibraryStore store(libraryPath);
  store.openExisting(libraryName);
  const nlohmann::json dumped = store.dumpCell(cell);
  if (dumped.is_null()) {
    throw ToolError("the library \"" + store.getName() + "\" has no cell \"" + cell + "\"");
  }
  const bool toStandardOutput = outFile == "-";
  if (!toStandardOutput) ToolPaths::checkWritableFile(outFile);
  const std::string svg = SvgRenderer().render(dumped, symbol);
  if (toStandardOutput) {
    StandardOutput::write(svg);
  } else {
    ToolPaths::writeFileAtomically(outFile, svg);
  }
  const LibraryStore::Counts counts = LibraryStore::countCell(dumped);
  context.printSummary("render", "cell \"" + cell + "\": " +
                                     (symbol.empty() ? ToolContext::count(counts.symbols, "symbol",
                                                                          "symbols")
                                                     : "symbol " + symbol) +
                                     ", " + context.messageCount() + "; drawn to " +
                                     (toStandardOutput ? std::string("standard output") : outFile));
  return 0;
}

#include "RenderJob.h"

#include "LibraryStore.h"
#include "SvgRenderer.h"
#include "ToolContext.h"
#include "ToolError.h"
#include "ToolPaths.h"

int RenderJob::run(ToolContext &context) const {
  LibraryStore store(libraryPath);
  store.openExisting(libraryName);
  const nlohmann::json dumped = store.dumpCell(cell);
  if (dumped.is_null()) {
    throw ToolError("the library \"" + store.getName() + "\" has no cell \"" + cell + "\"");
  }
  if (ToolPaths::isDirectory(outFile)) throw ToolError("the output file " + outFile + " is a directory");
  const std::string svg = SvgRenderer().render(dumped, symbol);
  ToolPaths::writeFileAtomically(outFile, svg);
  const LibraryStore::Counts counts = LibraryStore::countCell(dumped);
  context.printSummary("render", "cell \"" + cell + "\": " +
                                     (symbol.empty() ? ToolContext::count(counts.symbols, "symbol",
                                                                          "symbols")
                                                     : "symbol " + symbol) +
                                     ", " + context.messageCount() + "; drawn to " + outFile);
  return 0;
}

/*
 * Exports one cell of a host library file through OrvexWriterVisitor, which is compiled in only
 * when its header is found. The run opens the library, checks that the cell and a given part
 * exist, and only then makes the output directory and calls exportCell. The visitor's status and
 * the data model's are both shown afterwards, and the summary joins counts taken from the library
 * with the outcome.
 */
#include "ExportJob.h"

#include <CLI/CLI.hpp>
#include <filesystem>
#include <system_error>

#include "KxStatus.h"
#include "KxString.h"
#include "LibraryStore.h"
#include "TqCell.h"
#include "TqLibDMPI.h"
#include "ToolContext.h"
#include "ToolError.h"
#include "ToolPaths.h"

#if __has_include("OrvexWriterVisitor.h")
#include "OrvexWriterVisitor.h"
#define ORVEX_TOOL_HAS_EXPORT 1
#else
// Defined as 0 rather than left undefined, because isAvailable uses the macro as a value.
#define ORVEX_TOOL_HAS_EXPORT 0
#endif

ExportJob::ExportJob() : ToolJob("export", "export a cell of a host library file as a component") {}

void ExportJob::addOptions(CLI::App &command) {
  command.add_option("--library", libraryPath, "host library file")->required()->type_name("FILE");
  command.add_option("--cell", cell, "cell to export")->required()->type_name("NAME");
  // A component is a directory: it cannot go to standard output.
  addOutOption(command, outDir, "the component is written to DIR/<cell>/", false)
      ->required()
      ->check(CLI::Validator(
          [](const std::string &value) {
            // For CLI11 a returned text is the refusal, and an empty one means that the value is
            // accepted.
            return value == "-" ? std::string("a component is a directory, not standard output")
                                : std::string();
          },
          std::string()))
      ->type_name("DIR");
  command.add_option("--name", libraryName, "library name (default: the file's)")
      ->type_name("LIB");
  command.add_option("--part", part, "electrical part written as the map file (default: the cell)")
      ->type_name("NAME");
}

bool ExportJob::isAvailable() { return ORVEX_TOOL_HAS_EXPORT != 0; }

bool ExportJob::exportCell(TqLibDMPI &dmpi, const std::string &library, const std::string &cell,
                           const std::string &part, const std::string &outDir, KxStatus &status) {
#if ORVEX_TOOL_HAS_EXPORT
  // The visitor takes pointers to these strings, so they are locals that last until write has
  // returned.
  KxString directory(outDir.c_str());
  KxString libraryText(library.c_str());
  KxString cellText(cell.c_str());
  KxString partText(part.c_str());
  dmpi.getStatus()->reset();
  OrvexWriterVisitor visitor(&directory, &libraryText, &cellText, &partText, &dmpi, &status);
  KxStatus *result = visitor.write(&status);
  // A null result counts as no failure; a status that is returned has to succeed as well as the
  // one passed in.
  return status.isSuccess(1) && (result == nullptr || result->isSuccess(1));
#else
  (void)dmpi;
  (void)library;
  (void)cell;
  (void)part;
  (void)outDir;
  status.markFailure();
  throw ToolError("this build of orvex has no export");
#endif
}

int ExportJob::run(ToolContext &context) const {
  // Asked before the library is opened, so that a build without the writer ends here.
  if (!isAvailable()) throw ToolError("this build of orvex has no export");
  LibraryStore store(libraryPath);
  store.openExisting(libraryName);
  TqCell *found = store.findCell(cell);
  if (!found) {
    throw ToolError("the library \"" + store.getName() + "\" has no cell \"" + cell + "\"");
  }
  // Only a part given with --part must exist. Without it the cell's name is used unchecked, and
  // the summary below names a map file only when one is found.
  const std::string partName = part.empty() ? cell : part;
  if (!part.empty() && !found->findPart(part.c_str())) {
    throw ToolError("the cell \"" + cell + "\" has no electrical part \"" + part + "\"");
  }
  ToolPaths::makeOutputDirectory(outDir);

  KxStatus status;
  const bool done = exportCell(store.getDmpi(), store.getName(), cell, partName, outDir, status);
  context.getMessages().showStatus(status);
  context.getMessages().showStatus(*store.getDmpi().getStatus());

  // Counted from the cell in the library, not from the files written, so a failed export has its
  // counts too.
  const LibraryStore::Counts counts = LibraryStore::countCell(store.dumpCell(cell));
  const std::string component = outDir + "/" + cell;
  const std::string map = component + "/" + partName + ".map";
  std::string summary = "cell \"" + cell + "\": " +
                        ToolContext::count(counts.symbols, "symbol", "symbols") + ", " +
                        ToolContext::count(counts.pins, "pin", "pins") + ", " +
                        ToolContext::count(counts.graphics, "graphic", "graphics") + ", " +
                        context.messageCount();
  if (!done) {
    context.printSummary("export", summary + "; the export failed");
    return 1;
  }
  summary += "; component written to " + component;
  if (ToolPaths::isFile(map)) summary += ", map file " + map;
  context.printSummary("export", summary);
  return 0;
}

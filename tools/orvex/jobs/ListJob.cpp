/*
 * Opens an existing library file, turns each cell into a CellListing and writes the listings in
 * one go, followed by a summary of totals. The cells come from one of two sources: a database
 * store gives ready summaries and counts, while for other files the cells are walked and counted
 * in memory. Both feed the same show lambda, so the output has one form.
 */
#include "ListJob.h"

#include <CLI/CLI.hpp>

#include "CellListing.h"
#include "LibraryStore.h"
#include "StandardOutput.h"
#include "ToolContext.h"
#include "ToolError.h"
#include "TqCell.h"
#include "TqLibrary.h"

ListJob::ListJob() : ToolJob("list", "list the cells of a host library file") {}

void ListJob::addOptions(CLI::App &command) {
  command.add_option("--library", libraryPath, "host library file")->required()->type_name("FILE");
  command.add_option("--name", libraryName, "library name (default: the file's)")->type_name("LIB");
  JsonRecords::addFormatOption(command, format);
}

int ListJob::run(ToolContext &context) const {
  // Only read: no lock, like render and export (docs/cli.md).
  LibraryStore store(libraryPath);
  store.openExisting(libraryName);
  const TqLibrary *library = store.getLibrary();
  if (library == nullptr) throw ToolError("the library file " + libraryPath + " holds no library");

  JsonRecords records("list");
  std::string text;
  LibraryStore::Counts counts;
  long cellCount = 0;
  // Captures by reference: each call adds to records or text, never both, and raises cellCount,
  // which the summary reports.
  const auto show = [&](const CellListing &listing) {
    if (format == JsonRecords::Format::Json) {
      records.add(listing.toJson());
    } else {
      text += listing.toText() + "\n";
    }
    ++cellCount;
  };
  if (store.isDatabase()) {
    // From the lines kept beside the cells: no cell is decoded.
    for (const TqLibraryStore::CellEntry &entry : store.listCells()) {
      // With exceptions turned off, a summary that does not parse gives a discarded JSON value
      // instead of ending the listing with a throw.
      show(CellListing(nlohmann::json::parse(entry.summary, nullptr, false)));
      counts += {entry.symbols, entry.pins, entry.graphics, entry.parts};
    }
  }
  // The isDatabase() test in the condition makes this loop the alternative to the one above;
  // without it a database's cells could be listed and counted twice.
  for (int c = 0; c < library->getCellCount() && !store.isDatabase(); ++c) {
    TqCell *cell = library->getCellAt(c);
    show(CellListing(*cell));
    counts += LibraryStore::countCell(cell);
  }
  StandardOutput::write(format == JsonRecords::Format::Json ? records.dump() : text);

  context.printSummary("list", ToolContext::count(cellCount, "cell", "cells") + ", " +
                                   ToolContext::count(counts.symbols, "symbol", "symbols") + ", " +
                                   ToolContext::count(counts.pins, "pin", "pins") + ", " +
                                   ToolContext::count(counts.parts, "part", "parts") + ", " +
                                   context.messageCount() + "; library \"" + store.getName() +
                                   "\" in " + libraryPath);
  return 0;
}

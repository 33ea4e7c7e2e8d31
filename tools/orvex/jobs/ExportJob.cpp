/*
 * Writes cells of a library as component directories, one cell through run() or every cell through
 * runAll(). Both open the library, gather the names of its cells and hand each cell to
 * ComponentExport::exportComponent, then show the messages of two statuses: the one passed to the
 * call and the one the store's interface keeps. run() tells its result in a summary line. runAll()
 * passes an AllTally and a ResultTable through exportEach(), once per cell, and prints both at the
 * end; a cell that fails does not stop the others.
 */
#include "ExportJob.h"

#include <CLI/CLI.hpp>

#include "CellFileNames.h"
#include "ComponentExport.h"
#include "KxStatus.h"
#include "KxString.h"
#include "LibraryStore.h"
#include "OrvexWriterVisitor.h"
#include "ProgressBar.h"
#include "ResultTable.h"
#include "ToolContext.h"
#include "ToolError.h"
#include "ToolPaths.h"
#include "TqCell.h"
#include "TqLibrary.h"

namespace {

// The messages shown say why a cell failed; the table repeats the first. A failure no message
// gives is reported here.
std::string failureReason(ToolContext &context, const KxStatus &status, LibraryStore &store,
                          const ComponentExport::CellExport &exported,
                          const std::string &cellName) {
  // The reason is the first text found, in this order: the call's status, the store's status, the
  // failure the export returned, a fixed sentence. It is thus not empty when it reaches the table.
  std::string reason = ToolContext::getFirstMessage(status);
  if (reason.empty()) reason = ToolContext::getFirstMessage(*store.getDmpi().getStatus());
  // Reported even when a message already gave the reason, because the export returns this text
  // apart from the messages.
  if (!exported.failure.empty()) {
    context.reportFailure("cell \"" + cellName + "\": " + exported.failure);
    if (reason.empty()) reason = exported.failure;
  }
  if (reason.empty()) {
    reason = "the export failed without a message";
    context.reportFailure("cell \"" + cellName + "\": " + reason);
  }
  return reason;
}

}  // namespace

ExportJob::ExportJob() : ToolJob("export", "export a cell of a host library file as a component") {}

void ExportJob::addOptions(CLI::App &command) {
  command.add_option("--library", libraryPath, "host library file")->required()->type_name("FILE");
  CLI::Option *cellOption = command.add_option("--cell", cell, "cell to export")->type_name("NAME");
  CLI::Option *allOption =
      command.add_flag("--all", all, "export every cell of the library, each under DIR/<cell>/");
  // CLI11 applies an exclusion in both directions, so giving both options is refused. The callback
  // below refuses giving neither, which leaves exactly one.
  cellOption->excludes(allOption);
  // A component is a directory: it cannot go to standard output.
  addOutOption(command, outDir, "the component is written to DIR/<cell>/", false)
      ->required()
      ->check(CLI::Validator(
          [](const std::string &value) {
            // A CLI11 validator refuses a value by returning a text and accepts it by returning an
            // empty one.
            return value == "-" ? std::string("a component is a directory, not standard output")
                                : std::string();
          },
          std::string()))
      ->type_name("DIR");
  command.add_option("--name", libraryName, "library name (default: the file's)")->type_name("LIB");
  command.add_option("--part", part, "electrical part written as the map file (default: the cell)")
      ->type_name("NAME")
      ->excludes(allOption);
  // The option pointers are captured by value: the callback runs at parsing, after this method has
  // returned. The options themselves belong to the command.
  command.callback([cellOption, allOption] {
    if (cellOption->count() == 0 && allOption->count() == 0) {
      throw CLI::RequiredError("--cell or --all");
    }
  });
}

int ExportJob::run(ToolContext &context) const {
  LibraryStore store(libraryPath);
  store.openExisting(libraryName);
  if (all) return runAll(context, store);
  TqCell *found = store.findCell(cell);
  if (!found) {
    throw ToolError("the library \"" + store.getName() + "\" has no cell \"" + cell + "\"");
  }
  // A part the user names has to exist. The default, a part with the cell's own name, may be
  // missing, and the export then goes on without this check.
  const std::string partName = part.empty() ? cell : part;
  if (!part.empty() && !found->findPart(part.c_str())) {
    throw ToolError("the cell \"" + cell + "\" has no electrical part \"" + part + "\"");
  }
  // Made after the cell and the part are found, so that a mistyped name leaves no new directory
  // behind.
  ToolPaths::makeOutputDirectory(outDir);

  // These two paths serve the summary. The export gets outDir and the names instead, so a change
  // in how it lays out files has to be followed here.
  const std::string component = outDir + "/" + ComponentExport::getComponentName(cell);
  const std::string map = component + "/" + ComponentExport::getComponentName(partName) + ".map";
  // Kept for the failure summary, which should not speak of an unwritten map file when the cell
  // had no part for one.
  const bool hasPart = found->findPart(partName.c_str()) != nullptr;
  KxStatus status;
  const ComponentExport::CellExport written =
      ComponentExport::exportComponent(store, found, partName, outDir, judgeNames(store), status);
  if (!written.warning.empty()) context.reportWarning("cell \"" + cell + "\": " + written.warning);
  const bool done = written.done;
  const int symbolFiles = written.symbolFiles;
  const bool mapWritten = written.mapWritten;
  context.getMessages().showStatus(status);
  context.getMessages().showStatus(*store.getDmpi().getStatus());
  if (!written.failure.empty()) context.reportFailure("cell \"" + cell + "\": " + written.failure);

  // Counts what the cell holds, not what was written: a cell with 3 symbols whose export stopped
  // after the first is told as 1 symbol file of 3 symbols.
  const LibraryStore::Counts counts = LibraryStore::countCell(store.findCell(cell));
  std::string summary =
      "cell \"" + cell + "\": " + ToolContext::count(symbolFiles, "symbol file", "symbol files") +
      " of " + ToolContext::count(counts.symbols, "symbol", "symbols") + ", " +
      ToolContext::count(counts.pins, "pin", "pins") + ", " +
      ToolContext::count(counts.graphics, "graphic", "graphics") + ", " + context.messageCount();
  // Three states are told apart: the files were written but old ones could not be removed, some
  // files were written, or none were. In the last case the component path is not mentioned.
  if (!done) {
    summary += "; the export failed";
    if (written.filesWritten) {
      summary += ", " + component + " written but not rid of the files the cell no longer has";
    } else if (symbolFiles > 0 || mapWritten) {
      summary += ", " + component + " partly written";
    }
    if (hasPart && !mapWritten) summary += ", map file " + map + " not written";
    context.printSummary("export", summary);
    return 1;
  }
  summary += "; component written to " + component;
  if (mapWritten) summary += ", map file " + map;
  // Says which files went, since an export into an existing component directory can delete from
  // it.
  if (!written.removed.empty()) summary += "; " + describeRemoved(written.removed);
  context.printSummary("export", summary);
  return 0;
}

CellFileNames ExportJob::judgeNames(const LibraryStore &store) {
  // Every cell of the library, also for one cell: another exported before may meet its name.
  CellFileNames names;
  for (const std::string &held : store.getCellNames()) names.add(held);
  return names;
}

std::string ExportJob::describeRemoved(const std::vector<std::string> &removed) {
  std::string text = "removed " +
                     ToolContext::count(static_cast<long>(removed.size()), "file", "files") +
                     " the cell no longer has:";
  // The first name follows the colon after a space, later ones after a comma: a and b end the text
  // as ": a, b".
  for (std::size_t i = 0; i < removed.size(); ++i) text += (i == 0 ? " " : ", ") + removed[i];
  return text;
}

// What the export of every cell adds up.
struct ExportJob::AllTally {
  LibraryStore::Counts total;
  int written = 0;
  int removedFiles = 0;
  std::string removals;  // a line per cell that had files removed, after the table
  CellFileNames names;   // of every cell, judged together
};

int ExportJob::runAll(ToolContext &context, LibraryStore &store) const {
  ToolPaths::makeOutputDirectory(outDir);
  const std::vector<std::string> cells = store.getCellNames();
  const int cellCount = static_cast<int>(cells.size());
  ResultTable table = ResultTable::forCells({"messages"});
  AllTally tally;
  // Judged once for the run and shared by the cells, where run() does it for its single one.
  tally.names = judgeNames(store);
  ProgressBar progress(cellCount, !context.isQuiet());
  // A cell at a time: a database's cell is let go once it is written.
  for (int i = 0; i < cellCount; ++i) {
    const std::string &cellName = cells[static_cast<std::size_t>(i)];
    progress.update(i, cellName);
    TqCell *exported = store.findCell(cellName);
    // A cell that cannot be found gets no row in the table. It still counts as failed, since
    // failures are the cells not counted as written.
    if (exported != nullptr) exportEach(context, store, exported, table, tally);
    // The exported pointer must not be used after this; the next round looks up its own cell.
    store.releaseCell(cellName);
  }
  progress.finish();
  const int failed = cellCount - tally.written;
  // The removal lines are joined to the table, so that they follow it and do not break up its
  // rows.
  context.printTable(table.format() + tally.removals);
  context.printSummary("export", describeAll(context, cellCount, tally));
  return failed == 0 ? 0 : 1;
}

void ExportJob::exportEach(ToolContext &context, LibraryStore &store, TqCell *exportedCell,
                           ResultTable &table, AllTally &tally) const {
  const KxString *held = exportedCell->getName();
  // A cell without a name is handled under an empty one rather than reading through a null
  // pointer.
  const std::string cellName = held != nullptr ? held->c_str() : "";
  // Taken before the cell shows anything. Its row gets the difference: 12 before and 15 after
  // gives 3 messages.
  const int messagesBefore = context.getMessages().getShownCount();
  KxStatus status;
  const ComponentExport::CellExport exported =
      ComponentExport::exportComponent(store, exportedCell, cellName, outDir, tally.names, status);
  if (!exported.warning.empty()) {
    context.reportWarning("cell \"" + cellName + "\": " + exported.warning);
  }
  const bool done = exported.done;
  context.getMessages().showStatus(status);
  context.getMessages().showStatus(*store.getDmpi().getStatus());
  std::string reason;
  if (!done) {
    // Comes before the row is added, as it may report a failure of its own besides finding the
    // reason.
    reason = failureReason(context, status, store, exported, cellName);
  } else {
    ++tally.written;
    tally.removedFiles += static_cast<int>(exported.removed.size());
    if (!exported.removed.empty()) {
      tally.removals += "cell \"" + cellName + "\": " + describeRemoved(exported.removed) + "\n";
    }
  }
  const LibraryStore::Counts counts = LibraryStore::countCell(store.findCell(cellName));
  // Added for a failed cell as well: the totals tell what the cells hold, while written counts the
  // successes.
  tally.total += counts;
  table.addRow({cellName, done ? "written" : "failed", std::to_string(counts.symbols),
                std::to_string(counts.pins), std::to_string(counts.graphics),
                std::to_string(counts.parts),
                std::to_string(context.getMessages().getShownCount() - messagesBefore), reason});
}

std::string ExportJob::describeAll(ToolContext &context, int cellCount,
                                   const AllTally &tally) const {
  // Failures are derived, not counted: 5 cells with 3 written gives 2 failed, the same sum
  // runAll() bases its exit code on.
  const int written = tally.written;
  const LibraryStore::Counts &total = tally.total;
  return ToolContext::count(cellCount, "cell", "cells") + ": " + std::to_string(written) +
         " written, " + std::to_string(cellCount - written) + " failed; " +
         ToolContext::count(total.symbols, "symbol", "symbols") + ", " +
         ToolContext::count(total.pins, "pin", "pins") + ", " +
         ToolContext::count(total.graphics, "graphic", "graphics") + ", " + context.messageCount() +
         "; " +
         (written == 1 ? std::string("1 component") : std::to_string(written) + " components") +
         " written under " + outDir +
         (tally.removedFiles > 0
              ? "; removed " + ToolContext::count(tally.removedFiles, "file", "files") +
                    " the cells no longer have"
              : std::string());
}

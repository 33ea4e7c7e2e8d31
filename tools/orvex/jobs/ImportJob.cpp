/*
 * Imports components into a library and saves them together at the end. run() plans the items,
 * locks and opens the library, sets aside unchanged items, imports the rest here or in worker
 * processes, and puts the outcomes back in the order of the items. A Tally then collects counts,
 * failures and JSON records, and goes through noteGoneCells() and describeTally() to save(). The
 * ways out of save() go through finish(), which writes the output and returns the exit code. A
 * failed item does not stop the import of later ones; save() decides what it means for the
 * library.
 */
#include "ImportJob.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "CellFileNames.h"
#include "ComponentImport.h"
#include "FindingPrinter.h"
#include "ImportPlan.h"
#include "ImportSource.h"
#include "KxStatus.h"
#include "LibraryStore.h"
#include "NumberOption.h"
#include "ParallelImport.h"
#include "ProgressBar.h"
#include "StandardError.h"
#include "StandardOutput.h"
#include "ToolContext.h"
#include "ToolError.h"
#include "ToolPaths.h"

ImportJob::ImportJob() : ToolJob("import", "import components into a host library file") {}

void ImportJob::addOptions(CLI::App &command) {
  command
      .add_option("components", components,
                  "component directories, or library directories holding them")
      ->type_name("DIR...");
  command
      .add_option("--catalog", catalogFile,
                  "import every entry of the catalog that names a component directory")
      ->type_name("CATALOG_FILE");
  command.add_option("--library", libraryPath, "host library file, created when absent")
      ->required()
      ->type_name("FILE");
  command
      .add_option("--name", libraryName,
                  "library name (default: the file's library, else the file's stem)")
      ->type_name("LIB");
  ImportPlan::addCellOptions(command, cell, mapFile);
  command.add_flag("--keep-going", keepGoing,
                   "leave out a component that fails and save the others (exit 1)");
  command.add_flag("--strict", strict, "refuse a component with a check error");
  JsonRecords::addFormatOption(command, format);
  command
      .add_option("-j,--jobs", jobs,
                  "import in N worker processes, merged in the order one process takes")
      ->check(NumberOption::wholeNumber("the number of worker processes", 1, 256))
      ->type_name("N");
  // A worker's share of a --jobs run: no option of the user's.
  command.add_option("--worker-plan", workerPlan)->group("");
  command.add_flag("--update", update,
                   "leave a component whose files are those its cell was imported from "
                   "(a library database)");
  command.add_flag("--prune", prune,
                   "delete the cells whose component directory is gone (a library database)");
  command.add_flag("--no-wait", noWait,
                   "fail at once (exit 2) when another orvex holds the library file, instead of "
                   "waiting for it");
}

std::vector<ImportItem> ImportJob::planItems(ToolContext &context) const {
  // The two sources of items exclude each other, and each combination that cannot be meant is
  // refused before the library is touched.
  if (!catalogFile.empty()) {
    if (!components.empty()) {
      throw ToolError("give component directories or --catalog, not both");
    }
    if (!cell.empty() || !mapFile.empty()) {
      throw ToolError("--cell and --map name the cell of one component, not a catalog's");
    }
    return ImportPlan::fromCatalog(catalogFile, context);
  }
  // Refused here because the parser cannot require DIR...: a catalog or a worker's plan may stand
  // in its place.
  if (components.empty()) throw ToolError("no component given: give DIR... or --catalog FILE");
  return ImportPlan::fromDirectories(components, cell, mapFile);
}

int ImportJob::run(ToolContext &context) const {
  // A worker leaves before the lock below. The parent takes that lock before it starts its
  // workers, so one that asked for it as well would be up against its own parent.
  if (!workerPlan.empty()) return ParallelImport::runWorker(context, workerPlan);
  const std::vector<ImportItem> items = planItems(context);

  // With both options given, the message names --update.
  if ((update || prune) && LibraryStore::isFilePath(libraryPath)) {
    throw ToolError(std::string(update ? "--update" : "--prune") +
                    " needs a library database, which keeps where each cell came from; " +
                    libraryPath + " is a library file");
  }
  // A library file that is not there yet is checked for being writable now, before the time of an
  // import is spent on it.
  if (!ToolPaths::isFile(libraryPath)) ToolPaths::checkWritableFile(libraryPath);
  LibraryStore store(libraryPath);
  // Locked before it is opened: what is read then stays current until the save, as another orvex
  // has to wait or, with --no-wait, this one fails.
  store.lock(!noWait);
  store.openOrCreate(libraryName);

  FindingPrinter findings;
  // The workers' cells, saved as they wrote them: their files stay until the save.
  ParallelImport parallel;
  std::vector<ImportOutcome> outcomes(items.size());
  // Starts as a copy of the whole plan, since findUnchanged() returns without touching it when
  // --update is not given.
  std::vector<ImportItem> changed = items;
  findUnchanged(store, items, outcomes, changed);
  std::vector<ImportOutcome> imported = importItems(context, store, changed, findings, parallel);
  // imported has one outcome for each item in changed, in the same order, so next moves on only
  // past items that were not set aside. With A, B and C where B is unchanged, A takes imported[0]
  // and C takes imported[1].
  for (std::size_t i = 0, next = 0; i < items.size(); ++i) {
    if (outcomes[i].result != ImportOutcome::Result::Unchanged) outcomes[i] = imported[next++];
  }
  // Asked of changed, the list importItems() got, and not of items: 4 items with 3 unchanged are
  // imported in this process even with --jobs 4.
  Tally tally = tallyOutcomes(items, outcomes, isShared(changed));
  // Has to come between the tally and its description: it adds the deleted cells and the failed
  // deletions that the summary counts.
  noteGoneCells(store, tally);
  tally.summary = describeTally(items, tally);
  warnOfMeetingNames(context, store, tally.cells);
  return save(context, store, parallel, findings, tally);
}

void ImportJob::warnOfMeetingNames(ToolContext &context, const LibraryStore &store,
                                   const std::vector<std::string> &made) {
  // The workers' cells are not in the model yet: they are added by name.
  CellFileNames names;
  for (const std::string &held : store.getCellNames()) names.add(held);
  for (const std::string &cell : made) names.add(cell);
  // Warns of cells this run made. Two older cells that meet each other are not brought up, though
  // a new one meeting an old one is.
  for (const std::string &cell : made) {
    const std::string meeting = names.describeMeeting(cell);
    if (meeting.empty()) continue;
    context.reportWarning("cell \"" + CellFileNames::show(cell) + "\" of library \"" +
                          store.getName() + "\": " + meeting +
                          ": the export and render refuse them");
  }
}

void ImportJob::findUnchanged(LibraryStore &store, const std::vector<ImportItem> &items,
                              std::vector<ImportOutcome> &outcomes,
                              std::vector<ImportItem> &changed) const {
  if (!update) return;
  std::map<std::string, TqLibraryStore::CellEntry> kept;
  // std::move is just a cast here; the entry is moved from inside the assignment, after its name
  // has been copied as the key.
  for (TqLibraryStore::CellEntry &entry : store.listCells()) kept[entry.name] = std::move(entry);
  // Drops the caller's copy of the plan, to be filled again with the items that need an import.
  changed.clear();
  for (std::size_t i = 0; i < items.size(); ++i) {
    const auto found = kept.find(items[i].cell);
    // An item without a component directory has nothing to compare and goes on to the import, like
    // one whose cell is not in the library.
    if (!items[i].component.empty() && found != kept.end() &&
        ImportSource::isUnchanged(items[i], found->second.source)) {
      ImportOutcome &outcome = outcomes[i];
      outcome.result = ImportOutcome::Result::Unchanged;
      // Taken from the library's entry, so that the JSON record has its figures without an import.
      // The totals in the summary leave them out.
      outcome.symbols = found->second.symbols;
      outcome.pins = found->second.pins;
      outcome.graphics = found->second.graphics;
      outcome.parts = found->second.parts;
    } else {
      // Appended in the order of the plan, which run() relies on to match the outcomes to their
      // items.
      changed.push_back(items[i]);
    }
  }
}

void ImportJob::noteGoneCells(LibraryStore &store, Tally &tally) const {
  // Past this line the library is a database, as run() refuses both options for a library file.
  if (!update && !prune) return;
  nlohmann::ordered_json gone = nlohmann::ordered_json::array();
  for (const TqLibraryStore::CellEntry &entry : store.listCells()) {
    const std::string component = ImportSource::getComponent(entry.source);
    // A cell with no recorded component cannot have lost it, and one whose directory is still
    // there is left alone.
    if (component.empty() || ToolPaths::isDirectory(component)) continue;
    KxStatus status;
    // Deleted only when asked: a directory moved away for a while is no reason to lose a cell.
    const bool deleted = prune && store.removeCell(entry.name, status);
    StandardError::line("orvex import: cell \"" + entry.name + "\": its component directory " +
                        component + " is gone" +
                        (deleted ? ", cell deleted" : prune ? "" : "; --prune deletes the cell"));
    // A deletion that fails counts like a failed component: without --keep-going nothing is saved,
    // and with it the run still ends with 1.
    if (prune && !deleted) {
      ++tally.failed;
      tally.failures += "orvex import: failed: deleting cell \"" + entry.name +
                        "\": " + ToolContext::getFirstMessage(status) + "\n";
    }
    if (deleted) ++tally.pruned;
    gone.push_back({{"cell", entry.name}, {"component", component}, {"deleted", deleted}});
  }
  // Added even when it is empty, so that a JSON reader can tell that no cell was gone from a run
  // that did not look.
  tally.records.addField("gone", gone);
}

bool ImportJob::isShared(const std::vector<ImportItem> &items) const {
  // A single item is imported in this process whatever --jobs says. run() asks the same question
  // for the message count, so both must go by this one rule.
  return jobs > 1 && items.size() > 1;
}

std::vector<ImportOutcome> ImportJob::importItems(ToolContext &context, LibraryStore &store,
                                                  const std::vector<ImportItem> &items,
                                                  FindingPrinter &findings,
                                                  ParallelImport &parallel) const {
  // Each component is imported into a library nothing saves and moved over when it imported
  // cleanly: a failed one never touches the library's cells.
  if (isShared(items)) return parallel.run(context, store, items, jobs, strict);
  std::vector<ImportOutcome> outcomes;
  const std::string scratchLibrary = ComponentImport::makeScratchName(store, ".orvex-import");
  ProgressBar progress(static_cast<int>(items.size()), !context.isQuiet());
  for (std::size_t i = 0; i < items.size(); ++i) {
    progress.update(static_cast<int>(i), items[i].cell);
    // The outcome is stored first and then corrected in place: putImported() may turn an imported
    // one into a failed one.
    outcomes.push_back(
        ComponentImport::importItem(context, findings, store, scratchLibrary, items[i], strict));
    putImported(context, store, items[i], outcomes.back());
  }
  // The loop tells how many were done before each item: with 3 items 0, 1 and 2, so the full 3 is
  // told here.
  progress.update(static_cast<int>(items.size()), "");
  return outcomes;
}

void ImportJob::putImported(ToolContext &context, LibraryStore &store, const ImportItem &item,
                            ImportOutcome &outcome) {
  // A failed or skipped item has no cell to put.
  if (outcome.result != ImportOutcome::Result::Imported) return;
  KxStatus status;
  // A database takes the cell now, in the run's transaction: the model holds one cell at a time.
  if (store.putCell(item.cell, ImportSource::describe(item), status)) return;
  // The cell imported but the library did not take it. The outcome becomes a failure with the
  // status's first message as its reason, so that the tally, the record and save() treat it like a
  // component that failed to import.
  context.getMessages().showStatus(status);
  outcome.result = ImportOutcome::Result::Failed;
  outcome.reason = ToolContext::getFirstMessage(status);
  ++outcome.messages;
}

ImportJob::Tally ImportJob::tallyOutcomes(const std::vector<ImportItem> &items,
                                          const std::vector<ImportOutcome> &outcomes,
                                          bool shared) const {
  Tally tally;
  // A cell imported twice in one run holds what the last import made: it counts once.
  std::vector<const ImportOutcome *> lastOfCell;
  // Gives a cell's place in tally.cells and in lastOfCell, which grow together and must stay in
  // step.
  std::unordered_map<std::string, std::size_t> positionOfCell;
  for (std::size_t i = 0; i < items.size(); ++i) {
    const ImportItem &item = items[i];
    const ImportOutcome &outcome = outcomes[i];
    // Only the workers' outcomes count messages this process did not show.
    if (shared) tally.workerMessages += outcome.messages;
    if (outcome.result == ImportOutcome::Result::Unchanged) {
      ++tally.unchanged;
    } else if (outcome.result == ImportOutcome::Result::Skipped) {
      ++tally.skipped;
      // A skipped item is told at once and is no failure: it does not keep the library from being
      // saved or change the exit code.
      StandardError::line("orvex import: " + item.source + " " + outcome.reason + ": skipped");
    } else if (outcome.result != ImportOutcome::Result::Imported) {
      ++tally.failed;
      // Gathered rather than shown, so that finish() can write the failures together near the end,
      // where they are easy to find.
      tally.failures += "orvex import: failed: " + item.source + ": " + outcome.reason + "\n";
    } else {
      // emplace leaves a known cell's place as it is and returns it. For R1, C1, R1 the cells are
      // R1 and C1, and the slot of R1 ends up pointing to the third outcome.
      const auto known = positionOfCell.emplace(item.cell, tally.cells.size());
      if (known.second) {
        tally.cells.push_back(item.cell);
        lastOfCell.push_back(&outcome);
      } else {
        lastOfCell[known.first->second] = &outcome;
      }
    }
    // Each item gets a record, also a skipped one or an earlier import of a cell that a later one
    // replaced.
    tally.records.add(makeRecord(item, outcome));
  }
  for (const ImportOutcome *last : lastOfCell) {
    tally.counts.symbols += last->symbols;
    tally.counts.pins += last->pins;
    tally.counts.graphics += last->graphics;
    tally.counts.parts += last->parts;
  }
  return tally;
}

nlohmann::ordered_json ImportJob::makeRecord(const ImportItem &item, const ImportOutcome &outcome) {
  nlohmann::ordered_json record;
  record["component"] = item.component;
  record["cell"] = item.cell;
  record["symbols"] = outcome.symbols;
  record["pins"] = outcome.pins;
  record["graphics"] = outcome.graphics;
  record["parts"] = outcome.parts;
  record["messages"] = outcome.messages;
  record["status"] = ImportOutcome::getResultName(outcome.result);
  // A default-made JSON value is null, so a missing reason is not confused with an empty text.
  record["reason"] =
      outcome.reason.empty() ? nlohmann::ordered_json() : nlohmann::ordered_json(outcome.reason);
  return record;
}

std::string ImportJob::describeTally(const std::vector<ImportItem> &items, const Tally &tally) {
  // Skipped items are not counted as components; they get a note of their own in brackets.
  const long componentCount = static_cast<long>(items.size()) - tally.skipped;
  const long cellCount = static_cast<long>(tally.cells.size());
  const LibraryStore::Counts &counts = tally.counts;
  // The number of cells is told when it differs from the components imported. For example, 5
  // components with 1 failed and 1 unchanged leave 3; if two of these made the same cell, 2 is not
  // 3 and the text says "into" 2 cells. The text ends in a comma because finish() adds the number
  // of messages.
  return ToolContext::count(componentCount, "component", "components") +
         (cellCount != componentCount - tally.failed - tally.unchanged
              ? " into " + ToolContext::count(cellCount, "cell", "cells")
              : std::string()) +
         (tally.skipped > 0 ? " (" + std::to_string(tally.skipped) + " skipped)" : std::string()) +
         (tally.unchanged > 0 ? " (" + std::to_string(tally.unchanged) + " unchanged)"
                              : std::string()) +
         (tally.pruned > 0 ? " (" + ToolContext::count(tally.pruned, "cell", "cells") + " deleted)"
                           : std::string()) +
         ", " + ToolContext::count(counts.symbols, "symbol", "symbols") + ", " +
         ToolContext::count(counts.pins, "pin", "pins") + ", " +
         ToolContext::count(counts.graphics, "graphic", "graphics") + ", " +
         ToolContext::count(counts.parts, "part", "parts") + ", ";
}

int ImportJob::save(ToolContext &context, LibraryStore &store, const ParallelImport &parallel,
                    FindingPrinter &findings, Tally &tally) const {
  const int failed = tally.failed;
  // Refused before anything is written, with the reason kept for the JSON document.
  if (failed > 0 && !keepGoing) {
    tally.notSaved = ToolContext::count(failed, "component", "components") +
                     " failed, and without --keep-going nothing is saved";
    return finish(
        context, findings, tally, 1,
        "; " + std::to_string(failed) + " failed, " + describeLibrary() + " left as it was");
  }
  KxStatus saveStatus;
  // The workers' cells reach a database by being copied in before the save, and the && keeps a
  // failed copy from being saved. A library file takes them as an argument of the save itself.
  const bool saved = store.isDatabase()
                         ? parallel.copyCells(store, saveStatus) && store.save(saveStatus)
                         : store.save(saveStatus, parallel.getCells());
  context.getMessages().showStatus(saveStatus);
  tally.librarySaved = saved;
  if (!saved) {
    tally.notSaved = ToolContext::getFirstMessage(saveStatus);
    // Keeps the reason in the JSON document from being empty when the save fails without a
    // message.
    if (tally.notSaved.empty()) tally.notSaved = "the host library file could not be saved";
    return finish(
        context, findings, tally, 1,
        "; the library could not be saved, " + describeLibrary() + " left as it was");
  }
  // The model is not freed when it was saved: a process about to exit would spend as long
  // taking a large library apart as it took to save it.
  store.keepModelAtExit();
  const std::string savedText = "library \"" + store.getName() + "\" saved to " + libraryPath;
  // Reached with --keep-going: the library is saved without the failed components, yet the exit
  // code is 1, so that a script notices.
  if (failed > 0) {
    return finish(context, findings, tally, 1,
                  "; " + std::to_string(failed) + " failed and left out, " + savedText);
  }
  return finish(context, findings, tally, 0, "; " + savedText);
}

std::string ImportJob::describeLibrary() const {
  return (LibraryStore::isFilePath(libraryPath) ? "library file " : "library database ") +
         libraryPath;
}

int ImportJob::finish(ToolContext &context, FindingPrinter &findings, Tally &tally, int code,
                      const std::string &ending) const {
  if (format == JsonRecords::Format::Json) {
    // Whether the library was saved: the records say "imported" of components that a failed
    // save left out of the file all the same.
    tally.records.addField(
        "save", {{"file", libraryPath},
                 {"saved", tally.librarySaved},
                 {"reason", tally.librarySaved ? nlohmann::ordered_json()
                                               : nlohmann::ordered_json(tally.notSaved)}});
    StandardOutput::write(tally.records.dump());
  }
  // The order is kept for the reader: findings, then the failures, then the summary as the last
  // line.
  findings.showCounted();
  if (!tally.failures.empty()) {
    StandardError::write(tally.failures);
  }
  // Messages shown by workers are not in this process's own count: 2 shown here and 5 by the
  // workers are told as 7.
  const long shown = context.getMessages().getShownCount() + tally.workerMessages;
  context.printSummary("import",
                       tally.summary + ToolContext::count(shown, "message", "messages") + ending);
  return code;
}

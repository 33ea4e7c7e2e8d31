#include "ImportJob.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

#include "ComponentImport.h"
#include "FindingPrinter.h"
#include "ImportPlan.h"
#include "KxStatus.h"
#include "LibraryStore.h"
#include "ParallelImport.h"
#include "ProgressBar.h"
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
      ->check(CLI::Range(1, 256))
      ->type_name("N");
  // A worker's share of a --jobs run: no option of the user's.
  command.add_option("--worker-plan", workerPlan)->group("");
  command.add_flag("--no-wait", noWait,
                   "fail at once (exit 2) when another orvex holds the library file, instead of "
                   "waiting for it");
}

std::vector<ImportItem> ImportJob::planItems(ToolContext &context) const {
  if (!catalogFile.empty()) {
    if (!components.empty()) {
      throw ToolError("give component directories or --catalog, not both");
    }
    if (!cell.empty() || !mapFile.empty()) {
      throw ToolError("--cell and --map name the cell of one component, not a catalog's");
    }
    return ImportPlan::fromCatalog(catalogFile, context);
  }
  if (components.empty()) throw ToolError("no component given: give DIR... or --catalog FILE");
  return ImportPlan::fromDirectories(components, cell, mapFile);
}

int ImportJob::run(ToolContext &context) const {
  if (!workerPlan.empty()) return ParallelImport::runWorker(context, workerPlan);
  const std::vector<ImportItem> items = planItems(context);

  if (!ToolPaths::isFile(libraryPath)) ToolPaths::checkWritableFile(libraryPath);
  LibraryStore store(libraryPath);
  store.lock(!noWait);
  store.openOrCreate(libraryName);

  // Each component is imported into a library nothing saves and moved over when it imported
  // cleanly: a failed one never touches the library's cells.
  FindingPrinter findings;
  std::vector<ImportOutcome> outcomes;
  // Messages the workers showed; this process counts its own.
  long workerMessages = 0;
  // The workers' cells, saved as they wrote them: their files stay until the save.
  ParallelImport parallel;
  if (jobs > 1 && items.size() > 1) {
    outcomes = parallel.run(context, store, items, jobs, strict);
    for (const ImportOutcome &outcome : outcomes) workerMessages += outcome.messages;
  } else {
    const std::string scratchLibrary = ComponentImport::makeScratchName(store, ".orvex-import");
    ProgressBar progress(static_cast<int>(items.size()), !context.isQuiet());
    for (std::size_t i = 0; i < items.size(); ++i) {
      progress.update(static_cast<int>(i), items[i].cell);
      outcomes.push_back(
          ComponentImport::importItem(context, findings, store, scratchLibrary, items[i], strict));
    }
    progress.update(static_cast<int>(items.size()), "");
  }

  JsonRecords records("import");
  // A cell imported twice in one run holds what the last import made: it counts once.
  std::vector<std::string> cells;
  std::vector<const ImportOutcome *> lastOfCell;
  int failed = 0;
  int skipped = 0;
  // Each failed component with its first reason, on lines of their own before the summary.
  std::string failures;
  for (std::size_t i = 0; i < items.size(); ++i) {
    const ImportItem &item = items[i];
    const ImportOutcome &outcome = outcomes[i];
    const bool imported = outcome.result == ImportOutcome::Result::Imported;
    if (outcome.result == ImportOutcome::Result::Skipped) {
      ++skipped;
      ProgressBar::interrupt();
      std::fprintf(stderr, "orvex import: %s %s: skipped\n", item.source.c_str(),
                   outcome.reason.c_str());
      std::fflush(stderr);
    } else if (!imported) {
      ++failed;
      failures += "orvex import: failed: " + item.source + ": " + outcome.reason + "\n";
    } else {
      const auto known = std::find(cells.begin(), cells.end(), item.cell);
      if (known == cells.end()) {
        cells.push_back(item.cell);
        lastOfCell.push_back(&outcome);
      } else {
        lastOfCell[static_cast<std::size_t>(known - cells.begin())] = &outcome;
      }
    }
    nlohmann::ordered_json record;
    record["component"] = item.component;
    record["cell"] = item.cell;
    record["symbols"] = outcome.symbols;
    record["pins"] = outcome.pins;
    record["graphics"] = outcome.graphics;
    record["parts"] = outcome.parts;
    record["messages"] = outcome.messages;
    record["status"] = ImportOutcome::getResultName(outcome.result);
    record["reason"] =
        outcome.reason.empty() ? nlohmann::ordered_json() : nlohmann::ordered_json(outcome.reason);
    records.add(std::move(record));
  }
  LibraryStore::Counts counts;
  for (const ImportOutcome *last : lastOfCell) {
    counts.symbols += last->symbols;
    counts.pins += last->pins;
    counts.graphics += last->graphics;
    counts.parts += last->parts;
  }

  const long componentCount = static_cast<long>(items.size()) - skipped;
  std::string summary =
      ToolContext::count(componentCount, "component", "components") +
      (static_cast<long>(cells.size()) != componentCount - failed
           ? " into " + ToolContext::count(static_cast<long>(cells.size()), "cell", "cells")
           : std::string()) +
      (skipped > 0 ? " (" + std::to_string(skipped) + " skipped)" : std::string()) + ", " +
      ToolContext::count(counts.symbols, "symbol", "symbols") + ", " +
      ToolContext::count(counts.pins, "pin", "pins") + ", " +
      ToolContext::count(counts.graphics, "graphic", "graphics") + ", " +
      ToolContext::count(counts.parts, "part", "parts") + ", ";
  // Whether the library was saved, for the document: its records say "imported" of components
  // that a failed save left out of the file all the same.
  bool librarySaved = false;
  std::string notSaved;
  const auto finish = [&](int code, const std::string &ending) {
    if (format == JsonRecords::Format::Json) {
      records.addField("save", {{"file", libraryPath},
                                {"saved", librarySaved},
                                {"reason", librarySaved ? nlohmann::ordered_json()
                                                        : nlohmann::ordered_json(notSaved)}});
      StandardOutput::write(records.dump());
    }
    findings.showCounted();
    if (!failures.empty()) {
      ProgressBar::interrupt();
      std::fputs(failures.c_str(), stderr);
      std::fflush(stderr);
    }
    const long shown = context.getMessages().getShownCount() + workerMessages;
    context.printSummary("import",
                         summary + ToolContext::count(shown, "message", "messages") + ending);
    return code;
  };
  if (failed > 0 && !keepGoing) {
    notSaved = ToolContext::count(failed, "component", "components") +
               " failed, and without --keep-going nothing is saved";
    return finish(1, "; " + std::to_string(failed) + " failed, library file " + libraryPath +
                         " left as it was");
  }
  KxStatus saveStatus;
  const bool saved = store.save(saveStatus, parallel.getCells());
  context.getMessages().showStatus(saveStatus);
  librarySaved = saved;
  if (!saved) {
    notSaved = ToolContext::getFirstMessage(saveStatus);
    if (notSaved.empty()) notSaved = "the host library file could not be saved";
    return finish(
        1, "; the library could not be saved, library file " + libraryPath + " left as it was");
  }
  // The model is not freed when it was saved: a process about to exit would spend as long
  // taking a large library apart as it took to save it.
  store.keepModelAtExit();
  const std::string savedText = "library \"" + store.getName() + "\" saved to " + libraryPath;
  if (failed > 0) {
    return finish(1, "; " + std::to_string(failed) + " failed and left out, " + savedText);
  }
  return finish(0, "; " + savedText);
}

#include "ImportJob.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

#include "ComponentChecker.h"
#include "FindingPrinter.h"
#include "HeldMessages.h"
#include "ImportPlan.h"
#include "KxMessage.h"
#include "KxStatus.h"
#include "KxString.h"
#include "LibraryStore.h"
#include "ParallelImport.h"
#include "ProgressBar.h"
#include "StandardOutput.h"
#include "SymbolErrorFolding.h"
#include "SymbolMarkingImporter.h"
#include "ToolContext.h"
#include "ToolError.h"
#include "ToolPaths.h"
#include "TqCell.h"
#include "TqLibDMPI.h"
#include "TqLibrary.h"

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

std::string ImportJob::getDefaultCell(const std::string &component) {
  return ToolPaths::getBaseName(component);
}

bool ImportJob::importComponent(TqLibDMPI &dmpi, const std::string &library,
                                const std::string &component, const std::string &cell,
                                const std::string &mapFile, KxStatus &status) {
  SymbolErrorFolding unused;
  return importComponent(dmpi, library, component, cell, mapFile, status, unused);
}

bool ImportJob::importComponent(TqLibDMPI &dmpi, const std::string &library,
                                const std::string &component, const std::string &cell,
                                const std::string &mapFile, KxStatus &status,
                                SymbolErrorFolding &folding, std::vector<CheckFinding> *findings) {
  KxString container(component.c_str());
  KxString cellName(cell.c_str());
  KxString map(mapFile.c_str());
  KxString target(library.c_str());
  // Refusals of the data model are recorded in its own status; count only this import's.
  dmpi.getStatus()->reset();
  folding.clear();
  SymbolMarkingImporter importer(&container, &cellName, mapFile.empty() ? nullptr : &map, &target,
                                 dmpi, status, folding);
  importer.init(&status);
  importer.read(&status);
  importer.close(&status);
  importer.finish();
  if (findings != nullptr) {
    *findings = ComponentChecker::judge(importer, dmpi, status, component, cell, mapFile);
  }
  return status.isSuccess(1) && dmpi.getStatus()->isSuccess(1);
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

std::string ImportJob::makeScratchName(const LibraryStore &store, const std::string &stem) {
  std::string name = stem;
  while (name == store.getName()) name += "_";
  return name;
}

ImportOutcome ImportJob::importItem(ToolContext &context, FindingPrinter &findings,
                                    LibraryStore &store, const std::string &scratchLibrary,
                                    const ImportItem &item, bool strict) {
  using Outcome = ImportOutcome;
  Outcome outcome;
  const int messagesBefore = context.getMessages().getShownCount();
  const auto finish = [&](Outcome::Result result, const std::string &reason) {
    outcome.result = result;
    outcome.reason = reason;
    outcome.messages = context.getMessages().getShownCount() - messagesBefore;
    return outcome;
  };
  if (item.component.empty()) {
    return finish(Outcome::Result::Skipped, "names no component directory");
  }
  if (item.cell.empty()) return finish(Outcome::Result::Failed, "no cell name (an empty key)");
  try {
    ToolPaths::checkReadableDirectory(item.component);
  } catch (const ToolError &error) {
    return finish(Outcome::Result::Failed, error.what());
  }

  // The component is checked in the same pass; the findings never change what the import
  // does, but --strict refuses on their errors.
  KxStatus status;
  SymbolErrorFolding folding;
  std::vector<CheckFinding> checked;
  TqLibDMPI &dmpi = store.getDmpi();
  // The host's refusals are shown after the findings that say what caused them.
  HeldMessages held;
  const bool done = importComponent(dmpi, scratchLibrary, item.component, item.cell, item.mapFile,
                                    status, folding, &checked);
  std::string firstError;
  for (const CheckFinding &finding : checked) {
    findings.show(finding);
    if (firstError.empty() && finding.severity == CheckFinding::Severity::Error) {
      firstError = finding.format();
    }
  }
  held.release();
  context.getMessages().showStatus(status, context.isVerbose() ? nullptr : &folding);
  context.getMessages().showStatus(*dmpi.getStatus());
  // The check tells an error from a warning and names the cause of the host's refusals, and of a
  // failure that left no message (a symbol library that does not start): its first error is the
  // reason, where it found one.
  std::string reason;
  if (!done) {
    reason = firstError;
    if (reason.empty()) reason = ToolContext::getFirstMessage(status);
    if (reason.empty()) reason = ToolContext::getFirstMessage(*dmpi.getStatus());
  }
  if (done && strict && !firstError.empty()) reason = firstError;

  TqLibrary *scratch = dmpi.findLibrary(scratchLibrary.c_str());
  TqCell *imported = scratch != nullptr ? scratch->takeCell(item.cell.c_str()) : nullptr;
  // The data model's current cell, symbol, port and part were those of the cell just taken:
  // made current again, the library leaves none of them pointing at it.
  if (scratch != nullptr) dmpi.setObjContext(TqLibDMPI::ContextLibrary, scratchLibrary.c_str());
  if (!reason.empty() || !done || imported == nullptr) {
    delete imported;
    return finish(Outcome::Result::Failed,
                  reason.empty() ? std::string("the import failed without a message") : reason);
  }
  const LibraryStore::Counts counts = LibraryStore::countCell(imported);
  outcome.symbols = counts.symbols;
  outcome.pins = counts.pins;
  outcome.graphics = counts.graphics;
  outcome.parts = counts.parts;
  store.getLibrary()->replaceCell(imported);
  return finish(Outcome::Result::Imported, std::string());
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
    const std::string scratchLibrary = makeScratchName(store, ".orvex-import");
    ProgressBar progress(static_cast<int>(items.size()), !context.isQuiet());
    for (std::size_t i = 0; i < items.size(); ++i) {
      progress.update(static_cast<int>(i), items[i].cell);
      outcomes.push_back(importItem(context, findings, store, scratchLibrary, items[i], strict));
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

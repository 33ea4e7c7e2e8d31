/*
 * Imports components into one library and saves it only when no import failed. The run settles the
 * directories, options and cell names first, then locks and opens the library, and calls
 * importComponent for each directory on the same TqLibDMPI. Failures are counted instead of ending
 * the loop, so the messages of later components are shown too. The counts of symbols, pins,
 * graphics and parts are taken from the cells after the last import, before the save is decided.
 */
#include "ImportJob.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <vector>

#include "KxStatus.h"
#include "KxString.h"
#include "LibraryStore.h"
#include "ProgressBar.h"
#include "SymbolErrorFolding.h"
#include "SymbolMarkingImporter.h"
#include "ToolContext.h"
#include "ToolError.h"
#include "ToolPaths.h"
#include "TqLibDMPI.h"

ImportJob::ImportJob() : ToolJob("import", "import components into a host library file") {}

void ImportJob::addOptions(CLI::App &command) {
  command.add_option("components", components, "component directories")
      ->required()
      ->type_name("COMPONENT_DIR...");
  command.add_option("--library", libraryPath, "host library file, created when absent")
      ->required()
      ->type_name("FILE");
  command
      .add_option("--name", libraryName,
                  "library name (default: the file's library, else the file's stem)")
      ->type_name("LIB");
  command
      .add_option("--cell", cell, "cell name, one component only (default: the directory's name)")
      ->type_name("NAME");
  command
      .add_option("--map", mapFile,
                  "map file, one component only (default: COMPONENT_DIR/<cell>.map)")
      ->type_name("FILE");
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
                                SymbolErrorFolding &folding) {
  // The importer is given pointers to these strings, which therefore have to last until its close
  // call has returned.
  KxString container(component.c_str());
  KxString cellName(cell.c_str());
  KxString map(mapFile.c_str());
  KxString target(library.c_str());
  // Refusals of the data model are recorded in its own status; count only this import's.
  dmpi.getStatus()->reset();
  // The caller may pass an object used for an earlier import, whose marks would not fit this one's
  // messages.
  folding.clear();
  // An empty mapFile goes in as null, not as an empty name, and stands for the component's default
  // map.
  SymbolMarkingImporter importer(&container, &cellName, mapFile.empty() ? nullptr : &map, &target,
                                 &dmpi, status, folding);
  importer.init(&status);
  importer.read(&status);
  importer.close(&status);
  // Both have to succeed: the data model can record a refusal that the importer's own status does
  // not carry.
  return status.isSuccess(1) && dmpi.getStatus()->isSuccess(1);
}

int ImportJob::run(ToolContext &context) const {
  std::vector<std::string> dirs;
  // Each argument is one component here; unlike the check job, this one does not expand libraries.
  for (const std::string &given : this->components) {
    ToolPaths::checkReadableDirectory(given);
    dirs.push_back(ToolPaths::getComponentPath(given));
  }
  if (dirs.size() > 1 && (!cell.empty() || !mapFile.empty())) {
    throw ToolError("--cell and --map name the cell of one component; " +
                    std::to_string(dirs.size()) + " components given");
  }
  if (!mapFile.empty()) ToolPaths::checkReadableFile(mapFile);
  for (const std::string &component : dirs) {
    if ((cell.empty() ? getDefaultCell(component) : cell).empty()) {
      throw ToolError("no cell name can be made of " + component + ": give --cell");
    }
  }

  // An absent file is tested for writing now, before time goes into imports that could not be
  // saved.
  if (!ToolPaths::isFile(libraryPath)) ToolPaths::checkWritableFile(libraryPath);
  LibraryStore store(libraryPath);
  // Locked before it is opened, so that another orvex does not change the file between this read
  // and the save below. With --no-wait the call is told not to wait.
  store.lock(!noWait);
  store.openOrCreate(libraryName);

  // A cell imported twice in one run holds what the last import made: it counts once.
  std::vector<std::string> cells;
  int failed = 0;
  {
    // The enclosing block ends the bar's life before the summary is printed.
    ProgressBar progress(static_cast<int>(dirs.size()), !context.isQuiet());
    for (std::size_t i = 0; i < dirs.size(); ++i) {
      const std::string &component = dirs[i];
      const std::string cellName = cell.empty() ? getDefaultCell(component) : cell;
      progress.update(static_cast<int>(i), cellName);
      KxStatus status;
      SymbolErrorFolding folding;
      const bool done = importComponent(store.getDmpi(), store.getName(), component, cellName,
                                        mapFile, status, folding);
      // With --verbose no folding is passed, and the messages are shown in full.
      context.getMessages().showStatus(status, context.isVerbose() ? nullptr : &folding);
      context.getMessages().showStatus(*store.getDmpi().getStatus());
      if (!done) ++failed;
      // The directories a/Amp and b/Amp both give the cell Amp, which is listed once; the summary
      // then reads "2 components into 1 cell".
      if (std::find(cells.begin(), cells.end(), cellName) == cells.end()) {
        cells.push_back(cellName);
      }
    }
    progress.update(static_cast<int>(dirs.size()), "");
  }
  LibraryStore::Counts counts;
  for (const std::string &imported : cells) {
    counts += LibraryStore::countCell(store.findCell(imported));
  }

  std::string summary =
      ToolContext::count(static_cast<long>(dirs.size()), "component", "components") +
      (cells.size() != dirs.size()
           ? " into " + ToolContext::count(static_cast<long>(cells.size()), "cell", "cells")
           : std::string()) +
      ", " + ToolContext::count(counts.symbols, "symbol", "symbols") + ", " +
      ToolContext::count(counts.pins, "pin", "pins") + ", " +
      ToolContext::count(counts.graphics, "graphic", "graphics") + ", " +
      ToolContext::count(counts.parts, "part", "parts") + ", ";
  // A single failure is enough: the run returns before the save, so the good imports of this run
  // are dropped as well.
  if (failed > 0) {
    summary += context.messageCount() + "; " + std::to_string(failed) + " failed, library file " +
               libraryPath + " left as it was";
    context.printSummary("import", summary);
    return 1;
  }
  KxStatus saveStatus;
  const bool saved = store.save(saveStatus);
  // Shown before either branch below calls messageCount for its summary.
  context.getMessages().showStatus(saveStatus);
  if (!saved) {
    summary += context.messageCount() + "; the library could not be saved, library file " +
               libraryPath + " left as it was";
    context.printSummary("import", summary);
    return 1;
  }
  summary +=
      context.messageCount() + "; library \"" + store.getName() + "\" saved to " + libraryPath;
  context.printSummary("import", summary);
  return 0;
}

/*
 * Checks the directories given, reads each component they stand for and writes what was found as
 * text or JSON. run() makes two passes: the first settles the full list of component directories
 * and makes sure a cell name can be made of each; the second reads them one at a time into a
 * ComponentInfo. Text, records and totals gather along the way and are written once, after the
 * last component.
 */
#include "InfoJob.h"

#include <CLI/CLI.hpp>

#include "ComponentImport.h"
#include "ComponentInfo.h"
#include "KxStatus.h"
#include "LibraryDirectory.h"
#include "StandardOutput.h"
#include "ToolContext.h"
#include "ToolError.h"
#include "ToolPaths.h"

InfoJob::InfoJob() : ToolJob("info", "show what components hold before they are imported") {}

void InfoJob::addOptions(CLI::App &command) {
  command.add_option("components", components, "component directories, or library directories")
      ->required()
      ->type_name("COMPONENT_DIR...");
  JsonRecords::addFormatOption(command, format);
}

int InfoJob::run(ToolContext &context) const {
  std::vector<std::string> dirs;
  for (const std::string &given : this->components) {
    ToolPaths::checkReadableDirectory(given);
    dirs.push_back(ToolPaths::getComponentPath(given));
  }
  // A library directory is replaced here by its component directories, so the count in the summary
  // is of components, not of arguments.
  dirs = LibraryDirectory::expandAll(dirs);
  for (const std::string &component : dirs) {
    if (ComponentImport::getDefaultCell(component).empty()) {
      throw ToolError("no cell name can be made of " + component);
    }
  }

  JsonRecords records("info");
  std::string text;
  long symbols = 0;
  long pins = 0;
  long portMaps = 0;
  int failed = 0;
  for (const std::string &component : dirs) {
    ComponentInfo info(component, ComponentImport::getDefaultCell(component));
    KxStatus status;
    const bool done = info.collect(status);
    // Comes before the test of done so that a component that could not be read still has its
    // messages shown.
    context.getMessages().showStatus(status, context.isVerbose() ? nullptr : &info.getFolding());
    // A component read in part would pass for one that holds less.
    if (!done) {
      ++failed;
      continue;
    }
    if (format == JsonRecords::Format::Json) {
      records.add(info.toJson());
    } else {
      text += info.toText();
    }
    symbols += static_cast<long>(info.getSymbols().size());
    pins += info.getPinCount();
    portMaps += static_cast<long>(info.getPortMaps().size());
  }
  StandardOutput::write(format == JsonRecords::Format::Json ? records.dump() : text);

  // dirs.size() includes failed components while the other totals leave them out: with one of
  // three unreadable, the line says 3 components, adds "1 could not be read, not shown", and the
  // exit code is 1.
  std::string summary =
      ToolContext::count(static_cast<long>(dirs.size()), "component", "components") + ", " +
      ToolContext::count(symbols, "symbol", "symbols") + ", " +
      ToolContext::count(pins, "pin", "pins") + ", " +
      ToolContext::count(portMaps, "port map", "port maps") + ", " + context.messageCount();
  if (failed > 0) summary += "; " + std::to_string(failed) + " could not be read, not shown";
  context.printSummary("info", summary);
  return failed > 0 ? 1 : 0;
}

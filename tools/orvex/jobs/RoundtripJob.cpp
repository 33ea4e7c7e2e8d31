#include "RoundtripJob.h"

#include <CLI/CLI.hpp>
#include <filesystem>
#include <system_error>

#include "CellFileNames.h"
#include "ComponentExport.h"
#include "ComponentImport.h"
#include "KxStatus.h"
#include "LibraryDiff.h"
#include "LibraryDirectory.h"
#include "LibraryStore.h"
#include "OrvexUtils.h"
#include "ProgressBar.h"
#include "ResultTable.h"
#include "StandardOutput.h"
#include "ToolContext.h"
#include "ToolError.h"
#include "ToolPaths.h"
#include "TqGraphic.h"
#include "VendorDiff.h"

namespace {

const char *const kLibrary = "roundtrip";

// Removes the scratch directory on every way out.
class ScratchDir {
 public:
  explicit ScratchDir(std::string dir) : path(std::move(dir)) {}
  ~ScratchDir() {
    std::error_code ignored;
    if (!path.empty()) std::filesystem::remove_all(std::filesystem::u8path(path), ignored);
  }
  ScratchDir(const ScratchDir &) = delete;
  ScratchDir &operator=(const ScratchDir &) = delete;
  std::string path;
};

}  // namespace

RoundtripJob::RoundtripJob()
    : ToolJob("roundtrip", "import, export and import again; list what differs") {}

void RoundtripJob::addOptions(CLI::App &command) {
  command
      .add_option("component", component,
                  "component directory, or a library directory: each of its components")
      ->required()
      ->type_name("COMPONENT_DIR|LIBRARY_DIR");
  command.add_option("--cell", cell, "cell name (default: the directory's name)")
      ->type_name("NAME");
  command
      .add_option("--keep", keepDir, "leave the exported component under DIR (default: removed)")
      ->type_name("DIR");
  command.add_flag("--vendor", vendor,
                   "compare the symbol and map files with the exported ones instead of the host "
                   "cells");
}

const char *RoundtripJob::getExitCodes() const {
  return "Exit codes, as of a file comparison:\n"
         "  0  nothing differs\n"
         "  1  something differs\n"
         "  2  bad usage, unreadable input, a step that failed, or differences not written\n";
}

// The differences an import, export and import are known to make (docs/export.md, "Round trips").
LibraryDiff RoundtripJob::makeDiff() {
  LibraryDiff diff;
  // The first import records the move of the vendor origin; the second finds it at (0, 0).
  diff.ignoreProperty(OrvexUtils::getMoveXProperty());
  diff.ignoreProperty(OrvexUtils::getMoveYProperty());
  // Written afresh on every pin.
  diff.ignoreProperty(OrvexUtils::getPinTypeProperty());
  // The vendor's spelling of a port's name as read (A[0:3], ~RD); the export writes the port's
  // name in the vendor's form (A(0:3), _RD), and the ports themselves are compared by name.
  diff.ignorePropertyValueIn("ports", OrvexUtils::getPinNameProperty());
  // The import gives ports an empty box, which the first import's move shifts; vendor texts
  // mostly have no box either, which the export writes as the empty extent again.
  diff.ignoreKeyIn("ports", "box");
  diff.treatEmptyBoxesAsSame("box");
  // Both are written as "BIDIR".
  diff.treatAsSame("pin_type", 14, 3);
  // Not kept by the host, written afresh by the export; a graphic text's mirroring goes both ways.
  diff.ignoreKeyIn("graphics", "font");
  diff.ignoreKeyIn("ports", "mirrored");
  return diff;
}

namespace {

// What one component's round trip came to.
struct Outcome {
  std::string failedStep;    // "the import", ...; empty when every step ran
  std::string reason;        // the failed step's first message
  bool reasonShown = false;  // the reason is a message shown already
  std::vector<std::string> differences;
  LibraryStore::Counts counts;
};

// The step's statuses shown; false with the outcome's failure set when the step failed.
bool settle(ToolContext &context, bool done, const char *step, const KxStatus &status,
            const KxStatus &model, Outcome &outcome) {
  context.getMessages().showStatus(status);
  context.getMessages().showStatus(model);
  if (done) return true;
  outcome.failedStep = step;
  outcome.reason = ToolContext::getFirstMessage(status);
  if (outcome.reason.empty()) outcome.reason = ToolContext::getFirstMessage(model);
  outcome.reasonShown = !outcome.reason.empty();
  return false;
}

// Import, export into outDir and compare, as a host would run them one after the other.
Outcome roundtripComponent(ToolContext &context, const std::string &componentDir,
                           const std::string &cellName, const std::string &outDir, bool vendor) {
  Outcome outcome;
  // Each import in a data model of its own, as two runs of the host would have it.
  LibraryStore first("");
  LibraryStore second("");
  first.createInMemory(kLibrary);
  second.createInMemory(kLibrary);

  KxStatus importStatus;
  const bool imported = ComponentImport::importComponent(first.getDmpi(), kLibrary, componentDir,
                                                         cellName, "", importStatus);
  if (!settle(context, imported, "the import", importStatus, *first.getDmpi().getStatus(),
              outcome)) {
    return outcome;
  }
  outcome.counts = LibraryStore::countCell(first.dumpCell(cellName));

  // As the export job writes it: a --keep directory of an earlier run holds only this cell.
  KxStatus exportStatus;
  CellFileNames names;
  names.add(cellName);
  const ComponentExport::CellExport written = ComponentExport::exportComponent(
      first, first.findCell(cellName), cellName, outDir, names, exportStatus);
  if (!written.warning.empty()) {
    context.reportWarning("cell \"" + cellName + "\": " + written.warning);
  }
  if (!written.failure.empty()) {
    context.reportFailure("cell \"" + cellName + "\": " + written.failure);
  }
  const bool exported = written.done;
  if (!settle(context, exported, "the export", exportStatus, *first.getDmpi().getStatus(),
              outcome)) {
    return outcome;
  }

  const std::string exportedComponent = outDir + "/" + cellName;
  if (vendor) {
    // The import read <component>/<cell>.map; the export wrote the cell's part under its name.
    outcome.differences =
        VendorDiff(TqGraphic::getGridSize())
            .compare(componentDir, componentDir + "/" + cellName + ".map", exportedComponent,
                     exportedComponent + "/" + cellName + ".map");
  } else {
    KxStatus againStatus;
    const bool again = ComponentImport::importComponent(
        second.getDmpi(), kLibrary, exportedComponent, cellName, "", againStatus);
    if (!settle(context, again, "the import of the exported component", againStatus,
                *second.getDmpi().getStatus(), outcome)) {
      return outcome;
    }
    outcome.differences =
        RoundtripJob::makeDiff().compare(first.dumpCell(cellName), second.dumpCell(cellName));
  }
  return outcome;
}

// What a library's components came to.
struct LibraryTally {
  int same = 0;
  int differing = 0;
  int failed = 0;
};

// Round-trips one component of a library: its row of the table, the lines of what differs on
// standard output, each naming its cell.
void roundtripEach(ToolContext &context, const std::string &componentDir, const std::string &outDir,
                   bool vendor, ResultTable &table, LibraryTally &tally) {
  const int messagesBefore = context.getMessages().getShownCount();
  std::string cellName = ComponentImport::getDefaultCell(componentDir);
  Outcome outcome;
  if (cellName.empty()) {
    cellName = componentDir;
    outcome.failedStep = "naming the cell";
    outcome.reason = "no cell name can be made of " + componentDir;
  } else {
    outcome = roundtripComponent(context, componentDir, cellName, outDir, vendor);
  }
  std::string result;
  std::string reason;
  if (!outcome.failedStep.empty()) {
    ++tally.failed;
    result = "failed";
    // The messages shown say why; the table names the step and repeats the first.
    reason = outcome.failedStep + " failed" +
             (outcome.reason.empty() ? std::string() : ": " + outcome.reason);
    if (!outcome.reasonShown) context.reportFailure(componentDir + ": " + reason);
  } else if (outcome.differences.empty()) {
    ++tally.same;
    result = "same";
  } else {
    ++tally.differing;
    result = "differs";
    // The lines of a library's components follow one another.
    std::string listed;
    for (const std::string &line : outcome.differences) listed += cellName + ": " + line + "\n";
    StandardOutput::write(listed);
  }
  table.addRow({cellName, result, std::to_string(outcome.counts.symbols),
                std::to_string(outcome.counts.pins), std::to_string(outcome.counts.graphics),
                std::to_string(outcome.counts.parts), std::to_string(outcome.differences.size()),
                std::to_string(context.getMessages().getShownCount() - messagesBefore), reason});
}

std::string describeCounts(const LibraryStore::Counts &counts) {
  return ToolContext::count(counts.symbols, "symbol", "symbols") + ", " +
         ToolContext::count(counts.pins, "pin", "pins") + ", " +
         ToolContext::count(counts.graphics, "graphic", "graphics") + ", " +
         ToolContext::count(counts.parts, "part", "parts");
}

}  // namespace

int RoundtripJob::run(ToolContext &context) const {
  ToolPaths::checkReadableDirectory(this->component);
  const std::string componentDir = ToolPaths::getComponentPath(this->component);
  const std::vector<std::string> components = LibraryDirectory::expand(componentDir);
  const bool isLibrary = components.size() != 1 || components.front() != componentDir;
  if (isLibrary && !cell.empty()) {
    throw ToolError(
        "--cell names the cell of one component; " + componentDir + " is a library directory of " +
        ToolContext::count(static_cast<long>(components.size()), "component", "components"));
  }
  const std::string cellName = cell.empty() ? ComponentImport::getDefaultCell(componentDir) : cell;
  if (!isLibrary && cellName.empty()) {
    throw ToolError("no cell name can be made of " + componentDir + ": give --cell");
  }

  ScratchDir scratch(keepDir.empty() ? ToolPaths::makeTemporaryDir("orvex-roundtrip") : "");
  const std::string outDir = keepDir.empty() ? scratch.path : keepDir;
  if (!keepDir.empty()) {
    ToolPaths::makeOutputDirectory(keepDir);
  }
  if (isLibrary) return runLibrary(context, components, outDir);

  const Outcome outcome = roundtripComponent(context, componentDir, cellName, outDir, vendor);
  if (!outcome.failedStep.empty()) {
    context.printSummary("roundtrip", "cell \"" + cellName + "\": " + outcome.failedStep +
                                          " failed, " + context.messageCount());
    return getTroubleCode();
  }
  std::string listed;
  for (const std::string &line : outcome.differences) listed += line + "\n";
  StandardOutput::write(listed);

  const std::vector<std::string> &differences = outcome.differences;
  std::string summary =
      "cell \"" + cellName + "\": " + describeCounts(outcome.counts) + ", " +
      context.messageCount() + "; " + (vendor ? "vendor side: " : "") +
      (differences.empty() ? std::string("nothing differs")
                           : ToolContext::count(static_cast<long>(differences.size()), "difference",
                                                "differences"));
  if (!keepDir.empty()) summary += "; exported component kept in " + outDir + "/" + cellName;
  context.printSummary("roundtrip", summary);
  return differences.empty() ? 0 : 1;
}

int RoundtripJob::runLibrary(ToolContext &context, const std::vector<std::string> &components,
                             const std::string &outDir) const {
  ResultTable table = ResultTable::forCells({"differences", "messages"});
  LibraryTally tally;
  ProgressBar progress(static_cast<int>(components.size()), !context.isQuiet());
  for (std::size_t i = 0; i < components.size(); ++i) {
    progress.update(static_cast<int>(i), ComponentImport::getDefaultCell(components[i]));
    roundtripEach(context, components[i], outDir, vendor, table, tally);
  }
  progress.finish();
  context.printTable(table.format());
  std::string summary =
      ToolContext::count(static_cast<long>(components.size()), "component", "components") + ": " +
      std::to_string(tally.same) + " same, " + std::to_string(tally.differing) +
      (tally.differing == 1 ? " differs, " : " differ, ") + std::to_string(tally.failed) +
      " failed; " + context.messageCount();
  if (vendor) summary += "; compared on the vendor side";
  if (!keepDir.empty()) summary += "; exported components kept under " + outDir;
  context.printSummary("roundtrip", summary);
  if (tally.failed > 0) return getTroubleCode();
  return tally.differing > 0 ? 1 : 0;
}

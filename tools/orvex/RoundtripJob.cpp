#include "RoundtripJob.h"

#include <CLI/CLI.hpp>
#include <filesystem>
#include <system_error>

#include "ExportJob.h"
#include "ImportJob.h"
#include "KxStatus.h"
#include "LibraryDiff.h"
#include "LibraryStore.h"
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
    if (!path.empty()) std::filesystem::remove_all(path, ignored);
  }
  ScratchDir(const ScratchDir &) = delete;
  ScratchDir &operator=(const ScratchDir &) = delete;
  std::string path;
};

}  // namespace

RoundtripJob::RoundtripJob()
    : ToolJob("roundtrip", "import, export and import again; list what differs") {}

void RoundtripJob::addOptions(CLI::App &command) {
  command.add_option("component", component, "component directory")
      ->required()
      ->type_name("COMPONENT_DIR");
  command.add_option("--cell", cell, "cell name (default: the directory's name)")
      ->type_name("NAME");
  command.add_option("--keep", keepDir, "leave the exported component under DIR (default: removed)")
      ->type_name("DIR");
  command.add_flag("--vendor", vendor,
                   "compare the symbol and map files with the exported ones instead of the host "
                   "cells");
}

// The differences an import, export and import are known to make (docs/export.md, "Round trips").
LibraryDiff RoundtripJob::makeDiff() {
  LibraryDiff diff;
  // The first import records the move of the vendor origin; the second finds it at (0, 0).
  diff.ignoreProperty("KTR_MENTOR_SYM_XLATE_X");
  diff.ignoreProperty("KTR_MENTOR_SYM_XLATE_Y");
  // Written afresh on every pin.
  diff.ignoreProperty("PINTYPE");
  // The vendor's spelling of a port's name as read (A[0:3], ~RD); the export writes the port's
  // name in the vendor's form (A(0:3), _RD), and the ports themselves are compared by name.
  diff.ignorePropertyValueIn("ports", "PIN");
  // The import gives ports an empty box, which the first import's move shifts; vendor texts
  // mostly have no box either, which the export writes as the empty extent again.
  diff.ignoreKeyIn("ports", "box");
  diff.treatEmptyBoxesAsSame("box");
  // Both are written as "BIDIR".
  diff.treatAsSame("pin_type", 14, 3);
  // Not kept by the host, written afresh by the export.
  diff.ignoreKeyIn("graphics", "font");
  diff.ignoreKeyIn("graphics", "mirrored");
  diff.ignoreKeyIn("ports", "mirrored");
  return diff;
}

int RoundtripJob::run(ToolContext &context) const {
  if (!ExportJob::isAvailable()) throw ToolError("this build of orvex has no export");
  ToolPaths::checkReadableDirectory(this->component);
  const std::string componentDir = ToolPaths::getComponentPath(this->component);
  const std::string cellName = cell.empty() ? ImportJob::getDefaultCell(componentDir) : cell;
  if (cellName.empty()) throw ToolError("no cell name can be made of " + componentDir + ": give --cell");

  ScratchDir scratch(keepDir.empty() ? ToolPaths::makeTemporaryDir("orvex-roundtrip") : "");
  const std::string outDir = keepDir.empty() ? scratch.path : keepDir;
  if (!keepDir.empty()) {
    ToolPaths::makeOutputDirectory(keepDir);
  }

  // Each import in a data model of its own, as two runs of the host would have it.
  LibraryStore first("");
  LibraryStore second("");
  first.createInMemory(kLibrary);
  second.createInMemory(kLibrary);
  const auto fail = [&](const std::string &step) {
    context.printSummary("roundtrip", "cell \"" + cellName + "\": " + step + " failed, " +
                                          context.messageCount());
    return getTroubleCode();
  };

  KxStatus importStatus;
  const bool imported =
      ImportJob::importComponent(first.getDmpi(), kLibrary, componentDir, cellName, "", importStatus);
  context.getMessages().showStatus(importStatus);
  context.getMessages().showStatus(*first.getDmpi().getStatus());
  if (!imported) return fail("the import");

  KxStatus exportStatus;
  const bool exported =
      ExportJob::exportCell(first.getDmpi(), kLibrary, cellName, cellName, outDir, exportStatus);
  context.getMessages().showStatus(exportStatus);
  context.getMessages().showStatus(*first.getDmpi().getStatus());
  if (!exported) return fail("the export");

  const std::string exportedComponent = outDir + "/" + cellName;
  std::vector<std::string> differences;
  if (vendor) {
    // The import read <component>/<cell>.map; the export wrote the cell's part under its name.
    differences = VendorDiff(TqGraphic::getGridSize())
                      .compare(componentDir, componentDir + "/" + cellName + ".map", exportedComponent,
                               exportedComponent + "/" + cellName + ".map");
  } else {
    KxStatus againStatus;
    const bool again = ImportJob::importComponent(second.getDmpi(), kLibrary, exportedComponent,
                                                  cellName, "", againStatus);
    context.getMessages().showStatus(againStatus);
    context.getMessages().showStatus(*second.getDmpi().getStatus());
    if (!again) return fail("the import of the exported component");
    differences = makeDiff().compare(first.dumpCell(cellName), second.dumpCell(cellName));
  }
  std::string listed;
  for (const std::string &line : differences) listed += line + "\n";
  StandardOutput::write(listed);

  const LibraryStore::Counts counts = LibraryStore::countCell(first.dumpCell(cellName));
  std::string summary = "cell \"" + cellName + "\": " +
                        ToolContext::count(counts.symbols, "symbol", "symbols") + ", " +
                        ToolContext::count(counts.pins, "pin", "pins") + ", " +
                        ToolContext::count(counts.graphics, "graphic", "graphics") + ", " +
                        ToolContext::count(counts.parts, "part", "parts") + ", " +
                        context.messageCount() + "; " + (vendor ? "vendor side: " : "") +
                        (differences.empty()
                             ? std::string("nothing differs")
                             : ToolContext::count(static_cast<long>(differences.size()),
                                                  "difference", "differences"));
  if (!keepDir.empty()) summary += "; exported component kept in " + exportedComponent;
  context.printSummary("roundtrip", summary);
  return differences.empty() ? 0 : 1;
}

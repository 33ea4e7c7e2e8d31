#include "ComponentImport.h"

#include "ComponentChecker.h"
#include "FindingPrinter.h"
#include "HeldMessages.h"
#include "KxStatus.h"
#include "KxString.h"
#include "LibraryStore.h"
#include "SymbolErrorFolding.h"
#include "SymbolMarkingImporter.h"
#include "ToolContext.h"
#include "ToolError.h"
#include "ToolPaths.h"
#include "TqCell.h"
#include "TqLibDMPI.h"
#include "TqLibrary.h"

std::string ComponentImport::getDefaultCell(const std::string &component) {
  return ToolPaths::getBaseName(component);
}

bool ComponentImport::importComponent(TqLibDMPI &dmpi, const std::string &library,
                                      const std::string &component, const std::string &cell,
                                      const std::string &mapFile, KxStatus &status) {
  SymbolErrorFolding unused;
  return importComponent(dmpi, library, component, cell, mapFile, status, unused);
}

bool ComponentImport::importComponent(TqLibDMPI &dmpi, const std::string &library,
                                      const std::string &component, const std::string &cell,
                                      const std::string &mapFile, KxStatus &status,
                                      SymbolErrorFolding &folding,
                                      std::vector<CheckFinding> *findings) {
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

std::string ComponentImport::makeScratchName(const LibraryStore &store, const std::string &stem) {
  std::string name = stem;
  while (name == store.getName()) name += "_";
  return name;
}

namespace {

// Why an item's component cannot be read, empty when it can.
std::string refusalBeforeReading(const ImportItem &item) {
  if (item.cell.empty()) return "no cell name (an empty key)";
  try {
    ToolPaths::checkReadableDirectory(item.component);
  } catch (const ToolError &error) {
    return error.what();
  }
  return std::string();
}

// Shows the findings; returns the first error among them, empty when there is none.
std::string showFindings(FindingPrinter &findings, const std::vector<CheckFinding> &checked) {
  std::string firstError;
  for (const CheckFinding &finding : checked) {
    findings.show(finding);
    if (firstError.empty() && finding.severity == CheckFinding::Severity::Error) {
      firstError = finding.format();
    }
  }
  return firstError;
}

// Imports the item into the scratch library, checking the component in the same pass, and shows
// the findings, then the import's messages. Returns why its cell is not to be kept, empty when
// it is.
std::string importChecked(ToolContext &context, FindingPrinter &findings, TqLibDMPI &dmpi,
                          const std::string &scratchLibrary, const ImportItem &item, bool strict) {
  // The findings never change what the import does, but --strict refuses on their errors.
  KxStatus status;
  SymbolErrorFolding folding;
  std::vector<CheckFinding> checked;
  // The host's refusals are shown after the findings that say what caused them.
  HeldMessages held;
  const bool done = ComponentImport::importComponent(
      dmpi, scratchLibrary, item.component, item.cell, item.mapFile, status, folding, &checked);
  const std::string firstError = showFindings(findings, checked);
  held.release();
  context.getMessages().showStatus(status, context.isVerbose() ? nullptr : &folding);
  context.getMessages().showStatus(*dmpi.getStatus());
  // The check tells an error from a warning and names the cause of the host's refusals, and of a
  // failure that left no message (a symbol library that does not start): its first error is the
  // reason, where it found one.
  if (!done) {
    std::string reason = firstError;
    if (reason.empty()) reason = ToolContext::getFirstMessage(status);
    if (reason.empty()) reason = ToolContext::getFirstMessage(*dmpi.getStatus());
    return reason.empty() ? std::string("the import failed without a message") : reason;
  }
  return strict ? firstError : std::string();
}

// Takes the imported cell out of the scratch library; null when it has none.
TqCell *takeImported(TqLibDMPI &dmpi, const std::string &scratchLibrary, const std::string &cell) {
  TqLibrary *scratch = dmpi.findLibrary(scratchLibrary.c_str());
  TqCell *imported = scratch != nullptr ? scratch->takeCell(cell.c_str()) : nullptr;
  // The data model's current cell, symbol, port and part were those of the cell just taken:
  // made current again, the library leaves none of them pointing at it.
  if (scratch != nullptr) dmpi.setObjContext(TqLibDMPI::ContextLibrary, scratchLibrary.c_str());
  return imported;
}

}  // namespace

ImportOutcome ComponentImport::importItem(ToolContext &context, FindingPrinter &findings,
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
  const std::string refusal = refusalBeforeReading(item);
  if (!refusal.empty()) return finish(Outcome::Result::Failed, refusal);

  TqLibDMPI &dmpi = store.getDmpi();
  const std::string reason = importChecked(context, findings, dmpi, scratchLibrary, item, strict);
  TqCell *imported = takeImported(dmpi, scratchLibrary, item.cell);
  if (!reason.empty() || imported == nullptr) {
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

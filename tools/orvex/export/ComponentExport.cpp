/*
 * Runs the export visitor over one cell and, for directories a job keeps, wraps that run in checks
 * and cleanup. exportComponent first judges the cell, part and symbol names, then lets
 * ExportedComponent choose where to write, exports, counts what was written and finally has stale
 * files removed. The result carries the counts and reasons, while the caller's status is marked as
 * failed for refusals that arise outside the visitor.
 */
#include "ComponentExport.h"

#include "CellFileNames.h"
#include "ExportedComponent.h"
#include "KxStatus.h"
#include "KxString.h"
#include "LibraryStore.h"
#include "OrvexWriterVisitor.h"
#include "TqCell.h"
#include "TqLibDMPI.h"
#include "ToolPaths.h"
#include "TqSymbol.h"

namespace {

// ExportedComponent::isExportFileName spells the same ending; if the two differed, symbol files of
// an earlier export would no longer be recognised and removed.
const char *const kSymbolFileEnding = ".sym.json";

}  // namespace

// The names are collected even when the export fails, because exportComponent counts them before
// it looks at the outcome.
bool ComponentExport::exportCell(TqLibDMPI &dmpi, const std::string &library,
                                 const std::string &cell, const std::string &part,
                                 const std::string &outDir, KxStatus &status,
                                 std::set<std::string> *written) {
  KxString directory(outDir.c_str());
  KxString libraryText(library.c_str());
  KxString cellText(cell.c_str());
  KxString partText(part.c_str());
  // Clears what earlier work left in the data model's own status, which is separate from the
  // caller's.
  dmpi.getStatus()->reset();
  OrvexWriterVisitor visitor(&directory, &libraryText, &cellText, &partText, &dmpi, &status);
  KxStatus *result = visitor.write(&status);
  if (written != nullptr) {
    for (const KxString &symbol : visitor.getSymbolsWritten())
      written->insert(std::string(symbol.c_str()) + kSymbolFileEnding);
    const std::string map = visitor.getMapFileWritten().c_str();
    // The visitor may report a path, of which only the last part is kept: out/nand2/nand2.map
    // gives nand2.map. Without a slash, npos + 1 wraps to 0 and the whole text stays.
    if (!map.empty()) written->insert(map.substr(map.find_last_of('/') + 1));
  }
  return status.isSuccess(1) && (result == nullptr || result->isSuccess(1));
}

std::vector<std::string> ComponentExport::getSymbolNames(TqCell &exported) {
  std::vector<std::string> names;
  for (int s = 0; s < exported.getSymbolCount(); ++s) {
    TqSymbol *symbol = exported.getSymbolAt(s);
    // Uses the visitor's own test and, below, its own naming, so that this list matches the files
    // it writes.
    if (symbol == nullptr || !OrvexWriterVisitor::isExportable(*symbol)) continue;
    names.push_back(OrvexWriterVisitor::getMentorSymbolName(*symbol).c_str());
  }
  return names;
}

std::set<std::string> ComponentExport::getFileNames(TqCell &exported, const std::string &partName) {
  std::set<std::string> names;
  for (const std::string &symbol : getSymbolNames(exported))
    names.insert(symbol + kSymbolFileEnding);
  // Without such a part no map name is expected, so a map of an earlier export is not kept on this
  // account.
  if (exported.findPart(partName.c_str()) != nullptr)
    names.insert(getComponentName(partName) + ".map");
  return names;
}

ComponentExport::CellExport ComponentExport::exportComponent(LibraryStore &store, TqCell *exported,
                                                             const std::string &partName,
                                                             const std::string &outDir,
                                                             const CellFileNames &names,
                                                             KxStatus &status) {
  CellExport result;
  if (exported == nullptr) {
    result.failure = "the library has no such cell";
    status.markFailure();
    return result;
  }
  const KxString *held = exported->getName();
  const std::string cellName = held != nullptr ? held->c_str() : "";
  ExportedComponent component(outDir, getComponentName(cellName));
  // Names are judged before prepare touches the disk, so a refused cell leaves its earlier export
  // as it was.
  if (!judgeNames(names, cellName, partName, component.getPath(), result) ||
      !judgeSymbolNames(*exported, component.getPath(), result)) {
    status.markFailure();
    return result;
  }
  if (!component.prepare(result.failure)) {
    status.markFailure();
    return result;
  }
  std::set<std::string> written;
  // The writer gets getWriterDir rather than outDir, since the two differ when the component is
  // staged beside a link.
  result.done = exportCell(store.getDmpi(), store.getName(), cellName, partName,
                           component.getWriterDir(), status, &written);
  for (const std::string &file : written) {
    if (file != kSymbolFileEnding && ToolPaths::endsWith(file, kSymbolFileEnding)) {
      ++result.symbolFiles;
    } else {
      result.mapWritten = true;
    }
  }
  // Only a whole export removes what the cell no longer has; the files it has are kept by their
  // names and by having been written now, so that no file of this export is ever taken away.
  if (!result.done) {
    // Written beside a link, they go with the directory that never takes its place.
    if (component.isStaged()) {
      result.symbolFiles = 0;
      result.mapWritten = false;
    }
    // Unstaged, the counts stay as they are: files written before the failure are still in the
    // component's directory.
    return result;
  }
  // If a cell once had nand2 and nor2 and now has only nand2, keep holds nand2.sym.json but not
  // nor2.sym.json, which finish then removes.
  std::set<std::string> keep = getFileNames(*exported, partName);
  keep.insert(written.begin(), written.end());
  if (!component.finish(keep, result.failure)) {
    result.done = false;
    result.filesWritten = true;
    status.markFailure();
    return result;
  }
  result.removed = component.getRemoved();
  return result;
}

bool ComponentExport::judgeNames(const CellFileNames &names, const std::string &cellName,
                                 const std::string &partName, const std::string &path,
                                 CellExport &result) {
  const CellFileNames::Verdict cell = names.judgeCell(cellName);
  if (!cell.refusal.empty()) {
    result.failure = "cannot write " + path + ": " + cell.refusal;
    return false;
  }
  if (!cell.warning.empty()) result.warning = path + ": " + cell.warning;
  // A part named as the cell is spelled like the directory already judged, so it needs no
  // judgement of its own.
  if (partName == cellName) return true;
  // A part of another name than the cell's is a map file of its own name.
  const std::string map = path + "/" + getComponentName(partName) + ".map";
  const CellFileNames::Fault part = CellFileNames::judge(getComponentName(partName));
  if (CellFileNames::isRefusedHere(part)) {
    result.failure = "cannot write " + map + ": " + part.reason;
    return false;
  }
  // A warning about the cell takes precedence; result holds only one.
  if (part.reach != CellFileNames::Reach::None && result.warning.empty()) {
    result.warning = map + ": " + part.reason + ": written here, but not on Windows";
  }
  return true;
}

bool ComponentExport::judgeSymbolNames(TqCell &exported, const std::string &path,
                                       CellExport &result) {
  const std::vector<std::string> symbols = getSymbolNames(exported);
  CellFileNames files("symbols");
  // All names are added before the first is checked, so a clash is found whichever symbol comes
  // first.
  for (const std::string &symbol : symbols) files.add(symbol, kSymbolFileEnding);
  for (const std::string &symbol : symbols) {
    const std::string file = path + "/" + symbol + kSymbolFileEnding;
    const std::string meeting = files.describeMeeting(symbol);
    if (!meeting.empty()) {
      result.failure = "cannot write " + file + ": " + meeting + ": the cell is refused";
      return false;
    }
    const CellFileNames::Fault fault = CellFileNames::judge(symbol + kSymbolFileEnding);
    if (CellFileNames::isRefusedHere(fault)) {
      result.failure = "cannot write " + file + ": " + fault.reason;
      return false;
    }
    // Only the first warning is kept, but the loop goes on, as a later symbol may still be
    // refused.
    if (fault.reach != CellFileNames::Reach::None && result.warning.empty()) {
      result.warning = file + ": " + fault.reason + ": written here, but not on Windows";
    }
  }
  return true;
}

std::string ComponentExport::getComponentName(const std::string &name) {
  return CellFileNames::spell(name);
}

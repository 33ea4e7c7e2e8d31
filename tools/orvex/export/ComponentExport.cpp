#include "ComponentExport.h"

#include "ExportedComponent.h"
#include "KxStatus.h"
#include "KxString.h"
#include "LibraryStore.h"
#include "OrvexWriterVisitor.h"
#include "TqCell.h"
#include "TqLibDMPI.h"
#include "TqSymbol.h"
#include "WrittenFiles.h"

bool ComponentExport::exportCell(TqLibDMPI &dmpi, const std::string &library,
                                 const std::string &cell, const std::string &part,
                                 const std::string &outDir, KxStatus &status) {
  KxString directory(outDir.c_str());
  KxString libraryText(library.c_str());
  KxString cellText(cell.c_str());
  KxString partText(part.c_str());
  dmpi.getStatus()->reset();
  OrvexWriterVisitor visitor(&directory, &libraryText, &cellText, &partText, &dmpi, &status);
  KxStatus *result = visitor.write(&status);
  return status.isSuccess(1) && (result == nullptr || result->isSuccess(1));
}

std::set<std::string> ComponentExport::getFileNames(TqCell &exported, const std::string &partName) {
  std::set<std::string> names;
  for (int s = 0; s < exported.getSymbolCount(); ++s) {
    TqSymbol *symbol = exported.getSymbolAt(s);
    if (symbol == nullptr || !OrvexWriterVisitor::isExportable(*symbol)) continue;
    names.insert(std::string(OrvexWriterVisitor::getMentorSymbolName(*symbol).c_str()) +
                 ".sym.json");
  }
  if (exported.findPart(partName.c_str()) != nullptr)
    names.insert(getComponentName(partName) + ".map");
  return names;
}

ComponentExport::CellExport ComponentExport::exportComponent(LibraryStore &store, TqCell *exported,
                                                             const std::string &partName,
                                                             const std::string &outDir,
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
  if (!component.prepare(result.failure)) {
    status.markFailure();
    return result;
  }
  const std::string written = component.getWrittenDir();
  const WrittenFiles symbolsBefore = WrittenFiles::take(written, ".sym.json");
  const WrittenFiles mapBefore = WrittenFiles::take(written, ".map");
  result.done = exportCell(store.getDmpi(), store.getName(), cellName, partName,
                           component.getWriterDir(), status);
  const WrittenFiles symbolsAfter = WrittenFiles::take(written, ".sym.json");
  const WrittenFiles mapAfter = WrittenFiles::take(written, ".map");
  result.symbolFiles = symbolsAfter.countWrittenSince(symbolsBefore);
  result.mapWritten = mapAfter.countWrittenSince(mapBefore) > 0;
  // Only a whole export removes what the cell no longer has; the files it has are kept by their
  // names and by having been written now, so that no file of this export is ever taken away.
  if (!result.done) {
    // Written beside a link, they go with the directory that never takes its place.
    if (component.isStaged()) {
      result.symbolFiles = 0;
      result.mapWritten = false;
    }
    return result;
  }
  std::set<std::string> keep = getFileNames(*exported, partName);
  for (const std::string &file : symbolsAfter.getWrittenSince(symbolsBefore)) keep.insert(file);
  for (const std::string &file : mapAfter.getWrittenSince(mapBefore)) keep.insert(file);
  if (!component.finish(keep, result.failure)) {
    result.done = false;
    result.filesWritten = true;
    status.markFailure();
    return result;
  }
  result.removed = component.getRemoved();
  // What the directory holds now, the cell's symbol files alone.
  result.symbolFiles = WrittenFiles::take(component.getPath(), ".sym.json").size();
  return result;
}

std::string ComponentExport::getComponentName(const std::string &name) {
  // The export's own spelling of a directory or file name: a '/' cannot stand in one.
  std::string spelled = name;
  for (char &c : spelled) {
    if (c == '/') c = '_';
  }
  return spelled;
}

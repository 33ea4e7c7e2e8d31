// A host of the system, as small as it can be: reads a component catalog, imports the component of
// one entry into a host library, writes the component's text report and exports the cell again as
// a component, with the call sequences that docs/integrating.md walks through.
//
//   host-program VENDOR_HOME CATALOG_FILE KEY WORK_DIR
//
// Leaves WORK_DIR/parts.json (the host library), WORK_DIR/KEY.txt (the report) and
// WORK_DIR/export/KEY/ (the exported component). Exits 0 when every job succeeded, 1 when one
// failed, 2 on bad usage.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#if defined(_WIN32)
#include <windows.h>
#endif

#include "KxStatus.h"
#include "KxString.h"
#include "KxTableEx.h"
#include "Orvex.h"
#include "OrvexCatalogReader.h"
#include "OrvexToDM.h"
#include "OrvexToText.h"
#include "OrvexWriterVisitor.h"
#include "TqCell.h"
#include "TqLibDMPI.h"
#include "TqLibrary.h"
#include "TqLibraryFile.h"
#include "TqSymbol.h"

namespace {

const char *const kLibrary = "parts";

// The system reads MGC_HOME from the process environment whenever it binds a vendor library, so
// the host sets it before the first job.
bool setVendorHome(const char *home) {
#if defined(_WIN32)
  return SetEnvironmentVariableA("MGC_HOME", home) != 0;
#else
  return setenv("MGC_HOME", home, 1) == 0;
#endif
}

// Every failure of the system is a message on the caller's status and its failure mark.
bool finish(const char *job, const KxStatus &status) {
  if (status.getMessageCount() > 0) {
    std::fprintf(stderr, "%s:\n%s", job, status.getMessageText().c_str());
  }
  return status.isSuccess(1);
}

// The data model puts what it refuses on a status of its own, kept from job to job.
bool finishModel(const char *job, TqLibDMPI &dmpi) {
  const bool done = finish(job, *dmpi.getStatus());
  dmpi.getStatus()->reset();
  return done;
}

// One catalog entry: the component directory and map file it names.
struct Entry {
  std::string component;
  std::string mapFile;
};

// Catalog: the reader binds and starts the catalog library in its constructor, readCatalog fills
// the table (entries from row 2, columns 1 to 4) and ends the library.
bool readCatalog(const char *catalogFile, const std::string &key, Entry &found) {
  KxStatus status;
  KxTableEx table;
  const unsigned long pathType = OrvexCatalogReader::PathTypeFromLibrary;
  const unsigned long openOption = 0;
  OrvexCatalogReader reader(&status, KxString(catalogFile), pathType, openOption);
  if (status.isSuccess(1)) reader.readCatalog(&table, &status);
  if (!finish("catalog", status)) return false;
  bool listed = false;
  for (int row = 2; row < table.getRowCount(); ++row) {
    KxString entryKey, component, mapFile, value;
    table.getCellText(row, 1, entryKey);
    table.getCellText(row, 2, component);
    table.getCellText(row, 3, mapFile);
    table.getCellText(row, 4, value);
    std::printf("catalog: %s %s %s %s\n", entryKey.c_str(), component.c_str(), mapFile.c_str(),
                value.c_str());
    if (key == entryKey.c_str()) {
      found.component = component.c_str();
      found.mapFile = mapFile.c_str();
      listed = true;
    }
  }
  if (!listed) std::fprintf(stderr, "catalog: no entry %s in %s\n", key.c_str(), catalogFile);
  return listed;
}

// Import: one importer per component, driven init, read, close. The constructor makes the target
// library current in the data model, creating it when absent; the cell replaces one of its name.
bool importComponent(TqLibDMPI &dmpi, const Entry &entry, const char *cell) {
  KxString container(entry.component.c_str());
  KxString cellName(cell);
  KxString mapFile(entry.mapFile.c_str());
  KxString target(kLibrary);
  KxStatus status;
  OrvexToDM importer(&container, &cellName, &mapFile, &target, &dmpi, true);
  importer.init(&status);
  importer.read(&status);
  importer.close(&status);
  const bool systemDone = finish("import", status);
  const bool modelDone = finishModel("import", dmpi);

  const TqLibrary *library = dmpi.findLibrary(kLibrary);
  const TqCell *imported = library ? library->findCell(cell) : nullptr;
  if (!imported) {
    std::fprintf(stderr, "import: no cell %s was made\n", cell);
    return false;
  }
  int ports = 0;
  for (int s = 0; s < imported->getSymbolCount(); ++s) {
    ports += imported->getSymbolAt(s)->getPortCount();
  }
  std::printf("import: cell %s, symbols %d, ports %d, parts %d\n", cell,
              imported->getSymbolCount(), ports, imported->getPartCount());
  return systemDone && modelDone;
}

bool saveLibrary(TqLibDMPI &dmpi, const std::string &path) {
  KxStatus status;
  TqLibraryFile::save(dmpi, kLibrary, path.c_str(), &status);
  if (!finish("save", status)) return false;
  std::printf("save: %s\n", path.c_str());
  return true;
}

// Report: the same driver as the import, writing a text file; close puts the file in place.
bool writeReport(const Entry &entry, const char *cell, const std::string &reportFile) {
  KxString container(entry.component.c_str());
  KxString cellName(cell);
  KxStatus status;
  OrvexToText report(&container, &cellName, reportFile.c_str());
  report.init(&status);
  if (status.isSuccess(1)) report.read(&status);
  report.close(&status);
  if (!finish("report", status)) return false;
  std::printf("report: %s\n", reportFile.c_str());
  return true;
}

// Export: the visitor writes the cell's electrical part of the given name as the map file, then
// every symbol of the cell, into OUT/<cell>/. It makes that directory, not OUT.
bool exportCell(TqLibDMPI &dmpi, const char *cell, const std::string &outDir) {
  std::error_code failed;
  std::filesystem::create_directories(std::filesystem::u8path(outDir), failed);
  if (failed) {
    std::fprintf(stderr, "export: cannot make %s: %s\n", outDir.c_str(), failed.message().c_str());
    return false;
  }
  KxString out(outDir.c_str());
  KxString library(kLibrary);
  KxString cellName(cell);
  KxString part(cell);  // the import names the part after the cell
  KxStatus status;
  {
    OrvexWriterVisitor visitor(&out, &library, &cellName, &part, &dmpi, &status);
    visitor.write(&status);
  }  // The visitor's writer releases the symbol library here, for the whole process.
  const bool systemDone = finish("export", status);
  const bool modelDone = finishModel("export", dmpi);
  if (!systemDone || !modelDone) return false;
  std::printf("export: %s/%s\n", outDir.c_str(), cell);
  return true;
}

// The jobs in the order a host might run them: the catalog names the component, the import brings
// it into the data model, which is saved and exported again; the report reads the component.
bool runJobs(const char *catalogFile, const char *key, const std::string &work) {
  Entry entry;
  if (!readCatalog(catalogFile, key, entry)) return false;
  TqLibDMPI dmpi;
  const bool imported = importComponent(dmpi, entry, key);
  bool done = imported && saveLibrary(dmpi, work + "/parts.json");
  done = writeReport(entry, key, work + "/" + key + ".txt") && done;
  return imported && exportCell(dmpi, key, work + "/export") && done;
}

}  // namespace

int main(int argc, char **argv) {
  if (argc != 5) {
    std::fprintf(stderr, "usage: host-program VENDOR_HOME CATALOG_FILE KEY WORK_DIR\n");
    return 2;
  }
  if (!setVendorHome(argv[1])) {
    std::fprintf(stderr, "cannot set MGC_HOME to %s\n", argv[1]);
    return 2;
  }
  const bool done = runJobs(argv[2], argv[3], argv[4]);
  // Before the host unloads the system: terminate and free the vendor symbol library.
  Orvex::unloadMentorDDP();
  return done ? 0 : 1;
}

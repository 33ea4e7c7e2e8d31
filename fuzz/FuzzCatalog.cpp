// The catalog reader: the input is a catalog file, walked first through the stand-in catalog
// library's entry points, then read by the system's catalog reader into a host table.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "CfpiSimControls.h"
#include "DdpSimControls.h"
#include "FuzzScratch.h"
#include "KxStatus.h"
#include "KxString.h"
#include "KxTableEx.h"
#include "OrvexCatalogReader.h"
#include "QuietMessageSink.h"

namespace {

const char *const kAll = CfpiSimControls::kMatchAll;

// Every entry, property and value of the catalog, as the catalog reader steps through them.
void walkLibrary(const CfpiSimControls &cfpi, const std::string &path) {
  if (cfpi->CfPiInit(0, 0) != 1) return;
  const unsigned long type = cfpi->CfCatalogGetPathType(path.c_str());
  CfCatalog *catalog = cfpi->CfCatalogOpen(path.c_str(), type, 0, 0, 1, 0, 0);
  if (catalog != nullptr) {
    CfItr *entries = cfpi->CfCatalogGetEntries(catalog, kAll, 0);
    while (CfEntry *entry = cfpi->CfItrNextEntry(entries)) {
      const char *key = cfpi->CfEntryGetKeyIndexValue(entry);
      if (key != nullptr) {
        volatile std::size_t length = std::string(key).size();
        (void)length;
      }
      CfItr *properties = cfpi->CfEntryGetProperties(entry, kAll, 0);
      while (CfProperty *property = cfpi->CfItrNextProperty(properties)) {
        const char *name = cfpi->CfPropertyGetName(property);
        if (name == nullptr) {
          std::fprintf(stderr, "fuzz_catalog: a property of a readable catalog has no name\n");
          std::abort();
        }
        CfItr *values = cfpi->CfPropertyGetValues(property, kAll, 0);
        while (const char *value = cfpi->CfItrNextValue(values)) {
          volatile std::size_t length = std::string(value).size();
          (void)length;
        }
        cfpi->CfItrReset(values);
        cfpi->CfItrQuit(values);
      }
      cfpi->CfItrQuit(properties);
    }
    cfpi->CfItrReset(entries);
    cfpi->CfItrNextEntry(entries);
    cfpi->CfItrQuit(entries);
  }
  cfpi->get_cf_errno();
  // Frees the catalog and anything still held.
  cfpi->CfPiExit(0);
}

void readWithSystem(const std::string &path) {
  KxStatus status;
  KxTableEx table;
  const unsigned long pathType = 0;
  const unsigned long openOption = 0;
  OrvexCatalogReader reader(&status, KxString(path.c_str()), pathType, openOption);
  reader.readCatalog(&table, &status);
  KxString text;
  table.toString(text);
}

CfpiSimControls &library() {
  static CfpiSimControls controls;
  return controls;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
  FuzzScratch::defaultEnvironment("MGC_HOME", ORVEX_FUZZ_MGC_HOME);
  FuzzScratch::defaultEnvironment("ORVEX_EXAMPLES", ORVEX_FUZZ_EXAMPLES);
  if (!library().loaded() || library().missingEntryPoints() != 0) {
    std::fprintf(stderr, "fuzz_catalog: cannot load %s\n", library().libraryPath().c_str());
    std::exit(1);
  }
  // Loaded before the run, so the fuzzer sees the coverage of the path resolution as well.
  static DdpSimControls symbolLibrary;
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  static FuzzScratch scratch("catalog");
  // The log emptied around the input: the leak check scans the heap after every input.
  QuietMessageSink sink(QuietMessageSink::Log::EmptiedAround);

  const std::string path = scratch.write("catalog.json", data, size);
  walkLibrary(library(), path);
  readWithSystem(path);
  return 0;
}

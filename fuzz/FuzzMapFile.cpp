// The map file reader: the input is a map file, read by the parser driver into the importer's map
// callbacks; the library made must save as exactly its canonical text. Built twice: with an empty
// container (no symbol library involved), and as fuzz_import_map over a fixed component, so that
// the map lines meet real ports.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#if defined(ORVEX_FUZZ_COMPONENT)
#include "DdpSimControls.h"
#endif
#include "FuzzScratch.h"
#include "KxStatus.h"
#include "KxString.h"
#include "OrvexToDM.h"
#include "QuietMessageSink.h"
#include "TqLibDMPI.h"
#include "TqLibrary.h"
#include "TqLibraryFile.h"

#if defined(ORVEX_FUZZ_COMPONENT)
namespace {

DdpSimControls *symbolLibrary = nullptr;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
  FuzzScratch::defaultEnvironment("MGC_HOME", ORVEX_FUZZ_MGC_HOME);
  // Loaded before the run, so the fuzzer sees the symbol library's coverage too.
  static DdpSimControls controls;
  if (!controls.loaded()) {
    std::fprintf(stderr, "fuzz_import_map: cannot load %s\n", controls.path().c_str());
    std::exit(1);
  }
  symbolLibrary = &controls;
  return 0;
}
#endif

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  static FuzzScratch scratch("map");
  // The log emptied around the input: the leak check scans the heap after every input.
  QuietMessageSink sink(QuietMessageSink::Log::EmptiedAround);

  KxString mapFile(scratch.write("input.map", data, size).c_str());
#if defined(ORVEX_FUZZ_COMPONENT)
  KxString container(ORVEX_FUZZ_COMPONENT);
  KxString cell(ORVEX_FUZZ_CELL);
#else
  KxString container;
  KxString cell("FUZZ");
#endif
  KxString library("LIB");
  TqLibDMPI dmpi;
  KxStatus status;
  {
    OrvexToDM importer(&container, &cell, &mapFile, &library, &dmpi, false);
    importer.init(&status);
    importer.read(&status);
    importer.close(&status);
  }
#if defined(ORVEX_FUZZ_COMPONENT)
  // The reader keeps its last symbol open by design; release it so nothing outlives the input.
  symbolLibrary->ddp().ddp__terminate();
#endif
  const TqLibrary *made = dmpi.findLibrary("LIB");
  if (made == nullptr) return 0;
  // Through save, which refuses texts JSON cannot carry; dump is only asked of what saves.
  const std::string copy = scratch.dir() + "/library.json";
  KxStatus saved;
  TqLibraryFile::save(dmpi, "LIB", copy.c_str(), &saved);
  if (!saved.isSuccess(1)) return 0;
  std::ifstream in(copy, std::ios::binary);
  const std::string written((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (written != TqLibraryFile::dump(*made).c_str()) {
    std::fprintf(stderr, "fuzz_map: save writes other bytes than dump\n");
    std::abort();
  }
  return 0;
}

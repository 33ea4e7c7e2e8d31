// The map file reader: the input is a map file, read by the parser driver into the importer's map
// callbacks (an empty container, so no symbol library is involved); the library made must save as
// exactly its canonical text.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "FuzzScratch.h"
#include "KxMessageSink.h"
#include "KxStatus.h"
#include "KxString.h"
#include "OrvexToDM.h"
#include "TqLibDMPI.h"
#include "TqLibrary.h"
#include "TqLibraryFile.h"

namespace {

class QuietSink : public KxMessageSink {
 public:
  void show(const KxMessage &) override {}
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  static FuzzScratch scratch("map");
  static QuietSink sink;
  KxMessageSink::install(&sink);
  KxMessageSink::clearLog();

  KxString mapFile(scratch.write("input.map", data, size).c_str());
  KxString container;
  KxString cell("FUZZ");
  KxString library("LIB");
  TqLibDMPI dmpi;
  KxStatus status;
  {
    OrvexToDM importer(&container, &cell, &mapFile, &library, &dmpi, false);
    importer.init(&status);
    importer.read(&status);
    importer.close(&status);
  }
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

// The host library file loader: the input is a library file. What loads must dump, save and load
// again to the same text (the file is the model's canonical form).
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "FuzzScratch.h"
#include "KxStatus.h"
#include "KxString.h"
#include "QuietMessageSink.h"
#include "TqLibDMPI.h"
#include "TqLibrary.h"
#include "TqLibraryFile.h"

namespace {

// Aborting is what the fuzzer records as a crash, so the input behind a broken promise is kept.
// Since this never returns, the null checks below can be followed directly by a dereference.
[[noreturn]] void fail(const char *what, const std::string &detail) {
  std::fprintf(stderr, "fuzz_library_file: %s\n%s\n", what, detail.c_str());
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  static FuzzScratch scratch("library");
  // The log emptied around the input: the leak check scans the heap after every input.
  QuietMessageSink sink(QuietMessageSink::Log::EmptiedAround);

  const std::string path = scratch.write("input.json", data, size);
  TqLibDMPI dmpi;
  KxStatus status;
  KxString name;
  TqLibraryFile::load(dmpi, path.c_str(), &status, &name);
  if (!status.isSuccess(1)) return 0;

  const TqLibrary *loaded = dmpi.findLibrary(name.c_str());
  if (loaded == nullptr) fail("a loaded library is not in the model", name.c_str());
  const KxString first = TqLibraryFile::dump(*loaded);

  const std::string copy = scratch.dir() + "/copy.json";
  KxStatus saved;
  TqLibraryFile::save(dmpi, name.c_str(), copy.c_str(), &saved);
  if (!saved.isSuccess(1)) fail("a loaded library cannot be saved", first.c_str());
  std::ifstream in(copy, std::ios::binary);
  const std::string written((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (written != first.c_str()) fail("save writes other bytes than dump", first.c_str());

  TqLibDMPI again;
  KxStatus reloaded;
  KxString secondName;
  TqLibraryFile::load(again, copy.c_str(), &reloaded, &secondName);
  if (!reloaded.isSuccess(1)) fail("a saved library does not load", first.c_str());
  const TqLibrary *back = again.findLibrary(secondName.c_str());
  if (back == nullptr) fail("a reloaded library is not in the model", secondName.c_str());
  const KxString second = TqLibraryFile::dump(*back);
  if (!(first == second)) fail("save and load change the library", first.c_str());
  return 0;
}

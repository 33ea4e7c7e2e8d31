// Lists the symbols of component directories through the stand-in symbol library, bound at run
// time from MGC_HOME the way the system binds it. A stop-gap main job until the front end exists.
#include "DdpEntryPointTable.h"
#include "WinLoader.h"

#include <cstdio>
#include <string>

namespace {

// A nonzero status that main accepts like 0, both from making the name array and from listing into
// it.
const int kInformation = 0x79500180;
const int kMaxSymbols = 5000;

// The library's entry points, null until bind fills them. Nothing may be called through this table
// unless every bind succeeded, nor after the module is freed.
struct Ddp {
  ddp__initialize_fn initialize = nullptr;
  ddp__terminate_fn terminate = nullptr;
  ddp__init_string_array_fn initStringArray = nullptr;
  ddp__delete_string_array_fn deleteStringArray = nullptr;
  ddp__get_symbols_under_component_fn getSymbols = nullptr;
  ddp__get_status_message_fn getStatusMessage = nullptr;
  istr__new_fn newString = nullptr;
  istr__delete_fn deleteString = nullptr;
  istr__c_string_fn cString = nullptr;
};

template <typename Function>
bool bind(HMODULE module, const char *name, Function &slot) {
  slot = orvexProcAddress<Function>(module, name);
  if (slot == nullptr) std::fprintf(stderr, "list-symbols: the library lacks %s\n", name);
  return slot != nullptr;
}

// Copies the text into a std::string, because the library's own string is deleted before the
// return.
std::string statusMessage(const Ddp &ddp) {
  istr__string text = 0;
  if (ddp.newString(&text) != 0) return "(no message)";
  std::string message = ddp.getStatusMessage(text) == 0 ? ddp.cString(text) : "(no message)";
  ddp.deleteString(&text);
  return message;
}

}  // namespace

int main(int argc, char **argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: list-symbols COMPONENT_DIR...\n  binds MGC_HOME/lib/mgc_ddp8_9.dll\n");
    return 2;
  }
  char home[4096];
  const DWORD length = GetEnvironmentVariableA("MGC_HOME", home, sizeof home);
  // The call returns 0 for a missing variable, the length without the terminator when the value
  // fits, and the size needed when it does not. A value of 4095 characters is accepted; one of
  // 4096 returns 4097 and is refused.
  if (length == 0 || length >= sizeof home) {
    std::fprintf(stderr, "list-symbols: MGC_HOME is not set\n");
    return 2;
  }
  const std::string path = std::string(home) + "/lib/mgc_ddp8_9.dll";
  HMODULE module = LoadLibraryA(path.c_str());
  if (module == nullptr) {
    std::fprintf(stderr, "list-symbols: cannot load %s\n", path.c_str());
    return 1;
  }
  Ddp ddp;
  // The single & evaluates every bind, so one run names all the entry points the library lacks; &&
  // would stop at the first.
  const bool bound = bind(module, "ddp__initialize", ddp.initialize) &
                     bind(module, "ddp__terminate", ddp.terminate) &
                     bind(module, "ddp__init_string_array", ddp.initStringArray) &
                     bind(module, "ddp__delete_string_array", ddp.deleteStringArray) &
                     bind(module, "ddp__get_symbols_under_component", ddp.getSymbols) &
                     bind(module, "ddp__get_status_message", ddp.getStatusMessage) &
                     bind(module, "istr__new", ddp.newString) &
                     bind(module, "istr__delete", ddp.deleteString) &
                     bind(module, "istr__c_string", ddp.cString);
  // The order matters: with a failed bind, initialize may be null, and || then skips the call.
  if (!bound || ddp.initialize() != 0) {
    std::fprintf(stderr, "list-symbols: cannot start %s\n", path.c_str());
    FreeLibrary(module);
    return 1;
  }

  int failures = 0;
  for (int i = 1; i < argc; ++i) {
    ddp__string_array names{};
    int status = ddp.initStringArray(kMaxSymbols, &names);
    // Lists only into an array that was made; otherwise the status of the failed init reaches the
    // error branch below.
    if (status == 0 || status == kInformation) status = ddp.getSymbols(argv[i], &names);
    if (status != 0 && status != kInformation) {
      std::fprintf(stderr, "list-symbols: %s: status %#x: %s\n", argv[i],
                   static_cast<unsigned>(status), statusMessage(ddp).c_str());
      // A failed component does not stop the loop. The others are still listed, and the count
      // turns the exit code into 1.
      ++failures;
    } else {
      std::printf("%s: %d symbol%s\n", argv[i], names.count, names.count == 1 ? "" : "s");
      for (int n = 0; n < names.count; ++n) std::printf("  %s\n", ddp.cString(names.strings[n]));
    }
    // Comes after the printing, which reads the names out of this array, and runs for failed
    // components too.
    ddp.deleteStringArray(&names);
  }
  // Terminate goes first, as its code lies in the module that FreeLibrary may unmap.
  ddp.terminate();
  FreeLibrary(module);
  return failures == 0 ? 0 : 1;
}

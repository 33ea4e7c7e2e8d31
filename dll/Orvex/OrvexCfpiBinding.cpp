/*
 * Loads the catalog library on first use, resolves its entry points by name into one shared table
 * and remembers whether one was missing.
 */
#include "OrvexCfpiBinding.h"

#include "OrvexVendorPath.h"
#include "WinLoader.h"

namespace {

struct Binding {
  HMODULE module = nullptr;
  CfpiEntryPointTable table{};
  bool boundOk = true;
};

Binding &binding() {
  static Binding instance;
  return instance;
}

}  // namespace

bool loadMentorCFPI(const char *dllFileName) {
  Binding &b = binding();
  if (b.module != nullptr) return b.boundOk;

  OrvexVendorPath path;
  if (!path.compose(dllFileName)) return false;

  HMODULE module = LoadLibraryA(path.c_str());
  if (module == nullptr) return false;
  // Kept before the binding, so a library with a missing entry point still counts as loaded and is
  // not loaded again.
  b.module = module;

#define ORVEX_CFPI_BIND(use, result, name, params)            \
  b.table.name = orvexProcAddress<name##_fn>(module, #name); \
  if (b.table.name == nullptr) b.boundOk = false;
  ORVEX_CFPI_ENTRY_POINTS(ORVEX_CFPI_BIND)
#undef ORVEX_CFPI_BIND

  return b.boundOk;
}

const CfpiEntryPointTable &cfpi() { return binding().table; }

bool isMentorCFPILoaded() { return binding().module != nullptr; }

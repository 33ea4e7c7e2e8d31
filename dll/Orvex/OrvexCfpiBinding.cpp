#include "OrvexCfpiBinding.h"

#include <cstdio>

#include "WinLoader.h"

namespace {

// Room for the environment value and the composed path, NUL included.
constexpr DWORD kHomeSize = 1024;
constexpr int kPathSize = 260;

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

  char home[kHomeSize];
  const DWORD homeLength = GetEnvironmentVariableA("MGC_HOME", home, kHomeSize);
  // 0 is unset or empty; a value that does not fit comes back as the size it needs.
  if (homeLength == 0 || homeLength >= kHomeSize) return false;

  char path[kPathSize];
  const int pathLength = std::snprintf(path, sizeof(path), "%s/lib/%s", home,
                                       dllFileName != nullptr ? dllFileName : "");
  // A cut path would name another file: refuse it instead.
  if (pathLength < 0 || pathLength >= kPathSize) return false;

  HMODULE module = LoadLibraryA(path);
  if (module == nullptr) return false;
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

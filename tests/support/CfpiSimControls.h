// Test access to the stand-in catalog library: loads <home>/lib/cfpi.dll (home defaults to
// $MGC_HOME) the way the system does, and gives typed calls to its entry points and cfpisim_ controls.
#pragma once

#include "CfpiEntryPointTable.h"
#include "WinLoader.h"

#include <string>

class CfpiSimControls {
 public:
#define CFPI_SIM_CONTROL_TYPE(use, result, name, params) typedef result(*name##_fn) params;
  ORVEX_CFPI_TEST_CONTROLS(CFPI_SIM_CONTROL_TYPE)
#undef CFPI_SIM_CONTROL_TYPE

  // The selection that matches every entry, property or value.
  static constexpr const char *kMatchAll = "\"*\" = \"*\"";

  explicit CfpiSimControls(const std::string &home = homeFromEnvironment())
      : path(home + "/lib/cfpi.dll"), module(home.empty() ? nullptr : LoadLibraryA(path.c_str())) {
    if (module == nullptr) return;
#define CFPI_SIM_BIND(use, result, name, params)                                                   \
  table.name = orvexProcAddress<name##_fn>(module, #name);                                         \
  if (table.name == nullptr) ++missing;
    ORVEX_CFPI_ENTRY_POINTS(CFPI_SIM_BIND)
#undef CFPI_SIM_BIND
#define CFPI_SIM_BIND_CONTROL(use, result, name, params)                                           \
  name##_ptr = orvexProcAddress<name##_fn>(module, #name);
    ORVEX_CFPI_TEST_CONTROLS(CFPI_SIM_BIND_CONTROL)
#undef CFPI_SIM_BIND_CONTROL
  }

  ~CfpiSimControls() {
    if (module != nullptr) FreeLibrary(module);
  }

  CfpiSimControls(const CfpiSimControls &) = delete;
  CfpiSimControls &operator=(const CfpiSimControls &) = delete;

  // $MGC_HOME, empty when unset.
  static std::string homeFromEnvironment() {
    char buffer[1024];
    const DWORD length = GetEnvironmentVariableA("MGC_HOME", buffer, sizeof buffer);
    return length > 0 && length < sizeof buffer ? std::string(buffer, length) : std::string();
  }

  bool loaded() const { return module != nullptr; }
  HMODULE handle() const { return module; }
  const std::string &libraryPath() const { return path; }
  // How many of the listed entry points the library lacks.
  int missingEntryPoints() const { return missing; }
  bool hasControls() const {
    return cfpisim_fail_ptr != nullptr && cfpisim_calls_ptr != nullptr && cfpisim_reset_ptr != nullptr &&
           cfpisim_live_objects_ptr != nullptr;
  }

  // The entry points, e.g. cfpi->CfPiInit(0, 0); a slot is null when the library lacks the name.
  const CfpiEntryPointTable &api() const { return table; }
  const CfpiEntryPointTable *operator->() const { return &table; }

  // Makes the nth next call of `entry` fail (1 = the very next); nth below 1 disarms `entry`.
  void fail(const char *entry, int nth = 1) const {
    if (cfpisim_fail_ptr != nullptr) cfpisim_fail_ptr(entry, nth);
  }
  // Calls of `entry` since the last reset; -1 for a name the library does not know.
  int calls(const char *entry) const {
    return cfpisim_calls_ptr != nullptr ? cfpisim_calls_ptr(entry) : -1;
  }
  // Catalogs and iterators held: "catalogs", "iterators", both for null; with "_at_exit", what the
  // CfPiExit calls since the reset found still held. -1 for another kind.
  int liveObjects(const char *kind = nullptr) const {
    return cfpisim_live_objects_ptr != nullptr ? cfpisim_live_objects_ptr(kind) : -1;
  }
  // Clears every counter and every armed failure.
  void reset() const {
    if (cfpisim_reset_ptr != nullptr) cfpisim_reset_ptr();
  }

 private:
  std::string path;
  HMODULE module;
  CfpiEntryPointTable table{};
  int missing = 0;
  cfpisim_fail_fn cfpisim_fail_ptr = nullptr;
  cfpisim_calls_fn cfpisim_calls_ptr = nullptr;
  cfpisim_reset_fn cfpisim_reset_ptr = nullptr;
  cfpisim_live_objects_fn cfpisim_live_objects_ptr = nullptr;
};

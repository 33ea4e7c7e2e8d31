// Test access to the stand-in symbol library: loads it from <MGC_HOME>/lib/<file>, binds its test
// controls and every entry point by name, and keeps it loaded for the object's lifetime (so the
// system's own load and release reach the same copy and its controls stay in force). The string
// helpers call the library, so their calls are counted like any other.
#pragma once

#include "DdpEntryPointTable.h"
#include "DdpSimStatus.h"
#include "WinLoader.h"

#include <cstdlib>
#include <string>

class DdpSimControls {
 public:
  // Uses the MGC_HOME of the environment.
  explicit DdpSimControls(const char *file = "mgc_ddp8_9.dll") : DdpSimControls(environmentHome(), file) {}

  DdpSimControls(const std::string &home, const char *file) : path_(home + "/lib/" + file) {
    module_ = home.empty() ? nullptr : LoadLibraryA(path_.c_str());
    if (module_ == nullptr) return;
#define DDPSIM_BIND(use, result, name, params) table_.name = orvexProcAddress<name##_fn>(module_, #name);
    ORVEX_DDP_ENTRY_POINTS(DDPSIM_BIND)
#undef DDPSIM_BIND
    fail_ = orvexProcAddress<FailFn>(module_, "ddpsim_fail");
    calls_ = orvexProcAddress<CallsFn>(module_, "ddpsim_calls");
    reset_ = orvexProcAddress<ResetFn>(module_, "ddpsim_reset");
    live_ = orvexProcAddress<LiveFn>(module_, "ddpsim_live_objects");
  }

  ~DdpSimControls() {
    if (module_ != nullptr) FreeLibrary(module_);
  }

  DdpSimControls(const DdpSimControls &) = delete;
  DdpSimControls &operator=(const DdpSimControls &) = delete;

  // The library is loaded and its controls are there.
  bool loaded() const { return module_ != nullptr && fail_ && calls_ && reset_ && live_; }
  const std::string &path() const { return path_; }
  HMODULE module() const { return module_; }

  // The nth next call of entry (1: the very next) returns status; nth 0 cancels the entry's
  // pending failures.
  void fail(const char *entry, int status, int nth = 1) const {
    if (fail_) fail_(entry, status, nth);
  }
  // Calls of entry since the last reset; -1 for a name that is not an entry point.
  int calls(const char *entry) const { return calls_ ? calls_(entry) : -1; }
  // Counts to zero, pending failures dropped.
  void reset() const {
    if (reset_) reset_();
  }

  // Objects the library holds for its callers: "symbols", "scans", "strings", "lists" (point lists
  // and string arrays), or all for null; with "_at_terminate", what the terminations since the
  // reset found still held. -1 for another kind.
  int liveObjects(const char *kind = nullptr) const { return live_ ? live_(kind) : -1; }

  // Every entry point, null for a name the library lacks.
  const DdpEntryPointTable &ddp() const { return table_; }

  // The library's current status message.
  std::string statusMessage() const {
    if (!table_.istr__new || !table_.ddp__get_status_message) return std::string();
    istr__string message = 0;
    table_.istr__new(&message);
    table_.ddp__get_status_message(message);
    std::string result = text(message);
    table_.istr__delete(&message);
    return result;
  }

  // A new library string holding text; release it with ddp().istr__delete.
  istr__string string(const char *text) const {
    istr__string handle = 0;
    table_.istr__new(&handle);
    table_.istr__copy_from_static(text, handle);
    return handle;
  }

  std::string text(istr__string handle) const {
    const char *value = table_.istr__c_string ? table_.istr__c_string(handle) : nullptr;
    return value ? value : "";
  }

 private:
  typedef void (*FailFn)(const char *, int, int);
  typedef int (*CallsFn)(const char *);
  typedef void (*ResetFn)(void);
  typedef int (*LiveFn)(const char *);

  static std::string environmentHome() {
    const char *home = std::getenv("MGC_HOME");
    return home ? home : "";
  }

  std::string path_;
  HMODULE module_ = nullptr;
  DdpEntryPointTable table_ = {};
  FailFn fail_ = nullptr;
  CallsFn calls_ = nullptr;
  ResetFn reset_ = nullptr;
  LiveFn live_ = nullptr;
};

/*
 * Keeps the symbol library as one shared module with a table of entry points, which loadMentorDDP
 * fills and releaseMentorDDP gives back. A load after a release binds the table afresh and raises
 * loadCount, but a bindingOk once cleared stays false. checkDdpStatus uses the same table to turn
 * the library's status codes into host messages.
 */
#include "OrvexDdpBinding.h"

#include "KxString.h"
#include "OrvexStatus.h"
#include "OrvexVendorPath.h"
#include "WinLoader.h"

namespace {

struct Binding {
  HMODULE module = nullptr;
  DdpEntryPointTable table{};
  bool bindingOk = true;  // once false, false for the life of the process
  unsigned int loadCount = 0;
};

// Made on first use, so that objects constructed during static initialisation find it ready.
Binding &binding() {
  static Binding instance;
  return instance;
}

}  // namespace

bool loadMentorDDP(const char *dllFileName) {
  Binding &b = binding();
  // The path is checked before the loaded answer: a bad MGC_HOME says false even once loaded.
  OrvexVendorPath path;
  if (!path.compose(dllFileName)) return false;

  if (b.module != nullptr) return b.bindingOk;

  HMODULE module = LoadLibraryA(path.c_str());
  if (module == nullptr) return false;
  // Kept even if an entry point turns out to be missing, so that releaseMentorDDP can still free
  // it.
  b.module = module;
  ++b.loadCount;

#define ORVEX_DDP_BIND(use, result, name, params)             \
  b.table.name = orvexProcAddress<name##_fn>(module, #name); \
  if (b.table.name == nullptr) b.bindingOk = false;
  ORVEX_DDP_ENTRY_POINTS(ORVEX_DDP_BIND)
#undef ORVEX_DDP_BIND

  if (b.table.ddp__initialize != nullptr && b.table.ddp__initialize() != 0) b.bindingOk = false;
  return b.bindingOk;
}

bool releaseMentorDDP() {
  Binding &b = binding();
  if (b.module != nullptr) {
    // Has to run before FreeLibrary, which can unmap the code it calls.
    if (b.table.ddp__terminate != nullptr) b.table.ddp__terminate();
    FreeLibrary(b.module);
  }
  // The table still holds addresses from the freed module; the null module is what marks them
  // stale.
  b.module = nullptr;
  return true;
}

const DdpEntryPointTable &ddp() { return binding().table; }

bool isMentorDDPLoaded() { return binding().module != nullptr; }

unsigned int getMentorDDPLoadCount() { return binding().loadCount; }

KxStatus *checkDdpStatus(int ddpStatus, const char *label, KxStatus *status) {
  if (ddpStatus == DDP_STATUS_OK || ddpStatus == static_cast<int>(DDP_STATUS_INFO)) return status;

  const DdpEntryPointTable &t = ddp();
  istr__string message = 0;
  // Each entry is tested because the table may be incomplete here; without them the message lacks
  // only the library's own text.
  const bool haveString = t.istr__new != nullptr && t.istr__new(&message) == 0;
  const char *ddpText = nullptr;
  if (haveString) {
    if (t.ddp__get_status_message != nullptr) t.ddp__get_status_message(message);
    if (t.istr__c_string != nullptr) ddpText = t.istr__c_string(message);
  }
  KxString text;
  text.format("ERROR Bad status %x from %s :: %s\n", static_cast<unsigned int>(ddpStatus),
              label != nullptr ? label : "", ddpText != nullptr ? ddpText : "");
  // Deleted only after the formatting, because ddpText was obtained from message.
  if (haveString && t.istr__delete != nullptr) t.istr__delete(&message);

  return OrvexStatus::fail(status, "376", text.c_str());
}

// A loadable module whose state shows whether it stayed mapped: a counter bumped by each call.
#include "OrvexExport.h"

namespace {
int calls = 0;
}

extern "C" ORVEX_DECL_EXPORT int orvexTestModuleBump() { return ++calls; }
extern "C" ORVEX_DECL_EXPORT int orvexTestModuleCalls() { return calls; }

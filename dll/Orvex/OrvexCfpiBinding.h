// The process-wide binding of the vendor catalog library, shared by every catalog reader: one
// loaded module, one table of bound entry points, one bound-ok flag. Once loaded it stays loaded.
#pragma once

#include "CfpiEntryPointTable.h"
#include "OrvexExport.h"

// Loads "<MGC_HOME>/lib/<dllFileName>" and binds every entry point. True when the library is
// loaded and completely bound. Once loaded, later calls answer at once with the bound-ok flag,
// which never turns true again: an incomplete library stays unusable for the process.
ORVEX_API bool loadMentorCFPI(const char *dllFileName);

// The bound entry points; only meaningful once loadMentorCFPI said true.
ORVEX_API const CfpiEntryPointTable &cfpi();

ORVEX_API bool isMentorCFPILoaded();

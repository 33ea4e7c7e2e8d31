// The process-wide binding of the vendor symbol library, shared by every reader, writer and
// catalog reader: one loaded module, one table of bound entry points, one binding-ok flag.
#pragma once

#include "DdpEntryPointTable.h"
#include "OrvexExport.h"

class KxStatus;

// Loads "<MGC_HOME>/lib/<dllFileName>", binds every entry point and initialises the library, once
// per load. True when the library is loaded and completely bound. While loaded, later calls answer
// at once with the binding-ok flag; MGC_HOME is looked up every time.
ORVEX_API bool loadMentorDDP(const char *dllFileName);

// Terminates and frees the library when loaded. The table and the binding-ok flag keep their
// values. Always true.
ORVEX_API bool releaseMentorDDP();

// The bound entry points; only meaningful while the library is loaded and loadMentorDDP said true.
ORVEX_API const DdpEntryPointTable &ddp();

ORVEX_API bool isMentorDDPLoaded();

// Counts the successful loads of the process, so that an object can tell that the library it
// made its storage in has been released since.
ORVEX_API unsigned int getMentorDDPLoadCount();

// Turns a vendor status into the caller's status: 0 and DDP_STATUS_INFO add nothing; any other code
// adds message qlx 376 with "ERROR Bad status %x from %s :: %s\n" (code, label, the library's text)
// and the failure mark. Returns what the failure mark returns, or status unchanged.
ORVEX_API KxStatus *checkDdpStatus(int ddpStatus, const char *label, KxStatus *status);

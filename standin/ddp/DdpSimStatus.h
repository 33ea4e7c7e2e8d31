// Status codes of the stand-in symbol library. Every error is 0x795001xx; 0x79500180 is success with
// information, so callers that accept it keep going. docs/ddp-stand-in.md says when each is given.
#pragma once

#include "DdpTypes.h"

enum DdpSimStatus : int {
  kDdpSimOk = DDP_STATUS_OK,
  kDdpSimNotSupported = 0x79500101,    // the entry point exists but the stand-in does not do it
  kDdpSimEndOfScan = 0x79500102,       // a scan has delivered everything
  kDdpSimNoSuchComponent = 0x79500103, // the component directory does not exist
  kDdpSimNoSuchSymbol = 0x79500104,    // no <symbol>.sym.json in the component
  kDdpSimMalformedFile = 0x79500105,   // the symbol file is not JSON
  kDdpSimInvalidFile = 0x79500106,     // JSON, but not a symbol file: unknown key, wrong type, ...
  kDdpSimBadHandle = 0x79500107,       // an object, scan, reference, string, array or list not ours
  kDdpSimOverCapacity = 0x79500108,    // more names or points than the array or list holds
  kDdpSimCannotWrite = 0x79500109,     // the symbol file or its directory could not be written
  kDdpSimRefusedName = 0x7950010a,     // empty, ".", "..", or holding '/', '\' or NUL
  kDdpSimWrongKind = 0x7950010b,       // the object is not of the kind the call reads
  kDdpSimReadOnly = 0x7950010c,        // a change to a symbol opened for reading
  kDdpSimBadArgument = 0x7950010d,     // null pointer, negative capacity, unknown mode
  kDdpSimNoSuchVariable = 0x7950010e,  // a soft path names an unset environment variable
  kDdpSimInitFailed = 0x7950010f,      // ddp__initialize of the variant built to fail
  kDdpSimCannotRead = 0x79500110,      // a file or directory exists but could not be read
  kDdpSimNoProperties = DDP_STATUS_INFO, // success: the owner has no properties, the scan is empty
  kDdpSimInternal = 0x795001ff,        // an unexpected failure inside the library
};

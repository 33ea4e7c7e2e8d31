// The system's own codes for the failures the fault controls act out (SystemCalls::inject): a
// full disk, a file over the size limit, an input/output error and a refused access, as errno
// values or, on Windows, as Windows error codes.
#pragma once

#include <cerrno>

#include "SystemCalls.h"  // the Windows declarations, as the calls the codes go with see them

namespace FaultCodes {

#if defined(_WIN32)
const int NoSpace = ERROR_DISK_FULL;
const int TooLarge = ERROR_FILE_TOO_LARGE;
const int IoError = ERROR_WRITE_FAULT;
const int Denied = ERROR_ACCESS_DENIED;
#else
const int NoSpace = ENOSPC;
const int TooLarge = EFBIG;
const int IoError = EIO;
const int Denied = EACCES;
#endif

}  // namespace FaultCodes

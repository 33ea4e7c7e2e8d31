/*
 * Makes chosen system calls fail on request and counts them, by translating each fault kind into a
 * call and an error code for SystemCalls. Both inject and callCount pick the call through callOf,
 * so the calls a test counts are the ones its fault would hit. No state is kept here: pending
 * faults and counts live in SystemCalls until reset.
 */
#include "KxWriteFaults.h"

#include <cerrno>

#include "FaultCodes.h"
#include "SystemCalls.h"

namespace {

// The system's codes the injected faults stand for.
const int kNoSpace = FaultCodes::NoSpace;
const int kTooLarge = FaultCodes::TooLarge;
const int kIoError = FaultCodes::IoError;
const int kDenied = FaultCodes::Denied;

// ShortWrite, DiskFull and None share the default, so callCount gives the same number of writes
// for all three.
SystemCalls::Call callOf(KxWriteFaults::Fault fault) {
  switch (fault) {
    case KxWriteFaults::CloseFails:
      return SystemCalls::Call::Close;
    case KxWriteFaults::RenameFails:
      return SystemCalls::Call::Rename;
    case KxWriteFaults::FsyncFails:
      return SystemCalls::Call::Fsync;
    case KxWriteFaults::OpenFails:
      return SystemCalls::Call::Open;
    case KxWriteFaults::OpenReadFails:
      return SystemCalls::Call::OpenForReading;
    case KxWriteFaults::ReadFails:
      return SystemCalls::Call::Read;
    case KxWriteFaults::RemoveFails:
      return SystemCalls::Call::Unlink;
    case KxWriteFaults::MakeDirectoryFails:
      return SystemCalls::Call::MakeDirectory;
    default:
      return SystemCalls::Call::Write;
  }
}

int codeOf(KxWriteFaults::Fault fault) {
  switch (fault) {
    case KxWriteFaults::ShortWrite:
      return kTooLarge;
    case KxWriteFaults::DiskFull:
      return kNoSpace;
    case KxWriteFaults::RenameFails:
    case KxWriteFaults::OpenFails:
    case KxWriteFaults::RemoveFails:
    case KxWriteFaults::MakeDirectoryFails:
      return kDenied;
    // The stdio calls take errno values everywhere.
    case KxWriteFaults::OpenReadFails:
      return EACCES;
    case KxWriteFaults::ReadFails:
      return EIO;
    default:
      // CloseFails and FsyncFails end here. A new fault kind without its own case would also get
      // this code, and callOf would treat it as a write.
      return kIoError;
  }
}

}  // namespace

void KxWriteFaults::inject(Fault fault, int nth) {
  if (fault == None) {
    // None cancels instead of injecting, and nth is then ignored.
    reset();
  } else if (fault == ShortWrite) {
    // A short write takes its own entry point because it affects two writes: half of one is taken,
    // then the next fails.
    SystemCalls::injectShortWrite(nth, codeOf(fault));
  } else {
    SystemCalls::inject(callOf(fault), nth, codeOf(fault));
  }
}

void KxWriteFaults::reset() { SystemCalls::reset(); }
int KxWriteFaults::callCount(Fault fault) { return SystemCalls::count(callOf(fault)); }
int KxWriteFaults::writeCount() { return SystemCalls::count(SystemCalls::Call::Write); }

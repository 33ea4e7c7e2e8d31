/*
 * Passes the calls on to SafeFileFaults and keeps no state here, so the armed fault and both
 * counters are the ones that unit holds.
 */
#include "KxWriteFaults.h"

#include "SafeFileFaults.h"

static_assert(static_cast<int>(SafeFileFaults::Fault::RenameFails) == KxWriteFaults::RenameFails &&
                  static_cast<int>(SafeFileFaults::Fault::ShortWrite) == KxWriteFaults::ShortWrite,
              "the host's faults are the common unit's, in its order");

void KxWriteFaults::inject(Fault fault, int nth) {
  // The cast carries the number over unchanged, which is why the assertion above ties the two
  // enums together.
  SafeFileFaults::inject(static_cast<SafeFileFaults::Fault>(fault), nth);
}

void KxWriteFaults::reset() { SafeFileFaults::reset(); }
int KxWriteFaults::writeCount() { return SafeFileFaults::writeCount(); }
int KxWriteFaults::commitCount() { return SafeFileFaults::commitCount(); }

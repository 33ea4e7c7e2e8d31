#include "SafeFileFaults.h"

#include <atomic>

namespace {

// One injected fault at a time: which, at which call of its kind, and the calls counted so far.
std::atomic<int> injected{0};
std::atomic<int> injectedAt{0};
std::atomic<int> writes{0};
std::atomic<int> commits{0};

bool isWriteFault(SafeFileFaults::Fault fault) {
  return fault == SafeFileFaults::Fault::ShortWrite || fault == SafeFileFaults::Fault::DiskFull;
}

SafeFileFaults::Fault consult(std::atomic<int> &count, bool writeCall) {
  const int call = ++count;
  const auto fault = static_cast<SafeFileFaults::Fault>(injected.load());
  if (fault == SafeFileFaults::Fault::None || isWriteFault(fault) != writeCall) {
    return SafeFileFaults::Fault::None;
  }
  return call == injectedAt.load() ? fault : SafeFileFaults::Fault::None;
}

}  // namespace

namespace SafeFileFaults {

void inject(Fault fault, int nth) {
  // The nth next call: counted from the calls already made.
  const int base = isWriteFault(fault) ? writes.load() : commits.load();
  injectedAt = base + nth;
  injected = static_cast<int>(fault);
}

void reset() {
  injected = static_cast<int>(Fault::None);
  injectedAt = 0;
  writes = 0;
  commits = 0;
}

int writeCount() { return writes.load(); }
int commitCount() { return commits.load(); }

Fault atWrite() { return consult(writes, true); }
Fault atCommit() { return consult(commits, false); }

}  // namespace SafeFileFaults

/*
 * Counts calls by entry point and tells the caller which of them must fail, and with what status.
 * fail and enter share a pending list keyed by the running total, while calls reports the separate
 * count that reset sets to zero.
 */
#include "DdpSimControl.h"

#include "DdpEntryPointTable.h"

DdpSimControl &DdpSimControl::instance() {
  static DdpSimControl control;
  return control;
}

DdpSimControl::DdpSimControl() : entries_(kDdpEntryPointCount) {
  for (int i = 0; i < kDdpEntryPointCount; ++i) indexes_.emplace(kDdpEntryPointNames[i], i);
}

int DdpSimControl::indexOf(const char *entry) const {
  if (entry == nullptr) return -1;
  auto found = indexes_.find(entry);
  return found == indexes_.end() ? -1 : found->second;
}

bool DdpSimControl::enter(int index, int *status) {
  Entry &entry = entries_[static_cast<std::size_t>(index)];
  ++entry.calls;
  ++entry.total;
  for (auto pending = entry.pending.begin(); pending != entry.pending.end(); ++pending) {
    if (pending->call == entry.total) {
      *status = pending->status;
      // One match is enough, since fail keeps at most one item per call number.
      entry.pending.erase(pending);
      return true;
    }
  }
  return false;
}

void DdpSimControl::fail(const char *entry, int status, int nth) {
  const int index = indexOf(entry);
  if (index < 0) return;
  Entry &target = entries_[static_cast<std::size_t>(index)];
  if (nth <= 0) {
    target.pending.clear();
    return;
  }
  // With a total of 4, nth 2 arms call 6; arming it again replaces the status instead of adding an
  // item.
  for (Pending &pending : target.pending) {
    if (pending.call == target.total + nth) {
      pending.status = status;
      return;
    }
  }
  target.pending.push_back(Pending{target.total + nth, status});
}

int DdpSimControl::calls(const char *entry) const {
  const int index = indexOf(entry);
  return index < 0 ? -1 : entries_[static_cast<std::size_t>(index)].calls;
}

void DdpSimControl::reset() {
  // The total runs on, which is harmless because no pending number is left to compare with it.
  for (Entry &entry : entries_) {
    entry.calls = 0;
    entry.pending.clear();
  }
}

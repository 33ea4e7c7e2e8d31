/*
 * Numbers the calls of each entry point and fails those armed beforehand. fail turns a relative
 * count into a call number, and enter uses that number up when the count reaches it. Callers must
 * pass an index in range, so a -1 from indexOf has to be filtered out first.
 */
#include "CfpiTestControls.h"

#include <algorithm>
#include <cstring>

CfpiTestControls::CfpiTestControls(const char *const *names, int count)
    : entryNames(names), callCounts(static_cast<std::size_t>(count), 0),
      armed(static_cast<std::size_t>(count)) {}

bool CfpiTestControls::enter(int index) {
  const auto slot = static_cast<std::size_t>(index);
  const int call = ++callCounts[slot];
  std::vector<int> &pending = armed[slot];
  const auto hit = std::find(pending.begin(), pending.end(), call);
  if (hit == pending.end()) return false;
  pending.erase(hit);
  return true;
}

int CfpiTestControls::indexOf(const char *name) const {
  if (name == nullptr) return -1;
  for (std::size_t i = 0; i < callCounts.size(); ++i) {
    if (std::strcmp(entryNames[i], name) == 0) return static_cast<int>(i);
  }
  return -1;
}

void CfpiTestControls::fail(int index, int nth) {
  const auto slot = static_cast<std::size_t>(index);
  if (nth < 1) {
    armed[slot].clear();
    return;
  }
  // With 3 calls made, nth 2 arms call 5; several numbers can wait together.
  armed[slot].push_back(callCounts[slot] + nth);
}

int CfpiTestControls::calls(int index) const { return callCounts[static_cast<std::size_t>(index)]; }

void CfpiTestControls::reset() {
  std::fill(callCounts.begin(), callCounts.end(), 0);
  for (auto &pending : armed) pending.clear();
}

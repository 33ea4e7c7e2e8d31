#include "DdpSimStrings.h"

#include "DdpSimError.h"
#include "DdpSimStatus.h"

istr__string DdpSimStrings::create(const std::string &text) {
  if (next_ == 0) throw DdpSimError(kDdpSimInternal, "no string ids left");
  const istr__string handle = next_++;
  texts_.emplace(handle, text);
  return handle;
}

std::string &DdpSimStrings::at(istr__string handle, const char *what) {
  auto found = texts_.find(handle);
  if (found == texts_.end()) {
    throw DdpSimError(kDdpSimBadHandle, std::string(what) + ": bad string handle " +
                                            std::to_string(handle) +
                                            (handle == 0 ? " (no string)" : " (not a live string)"));
  }
  return found->second;
}

bool DdpSimStrings::alive(istr__string handle) const { return texts_.count(handle) != 0; }

void DdpSimStrings::remove(istr__string handle, const char *what) {
  at(handle, what);
  texts_.erase(handle);
}

void DdpSimStrings::clear() { texts_.clear(); }

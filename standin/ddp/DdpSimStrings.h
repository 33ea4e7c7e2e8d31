// The library's strings: a handle is a 32-bit id into this table. Ids are never reused, so a handle
// kept after its string was deleted is recognised as bad instead of reaching another string.
#pragma once

#include "DdpTypes.h"

#include <string>
#include <unordered_map>

class DdpSimStrings {
 public:
  istr__string create(const std::string &text = std::string());
  // Throws a bad-handle error for 0 or a deleted id; `what` names the argument in the message.
  std::string &at(istr__string handle, const char *what);
  bool alive(istr__string handle) const;
  void remove(istr__string handle, const char *what);
  void clear();
  std::size_t size() const { return texts_.size(); }

 private:
  std::unordered_map<istr__string, std::string> texts_;
  istr__string next_ = 1;
};

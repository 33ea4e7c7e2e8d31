// The library's strings: a handle is a 32-bit id into this table. Ids are never reused, so a handle
// kept after its string was deleted is recognised as bad instead of reaching another string.
#pragma once

#include "DdpTypes.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class DdpSimStrings {
 public:
  istr__string create(const std::string &text = std::string());
  // Throws a bad-handle error for 0 or a deleted id; `what` names the argument in the message.
  std::string &at(istr__string handle, const char *what);
  bool alive(istr__string handle) const;
  void remove(istr__string handle, const char *what);
  void clear();
  std::size_t size() const { return live_; }

  // Ties a live string to an owner (a nonzero id) unless it has one already; true when it was
  // tied now. The tie goes with the string.
  bool claim(istr__string handle, std::uint32_t owner);
  // The owner of a live string; 0 when it has none or is gone.
  std::uint32_t ownerOf(istr__string handle) const;

 private:
  // Handles are made in order, so strings live in pages of consecutive ids and a look-up is an
  // index: a run makes millions of strings and keeps hundreds of thousands. A page goes with its
  // last live string, once new strings go to a later page.
  static constexpr std::uint32_t kPageSize = 256;
  struct Slot {
    std::string text;
    std::uint32_t owner = 0;
    bool alive = false;
  };
  struct Page {
    Slot slots[kPageSize];
    std::uint32_t live = 0;
  };
  const Slot *find(istr__string handle) const;
  // The slot of a live string; a bad handle throws, with `what` in the message.
  Slot &liveSlot(istr__string handle, const char *what);
  Slot *find(istr__string handle) {
    return const_cast<Slot *>(static_cast<const DdpSimStrings *>(this)->find(handle));
  }

  std::vector<std::unique_ptr<Page>> pages_;
  istr__string next_ = 1;
  std::size_t live_ = 0;
};

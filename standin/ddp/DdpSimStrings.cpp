/*
 * Hands out strings under numeric handles and looks them up in fixed-size pages that are allocated
 * on demand. Handles count up from one shared counter and are not reused, so a deleted handle
 * stays dead. Lookups, claims and removals all go through find(), which rejects zero, freed pages
 * and dead slots.
 */
#include "DdpSimStrings.h"

#include "DdpSimError.h"
#include "DdpSimStatus.h"

istr__string DdpSimStrings::create(const std::string &text) {
  if (next_ == 0) throw DdpSimError(kDdpSimInternal, "no string ids left");
  const istr__string handle = next_++;
  // Handle 0 means no string, so slots count from handle 1: handle kPageSize is the last slot of
  // page 0, kPageSize + 1 the first of page 1.
  const std::size_t page = (handle - 1) / kPageSize;
  if (pages_.size() <= page) pages_.resize(page + 1);
  // The page left behind was kept while it was being filled; it goes now if nothing in it lives.
  if (page > 0 && pages_[page - 1] && pages_[page - 1]->live == 0) pages_[page - 1].reset();
  if (!pages_[page]) pages_[page] = std::make_unique<Page>();
  Slot &slot = pages_[page]->slots[(handle - 1) % kPageSize];
  slot.text = text;
  slot.owner = 0;
  slot.alive = true;
  ++pages_[page]->live;
  ++live_;
  return handle;
}

const DdpSimStrings::Slot *DdpSimStrings::find(istr__string handle) const {
  if (handle == 0) return nullptr;
  const std::size_t page = (handle - 1) / kPageSize;
  if (page >= pages_.size() || !pages_[page]) return nullptr;
  const Slot &slot = pages_[page]->slots[(handle - 1) % kPageSize];
  return slot.alive ? &slot : nullptr;
}

DdpSimStrings::Slot &DdpSimStrings::liveSlot(istr__string handle, const char *what) {
  Slot *slot = find(handle);
  if (slot == nullptr) {
    throw DdpSimError(kDdpSimBadHandle, std::string(what) + ": bad string handle " +
                                            std::to_string(handle) +
                                            (handle == 0 ? " (no string)" : " (not a live string)"));
  }
  return *slot;
}

// The reference survives later create() calls, since growing pages_ moves only the page pointers,
// but not removal of the string or clear().
std::string &DdpSimStrings::at(istr__string handle, const char *what) {
  return liveSlot(handle, what).text;
}

bool DdpSimStrings::alive(istr__string handle) const { return find(handle) != nullptr; }

void DdpSimStrings::remove(istr__string handle, const char *what) {
  Slot &slot = liveSlot(handle, what);
  // Swapping frees the text's storage now; the slot is not reused and its page may live on.
  std::string().swap(slot.text);
  slot.owner = 0;
  slot.alive = false;
  --live_;
  const std::size_t index = (handle - 1) / kPageSize;
  std::unique_ptr<Page> &page = pages_[index];
  // The page new strings go to stays, so that making and deleting one string at a time does not
  // make and free a page each time.
  if (--page->live == 0 && index != (next_ - 1) / kPageSize) page.reset();
}

// next_ is kept, so handles from before the clear do not come to name new strings.
void DdpSimStrings::clear() {
  pages_.clear();
  live_ = 0;
}

// Owner 0 means unclaimed. The first claim wins: a second one returns false, even from the same
// owner, as does a dead handle.
bool DdpSimStrings::claim(istr__string handle, std::uint32_t owner) {
  Slot *slot = find(handle);
  if (slot == nullptr || slot->owner != 0) return false;
  slot->owner = owner;
  return true;
}

std::uint32_t DdpSimStrings::ownerOf(istr__string handle) const {
  const Slot *slot = find(handle);
  return slot != nullptr ? slot->owner : 0;
}

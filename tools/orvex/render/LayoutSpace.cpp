/*
 * Tells whether a box is free by comparing it with each drawn segment and each occupied box.
 */
#include "LayoutSpace.h"

#include <utility>

LayoutSpace::LayoutSpace(std::vector<LayoutSegment> drawn) : segments(std::move(drawn)) {}

bool LayoutSpace::isClear(const LayoutBox &box, double margin) const {
  // Growing the box puts the margin into both tests; a gap of exactly the margin is still clear.
  const LayoutBox grown = box.grownBy(margin);
  return !crossesSegment(grown) && !overlapsBox(grown);
}

bool LayoutSpace::crossesSegment(const LayoutBox &box) const {
  for (const LayoutSegment &segment : segments) {
    if (box.isCrossedBy(segment)) return true;
  }
  return false;
}

bool LayoutSpace::overlapsBox(const LayoutBox &box) const {
  for (const LayoutBox &other : boxes) {
    if (box.overlaps(other)) return true;
  }
  return false;
}

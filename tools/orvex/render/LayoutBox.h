// An upright rectangle in host units (y up): where a text's ink lies, or a hot spot.
#pragma once

#include "LayoutSegment.h"

class LayoutBox {
 public:
  LayoutBox() = default;
  LayoutBox(double left, double bottom, double right, double top);

  // Overlap with an area; boxes that only touch do not.
  bool overlaps(const LayoutBox &other) const;
  // Whether the segment passes through the box's inside.
  bool isCrossedBy(const LayoutSegment &segment) const;
  LayoutBox grownBy(double margin) const;
  LayoutBox movedBy(double dx, double dy) const;

  double left = 0, bottom = 0, right = 0, top = 0;
};

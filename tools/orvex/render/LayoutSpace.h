// What a text being placed must keep clear of: the drawing's segments and the boxes of what is
// already placed (texts, hot spots).
#pragma once

#include <vector>

#include "LayoutBox.h"
#include "LayoutSegment.h"

class LayoutSpace {
 public:
  explicit LayoutSpace(std::vector<LayoutSegment> segments);

  // Clear of every segment and of every box, each by at least the margin.
  bool isClear(const LayoutBox &box, double margin) const;
  bool crossesSegment(const LayoutBox &box) const;
  bool overlapsBox(const LayoutBox &box) const;
  void occupy(const LayoutBox &box) { boxes.push_back(box); }

 private:
  std::vector<LayoutSegment> segments;
  std::vector<LayoutBox> boxes;
};

/*
 * Tests and moves upright rectangles; both tests are strict, so meeting only at an edge or corner
 * does not count.
 */
#include "LayoutBox.h"

#include <algorithm>

LayoutBox::LayoutBox(double l, double b, double r, double t) : left(l), bottom(b), right(r), top(t) {}

bool LayoutBox::overlaps(const LayoutBox &other) const {
  return left < other.right && other.left < right && bottom < other.top && other.bottom < top;
}

// The segment clipped to the box's slab in x, then in y (Liang-Barsky); what remains lies inside.
bool LayoutBox::isCrossedBy(const LayoutSegment &s) const {
  double from = 0, to = 1;
  const double dx = s.x2 - s.x1, dy = s.y2 - s.y1;
  const double p[] = {-dx, dx, -dy, dy};
  const double q[] = {s.x1 - left, right - s.x1, s.y1 - bottom, top - s.y1};
  for (int i = 0; i < 4; ++i) {
    // Parallel to this side: the segment must lie strictly within it. A zero-length segment is
    // tested as a point this way.
    if (p[i] == 0) {
      if (q[i] <= 0) return false;
      continue;
    }
    // For a box from 0 to 10 both ways, a segment from (-5, 5) to (5, 5) enters at 5 / 10 = 0.5.
    const double t = q[i] / p[i];
    if (p[i] < 0) {
      from = std::max(from, t);
    } else {
      to = std::min(to, t);
    }
    if (from >= to) return false;
  }
  return true;
}

LayoutBox LayoutBox::grownBy(double m) const { return {left - m, bottom - m, right + m, top + m}; }

LayoutBox LayoutBox::movedBy(double dx, double dy) const {
  return {left + dx, bottom + dy, right + dx, top + dy};
}

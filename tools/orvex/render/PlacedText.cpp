/*
 * Computes a text's ink box by measuring it along a level baseline with the anchor at the origin,
 * then turning and moving that box to the anchor.
 */
#include "PlacedText.h"

#include <algorithm>

#include "TextMetrics.h"

LayoutBox PlacedText::getBox() const {
  const TextMetrics::Extent extent = TextMetrics::measure(text, size);
  const double start = column == kStart ? 0 : column == kMiddle ? -extent.width / 2 : -extent.width;
  // Y grows upward here, so a drop of 0.7 at size 10 puts the baseline at -7.
  const double baseline = -baselineDrop * size;
  return turn({start + extent.left, baseline - extent.descent, start + extent.right,
               baseline + extent.ascent});
}

LayoutBox PlacedText::turn(const LayoutBox &local) const {
  // The double remainder maps negative turns too: -1 becomes 3.
  switch (((quarter % 4) + 4) % 4) {
    case 1:  // reading upward: along the reading is +y, up from the baseline is -x
      return {x - local.top, y + local.left, x - local.bottom, y + local.right};
    case 2:
      return {x - local.right, y - local.top, x - local.left, y - local.bottom};
    case 3:
      return {x + local.bottom, y - local.right, x + local.top, y - local.left};
    default:
      return {x + local.left, y + local.bottom, x + local.right, y + local.top};
  }
}

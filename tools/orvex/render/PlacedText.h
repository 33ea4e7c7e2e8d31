// A text of a picture where the layout put it, in host units: its anchor, its size, how it hangs
// from the anchor, and the box its ink fills there.
#pragma once

#include <string>

#include "LayoutBox.h"

class PlacedText {
 public:
  enum Column { kStart = 0, kMiddle = 1, kEnd = 2 };

  // The ink's box: the text measured in the pictures' font, shifted by its row and column, then
  // turned by its quarter turns (counter-clockwise) about the anchor.
  LayoutBox getBox() const;
  // The text's own box turned into the host's frame, from a box along its baseline (x along the
  // reading, y up from the baseline at the anchor).
  LayoutBox turn(const LayoutBox &local) const;

  std::string text;
  // The whole text when the one drawn is shortened or one line of several; empty otherwise.
  std::string tooltip;
  const char *cssClass = "";
  double x = 0, y = 0;
  double size = 0;
  Column column = kStart;
  int quarter = 0;
  // How far the baseline lies below the anchor, in ems (SVG's dy): 0 for a text on its baseline.
  double baselineDrop = 0;
};

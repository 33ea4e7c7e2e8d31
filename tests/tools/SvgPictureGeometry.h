// What a picture of render holds, read back from its SVG text alone: every text's ink box (from
// its anchor, dy, size, anchor side and rotation, measured in the font the picture names), every
// line of the drawing as straight segments (arcs and ellipses in short steps), the hot spots and
// the panels. What the picture tests check the layout's promises on.
#pragma once

#include <string>
#include <vector>

#include "LayoutBox.h"
#include "LayoutSegment.h"

class SvgPictureGeometry {
 public:
  struct Text {
    std::string cssClass;
    std::string text;
    std::string tooltip;
    LayoutBox box;  // SVG pixels, y down: bottom is the smaller y
  };

  explicit SvgPictureGeometry(const std::string &svg);

  std::vector<Text> texts;
  std::vector<LayoutSegment> segments;
  // Half the stroke's width of each segment: how far its ink reaches to either side.
  std::vector<double> halfWidths;
  std::vector<LayoutBox> hotSpots;
  std::vector<LayoutBox> panels;
  // The style's font settings for texts; empty when the picture names none.
  std::string fontStyle;

 private:
  void readText(const std::string &element, const std::string &content);
  void readShape(const std::string &name, const std::string &element);
  void readPath(const std::string &d);
  void addPoints(const std::string &points, bool closed);
};

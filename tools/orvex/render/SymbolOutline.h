// A symbol's drawing as straight segments in host units (arcs in short steps), and for each port
// its pin: the hot spot, the line that leads to it, and the side of the body it stands out of.
#pragma once

#include <nlohmann/json.hpp>
#include <vector>

#include "LayoutBox.h"
#include "LayoutSegment.h"

class SymbolOutline {
 public:
  enum Side { kLeft, kRight, kBottom, kTop };
  struct Pin {
    double hotX = 0, hotY = 0;
    // The pin line's end at the body; the hot spot itself for a pin drawn without a line.
    double innerX = 0, innerY = 0;
    Side side = kLeft;
  };

  explicit SymbolOutline(const nlohmann::json &symbol);

  // Every line of the drawing, pin lines with the rest.
  const std::vector<LayoutSegment> &getSegments() const { return segments; }
  // One per port, in the ports' order.
  const std::vector<Pin> &getPins() const { return pins; }
  // What the segments and hot spots cover.
  LayoutBox getExtent() const;

 private:
  void addGraphic(const nlohmann::json &graphic);
  void addPath(const std::vector<double> &points, bool closed);
  void addEllipseArc(const nlohmann::json &graphic);
  void addArcThrough(const nlohmann::json &points);
  Pin findPin(const nlohmann::json &port, const LayoutBox &body) const;

  std::vector<LayoutSegment> segments;
  std::vector<Pin> pins;
};

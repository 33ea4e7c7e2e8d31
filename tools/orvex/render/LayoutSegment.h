// A straight piece of a symbol's drawing, in host units: a line, an edge, a step of an arc.
#pragma once

struct LayoutSegment {
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};

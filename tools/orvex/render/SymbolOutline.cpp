/*
 * Flattens a symbol's JSON drawing into straight segments and works out one pin per port. The
 * constructor fills the segment list in order: graphics first, then the line from each port's hot
 * spot to its connect point. Only then does it box the body and look up the pins, because that
 * lookup searches the finished list and falls back on the body box. Missing or non-numeric
 * coordinates are read as zero, so an incomplete shape is still drawn.
 */
#include "SymbolOutline.h"

#include <algorithm>
#include <cmath>
#include <limits>

using nlohmann::json;

namespace {

const double kPi = 3.14159265358979323846;
const double kNear = 1e-6;
// Every arc gets this many steps whatever its sweep, so a full circle turns 7.5 degrees per step.
const int kArcSteps = 48;

double at(const json &values, std::size_t index) {
  return values.is_array() && values.size() > index && values[index].is_number()
             ? values[index].get<double>()
             : 0.0;
}

bool near(double ax, double ay, double bx, double by) {
  return std::fabs(ax - bx) < kNear && std::fabs(ay - by) < kNear;
}

// With no segments the box stays inverted (left at +infinity, right at -infinity), which lets
// later min and max calls grow it correctly from nothing.
LayoutBox boxOf(const std::vector<LayoutSegment> &segments) {
  double inf = std::numeric_limits<double>::infinity();
  LayoutBox box(inf, inf, -inf, -inf);
  for (const LayoutSegment &s : segments) {
    box.left = std::min({box.left, s.x1, s.x2});
    box.right = std::max({box.right, s.x1, s.x2});
    box.bottom = std::min({box.bottom, s.y1, s.y2});
    box.top = std::max({box.top, s.y1, s.y2});
  }
  return box;
}

}  // namespace

SymbolOutline::SymbolOutline(const json &symbol) {
  for (const json &graphic : symbol.value("graphics", json::array())) addGraphic(graphic);
  const json ports = symbol.value("ports", json::array());
  for (const json &port : ports) {
    const json hot = port.value("hot_spot", json::array());
    const json connect = port.value("connect", json::array());
    // A port whose connect point is its hot spot adds no segment, since a zero-length line has no
    // direction to take a side from.
    if (!near(at(hot, 0), at(hot, 1), at(connect, 0), at(connect, 1))) {
      segments.push_back({at(hot, 0), at(hot, 1), at(connect, 0), at(connect, 1)});
    }
  }
  // The body is what is left when the lines that end on a hot spot are taken out.
  std::vector<LayoutSegment> body;
  for (const LayoutSegment &s : segments) {
    bool pinLine = false;
    for (const json &port : ports) {
      const json hot = port.value("hot_spot", json::array());
      pinLine = pinLine || near(s.x1, s.y1, at(hot, 0), at(hot, 1)) ||
                near(s.x2, s.y2, at(hot, 0), at(hot, 1));
    }
    if (!pinLine) body.push_back(s);
  }
  // When every segment touches a hot spot, the whole drawing serves as the body, so that the box
  // still has a size.
  const LayoutBox bodyBox = boxOf(body.empty() ? segments : body);
  for (const json &port : ports) pins.push_back(findPin(port, bodyBox));
}

void SymbolOutline::addGraphic(const json &graphic) {
  const std::string kind = graphic.value("kind", "");
  if (kind == "line") {
    const json p = graphic.value("points", json::array());
    addPath({at(p, 0), at(p, 1), at(p, 2), at(p, 3)}, false);
  } else if (kind == "rectangle") {
    const json c = graphic.value("corners", json::array());
    // Two opposite corners become four points: 0, 0, 4, 2 gives (0,0), (4,0), (4,2), (0,2), and
    // closing adds the fourth edge.
    addPath({at(c, 0), at(c, 1), at(c, 2), at(c, 1), at(c, 2), at(c, 3), at(c, 0), at(c, 3)}, true);
  } else if (kind == "polyline" || kind == "polygon") {
    std::vector<double> points;
    for (const json &point : graphic.value("points", json::array())) {
      points.push_back(at(point, 0));
      points.push_back(at(point, 1));
    }
    addPath(points, kind == "polygon");
  } else if (kind == "arc" && graphic.contains("center")) {
    addEllipseArc(graphic);
  } else if (kind == "arc") {
    addArcThrough(graphic.value("points", json::array()));
  }
}

// Takes x and y alternating in one flat list; fewer than two points add nothing.
void SymbolOutline::addPath(const std::vector<double> &points, bool closed) {
  const std::size_t count = points.size() / 2;
  for (std::size_t i = 0; i + 1 < count; ++i) {
    segments.push_back({points[2 * i], points[2 * i + 1], points[2 * i + 2], points[2 * i + 3]});
  }
  // Closing a path of two points would only repeat its single line backwards.
  if (closed && count > 2) {
    segments.push_back({points[2 * count - 2], points[2 * count - 1], points[0], points[1]});
  }
}

void SymbolOutline::addEllipseArc(const json &graphic) {
  const json &c = graphic["center"];
  const json radii = graphic.value("radii", json::array({0, 0}));
  const json angles = graphic.value("angles", json::array({0, 360}));
  // Angles are in degrees and run counter-clockwise. The end is raised by whole turns until it
  // passes the start, then capped at one turn: 270 to 90 becomes 270 to 450, and equal angles give
  // the full ellipse.
  const double start = at(angles, 0);
  double end = at(angles, 1);
  while (end <= start) end += 360.0;
  end = std::min(end, start + 360.0);
  std::vector<double> points;
  for (int i = 0; i <= kArcSteps; ++i) {
    const double a = (start + (end - start) * i / kArcSteps) * kPi / 180.0;
    points.push_back(at(c, 0) + at(radii, 0) * std::cos(a));
    points.push_back(at(c, 1) + at(radii, 1) * std::sin(a));
  }
  addPath(points, false);
}

// The circle through three points, walked from the first through the middle one to the last.
void SymbolOutline::addArcThrough(const json &p) {
  if (p.size() < 3) return;
  const double x1 = at(p[0], 0), y1 = at(p[0], 1), x2 = at(p[1], 0), y2 = at(p[1], 1);
  const double x3 = at(p[2], 0), y3 = at(p[2], 1);
  const double d = 2.0 * (x1 * (y2 - y3) + x2 * (y3 - y1) + x3 * (y1 - y2));
  // Points on one line, or coinciding, have no finite circle and would divide by zero below, so
  // they are joined by straight lines.
  if (std::fabs(d) < kNear) {
    addPath({x1, y1, x2, y2, x3, y3}, false);
    return;
  }
  const double s1 = x1 * x1 + y1 * y1, s2 = x2 * x2 + y2 * y2, s3 = x3 * x3 + y3 * y3;
  const double cx = (s1 * (y2 - y3) + s2 * (y3 - y1) + s3 * (y1 - y2)) / d;
  const double cy = (s1 * (x3 - x2) + s2 * (x1 - x3) + s3 * (x2 - x1)) / d;
  const double r = std::hypot(x1 - cx, y1 - cy);
  const auto angle = [&](double x, double y) { return std::atan2(y - cy, x - cx); };
  // Brings the turn into 0 up to 2 pi; fmod keeps the sign of its first argument, hence the
  // correction.
  const auto sweep = [](double from, double to) {
    double s = std::fmod(to - from, 2 * kPi);
    return s < 0 ? s + 2 * kPi : s;
  };
  const double a1 = angle(x1, y1);
  // For (1,0), (0,1), (-1,0) the centre is (0,0) and the total is pi, with the middle point at
  // pi/2, so it stays. With (0,-1) in the middle, its sweep of 3 pi/2 exceeds pi and the total
  // becomes -pi, a clockwise walk.
  double total = sweep(a1, angle(x3, y3));
  // Counter-clockwise unless the middle point lies the other way round.
  if (sweep(a1, angle(x2, y2)) > total) total -= 2 * kPi;
  std::vector<double> points;
  for (int i = 0; i <= kArcSteps; ++i) {
    const double a = a1 + total * i / kArcSteps;
    points.push_back(cx + r * std::cos(a));
    points.push_back(cy + r * std::sin(a));
  }
  addPath(points, false);
}

// Picks the longest segment that ends on the hot spot as the pin line; of equal ones the first in
// the list wins. The inner end starts as the hot spot and stays there when no segment touches it.
SymbolOutline::Pin SymbolOutline::findPin(const json &port, const LayoutBox &body) const {
  Pin pin;
  const json hot = port.value("hot_spot", json::array());
  pin.hotX = pin.innerX = at(hot, 0);
  pin.hotY = pin.innerY = at(hot, 1);
  double longest = 0;
  for (const LayoutSegment &s : segments) {
    const bool first = near(s.x1, s.y1, pin.hotX, pin.hotY);
    if (!first && !near(s.x2, s.y2, pin.hotX, pin.hotY)) continue;
    const double length = std::hypot(s.x2 - s.x1, s.y2 - s.y1);
    if (length <= longest) continue;
    longest = length;
    pin.innerX = first ? s.x2 : s.x1;
    pin.innerY = first ? s.y2 : s.y1;
  }
  // Out of the body along the line; without a line, out of the edge nearest the hot spot.
  double dx = pin.hotX - pin.innerX, dy = pin.hotY - pin.innerY;
  if (longest == 0) {
    // The order must match the Side enum, as the index is cast to it. With a body from 0 to 10
    // across and 0 to 20 up, a hot spot at (-2,5) gives -2, 12, 5, 15, so left. Ties go to the
    // earlier side.
    const double toEdge[] = {pin.hotX - body.left, body.right - pin.hotX, pin.hotY - body.bottom,
                             body.top - pin.hotY};
    const int nearest = static_cast<int>(std::min_element(toEdge, toEdge + 4) - toEdge);
    pin.side = static_cast<Side>(nearest);
    return pin;
  }
  // A pin running from (10,5) out to (14,5) has dx 4 and is on the right; an exact diagonal counts
  // as horizontal.
  pin.side = std::fabs(dx) >= std::fabs(dy) ? (dx < 0 ? kLeft : kRight) : (dy < 0 ? kBottom : kTop);
  return pin;
}

LayoutBox SymbolOutline::getExtent() const {
  LayoutBox box = boxOf(segments);
  // Hot spots are added separately because a pin without a line may lie beyond every segment.
  for (const Pin &pin : pins) {
    box.left = std::min(box.left, pin.hotX);
    box.right = std::max(box.right, pin.hotX);
    box.bottom = std::min(box.bottom, pin.hotY);
    box.top = std::max(box.top, pin.hotY);
  }
  return box;
}

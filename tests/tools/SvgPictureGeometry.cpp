/*
 * Turns a picture's SVG text back into plain geometry, line by line and by string search instead
 * of an XML parser. The constructor hands text elements to readText, which measures and rotates a
 * box, and the shapes it knows to readShape, which fills the box lists or adds segments. Curves
 * are sampled into point lists written as text, so that addPoints can join them just as it joins a
 * polyline's own points. After each shape the constructor extends halfWidths to the length of
 * segments, so one index serves both vectors.
 */
#include "SvgPictureGeometry.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "TextMetrics.h"

namespace {

const double kPi = 3.14159265358979323846;
// Chords per ellipse or arc, whatever its size. On a full circle a chord strays from the curve by
// at most r * (1 - cos(pi / 64)), about 0.12 for a radius of 100.
const int kSteps = 64;

std::string attribute(const std::string &element, const std::string &name) {
  // The leading space keeps "x" from matching inside cx=" or rx=", so callers must pass the
  // element with the space before its first attribute.
  const std::string key = " " + name + "=\"";
  const std::size_t at = element.find(key);
  if (at == std::string::npos) return std::string();
  const std::size_t start = at + key.size();
  return element.substr(start, element.find('"', start) - start);
}

// A missing or empty attribute counts as 0. Text that does not start with a number makes stod
// throw.
double number(const std::string &element, const std::string &name) {
  const std::string value = attribute(element, name);
  return value.empty() ? 0.0 : std::stod(value);
}

std::string unescape(std::string text) {
  const std::pair<const char *, const char *> entities[] = {
      {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&amp;", "&"}};
  // &amp; has to come last: "&amp;lt;" must end as "&lt;", and decoding the ampersand first would
  // turn it into "<".
  for (const auto &entity : entities) {
    for (std::size_t at = text.find(entity.first); at != std::string::npos;
         at = text.find(entity.first, at + 1)) {
      text.replace(at, std::string(entity.first).size(), entity.second);
    }
  }
  return text;
}

// Letters, commas and brackets between numbers are skipped, so "rotate(-90 10 20)" gives -90, 10,
// 20.
std::vector<double> numbersIn(const std::string &text) {
  std::vector<double> values;
  for (std::size_t at = text.find_first_of("-0123456789"); at != std::string::npos;
       at = text.find_first_of("-0123456789", at)) {
    std::size_t used = 0;
    values.push_back(std::stod(text.substr(at), &used));
    // Moves past everything stod took, fraction and exponent included, so that the digits after a
    // point are not read again as a new number.
    at += used;
  }
  return values;
}

}  // namespace

// One element a line, as render writes them.
SvgPictureGeometry::SvgPictureGeometry(const std::string &svg) {
  std::istringstream lines(svg);
  std::string line;
  const std::string stylePrefix = "text { ";
  while (std::getline(lines, line)) {
    if (line.rfind(stylePrefix, 0) == 0) fontStyle = line.substr(stylePrefix.size());
    if (line.rfind("<text", 0) == 0) {
      // The first '>' ends the opening tag, so attribute values must not hold a bare one. For
      // <text x="5">A</text> the element is ' x="5"' and the content "A".
      const std::size_t open = line.find('>');
      const std::size_t close = line.rfind("</text>");
      readText(line.substr(5, open - 5), line.substr(open + 1, close - open - 1));
      continue;
    }
    for (const char *name : {"line", "rect", "polyline", "polygon", "ellipse", "path"}) {
      const std::string start = std::string("<") + name + " ";
      if (line.rfind(start, 0) != 0) continue;
      // Starts at the space after the name, which attribute needs to find the first attribute.
      const std::string element = line.substr(start.size() - 1, line.find('>') - start.size() + 1);
      readShape(name, element);
      const std::string stroke = attribute(element, "stroke-width");
      // resize fills only the new entries, so earlier segments keep their widths; a panel adds no
      // segment and changes nothing. Without a stroke-width the width is 1, SVG's default, and the
      // half 0.5.
      halfWidths.resize(segments.size(), (stroke.empty() ? 1.0 : std::stod(stroke)) / 2);
    }
  }
}

// The text's box from what the SVG says alone, not from the layout's own reckoning.
void SvgPictureGeometry::readText(const std::string &element, const std::string &content) {
  Text text;
  text.cssClass = attribute(element, "class");
  std::string shown = content;
  // The title is a tooltip and not drawn, so it is cut out before measuring. Tags are sought
  // before unescaping, so an escaped "&lt;title&gt;" stays ordinary text.
  const std::size_t title = content.find("<title>");
  if (title != std::string::npos) {
    const std::size_t end = content.find("</title>", title);
    text.tooltip = unescape(content.substr(title + 7, end - title - 7));
    shown = content.substr(0, title) + content.substr(end + 8);
  }
  text.text = unescape(shown);
  // The ink along the baseline, from the font's metrics, then SVG's own transform on its corners.
  const double size = number(element, "font-size");
  const TextMetrics::Extent extent = TextMetrics::measure(text.text, size);
  const std::string anchor = attribute(element, "text-anchor");
  const double x = number(element, "x");
  // With x = 100 and a width of 40, the text starts at 80 for "middle", 60 for "end" and 100
  // otherwise.
  const double start = x - (anchor == "middle" ? extent.width / 2 : anchor == "end" ? extent.width : 0);
  const double baseline = number(element, "y") + number(element, "dy");
  const double corners[4][2] = {{start + extent.left, baseline - extent.ascent},
                                {start + extent.right, baseline - extent.ascent},
                                {start + extent.left, baseline + extent.descent},
                                {start + extent.right, baseline + extent.descent}};
  // Read as an angle in degrees and the centre of the turn; fewer than three numbers mean no
  // rotation.
  const std::vector<double> turn = numbersIn(attribute(element, "transform"));
  const double angle = turn.size() >= 3 ? turn[0] * kPi / 180 : 0;
  const double cx = turn.size() >= 3 ? turn[1] : 0, cy = turn.size() >= 3 ? turn[2] : 0;
  // Starts inside out, so the first corner sets all four sides.
  text.box = {1e300, 1e300, -1e300, -1e300};
  for (const auto &corner : corners) {
    const double dx = corner[0] - cx, dy = corner[1] - cy;
    const double px = cx + dx * std::cos(angle) - dy * std::sin(angle);
    const double py = cy + dx * std::sin(angle) + dy * std::cos(angle);
    text.box = {std::min(text.box.left, px), std::min(text.box.bottom, py),
                std::max(text.box.right, px), std::max(text.box.top, py)};
  }
  texts.push_back(text);
}

void SvgPictureGeometry::readShape(const std::string &name, const std::string &element) {
  const std::string cssClass = attribute(element, "class");
  if (name == "line") {
    segments.push_back({number(element, "x1"), number(element, "y1"), number(element, "x2"),
                        number(element, "y2")});
  } else if (name == "rect") {
    const double x = number(element, "x"), y = number(element, "y");
    const double w = number(element, "width"), h = number(element, "height");
    // Compares the whole class attribute. Panels and hot spots become boxes only and add no
    // segments; y goes in as the bottom because it is the smaller value.
    if (cssClass == "panel") {
      panels.push_back({x, y, x + w, y + h});
    } else if (cssClass == "hot" || cssClass == "bus") {
      hotSpots.push_back({x, y, x + w, y + h});
    } else {
      std::ostringstream points;
      points << x << "," << y << " " << x + w << "," << y << " " << x + w << "," << y + h << " " << x
             << "," << y + h;
      addPoints(points.str(), true);
    }
  } else if (name == "polyline" || name == "polygon") {
    addPoints(attribute(element, "points"), name == "polygon");
  } else if (name == "ellipse") {
    const double cx = number(element, "cx"), cy = number(element, "cy");
    const double rx = number(element, "rx"), ry = number(element, "ry");
    std::ostringstream points;
    // Stops before the full turn, since addPoints closes the ring: 64 points give 64 segments.
    for (int i = 0; i < kSteps; ++i) {
      const double a = 2 * kPi * i / kSteps;
      points << cx + rx * std::cos(a) << "," << cy + ry * std::sin(a) << " ";
    }
    addPoints(points.str(), true);
  } else if (name == "path") {
    readPath(attribute(element, "d"));
  }
}

void SvgPictureGeometry::addPoints(const std::string &points, bool closed) {
  const std::vector<double> v = numbersIn(points);
  const std::size_t count = v.size() / 2;
  // Written as i + 1 < count because count - 1 would wrap around for an empty list. An odd number
  // at the end is dropped by the halving above.
  for (std::size_t i = 0; i + 1 < count; ++i)
    segments.push_back({v[2 * i], v[2 * i + 1], v[2 * i + 2], v[2 * i + 3]});
  // Two points are not closed, as that would only draw the same line back.
  if (closed && count > 2) segments.push_back({v[2 * count - 2], v[2 * count - 1], v[0], v[1]});
}

// "M x1 y1 A rx ry 0 large sweep x2 y2": the endpoint form turned into its centre and angles.
void SvgPictureGeometry::readPath(const std::string &d) {
  const std::vector<double> v = numbersIn(d);
  if (v.size() < 9) return;
  const double x1 = v[0], y1 = v[1], x2 = v[7], y2 = v[8];
  double rx = std::fabs(v[2]), ry = std::fabs(v[3]);
  const bool large = v[5] != 0, sweep = v[6] != 0;
  const double mx = (x1 - x2) / 2, my = (y1 - y2) / 2;
  // Above 1 the radii are too small to span the end points, and both grow just enough. From (0,0)
  // to (10,0) with radius 4, grow is 25/16, so the radius becomes 5.
  const double grow = (mx * mx) / (rx * rx) + (my * my) / (ry * ry);
  if (grow > 1) {
    rx *= std::sqrt(grow);
    ry *= std::sqrt(grow);
  }
  const double num = rx * rx * ry * ry - rx * rx * my * my - ry * ry * mx * mx;
  const double den = rx * rx * my * my + ry * ry * mx * mx;
  // After such scaling num is zero but for rounding; the max keeps a tiny negative from becoming
  // NaN.
  double k = std::sqrt(std::max(0.0, num / den));
  // The sign picks one of two possible centres. From (0,0) to (10,0) with radius 13, k is 2.4 and
  // the centre (5,12); equal flags give (5,-12).
  if (large == sweep) k = -k;
  const double cx = k * rx * my / ry + (x1 + x2) / 2, cy = -k * ry * mx / rx + (y1 + y2) / 2;
  const double a1 = std::atan2((y1 - cy) / ry, (x1 - cx) / rx);
  double delta = std::atan2((y2 - cy) / ry, (x2 - cx) / rx) - a1;
  // atan2 jumps at 180 degrees, so the difference is brought to the side sweep asks for: from 170
  // to -170 degrees gives -340, which becomes 20.
  if (sweep && delta < 0) delta += 2 * kPi;
  if (!sweep && delta > 0) delta -= 2 * kPi;
  std::ostringstream points;
  // Includes both ends, unlike the ellipse, because the arc stays open: 65 points, 64 segments.
  for (int i = 0; i <= kSteps; ++i) {
    const double a = a1 + delta * i / kSteps;
    points << cx + rx * std::cos(a) << "," << cy + ry * std::sin(a) << " ";
  }
  addPoints(points.str(), false);
}

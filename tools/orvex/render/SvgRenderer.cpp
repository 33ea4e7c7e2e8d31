/*
 * Turns a cell's JSON into SVG text in two passes. The first selects the symbols, builds their
 * titles and the shared line of power pins, lays each symbol out and fixes one scale, a frame per
 * panel and the picture's size. The second writes the head, which needs that final size, and then
 * the panels from left to right. Shapes, pins and texts of a panel go through the same Frame, so
 * they stay aligned with each other.
 */
#include "SvgRenderer.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <cstdio>
#include <limits>
#include <sstream>
#include <vector>

#include "OrvexUtils.h"
#include "PinNumbers.h"
#include "PlacedText.h"
#include "SymbolLayout.h"
#include "TextMetrics.h"
#include "ToolError.h"

using nlohmann::json;

namespace {

const double kPi = 3.14159265358979323846;
// In pixels, kept free on all four sides of a drawing inside its panel, so it counts twice in each
// width and height.
const double kMargin = 24.0;
const double kTitleHeight = 22.0;
const double kGlobalsHeight = 18.0;
// The title and power pin sizes serve both to measure the panel's least width and to write the
// text; the two uses must agree or a long title could run out of its panel.
const double kTitleSize = 13.0;
const double kGlobalsSize = 11.0;
const double kLargestScale = 8.0;

// Host coordinates to the panel's pixels: y grows upward in the host, downward in SVG.
struct Frame {
  // The host's minX lands on left and its maxY on top. With minX -10, scale 2 and left 24, host x
  // 0 becomes 24 + 10 * 2 = 44.
  double minX = 0, minY = 0, maxX = 0, maxY = 0;
  double scale = 1, left = 0, top = 0;
  double x(double hostX) const { return left + (hostX - minX) * scale; }
  double y(double hostY) const { return top + (maxY - hostY) * scale; }
};

// Writes at most two decimals and drops what is not needed: 3.10 gives "3.1" and 100.00 gives
// "100". The fixed two decimals guarantee a point, which stops the stripping of zeros before it
// reaches those of the whole part.
std::string num(double value) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.2f", value);
  std::string text = buffer;
  while (!text.empty() && text.back() == '0') text.pop_back();
  if (!text.empty() && text.back() == '.') text.pop_back();
  // A tiny negative such as -0.001 prints as "-0.00" and is stripped to "-0".
  return text == "-0" ? "0" : text;
}

// A missing or non-numeric entry reads as 0, so an incomplete shape is drawn with zeros in place
// of throwing.
double at(const json &pair, int index) {
  return pair.is_array() && static_cast<int>(pair.size()) > index && pair[index].is_number()
             ? pair[index].get<double>()
             : 0.0;
}

// A placed text in SVG: its anchor, its baseline's drop and its quarter turns (counter-clockwise,
// as the host turns them), and the whole text as its tooltip when this is a part of it.
void writeText(std::ostringstream &svg, const Frame &frame, const PlacedText &text) {
  if (text.text.empty()) return;
  // Indexed by PlacedText::Column, so the order must follow kStart, kMiddle, kEnd.
  static const char *const anchors[] = {"start", "middle", "end"};
  const double size = text.size * frame.scale;
  const double px = frame.x(text.x);
  const double py = frame.y(text.y);
  svg << "<text class=\"" << text.cssClass << "\" x=\"" << num(px) << "\" y=\"" << num(py)
      << "\" dy=\"" << num(text.baselineDrop * size) << "\" font-size=\"" << num(size)
      << "\" text-anchor=\"" << anchors[text.column] << "\"";
  // SVG turns clockwise for positive angles, hence the minus sign. The turn is about the anchor,
  // and dy is applied in the turned frame, so the drop stays at right angles to the reading
  // direction.
  if (text.quarter != 0) {
    svg << " transform=\"rotate(" << -90 * text.quarter << " " << num(px) << " " << num(py) << ")\"";
  }
  svg << ">";
  if (!text.tooltip.empty()) svg << "<title>" << SvgRenderer::escape(text.tooltip) << "</title>";
  svg << SvgRenderer::escape(text.text) << "</text>\n";
}

std::string strokeOf(const json &graphic, double scale) {
  // The width follows the scale only up to 1.5 and ends between 1 and 4 pixels. At scale 8, width
  // 0 gives 1, width 2 gives 3, and width 5 gives 7.5, cut to 4.
  const double width = std::max(1.0, graphic.value("width", 0) * std::min(scale, 1.5));
  std::string style = "stroke-width=\"" + num(std::min(width, 4.0)) + "\"";
  // Style 0, or one below it, stays solid; 3 and above share the dash-dot pattern.
  const int dash = graphic.value("style", 0);
  if (dash == 1) style += " stroke-dasharray=\"6 4\"";
  if (dash == 2) style += " stroke-dasharray=\"2 3\"";
  if (dash >= 3) style += " stroke-dasharray=\"8 3 2 3\"";
  return style;
}

// Accepts two forms: a centre with radii and angles in degrees, or three points on the arc. The
// centre form wins when both are present.
void writeArc(std::ostringstream &svg, const Frame &frame, const json &graphic,
              const std::string &stroke) {
  if (graphic.contains("center")) {
    const double cx = at(graphic["center"], 0);
    const double cy = at(graphic["center"], 1);
    const json radii = graphic.value("radii", json::array({0, 0}));
    const double rx = at(radii, 0);
    const double ry = at(radii, 1);
    const json angles = graphic.value("angles", json::array({0, 360}));
    const double start = at(angles, 0);
    // The end is raised by full turns until it lies past the start: 270 to 90 becomes 270 to 450,
    // a span of 180. Equal angles become a full turn.
    double end = at(angles, 1);
    while (end <= start) end += 360.0;
    // An SVG arc whose two ends coincide draws nothing, so a full turn has to be an ellipse.
    if (end - start >= 360.0) {
      svg << "<ellipse cx=\"" << num(frame.x(cx)) << "\" cy=\"" << num(frame.y(cy)) << "\" rx=\""
          << num(rx * frame.scale) << "\" ry=\"" << num(ry * frame.scale) << "\" " << stroke
          << "/>\n";
      return;
    }
    const double a = start * kPi / 180.0;
    const double b = end * kPi / 180.0;
    // Counter-clockwise in the host is counter-clockwise on screen too, which is SVG's sweep 0.
    svg << "<path d=\"M " << num(frame.x(cx + rx * std::cos(a))) << " "
        << num(frame.y(cy + ry * std::sin(a))) << " A " << num(rx * frame.scale) << " "
        << num(ry * frame.scale) << " 0 " << (end - start > 180.0 ? 1 : 0) << " 0 "
        << num(frame.x(cx + rx * std::cos(b))) << " " << num(frame.y(cy + ry * std::sin(b)))
        << "\" " << stroke << "/>\n";
    return;
  }
  // The points are the start, one somewhere along the arc, and the end. With fewer than three
  // nothing is drawn.
  const json points = graphic.value("points", json::array());
  if (points.size() < 3) return;
  const double x1 = frame.x(at(points[0], 0)), y1 = frame.y(at(points[0], 1));
  const double x2 = frame.x(at(points[1], 0)), y2 = frame.y(at(points[1], 1));
  const double x3 = frame.x(at(points[2], 0)), y3 = frame.y(at(points[2], 1));
  // Twice the signed area of the triangle in screen pixels: positive when the points run clockwise
  // on screen, near zero when they lie on a line.
  const double cross = (x2 - x1) * (y3 - y1) - (y2 - y1) * (x3 - x1);
  // Points on a line have no circle, and the divisor d below, which is twice this value, would be
  // zero. They are joined by straight strokes.
  if (std::fabs(cross) < 1e-9) {
    svg << "<polyline points=\"" << num(x1) << "," << num(y1) << " " << num(x2) << "," << num(y2)
        << " " << num(x3) << "," << num(y3) << "\" " << stroke << "/>\n";
    return;
  }
  // The circle through the three points, in screen coordinates.
  const double d = 2.0 * (x1 * (y2 - y3) + x2 * (y3 - y1) + x3 * (y1 - y2));
  // Squared distances from the origin, shared by both coordinates of the centre.
  const double s1 = x1 * x1 + y1 * y1, s2 = x2 * x2 + y2 * y2, s3 = x3 * x3 + y3 * y3;
  const double cx = (s1 * (y2 - y3) + s2 * (y3 - y1) + s3 * (y1 - y2)) / d;
  const double cy = (s1 * (x3 - x2) + s2 * (x1 - x3) + s3 * (x2 - x1)) / d;
  const double r = std::hypot(x1 - cx, y1 - cy);
  // The sign of each product tells on which side of the chord from first to last point the centre
  // or the middle point lies. On the same side, the arc is more than a half circle. With centre
  // (0,0), ends (-6,-8) and (6,-8) and middle (0,10), the values are 96 and 216, so the large arc
  // is chosen; with middle (0,-10) the second is -24 and the small one is.
  const double chordSideOfCentre = (x3 - x1) * (cy - y1) - (y3 - y1) * (cx - x1);
  const double chordSideOfMiddle = (x3 - x1) * (y2 - y1) - (y3 - y1) * (x2 - x1);
  // A centre on the chord (a half circle) is no larger side, whatever the rounding says.
  const int large = chordSideOfCentre * chordSideOfMiddle > 1e-9 * r * r * r * r ? 1 : 0;
  // Screen y grows downward, so a positive cross is clockwise, which is SVG's sweep 1.
  const int sweep = cross > 0 ? 1 : 0;
  svg << "<path d=\"M " << num(x1) << " " << num(y1) << " A " << num(r) << " " << num(r)
      << " 0 " << large << " " << sweep << " " << num(x3) << " " << num(y3) << "\" " << stroke
      << "/>\n";
}

// Writes one shape by its kind. Other kinds write nothing here, among them "text", which the
// symbol's layout places and writePanel writes later.
void writeGraphic(std::ostringstream &svg, const Frame &frame, const json &graphic) {
  const std::string kind = graphic.value("kind", "");
  const std::string stroke = strokeOf(graphic, frame.scale);
  const bool filled = graphic.value("filled", false);
  const std::string fill = filled ? " class=\"filled\"" : "";
  if (kind == "line") {
    // A line's points are four plain numbers, x1 y1 x2 y2, unlike those of a polyline, which are
    // pairs.
    const json p = graphic.value("points", json::array());
    svg << "<line x1=\"" << num(frame.x(at(p, 0))) << "\" y1=\"" << num(frame.y(at(p, 1)))
        << "\" x2=\"" << num(frame.x(at(p, 2))) << "\" y2=\"" << num(frame.y(at(p, 3))) << "\" "
        << stroke << "/>\n";
  } else if (kind == "arc") {
    writeArc(svg, frame, graphic, stroke);
  } else if (kind == "polyline" || kind == "polygon") {
    svg << (kind == "polygon" ? "<polygon" : "<polyline") << fill << " points=\"";
    bool first = true;
    for (const json &point : graphic.value("points", json::array())) {
      svg << (first ? "" : " ") << num(frame.x(at(point, 0))) << "," << num(frame.y(at(point, 1)));
      first = false;
    }
    svg << "\" " << stroke << "/>\n";
  } else if (kind == "rectangle") {
    // The corners are also four plain numbers and may come in either order. Flipping y swaps lower
    // and upper as well, so the minimum and the absolute difference are needed: SVG allows no
    // negative width or height.
    const json c = graphic.value("corners", json::array());
    const double x1 = frame.x(at(c, 0)), y1 = frame.y(at(c, 1));
    const double x2 = frame.x(at(c, 2)), y2 = frame.y(at(c, 3));
    svg << "<rect" << fill << " x=\"" << num(std::min(x1, x2)) << "\" y=\"" << num(std::min(y1, y2))
        << "\" width=\"" << num(std::fabs(x2 - x1)) << "\" height=\"" << num(std::fabs(y2 - y1))
        << "\" " << stroke << "/>\n";
  }
}

// The hot spot's square in pixels, half its side: larger for a bus, never larger than the room
// the layout kept for it.
double hotSpotHalf(const json &port, double room) {
  return std::min(port.value("kind", "") == "bus" ? 4.0 : 3.0, room);
}

// The pin's own line (hot spot to connection point) and its hot spot, the name as its tooltip.
void writePort(std::ostringstream &svg, const Frame &frame, const json &port,
               const PinNumbers &pinNumbers, double hotSpotRoom) {
  const json hot = port.value("hot_spot", json::array());
  const json connect = port.value("connect", json::array());
  const double hx = frame.x(at(hot, 0)), hy = frame.y(at(hot, 1));
  const double cx = frame.x(at(connect, 0)), cy = frame.y(at(connect, 1));
  // Where hot spot and connection point fall within half a pixel of each other in both directions,
  // there is no line worth drawing.
  if (std::fabs(hx - cx) > 0.5 || std::fabs(hy - cy) > 0.5) {
    svg << "<line class=\"pin\" x1=\"" << num(hx) << "\" y1=\"" << num(hy) << "\" x2=\""
        << num(cx) << "\" y2=\"" << num(cy) << "\"/>\n";
  }
  const bool bus = port.value("kind", "") == "bus";
  const double r = hotSpotHalf(port, hotSpotRoom);
  const std::string pins = pinNumbers.of(port);
  svg << "<rect class=\"" << (bus ? "bus" : "hot") << "\" x=\"" << num(hx - r) << "\" y=\""
      << num(hy - r) << "\" width=\"" << num(2 * r) << "\" height=\"" << num(2 * r) << "\"><title>"
      << SvgRenderer::escape(port.value("name", "") + (pins.empty() ? "" : ": " + pins))
      << "</title></rect>\n";
}

// Wide enough for the panel's title and its power pins.
double minimumWidth(const std::string &title, const std::string &globals) {
  // The 16 is the 8 pixels writePanel leaves before the text, and as much after it. With short
  // texts a panel is still 160 wide.
  return 16.0 + std::max({144.0, TextMetrics::getWidth(title, kTitleSize),
                          TextMetrics::getWidth(globals, kGlobalsSize)});
}

}  // namespace

SvgRenderer::SvgRenderer(double size) : panelSize(size) {}

// Serves both attribute values and element text, hence the quote as well. It works byte by byte:
// the bytes of a multi-byte UTF-8 character are 0x80 or higher, and the unsigned cast below keeps
// them from comparing as negative and being dropped. Line breaks are dropped along with other
// control characters.
std::string SvgRenderer::escape(const std::string &text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '&': out += "&amp;"; break;
      case '"': out += "&quot;"; break;
      default:
        // Control characters are not allowed in XML text.
        if (static_cast<unsigned char>(c) >= 0x20 || c == '\t') out += c;
    }
  }
  return out;
}

std::string SvgRenderer::getTitle(const json &symbol) {
  std::string title = symbol.value("name", "");
  for (const json &property : symbol.value("properties", json::array())) {
    if (property.value("name", "") == OrvexUtils::getSymbolNameProperty()) {
      title += " (" + property.value("value", "") + ")";
      // The first vendor name counts, even if the property is repeated.
      break;
    }
  }
  return title;
}

namespace {

// The symbols to draw: every one, or the one named by its host or vendor name.
std::vector<json> selectSymbols(const json &cell, const std::string &wanted) {
  std::vector<json> symbols;
  for (const json &symbol : cell.value("symbols", json::array())) {
    if (wanted.empty() || symbol.value("name", "") == wanted) {
      symbols.push_back(symbol);
      // A symbol matched by its host name is done; going on to its properties could add it a
      // second time.
      continue;
    }
    for (const json &property : symbol.value("properties", json::array())) {
      if (property.value("name", "") == OrvexUtils::getSymbolNameProperty() &&
          property.value("value", "") == wanted) {
        symbols.push_back(symbol);
      }
    }
  }
  const std::string cellName = cell.value("name", "");
  // An empty selection ends here with an exception, before any layout is done. The message tells a
  // cell without symbols from a name that matched none.
  if (symbols.empty()) {
    throw ToolError(wanted.empty() ? "the cell \"" + cellName + "\" has no symbol to draw"
                                   : "the cell \"" + cellName + "\" has no symbol \"" + wanted +
                                         "\"");
  }
  return symbols;
}

// Where each symbol's panel stands, its texts, and the size of the picture.
struct Layout {
  // The three lists run in parallel: index i is the same symbol in each, and in the list of
  // symbols given to layOut.
  std::vector<SymbolLayout> symbols;
  std::vector<Frame> frames;
  std::vector<double> panelWidths;
  double width = 0;
  double height = 0;
};

// One scale for every panel, so that symbols of one cell compare by size.
double scaleFor(const std::vector<SymbolLayout> &layouts, double panelSize) {
  // Starting at 1 keeps the division below from meeting zero when a symbol has no extent.
  double largest = 1.0;
  for (const SymbolLayout &layout : layouts) {
    const LayoutBox box = layout.getExtent();
    largest = std::max({largest, box.right - box.left, box.top - box.bottom});
  }
  // With the default panel of 480, 432 pixels are left for the drawing: a largest side of 216
  // gives scale 2, while one of 20 would give 21.6 and is held at 8.
  return std::min((panelSize - 2 * kMargin) / largest, kLargestScale);
}

Layout layOut(const std::vector<json> &symbols, const PinNumbers &pinNumbers,
              const std::vector<std::string> &titles, const std::string &globals,
              double panelSize) {
  Layout layout;
  // All symbols are laid out before any frame is made, because the common scale depends on the
  // largest extent, placed texts included.
  for (const json &symbol : symbols) layout.symbols.emplace_back(symbol, pinNumbers);
  const double scale = scaleFor(layout.symbols, panelSize);
  const double globalsHeight = globals.empty() ? 0.0 : kGlobalsHeight;
  for (std::size_t i = 0; i < layout.symbols.size(); ++i) {
    const LayoutBox box = layout.symbols[i].getExtent();
    Frame frame;
    frame.minX = box.left;
    frame.minY = box.bottom;
    frame.maxX = box.right;
    frame.maxY = box.top;
    frame.scale = scale;
    // At this point layout.width is the sum of the panels before this one, so it is this panel's
    // left edge; it must be read before the panel's own width is added. A drawing narrower than
    // its panel stays at the left.
    frame.left = layout.width + kMargin;
    frame.top = kTitleHeight + kMargin;
    const double panelWidth = std::max((box.right - box.left) * scale + 2 * kMargin,
                                       minimumWidth(titles[i], globals));
    layout.width += panelWidth;
    // The tallest symbol sets the height for all panels. A box 80 high at scale 2 with power pins
    // takes 160 + 48 + 22 + 18 = 248 pixels.
    layout.height = std::max(layout.height, (box.top - box.bottom) * scale + 2 * kMargin +
                                                kTitleHeight + globalsHeight);
    layout.frames.push_back(frame);
    layout.panelWidths.push_back(panelWidth);
  }
  return layout;
}

// Width, height and viewBox agree, so one SVG unit is one pixel. Stylesheet rules override
// presentation attributes: the general shape rule therefore leaves out stroke width and dashes,
// which strokeOf gives per shape. The rules with a class win over the general one, which is how
// filled shapes and hot spots get their fill.
void writeHead(std::ostringstream &svg, const std::string &cellName, double width, double height) {
  svg << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << num(width) << "\" height=\""
      << num(height) << "\" viewBox=\"0 0 " << num(width) << " " << num(height) << "\">\n"
      << "<title>" << SvgRenderer::escape(cellName) << "</title>\n"
      << "<style>\n"
      << "line, polyline, polygon, rect, path, ellipse { fill: none; stroke: #1a1a1a; "
         "stroke-linecap: round; stroke-linejoin: round; }\n"
      << ".filled { fill: #1a1a1a; }\n"
      << "rect.hot { fill: #c0392b; stroke: none; }\n"
      << "rect.bus { fill: #8e44ad; stroke: none; }\n"
      << "line.pin { stroke: #c0392b; stroke-dasharray: 2 2; }\n"
      << "rect.panel { fill: #ffffff; stroke: #cccccc; stroke-width: 1; }\n"
      // The layout measured every text in this font; kerning and ligatures would change widths.
      << "text { " << TextMetrics::getFontStyle() << " fill: #1a1a1a; }\n"
      << "text.title { fill: #444444; }\n"
      << "text.pname { fill: #1f4e9a; }\n"
      << "text.pprop { fill: #2e7d32; }\n"
      << "text.sprop { fill: #6d4c41; }\n"
      << "text.pnum { fill: #555555; }\n"
      << "text.global { fill: #555555; }\n"
      << "</style>\n";
}

// One symbol's panel, left pixels from the picture's left edge.
void writePanel(std::ostringstream &svg, const json &symbol, const SymbolLayout &symbolLayout,
                const Frame &frame, double left, double panelWidth, double height,
                const std::string &title, const std::string &globals,
                const PinNumbers &pinNumbers) {
  // What is written later covers what came earlier, so the white panel must come first, then the
  // shapes, the pins and last the texts. The half-pixel offset puts the one-pixel border onto
  // whole pixels.
  svg << "<g id=\"" << SvgRenderer::escape(symbol.value("name", "")) << "\">\n"
      << "<rect class=\"panel\" x=\"" << num(left + 0.5) << "\" y=\"0.5\" width=\""
      << num(panelWidth - 1) << "\" height=\"" << num(height - 1) << "\"/>\n"
      << "<text class=\"title\" x=\"" << num(left + 8) << "\" y=\"16\" font-size=\""
      << num(kTitleSize) << "\">" << SvgRenderer::escape(title) << "</text>\n";
  if (!globals.empty()) {
    // The baseline is measured from the common height, so the power pins line up across panels
    // whatever each symbol's size.
    svg << "<text class=\"global\" x=\"" << num(left + 8) << "\" y=\"" << num(height - 8)
        << "\" font-size=\"" << num(kGlobalsSize) << "\">" << SvgRenderer::escape(globals)
        << "</text>\n";
  }
  for (const json &graphic : symbol.value("graphics", json::array())) {
    writeGraphic(svg, frame, graphic);
  }
  for (const json &port : symbol.value("ports", json::array()))
    writePort(svg, frame, port, pinNumbers, symbolLayout.getHotSpotHalf() * frame.scale);
  // These texts already have their final places in host units; the frame only converts them.
  for (const PlacedText &text : symbolLayout.getTexts()) writeText(svg, frame, text);
  svg << "</g>\n";
}

}  // namespace

std::string SvgRenderer::render(const json &cell, const std::string &wanted) const {
  // Copies of the chosen symbols, in the cell's order; an unknown name throws here.
  const std::vector<json> symbols = selectSymbols(cell, wanted);
  const std::string cellName = cell.value("name", "");
  // Built from the whole cell, even when one symbol is wanted, since the maps belong to the cell's
  // parts and not to a symbol.
  const PinNumbers pinNumbers(cell);
  // A symbol that serves several functions says how many ("x4" for a quad gate); the power and
  // no-connect pins stand under every panel.
  std::vector<std::string> titles;
  for (const json &symbol : symbols) {
    const std::size_t functions = pinNumbers.functionsOf(symbol);
    titles.push_back(cellName + " / " + getTitle(symbol) +
                     (functions > 1 ? " \u00d7" + std::to_string(functions) : std::string()));
  }
  // Needed before the layout, because titles and power pins can widen a panel.
  const std::string globals = pinNumbers.globalText();
  const Layout layout = layOut(symbols, pinNumbers, titles, globals, panelSize);

  std::ostringstream svg;
  writeHead(svg, cellName, layout.width, layout.height);
  // Adds up the same panel widths as layOut did, so each border stands around the frame computed
  // for it.
  double left = 0;
  for (std::size_t i = 0; i < symbols.size(); ++i) {
    writePanel(svg, symbols[i], layout.symbols[i], layout.frames[i], left, layout.panelWidths[i],
               layout.height, titles[i], globals, pinNumbers);
    left += layout.panelWidths[i];
  }
  svg << "</svg>\n";
  return svg.str();
}

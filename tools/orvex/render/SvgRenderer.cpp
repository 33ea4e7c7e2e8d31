#include "SvgRenderer.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <cstdio>
#include <limits>
#include <sstream>
#include <vector>

#include "OrvexUtils.h"
#include "ToolError.h"

using nlohmann::json;

namespace {

const double kPi = 3.14159265358979323846;
const double kMargin = 24.0;
const double kTitleHeight = 22.0;
const double kGlobalsHeight = 18.0;

// Host coordinates to the panel's pixels: y grows upward in the host, downward in SVG.
struct Frame {
  double minX = 0, minY = 0, maxX = 0, maxY = 0;
  double scale = 1, left = 0, top = 0;
  double x(double hostX) const { return left + (hostX - minX) * scale; }
  double y(double hostY) const { return top + (maxY - hostY) * scale; }
};

struct Bounds {
  double minX = std::numeric_limits<double>::max();
  double minY = std::numeric_limits<double>::max();
  double maxX = std::numeric_limits<double>::lowest();
  double maxY = std::numeric_limits<double>::lowest();
  void add(double x, double y) {
    minX = std::min(minX, x);
    minY = std::min(minY, y);
    maxX = std::max(maxX, x);
    maxY = std::max(maxY, y);
  }
  void addPair(const json &pair) {
    if (pair.is_array() && pair.size() >= 2 && pair[0].is_number() && pair[1].is_number()) {
      add(pair[0].get<double>(), pair[1].get<double>());
    }
  }
  void addBox(const json &box) {
    if (box.is_array() && box.size() >= 4) {
      const bool empty = box[0] == 0 && box[1] == 0 && box[2] == 0 && box[3] == 0;
      if (empty) return;
      add(box[0].get<double>(), box[1].get<double>());
      add(box[2].get<double>(), box[3].get<double>());
    }
  }
  bool isEmpty() const { return minX > maxX; }
};

std::string num(double value) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.2f", value);
  std::string text = buffer;
  while (!text.empty() && text.back() == '0') text.pop_back();
  if (!text.empty() && text.back() == '.') text.pop_back();
  return text == "-0" ? "0" : text;
}

double at(const json &pair, int index) {
  return pair.is_array() && static_cast<int>(pair.size()) > index && pair[index].is_number()
             ? pair[index].get<double>()
             : 0.0;
}

bool isVisibleDisplay(const json &property) {
  const auto display = property.find("display");
  return display != property.end() && display->is_object() && display->value("visible", true);
}

// Where a text lies, in host units (y up): its width guessed from its characters. Symbol
// properties and graphic texts stand on their baseline (the import has moved their anchors
// there); pin names and pin properties are placed by their justification's row.
void addText(Bounds &bounds, double x, double y, const std::string &text, double height,
             int justification, int rotation, bool onBaseline) {
  bounds.add(x, y);
  if (text.empty() || height <= 0) return;
  std::size_t characters = 0;
  for (char c : text) characters += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
  const double width = 0.6 * height * static_cast<double>(characters);
  const int column = ((justification % 3) + 3) % 3;
  const int row = (((justification / 3) % 3) + 3) % 3;
  const double left = column == 0 ? 0 : column == 1 ? -width / 2 : -width;
  const double bottom = onBaseline || row == 2 ? 0 : row == 1 ? -height / 2 : -height;
  if ((((rotation % 4) + 4) % 4) % 2 == 1) {
    // A quarter turn: its width runs along y.
    bounds.add(x - height, y + left);
    bounds.add(x + height, y + left + width);
    return;
  }
  bounds.add(x + left, y + bottom);
  bounds.add(x + left + width, y + bottom + height);
}

void addDisplay(Bounds &bounds, const json &property, bool onBaseline) {
  const json &display = property["display"];
  const json anchor = display.value("at", json::array());
  addText(bounds, at(anchor, 0), at(anchor, 1), property.value("value", ""),
          display.value("height", 0.0), display.value("justification", 0),
          display.value("rotation", 0), onBaseline);
}

Bounds measure(const json &symbol) {
  Bounds bounds;
  for (const json &graphic : symbol.value("graphics", json::array())) {
    const std::string kind = graphic.value("kind", "");
    if (kind == "line" || kind == "rectangle") {
      bounds.addBox(graphic.value(kind == "line" ? "points" : "corners", json::array()));
    } else if (kind == "arc" && graphic.contains("center")) {
      const json &c = graphic["center"];
      const json radii = graphic.value("radii", json::array({0, 0}));
      bounds.add(at(c, 0) - at(radii, 0), at(c, 1) - at(radii, 1));
      bounds.add(at(c, 0) + at(radii, 0), at(c, 1) + at(radii, 1));
    } else if (kind == "arc" || kind == "polyline" || kind == "polygon") {
      for (const json &point : graphic.value("points", json::array())) bounds.addPair(point);
    } else if (kind == "text") {
      const json anchor = graphic.value("at", json::array());
      addText(bounds, at(anchor, 0), at(anchor, 1), graphic.value("text", ""),
              graphic.value("height", 0.0), graphic.value("justification", 0),
              graphic.value("rotation", 0), true);
    }
  }
  for (const json &port : symbol.value("ports", json::array())) {
    bounds.addPair(port.value("hot_spot", json::array()));
    bounds.addPair(port.value("connect", json::array()));
    if (port.value("name_visible", true)) {
      const json name = port.value("name_at", json::array());
      addText(bounds, at(name, 0), at(name, 1), port.value("name", ""), port.value("height", 0.0),
              port.value("justification", 0), port.value("rotation", 0), false);
    }
    for (const json &property : port.value("properties", json::array())) {
      if (isVisibleDisplay(property) &&
          property.value("name", "") != OrvexUtils::getPinNameProperty()) {
        addDisplay(bounds, property, false);
      }
    }
  }
  for (const json &property : symbol.value("properties", json::array())) {
    if (isVisibleDisplay(property)) addDisplay(bounds, property, true);
  }
  return bounds;
}

// SVG text with the host's justification (rows top, center, bottom; columns left, center, right)
// and rotation code (quarter turns counter-clockwise). A text on its baseline (a symbol property,
// a graphic text: the import has moved its anchor there) is not shifted by its row again.
void writeText(std::ostringstream &svg, const Frame &frame, double x, double y,
               const std::string &text, double height, int justification, int rotation,
               const char *cssClass, bool onBaseline) {
  if (text.empty()) return;
  const int column = ((justification % 3) + 3) % 3;
  const int row = (((justification / 3) % 3) + 3) % 3;
  static const char *const anchors[] = {"start", "middle", "end"};
  static const double shifts[] = {0.8, 0.35, 0.0};
  const double size = std::max(7.0, std::min(28.0, height > 0 ? height * frame.scale : 11.0));
  const double px = frame.x(x);
  const double py = frame.y(y);
  svg << "<text class=\"" << cssClass << "\" x=\"" << num(px) << "\" y=\"" << num(py)
      << "\" dy=\"" << num(onBaseline ? 0.0 : shifts[row] * size) << "\" font-size=\"" << num(size)
      << "\" text-anchor=\"" << anchors[column] << "\"";
  const int quarter = ((rotation % 4) + 4) % 4;
  if (quarter != 0) {
    svg << " transform=\"rotate(" << -90 * quarter << " " << num(px) << " " << num(py) << ")\"";
  }
  svg << ">" << SvgRenderer::escape(text) << "</text>\n";
}

std::string strokeOf(const json &graphic, double scale) {
  const double width = std::max(1.0, graphic.value("width", 0) * std::min(scale, 1.5));
  std::string style = "stroke-width=\"" + num(std::min(width, 4.0)) + "\"";
  const int dash = graphic.value("style", 0);
  if (dash == 1) style += " stroke-dasharray=\"6 4\"";
  if (dash == 2) style += " stroke-dasharray=\"2 3\"";
  if (dash >= 3) style += " stroke-dasharray=\"8 3 2 3\"";
  return style;
}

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
    double end = at(angles, 1);
    while (end <= start) end += 360.0;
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
  const json points = graphic.value("points", json::array());
  if (points.size() < 3) return;
  const double x1 = frame.x(at(points[0], 0)), y1 = frame.y(at(points[0], 1));
  const double x2 = frame.x(at(points[1], 0)), y2 = frame.y(at(points[1], 1));
  const double x3 = frame.x(at(points[2], 0)), y3 = frame.y(at(points[2], 1));
  const double cross = (x2 - x1) * (y3 - y1) - (y2 - y1) * (x3 - x1);
  if (std::fabs(cross) < 1e-9) {
    svg << "<polyline points=\"" << num(x1) << "," << num(y1) << " " << num(x2) << "," << num(y2)
        << " " << num(x3) << "," << num(y3) << "\" " << stroke << "/>\n";
    return;
  }
  // The circle through the three points, in screen coordinates.
  const double d = 2.0 * (x1 * (y2 - y3) + x2 * (y3 - y1) + x3 * (y1 - y2));
  const double s1 = x1 * x1 + y1 * y1, s2 = x2 * x2 + y2 * y2, s3 = x3 * x3 + y3 * y3;
  const double cx = (s1 * (y2 - y3) + s2 * (y3 - y1) + s3 * (y1 - y2)) / d;
  const double cy = (s1 * (x3 - x2) + s2 * (x1 - x3) + s3 * (x2 - x1)) / d;
  const double r = std::hypot(x1 - cx, y1 - cy);
  const double chordSideOfCentre = (x3 - x1) * (cy - y1) - (y3 - y1) * (cx - x1);
  const double chordSideOfMiddle = (x3 - x1) * (y2 - y1) - (y3 - y1) * (x2 - x1);
  const int large = chordSideOfCentre * chordSideOfMiddle > 0 ? 1 : 0;
  const int sweep = cross > 0 ? 1 : 0;
  svg << "<path d=\"M " << num(x1) << " " << num(y1) << " A " << num(r) << " " << num(r)
      << " 0 " << large << " " << sweep << " " << num(x3) << " " << num(y3) << "\" " << stroke
      << "/>\n";
}

void writeGraphic(std::ostringstream &svg, const Frame &frame, const json &graphic) {
  const std::string kind = graphic.value("kind", "");
  const std::string stroke = strokeOf(graphic, frame.scale);
  const bool filled = graphic.value("filled", false);
  const std::string fill = filled ? " class=\"filled\"" : "";
  if (kind == "line") {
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
    const json c = graphic.value("corners", json::array());
    const double x1 = frame.x(at(c, 0)), y1 = frame.y(at(c, 1));
    const double x2 = frame.x(at(c, 2)), y2 = frame.y(at(c, 3));
    svg << "<rect" << fill << " x=\"" << num(std::min(x1, x2)) << "\" y=\"" << num(std::min(y1, y2))
        << "\" width=\"" << num(std::fabs(x2 - x1)) << "\" height=\"" << num(std::fabs(y2 - y1))
        << "\" " << stroke << "/>\n";
  } else if (kind == "text") {
    const json anchor = graphic.value("at", json::array());
    writeText(svg, frame, at(anchor, 0), at(anchor, 1), graphic.value("text", ""),
              graphic.value("height", 0.0), graphic.value("justification", 0),
              graphic.value("rotation", 0), "gtext", true);
  }
}

void writeProperty(std::ostringstream &svg, const Frame &frame, const json &property,
                   const char *cssClass, bool onBaseline) {
  if (!isVisibleDisplay(property)) return;
  const json &display = property["display"];
  const json anchor = display.value("at", json::array());
  writeText(svg, frame, at(anchor, 0), at(anchor, 1), property.value("value", ""),
            display.value("height", 0.0), display.value("justification", 0),
            display.value("rotation", 0), cssClass, onBaseline);
}

// The package pins the cell's parts map each port to, in map order without repeats: by the
// mapped name ("A", a bus bit "D<0>"), and for a bus by its base name ("D"), its bits in turn.
struct PinNumbers {
  std::map<std::string, std::vector<std::string>> byPort;
  std::map<std::string, std::vector<std::string>> byBus;
  // The functions (the map's SYMBOL lines) that map a port, by port and by bus base.
  std::map<std::string, std::vector<int>> functionsByPort;
  std::map<std::string, std::vector<int>> functionsByBus;
  // The power and no-connect pins: "VCC 14", "NC 4, 5", in map order.
  std::vector<std::pair<std::string, std::vector<std::string>>> globals;

  explicit PinNumbers(const json &cell) {
    for (const json &part : cell.value("parts", json::array())) {
      for (const json &map : part.value("port_maps", json::array())) {
        const std::string port = map.value("port", "");
        const std::string pin = map.value("pin", "");
        if (port.empty() || pin.empty()) continue;
        const int function = map.value("symbol_index", 0);
        add(byPort[port], pin);
        add(functionsByPort[port], function);
        const std::size_t bit = port.find('<');
        if (bit != std::string::npos) {
          add(byBus[port.substr(0, bit)], pin);
          add(functionsByBus[port.substr(0, bit)], function);
        }
      }
      for (const json &map : part.value("global_port_maps", json::array())) {
        std::string signal = map.value("signal", "");
        if (signal == "$NC") signal = "NC";
        const std::string pin = map.value("pin", "");
        if (signal.empty() || pin.empty()) continue;
        auto found = std::find_if(globals.begin(), globals.end(),
                                  [&](const auto &global) { return global.first == signal; });
        if (found == globals.end()) found = globals.insert(globals.end(), {signal, {}});
        add(found->second, pin);
      }
    }
  }
  // How many functions map the symbol's ports: a gate drawn once for four functions is 4.
  std::size_t functionsOf(const json &symbol) const {
    std::vector<int> functions;
    for (const json &port : symbol.value("ports", json::array())) {
      const std::string name = port.value("name", "");
      auto found = functionsByPort.find(name);
      if (found == functionsByPort.end() && port.value("kind", "") == "bus") {
        found = functionsByBus.find(name.substr(0, name.find('<')));
        if (found == functionsByBus.end()) continue;
      } else if (found == functionsByPort.end()) {
        continue;
      }
      for (int function : found->second) add(functions, function);
    }
    return functions.size();
  }
  // "VCC 14 · GND 7 · NC 4, 5"; empty without power or no-connect pins.
  std::string globalText() const {
    std::string text;
    for (const auto &global : globals) {
      if (!text.empty()) text += " \u00b7 ";
      text += global.first;
      for (std::size_t i = 0; i < global.second.size(); ++i) {
        text += (i == 0 ? " " : ", ") + global.second[i];
      }
    }
    return text;
  }
  // "1,4,9,12"; empty for a port no map names.
  std::string of(const json &port) const {
    const std::string name = port.value("name", "");
    auto found = byPort.find(name);
    if (found == byPort.end() && port.value("kind", "") == "bus") {
      found = byBus.find(name.substr(0, name.find('<')));
      if (found == byBus.end()) return std::string();
    } else if (found == byPort.end()) {
      return std::string();
    }
    std::string text;
    for (const std::string &pin : found->second) text += (text.empty() ? "" : ",") + pin;
    return text;
  }

 private:
  template <typename T>
  static void add(std::vector<T> &values, const T &value) {
    if (std::find(values.begin(), values.end(), value) == values.end()) values.push_back(value);
  }
};

void writePort(std::ostringstream &svg, const Frame &frame, const json &port,
               const PinNumbers &pinNumbers) {
  const json hot = port.value("hot_spot", json::array());
  const json connect = port.value("connect", json::array());
  const double hx = frame.x(at(hot, 0)), hy = frame.y(at(hot, 1));
  const double cx = frame.x(at(connect, 0)), cy = frame.y(at(connect, 1));
  if (std::fabs(hx - cx) > 0.5 || std::fabs(hy - cy) > 0.5) {
    svg << "<line class=\"pin\" x1=\"" << num(hx) << "\" y1=\"" << num(hy) << "\" x2=\""
        << num(cx) << "\" y2=\"" << num(cy) << "\"/>\n";
  }
  const bool bus = port.value("kind", "") == "bus";
  const double r = bus ? 4.0 : 3.0;
  // The package pins above the middle of the pin's line, or above its hot spot on the side of
  // the symbol's middle, so that they stay inside the panel.
  const std::string pins = pinNumbers.of(port);
  if (!pins.empty()) {
    const bool line = std::fabs(hx - cx) > 0.5 || std::fabs(hy - cy) > 0.5;
    const bool rightHalf = hx > frame.x((frame.minX + frame.maxX) / 2);
    const double x = line ? (hx + cx) / 2 : rightHalf ? hx - r - 2 : hx + r + 2;
    const char *anchor = line ? "middle" : rightHalf ? "end" : "start";
    svg << "<text class=\"pnum\" x=\"" << num(x) << "\" y=\""
        << num(line ? (hy + cy) / 2 - 2 : hy - r - 2) << "\" font-size=\"9\" text-anchor=\""
        << anchor << "\">" << SvgRenderer::escape(pins) << "</text>\n";
  }
  svg << "<rect class=\"" << (bus ? "bus" : "hot") << "\" x=\"" << num(hx - r) << "\" y=\""
      << num(hy - r) << "\" width=\"" << num(2 * r) << "\" height=\"" << num(2 * r) << "\"><title>"
      << SvgRenderer::escape(port.value("name", "")) << "</title></rect>\n";
  if (port.value("name_visible", true)) {
    const json name = port.value("name_at", json::array());
    writeText(svg, frame, at(name, 0), at(name, 1), port.value("name", ""),
              port.value("height", 0.0), port.value("justification", 0), port.value("rotation", 0),
              "pname", false);
  }
  // The pin's name is drawn once, in the host's form; its vendor text would sit on top of it.
  for (const json &property : port.value("properties", json::array())) {
    if (property.value("name", "") != OrvexUtils::getPinNameProperty())
      writeProperty(svg, frame, property, "pprop", false);
  }
}

// Wide enough for the panel's title.
double minimumWidth(const std::string &title, const std::string &globals) {
  const double longest = static_cast<double>(std::max(title.size(), globals.size()));
  return std::max(160.0, 16.0 + 8.0 * longest);
}

}  // namespace

SvgRenderer::SvgRenderer(double size) : panelSize(size) {}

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
  if (symbols.empty()) {
    throw ToolError(wanted.empty() ? "the cell \"" + cellName + "\" has no symbol to draw"
                                   : "the cell \"" + cellName + "\" has no symbol \"" + wanted +
                                         "\"");
  }
  return symbols;
}

// Where each symbol's panel stands, and the size of the picture.
struct Layout {
  std::vector<Frame> frames;
  std::vector<double> panelWidths;
  double width = 0;
  double height = 0;
};

Layout layOut(const std::vector<json> &symbols, const std::vector<std::string> &titles,
              const std::string &globals, double panelSize) {
  const double globalsHeight = globals.empty() ? 0.0 : kGlobalsHeight;
  // One scale for every panel, so that symbols of one cell compare by size.
  std::vector<Bounds> bounds;
  double largest = 1.0;
  for (const json &symbol : symbols) {
    Bounds b = measure(symbol);
    if (b.isEmpty()) b.add(0, 0);
    largest = std::max({largest, b.maxX - b.minX, b.maxY - b.minY});
    bounds.push_back(b);
  }
  const double scale = std::min((panelSize - 2 * kMargin) / largest, 8.0);

  Layout layout;
  for (const Bounds &b : bounds) {
    Frame frame;
    frame.minX = b.minX;
    frame.minY = b.minY;
    frame.maxX = b.maxX;
    frame.maxY = b.maxY;
    frame.scale = scale;
    frame.left = layout.width + kMargin;
    frame.top = kTitleHeight + kMargin;
    const double panelWidth = std::max((b.maxX - b.minX) * scale + 2 * kMargin,
                                       minimumWidth(titles[layout.frames.size()], globals));
    layout.width += panelWidth;
    layout.height = std::max(
        layout.height, (b.maxY - b.minY) * scale + 2 * kMargin + kTitleHeight + globalsHeight);
    layout.frames.push_back(frame);
    layout.panelWidths.push_back(panelWidth);
  }
  return layout;
}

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
      << "text { font-family: sans-serif; fill: #1a1a1a; }\n"
      << "text.title { font-size: 13px; font-weight: bold; fill: #444444; }\n"
      << "text.pname { fill: #1f4e9a; }\n"
      << "text.pprop { fill: #2e7d32; }\n"
      << "text.sprop { fill: #6d4c41; }\n"
      << "text.pnum { fill: #555555; }\n"
      << "text.global { fill: #555555; }\n"
      << "</style>\n";
}

// One symbol's panel, left pixels from the picture's left edge.
void writePanel(std::ostringstream &svg, const json &symbol, const Frame &frame, double left,
                double panelWidth, double height, const std::string &title,
                const std::string &globals, const PinNumbers &pinNumbers) {
  svg << "<g id=\"" << SvgRenderer::escape(symbol.value("name", "")) << "\">\n"
      << "<rect class=\"panel\" x=\"" << num(left + 0.5) << "\" y=\"0.5\" width=\""
      << num(panelWidth - 1) << "\" height=\"" << num(height - 1) << "\"/>\n"
      << "<text class=\"title\" x=\"" << num(left + 8) << "\" y=\"16\">"
      << SvgRenderer::escape(title) << "</text>\n";
  if (!globals.empty()) {
    svg << "<text class=\"global\" x=\"" << num(left + 8) << "\" y=\"" << num(height - 8)
        << "\" font-size=\"11\">" << SvgRenderer::escape(globals) << "</text>\n";
  }
  for (const json &graphic : symbol.value("graphics", json::array())) {
    writeGraphic(svg, frame, graphic);
  }
  for (const json &port : symbol.value("ports", json::array()))
    writePort(svg, frame, port, pinNumbers);
  for (const json &property : symbol.value("properties", json::array())) {
    writeProperty(svg, frame, property, "sprop", true);
  }
  svg << "</g>\n";
}

}  // namespace

std::string SvgRenderer::render(const json &cell, const std::string &wanted) const {
  const std::vector<json> symbols = selectSymbols(cell, wanted);
  const std::string cellName = cell.value("name", "");
  const PinNumbers pinNumbers(cell);
  // A symbol that serves several functions says how many ("x4" for a quad gate); the power and
  // no-connect pins stand under every panel.
  std::vector<std::string> titles;
  for (const json &symbol : symbols) {
    const std::size_t functions = pinNumbers.functionsOf(symbol);
    titles.push_back(cellName + " / " + getTitle(symbol) +
                     (functions > 1 ? " \u00d7" + std::to_string(functions) : std::string()));
  }
  const std::string globals = pinNumbers.globalText();
  const Layout layout = layOut(symbols, titles, globals, panelSize);

  std::ostringstream svg;
  writeHead(svg, cellName, layout.width, layout.height);
  double left = 0;
  for (std::size_t i = 0; i < symbols.size(); ++i) {
    writePanel(svg, symbols[i], layout.frames[i], left, layout.panelWidths[i], layout.height,
               titles[i], globals, pinNumbers);
    left += layout.panelWidths[i];
  }
  svg << "</svg>\n";
  return svg.str();
}

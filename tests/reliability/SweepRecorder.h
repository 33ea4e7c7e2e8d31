// A driver subclass for the fault sweep: every callback appends one line with the record's values,
// so that two runs over the same component can be compared symbol by symbol.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "KxString.h"
#include "OrvexParser.h"

// Turns one parser run into text, so that two runs can be checked by comparing string vectors. The
// base class drives it: the caller runs init, read and close, and the overrides below receive the
// records. They format them with the private static helpers and hand the line to add, which
// appends it to log. Entries stay in call order, so a changed order shows up as well as a changed
// value. Nothing here clears log, so a recorder used for a second read would hold both runs.
class SweepRecorder : public OrvexParser {
 public:
  // Converts to KxString first, because the base constructor takes pointers to KxString objects.
  SweepRecorder(const std::string &containerPath, const std::string &cellName)
      : SweepRecorder(KxString(containerPath.c_str()), KxString(cellName.c_str())) {}

  std::vector<std::string> log;

 protected:
  using Rec = OrvexDatatype;

  void processCell(const char *cellName) override { add("cell " + std::string(cellName)); }
  void processSymbol(const char *label, const char *name) override {
    add("symbol " + std::string(label) + " " + name);
  }
  void processSymbolEnd() override { add("end"); }
  void setSymbolSetupInfo(const Rec::MgcDDPGridInfoT &grid, const Rec::MgcDDPCoordInfoT &coord) override {
    add("setup " + std::string(coord.coordText) + numbers({coord.unitsPerGrid, grid.gridReal1}));
  }
  void setSymbolExtent(const Rec::MgcDDPExtentT &e) override {
    add("extent" + numbers({e.x1, e.y1, e.x2, e.y2}));
  }
  void setSymbolOrigin(const Rec::MgcDDPLocationT &o) override { add("origin" + numbers({o.x, o.y})); }
  void processSymbolProp(Rec::MgcDDPPropertyInfo &p) override { add("prop " + property(p)); }
  // One entry per pin, with its properties in brackets in stored order, so a lost or moved
  // property changes the pin's own line.
  void processSymbolPin(Rec::MgcDDPPinCompleteInfo &pin) override {
    std::string line = "pin " + std::string(pin.pin.handle) + numbers({pin.pin.x, pin.pin.y});
    for (int i = 0; i < pin.numProps; ++i) line += " [" + property(pin.props[i]) + "]";
    add(line);
  }
  void processSymbolGfxArc(Rec::MgcDDPArcInfo &a, Rec::MgcDDPPolylineInfo &l) override {
    add("arc" + numbers({a.x1, a.y1, a.x2, a.y2, a.x3, a.y3}) + line(l));
  }
  void processSymbolGfxLine(Rec::MgcDDPLocationT &s, Rec::MgcDDPLocationT &e,
                            Rec::MgcDDPPolylineInfo &l) override {
    add("line" + numbers({s.x, s.y, e.x, e.y}) + line(l));
  }
  void processSymbolGfxPolyLine(Rec::MgcDDPPointInfo &p, Rec::MgcDDPPolylineInfo &l) override {
    add("polyline" + points(p) + line(l));
  }
  // Of the polygon's attributes only lineWidth and color are logged; a difference in the others
  // does not show in a comparison.
  void processSymbolGfxPolygon(Rec::MgcDDPPointInfo &p, Rec::MgcDDPPolygonInfo &a) override {
    add("polygon" + points(p) + numbers({double(a.lineWidth), double(a.color)}));
  }
  void processSymbolGfxRectangle(Rec::MgcDDPRectInfo &r) override {
    add("rect" + numbers({r.x1, r.y1, r.x2, r.y2, double(r.lineWidth)}));
  }
  void processSymbolGfxText(Rec::MgcDDPTextInfo &t) override {
    add("text " + std::string(t.text) + " " + t.fontName + numbers({t.x, t.y, t.charHeight}));
  }
  void processSymbolGfxDot(Rec::MgcDDPLocationT &at, Rec::MgcDDPDotInfoT &d) override {
    add("dot" + numbers({at.x, at.y, double(d.style), d.radius}));
  }
  void processSymbolGfxCircle(Rec::MgcDDPCircleInfo &c, Rec::MgcDDPPolygonInfo &a) override {
    add("circle" + numbers({c.centerX, c.centerY, c.radius, double(a.lineWidth)}));
  }
  void processMapFileStart() override { add("mapstart"); }
  void processMapFileSymbolLine(KxString &l) override { add("mapsymbol " + std::string(l.c_str())); }
  void processMapFilePinLine(KxString &l) override { add("mappin " + std::string(l.c_str())); }
  void processMapFilePinsetLine(KxString &l) override { add("mappinset " + std::string(l.c_str())); }
  void processMapFilePowerLine(KxString &l) override { add("mappower " + std::string(l.c_str())); }
  void processMapFileEnd() override { add("mapend"); }

 private:
  // The parameters are by value so that they are named objects whose addresses can be passed on.
  SweepRecorder(KxString containerPath, KxString cellName)
      : OrvexParser(&containerPath, &cellName, nullptr, nullptr) {}

  // Each value gets a leading space, so results join without separators: {0, 2.5} gives " 0 2.5".
  // %g keeps six significant digits, so smaller differences vanish. Callers cast integer fields to
  // double because a braced list rejects the narrowing.
  static std::string numbers(std::initializer_list<double> values) {
    std::string out;
    char text[32];
    for (double v : values) {
      std::snprintf(text, sizeof text, " %g", v);
      out += text;
    }
    return out;
  }
  // PIN with value A, height 1 and the rest zero gives "PIN=A 0 0 1 0 0"; fontName is left out.
  static std::string property(const Rec::MgcDDPPropertyInfo &p) {
    return std::string(p.name) + "=" + p.value +
           numbers({p.x, p.y, p.charHeight, double(p.hidden), double(p.justification)});
  }
  static std::string line(const Rec::MgcDDPPolylineInfo &l) {
    return numbers({double(l.lineWidth), double(l.lineStyle), double(l.color)});
  }
  static std::string points(const Rec::MgcDDPPointInfo &p) {
    std::string out = " n=" + std::to_string(p.numPoints);
    // The count is logged as received, but reading stops at MaxPoints, so an oversized count shows
    // without running past that limit.
    for (int i = 0; i < p.numPoints && i < Rec::MaxPoints; ++i)
      out += numbers({p.points[i].x, p.points[i].y});
    return out;
  }
  void add(const std::string &entry) { log.push_back(entry); }
};

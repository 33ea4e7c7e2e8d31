/*
 * Turns a 64-bit seed into one random component: symbol files as JSON, usually a text map from
 * symbol pins to package pins, and a record of what went into them. The order in build() matters:
 * symbols are planned, ports are drawn and handed out, the symbol files are written, which numbers
 * the pins, and the map comes last because it refers to those numbers. All choices come from one
 * Draw, so a draw added, removed or moved changes what a seed gives from there on. Oddities add to
 * expected or clear vendorExact or mapExact, which nothing here sets back.
 */
#include "ComponentGenerator.h"

#include <algorithm>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <set>
#include <utility>
#include <vector>

using nlohmann::json;

namespace {

// Host units per grid step: the import's default grid, which the sweep runs at.
constexpr double kHostGrid = 25.0;

// A generator of its own rather than a standard distribution, whose results the standard leaves
// to each library: a seed must give the same component on every build.
class Draw {
 public:
  explicit Draw(std::uint64_t seed) : state(seed) {}
  // Adds a fixed odd constant to the state and returns a mixed copy. Unsigned arithmetic wraps by
  // definition, and since the step is odd the state passes through all 2^64 values before it
  // repeats. Only the addition carries over to the next call, not the mixing.
  std::uint64_t next() {
    std::uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  // From 0 to n - 1. For n of 1 or less the answer is 0 and no draw is used up, so a range that
  // shrinks to one value shifts all the draws after it.
  int below(int n) { return n <= 1 ? 0 : static_cast<int>(next() % static_cast<std::uint64_t>(n)); }
  // Both ends count: between(2, 4) is 2 + below(3), so 2, 3 or 4. With high below low it gives
  // low.
  int between(int low, int high) { return low + below(high - low + 1); }
  // chance(0) is never true and chance(100) always is, yet both still use up a draw.
  bool chance(int percent) { return below(100) < percent; }
  // The list must not be empty: below(0) is 0, and from[0] would lie outside it. A value listed
  // several times is drawn that much more often, like the three empty suffixes in build().
  template <typename T>
  const T &pick(const std::vector<T> &from) {
    return from[static_cast<std::size_t>(below(static_cast<int>(from.size())))];
  }
  // From the back, swaps each place with one drawn from those up to and including itself. Not
  // std::shuffle, since the standard leaves its way of drawing to each library as well.
  template <typename T>
  void shuffle(std::vector<T> &items) {
    for (std::size_t i = items.size(); i > 1; --i)
      std::swap(items[i - 1], items[static_cast<std::size_t>(below(static_cast<int>(i)))]);
  }

 private:
  std::uint64_t state;
};

// A port as the generator means it, before it is spelled.
struct Port {
  std::string base;  // with its decoration; unique per base, shared by twins
  bool low = false;
  bool bus = false;
  // The range as it is spelled, first:last; in a descending bus such as 7:4 first is the greater.
  // A scalar's spelling ignores both.
  int first = 0;
  int last = 0;
  // Index into plans and component.symbols alike, which build() fills side by side.
  int symbol = 0;
  // Set by pinItem(), so it means nothing until the symbol's file is made; writeMap() relies on
  // it.
  int pin = 0;  // index among its symbol's pins
  std::string hostType;
};

// Characters the host or the export rewrites, and others names may hold. None is a digit: a
// base's number keeps it apart from every other base.
// No "!" or "~": leading, the host takes them for its low-assertion marks.
const std::vector<std::string> kLeading = {"*", "/",        "$",        "#", "+", "-",
                                           ".", "\xC2\xB5", "\xCE\xA9", "'", "%",
                                           "&", "@",        "^",        "|", "?", ":"};
const std::vector<std::string> kTrailing = {
    "*", "/",        ":", "-", "+", ".", "$", "#", "=", "*N", "_STAR_", "\xC3\xA9", "\xE2\x86\x92",
    "'", "\xC2\xB5", "&", "'"};
const std::vector<std::string> kInner = {"/", ":", "*", "-", ".", "_STAR_", "\xC3\xA9", "$"};
const std::vector<std::string> kCores = {"A", "D", "EN", "CS", "WR", "IRQ", "Q", "RD", "OE", "CLK"};
const std::vector<std::string> kHostTypes = {"UNSPEC",   "INPUT",  "OUTPUT",   "BIDIR", "OC",
                                             "OC_BIDIR", "OE",     "OE_BIDIR", "TS",    "TS_BIDIR",
                                             "POWER",    "GROUND", "NC",       "ANALOG"};
// The empty text, what JSON must escape (quote, backslash, tab, line break) and characters of two
// to four bytes.
const std::vector<std::string> kTexts = {
    "",     "U?",   "74X00",     "\xC3\x84nderung",  "\xCE\xA9 10k", "\xE2\x86\x92 out",
    "a\"b", "x\\y", "tab\there", "\xF0\x9F\x94\x8C", "line\nbreak",  "*/:~_"};

// Good for one build(): the counters, plans, ports and component are never cleared, so a second
// call would add to the result of the first.
class Builder {
 public:
  explicit Builder(std::uint64_t seed) : draw(seed) { component.seed = seed; }
  SweepComponent build();

 private:
  struct SymbolPlan {
    std::string name;
    bool hasStep = true;
    // Symbol units in one grid step. Divided by kHostGrid it is the size of one host unit: at 10
    // units a step, 10 / 25 = 0.4.
    double unitsPerGrid = 1.0;
    int dotStyle = 0;
    int farSteps = 0;        // steps the pins lie right of the origin
    std::vector<int> ports;  // indexes into ports
  };

  std::string decorate(const std::string &core);
  void planPorts();
  void addTwin(const Port &port);
  json text(double unitsPerGrid, bool property);
  std::string longText(bool overLimit);
  json point(double unitsPerGrid, int spread);
  json symbolFile(std::size_t s);
  json pinItem(std::size_t s, Port &port, std::set<std::pair<int, int>> &taken, int handle);
  json element(std::size_t s, const std::string &file);
  std::string spell(const Port &port, bool whole, int from, int to);
  void writeMap();
  // The value goes in without escaping: no name or pin drawn here holds a blank or a double quote.
  std::string field(const std::string &value, bool quoted) const {
    return quoted ? "\"" + value + "\"" : value;
  }
  std::string blank() { return draw.chance(5) ? "\t" : (draw.chance(5) ? "  " : " "); }
  // Never gives a name twice within a component. Plain packages count 1, 2, 3; the other style has
  // rows of twenty, so pin 20 is A20, pin 21 is B1 and pin 45 is C5 (44 / 20 = 2, 44 % 20 + 1 =
  // 5).
  std::string nextPackagePin() {
    ++packagePins;
    return bga ? std::string(1, static_cast<char>('A' + (packagePins - 1) / 20)) +
                     std::to_string((packagePins - 1) % 20 + 1)
               : std::to_string(packagePins);
  }
  // line is the number add() gave in writeMap(), or 0 for what is tied to no single map line.
  void expect(const std::string &file, int line, const std::string &why) {
    component.expected.push_back({file, line, why});
  }

  Draw draw;
  SweepComponent component;
  std::vector<SymbolPlan> plans;
  std::vector<Port> ports;
  // The last number given to a name. Ports and supplies share the count, so neither takes a number
  // the other has.
  int bases = 0;
  int packagePins = 0;
  // Counts across all symbols, so no numbered property name comes twice in a component.
  int propertyNames = 0;
  // Drawn in build() before any package pin is named, so that a component keeps to one style.
  bool bga = false;
};

// With number 7 and core WR, 55 in 100 names are plain WR7. The others may take a piece before the
// number, one in front and one behind, up to a name like *WR/7_STAR_. The number is taken first,
// before any of these draws.
std::string Builder::decorate(const std::string &core) {
  const std::string number = std::to_string(++bases);
  if (!draw.chance(45)) return core + number;
  std::string name = core;
  if (draw.chance(25)) name += draw.pick(kInner);
  name += number;
  if (draw.chance(40)) name = draw.pick(kLeading) + name;
  if (draw.chance(50)) name += draw.pick(kTrailing);
  return name;
}

// A low-asserted or plain port, a bus with its range, typed by PINTYPE or its host override.
void Builder::planPorts() {
  for (std::size_t s = 0; s < plans.size(); ++s) {
    // At least one port for each symbol, so ports is never empty when writeMap() picks one to
    // leave out.
    const int count = draw.between(1, 6);
    for (int i = 0; i < count; ++i) {
      Port port;
      port.base = decorate(draw.pick(kCores));
      port.low = draw.chance(40);
      port.bus = draw.chance(30);
      if (port.bus) {
        // Two to eight bits wide: first 4 with 7 added gives 4:11. The swap then makes a few of
        // them descending, 11:4.
        port.first = draw.between(0, 4);
        port.last = port.first + draw.between(1, 7);
        if (draw.chance(15)) std::swap(port.first, port.last);
      }
      port.symbol = static_cast<int>(s);
      ports.push_back(port);
      if (draw.chance(15)) addTwin(ports.back());
    }
  }
}

// A second port of one base name: the other assertion, a scalar beside a bus, or the bus split
// in two, in the same symbol or another.
void Builder::addTwin(const Port &port) {
  // A copy, taken before the split below narrows the original through ports.back(), which is the
  // same port as the parameter.
  Port twin = port;
  twin.symbol = draw.chance(50) ? port.symbol : draw.below(static_cast<int>(plans.size()));
  int kind = draw.below(3);
  // A bus too narrow to split gets the other assertion instead.
  if (kind == 2 && port.bus && std::abs(port.last - port.first) < 3) kind = 0;
  if (kind == 0) {
    twin.low = !port.low;
  } else if (kind == 1 || !port.bus) {
    // A scalar that drew kind 2 comes here too, having no range to split. Beside a scalar goes a
    // bus of two to five bits; beside a bus goes a scalar, whose spelling leaves the range out.
    twin.bus = !port.bus;
    twin.first = draw.between(0, 3);
    twin.last = twin.first + draw.between(1, 4);
  } else {
    // Split: the bus keeps the low half of its range, the twin takes the rest.
    const int low = std::min(port.first, port.last);
    const int high = std::max(port.first, port.last);
    const int middle = low + (high - low) / 2;
    Port &kept = ports.back();
    // For 2:7 the middle is 2 + 5 / 2 = 4: the port keeps 2:4 and the twin takes 5:7. A descending
    // 7:2 stays descending as 4:2, while the twin still runs upwards. The two share no bit.
    if (kept.first <= kept.last) {
      kept.last = middle;
    } else {
      kept.first = middle;
    }
    twin.first = middle + 1;
    twin.last = std::max(high, middle + 1);
    if (twin.first == twin.last) ++twin.last;
  }
  // Must stay the last step: growing the vector can move the ports, which leaves port and kept
  // dangling.
  ports.push_back(twin);
}

// A spelling of the port, of a bit of it (from == to), or of a sub-range: the low assertion as a
// leading "_", a leading "~" or "!" (the host's marks) or a trailing "_N", brackets round or
// square.
std::string Builder::spell(const Port &port, bool whole, int from, int to) {
  // from and to count only for a bus with whole false. Brackets and mark are drawn anew at each
  // call, so a symbol's pin and its map lines can spell one port differently, as _D3(0:7) and
  // D3[0:7]_N. Base and assertion stay the same.
  std::string name = port.base;
  if (port.bus) {
    const bool square = draw.chance(25);
    const std::string range =
        whole
            ? std::to_string(port.first) + ":" + std::to_string(port.last)
            : (from == to ? std::to_string(from) : std::to_string(from) + ":" + std::to_string(to));
    name += (square ? "[" : "(") + range + (square ? "]" : ")");
  }
  if (!port.low) return name;
  switch (draw.below(4)) {
    case 0:
      return "_" + name;
    case 1:
      return "~" + name;
    case 2:
      return "!" + name;
    default:
      return name + "_N";
  }
}

std::string Builder::longText(bool overLimit) {
  // Characters of one to four bytes, so that a cut meets one in the middle.
  static const std::vector<std::string> pieces = {"a", "\xC3\xA9", "\xE2\x82\xAC",
                                                  "\xF0\x9F\x94\x8C", " "};
  const std::size_t target = overLimit ? static_cast<std::size_t>(draw.between(1030, 1400))
                                       : static_cast<std::size_t>(draw.between(300, 1010));
  std::string out;
  // Under the limit, a piece that would pass target is dropped, so the text has at most 1010
  // bytes; over it, the text has at least 1030, clear of the 1023 the callers name. Only whole
  // characters are added, because dump() throws on broken UTF-8.
  while (out.size() < target) {
    const std::string &piece = draw.pick(pieces);
    if (!overLimit && out.size() + piece.size() > target) break;
    out += piece;
  }
  return out;
}

// A point of whole host units: what the host grid holds of the symbol's units.
json Builder::point(double unitsPerGrid, int spread) {
  // At 10 units a step, x = 50 gives 50 * 10 / 25 = 20 symbol units: two grid steps, or 50 host
  // units.
  const int x = draw.between(-spread, spread);
  const int y = draw.between(-spread, spread);
  return json::array({x * unitsPerGrid / kHostGrid, y * unitsPerGrid / kHostGrid});
}

// The text attributes of a property or a text element, each drawn.
json Builder::text(double unitsPerGrid, bool property) {
  json out = json::object();
  out["rotation"] = draw.below(4);
  out["justification"] = draw.below(9);
  // Even, so that the half height a centred text's anchor moves by is a whole host unit.
  out["height"] = 2 * draw.between(2, 10) * unitsPerGrid / kHostGrid;
  out["at"] = point(unitsPerGrid, 150);
  if (draw.chance(30))
    out["font"] = draw.pick(std::vector<std::string>{"ARIEL", "stroke", "\xC2\xB5"});
  if (draw.chance(20)) {
    // The far corner lies one grid step right of the near one and two up, so the box is never
    // empty.
    const json low = point(unitsPerGrid, 100);
    out["extent"] = json::array({low[0], low[1], low[0].get<double>() + unitsPerGrid,
                                 low[1].get<double>() + 2 * unitsPerGrid});
  }
  out["color"] = draw.below(8);
  if (draw.chance(20)) out["mirrored"] = 1;
  if (draw.chance(15)) out["text_flag"] = draw.below(3);
  if (property) {
    if (draw.chance(20)) out["code"] = draw.below(5);
    if (draw.chance(20)) out["flag1"] = draw.below(2);
    if (draw.chance(20)) out["fixed"] = draw.below(3);
    if (draw.chance(20)) out["flag2"] = draw.below(2);
  }
  return out;
}

json Builder::pinItem(std::size_t s, Port &port, std::set<std::pair<int, int>> &taken, int handle) {
  const SymbolPlan &plan = plans[s];
  const std::string file = plan.name + ".sym.json";
  const double step = plan.unitsPerGrid;
  int gx = 0;
  int gy = 0;
  // Draws again until the grid point is free, so that no two pins of a symbol meet. This always
  // ends: there are 17 * 17 = 289 points, and a component has at most 4 symbols * 6 ports * 2 for
  // twins = 48 ports.
  do {
    gx = draw.between(-8, 8);
    gy = draw.between(-8, 8);
  } while (!taken.insert({gx, gy}).second);
  // A symbol drawn far from its origin: a check that judges the grid relative to the
  // coordinate would miss half a step there.
  double x = (gx + plan.farSteps) * step;
  const double y = gy * step;
  // At 10 units a step, a pin at 30 moves to 35, which is 87.5 host units. Far symbols get this
  // more often, as they exist to try it. Half a step cannot bring the pin onto another, since
  // every other pin is at a different grid point.
  if (draw.chance(plan.farSteps != 0 ? 30 : 3)) {
    // Half a step off: the net ends off the host's grid.
    x += step / 2;
    expect(file, 0, "pin off the grid: " + std::to_string(gx + plan.farSteps) + ".5 steps");
    component.vendorExact = false;
  }

  SweepComponent::Pin pin;
  pin.spelling = spell(port, true, 0, 0);
  json name = text(step, false);
  name["name"] = "PIN";
  name["value"] = pin.spelling;
  // Replaces the place text() drew: the name sits within ten host units of its pin in each
  // direction.
  name["at"] = json::array(
      {x + draw.between(-10, 10) * step / kHostGrid, y + draw.between(-10, 10) * step / kHostGrid});
  if (draw.chance(5)) {
    name["hidden"] = 1;
    pin.nameHidden = true;
  }
  json properties = json::array();
  json type;
  // Of 100 pins, 65 carry a PINTYPE in varying letter case, 20 the override, 12 no type at all and
  // 3 a PINTYPE that is not translated. hostType holds the type to expect in each case, UNSPEC for
  // the last two.
  const int typing = draw.below(100);
  if (typing < 65) {
    static const std::vector<std::pair<std::string, std::string>> vendorTypes = {
        {"IN", "INPUT"}, {"OUT", "OUTPUT"}, {"IXO", "BIDIR"},
        {"in", "INPUT"}, {"Out", "OUTPUT"}, {"ixo", "BIDIR"}};
    const auto &chosen = draw.pick(vendorTypes);
    type = {{"name", "PINTYPE"}, {"value", chosen.first}, {"hidden", 1}};
    pin.hostType = chosen.second;
  } else if (typing < 85) {
    pin.hostType = draw.pick(kHostTypes);
    type = {{"name", "KTR_MENTOR_SYM_PORT_TYPE"}, {"value", pin.hostType}, {"hidden", 1}};
    if (draw.chance(30)) {
      // The override wins over whatever PINTYPE says.
      properties.push_back({{"name", "PINTYPE"}, {"value", "OUT"}, {"hidden", 1}});
    }
  } else if (typing < 97) {
    pin.hostType = "UNSPEC";
  } else {
    type = {{"name", "PINTYPE"}, {"value", "INPUT"}, {"hidden", 1}};
    pin.hostType = "UNSPEC";
    expect(file, 0, "PINTYPE the host does not translate");
    component.vendorExact = false;
  }
  const bool typeFirst = draw.chance(20);
  // type is still null for a pin that drew none, and then nothing is added in either place.
  if (typeFirst && !type.is_null()) properties.push_back(type);
  properties.push_back(name);
  if (!typeFirst && !type.is_null()) properties.push_back(type);
  if (draw.chance(15)) {
    json note = text(step, false);
    note["name"] = draw.pick(std::vector<std::string>{"NOTE", "SWAP", "\xCE\xA9_RATING"});
    const bool isLong = draw.chance(10);
    const bool overLimit = isLong && draw.chance(30);
    note["value"] = isLong ? longText(overLimit) : draw.pick(kTexts);
    if (overLimit) {
      expect(file, 0, "pin property text over 1023 bytes");
      component.vendorExact = false;
    }
    properties.push_back(note);
  }
  port.hostType = pin.hostType;
  // Taken before the push_back, so it is the index this pin is about to get. writeMap() copies it
  // into mapPins, which is why the symbol files have to be made first.
  port.pin = static_cast<int>(component.symbols[s].pins.size());
  component.symbols[s].pins.push_back(pin);
  // The count within the symbol is part of both forms, so handles stay distinct there.
  const std::string shown =
      draw.chance(10) ? "pin-\xCE\xB1" + std::to_string(handle) : "P" + std::to_string(handle);
  return {{"pin", {{"handle", shown}, {"at", json::array({x, y})}, {"properties", properties}}}};
}

json Builder::element(std::size_t s, const std::string &file) {
  const double step = plans[s].unitsPerGrid;
  SweepComponent::Symbol &symbol = component.symbols[s];
  ++symbol.elements;
  auto lineWords = [&](json out) {
    out["width"] = draw.below(4);
    out["style"] = draw.pick(std::vector<int>{0, 1, 2, 3, 4, 5, 999});
    out["color"] = draw.below(8);
    return out;
  };
  auto closedWords = [&](json out) {
    if (draw.chance(8)) {
      out["attr1"] = draw.between(1, 3);
      out["attr2"] = draw.below(3);
      expect(file, 0, "closed shape with attribute words");
      component.vendorExact = false;
    }
    return out;
  };
  auto points = [&](int count) {
    json list = json::array();
    for (int i = 0; i < count; ++i) list.push_back(point(step, 200));
    return list;
  };
  // The ninth kind can come only in the 3 calls of 100 that draw from nine, and then one time in
  // nine: about one element in 300.
  switch (draw.below(draw.chance(3) ? 9 : 8)) {
    case 0: {
      // Three points on a circle round its centre, all in whole host units: the host keeps an
      // arc by its points, and the export gives the centre they make.
      static const int onCircle[][2] = {{5, 0},  {4, 3},   {3, 4},   {0, 5},  {-3, 4}, {-4, 3},
                                        {-5, 0}, {-4, -3}, {-3, -4}, {0, -5}, {3, -4}, {4, -3}};
      const int scale = draw.between(1, 8);
      const int cx = draw.between(-100, 100);
      const int cy = draw.between(-100, 100);
      std::vector<int> chosen = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
      draw.shuffle(chosen);
      // Puts the three back in their order round the circle. The indexes are distinct, and three
      // different points of a circle never lie on one line, so they fix its centre.
      std::sort(chosen.begin(), chosen.begin() + 3);
      json list = json::array();
      for (int i = 0; i < 3; ++i) {
        const int *at = onCircle[chosen[static_cast<std::size_t>(i)]];
        // With scale 2 and the centre at (10, -4), the entry (4, 3) gives (18, 2) in host units,
        // on a circle of radius 10.
        list.push_back(
            {(cx + scale * at[0]) * step / kHostGrid, (cy + scale * at[1]) * step / kHostGrid});
      }
      return lineWords({{"kind", "arc"},
                        {"points", list},
                        {"center", json::array({cx * step / kHostGrid, cy * step / kHostGrid})}});
    }
    case 1:
      return lineWords({{"kind", "line"}, {"from", point(step, 200)}, {"to", point(step, 200)}});
    case 2: {
      // One polyline in twenty gets no point or a single one, too few to make a line.
      json out =
          lineWords({{"kind", "polyline"},
                     {"points", points(draw.chance(5) ? draw.below(2) : draw.between(2, 6))}});
      if (draw.chance(20)) out["aux"] = draw.below(4);
      return out;
    }
    case 3: {
      json list = points(draw.between(3, 6));
      // The outline is closed by repeating its first point in 60 of 100 polygons and left open in
      // the others.
      if (draw.chance(60)) list.push_back(list[0]);
      json out = closedWords(lineWords({{"kind", "polygon"}, {"points", list}}));
      if (draw.chance(20)) out["aux"] = draw.below(4);
      return out;
    }
    case 4: {
      // Just two drawn points: either can have the greater x or y, so the corners come in any
      // order.
      const json low = point(step, 150);
      const json high = point(step, 150);
      return closedWords(lineWords(
          {{"kind", "rectangle"}, {"corners", json::array({low[0], low[1], high[0], high[1]})}}));
    }
    case 5: {
      json out = text(step, false);
      out["kind"] = "text";
      const bool isLong = draw.chance(10);
      const bool overLimit = isLong && draw.chance(30);
      out["text"] = isLong ? longText(overLimit) : draw.pick(kTexts);
      if (overLimit) {
        expect(file, 0, "text over 1023 bytes");
        component.vendorExact = false;
      }
      // One entry for each text element, in the order drawn. text() writes the key only when it is
      // set, hence the default of 0.
      symbol.textMirrored.push_back(out.value("mirrored", 0) != 0);
      return out;
    }
    case 6:
      return {{"kind", "dot"}, {"at", point(step, 200)}};
    case 7: {
      json out = lineWords({{"kind", "circle"},
                            {"center", point(step, 150)},
                            {"radius", draw.between(1, 60) * step / kHostGrid}});
      if (draw.chance(20)) out["attr1"] = draw.below(3);
      return out;
    }
    default:
      // No host graphic holds it.
      component.vendorExact = false;
      return {{"kind", "other"}, {"type", draw.between(120, 300)}};
  }
}

json Builder::symbolFile(std::size_t s) {
  SymbolPlan &plan = plans[s];
  const std::string file = plan.name + ".sym.json";
  const double step = plan.unitsPerGrid;
  json out = {{"format", "ddp-symbol"}, {"version", 1}};
  // Without a step the file has no coord at all, and step is the 1.0 that build() put in the plan,
  // so everything in it is drawn at one unit to the grid step.
  if (plan.hasStep) {
    out["coord"] = {{"text", draw.pick(std::vector<std::string>{"inch", "mm", "\xC2\xB5m"})},
                    {"value", draw.chance(50) ? 0.1 : 0.0},
                    {"units_per_grid", step}};
  } else {
    expect(file, 0, "no units_per_grid");
  }
  if (draw.chance(20)) {
    out["grid"] = {{"real1", 0.1}, {"real2", 2.5}, {"real3", 0.0}, {"ints", {1, 2, 3, 4, 5}}};
  }
  out["origin"] = json::array({draw.between(-3, 3) * step, draw.between(-3, 3) * step});
  if (draw.chance(50)) {
    out["dot_setup"] = {{"style", plan.dotStyle},
                        {"radius", draw.between(1, 5) * step / kHostGrid},
                        {"dots_on_rips", draw.below(2)}};
  }
  if (draw.chance(15)) out["registration"] = {{"name", "1[1]"}, {"flag", 1}};

  json properties = json::array();
  auto property = [&](const std::string &name, const std::string &value) {
    json p = text(step, true);
    p["name"] = name;
    p["value"] = value;
    // Hidden is written as 1 or as 7, so a reader that compares with 1 instead of testing for
    // nonzero shows up.
    if (draw.chance(15)) p["hidden"] = draw.chance(50) ? 1 : 7;
    properties.push_back(p);
  };
  property("REF", "U?");
  if (draw.chance(80)) property("COMP", draw.pick(kTexts));
  // The literal is split after its second byte because a hex escape takes in every hex digit that
  // follows: joined up, the B and E would become part of \x9C.
  if (draw.chance(30))
    property(
        "\xC3\x9C"
        "BERSICHT" +
            std::to_string(++propertyNames),
        draw.pick(kTexts));
  if (draw.chance(10)) {
    const bool overLimit = draw.chance(40);
    property("NOTE", longText(overLimit));
    if (overLimit) {
      expect(file, 0, "property text over 1023 bytes");
      component.vendorExact = false;
    }
  }
  if (draw.chance(5)) {
    property("HAS_FIXED_SIZE", "TRUE");
    component.symbols[s].fixedSize = true;
    component.vendorExact = false;
  }
  out["properties"] = properties;

  json items = json::array();
  const int graphics = draw.between(0, 4);
  for (int g = 0; g < graphics; ++g) {
    json elements = json::array();
    const int count = draw.between(1, 3);
    for (int e = 0; e < count; ++e) elements.push_back(element(s, file));
    json item = {{"elements", elements}};
    if (draw.chance(10)) {
      json p = text(step, true);
      p["name"] = "GNOTE" + std::to_string(++propertyNames);
      p["value"] = draw.pick(kTexts);
      item["properties"] = json::array({p});
    }
    items.push_back({{"graphics", item}});
  }
  if (draw.chance(3)) {
    items.push_back({{"other", {{"type", draw.pick(std::vector<int>{7, 9, 20})}}}});
    expect(file, 0, "item of kind other");
    component.vendorExact = false;
  }
  // Belongs to one symbol: pins of different symbols may stand at the same grid point.
  std::set<std::pair<int, int>> taken;
  int handle = 0;
  // Pins among the graphics or after them, in their own order: the host's ports follow it.
  int insertAt = 0;
  for (int index : plan.ports) {
    json pin = pinItem(s, ports[static_cast<std::size_t>(index)], taken, ++handle);
    const int size = static_cast<int>(items.size());
    // insertAt never goes back, so pins keep the order of plan.ports and pin indexes match the
    // file. With three graphics a first pin may go in at 1; the next then goes between 2 and 4.
    // Once a pin is put at the end, all later ones follow it there.
    insertAt = draw.chance(30) ? draw.between(insertAt, size) : size;
    items.insert(items.begin() + insertAt, pin);
    ++insertAt;
  }
  out["items"] = items;
  return out;
}

void Builder::writeMap() {
  const std::string mapFile = component.mapFileName();
  std::vector<std::string> lines;
  // Returns the line's number in the finished file, counted from 1. It stays right because lines
  // are only ever appended.
  auto add = [&](const std::string &line) {
    lines.push_back(line);
    return static_cast<int>(lines.size());
  };
  if (draw.chance(40)) add("# generated, seed " + std::to_string(component.seed));

  // Each symbol draws one function or several; a symbol without one leaves its pins unmapped.
  std::vector<int> functions;
  for (std::size_t s = 0; s < plans.size(); ++s) {
    int count = draw.chance(70) ? 1 : draw.between(2, 4);
    // Only where there is another symbol, so a component of one symbol always has a function.
    if (plans.size() > 1 && draw.chance(4)) {
      count = 0;
      expect(mapFile, 0, "a symbol no function draws");
    }
    for (int i = 0; i < count; ++i) functions.push_back(static_cast<int>(s));
  }
  if (draw.chance(30)) draw.shuffle(functions);
  // A port left out of every function of its symbol.
  int unmapped = -1;
  if (draw.chance(4)) {
    unmapped = draw.below(static_cast<int>(ports.size()));
    // If no function draws the port's symbol, the entry made above already covers it.
    if (std::find(functions.begin(), functions.end(), ports[unmapped].symbol) != functions.end())
      expect(mapFile, 0, "a port no line maps");
  }
  std::vector<std::string> globals;
  // Draws the supply and NC lines but only sets them aside. Each gets its entry in
  // component.signals at the same moment, with 0 for the line number, so the two lists run in step
  // and writeGlobals() can fill the numbers in.
  auto power = [&](std::vector<std::string> &into) {
    const int supplies = draw.between(0, 3);
    static const std::vector<std::string> cores = {"VCC", "GND", "VDD", "VSS", "VPP", "VEE"};
    for (int i = 0; i < supplies; ++i) {
      std::string signal = draw.pick(cores) + std::to_string(++bases);
      switch (draw.below(8)) {
        case 0:
          signal = "_" + signal;
          break;
        case 1:
          signal = "~" + signal;
          break;
        case 2:
          signal += "_N";
          break;
        case 3:
          signal = "*" + signal;
          break;
        case 4:
          signal += draw.chance(50) ? "[1]" : "(2)";
          break;
        case 5:
          signal = decorate(signal);
          break;
        default:
          break;
      }
      const std::string pin = nextPackagePin();
      const bool quoted = draw.chance(85);
      std::string line = draw.pick(std::vector<std::string>{"POWER", "power", "Power"}) + blank() +
                         field(signal, quoted) + blank() + field(pin, quoted);
      component.signals.push_back({0, signal, false, pin});
      into.push_back(line);
    }
    const int unconnected = draw.between(0, 2);
    for (int i = 0; i < unconnected; ++i) {
      const std::string pin = nextPackagePin();
      const std::string line =
          draw.pick(std::vector<std::string>{"NC NC", "POWER \"nc\"", "nc NC", "Power NC"}) +
          blank() + field(pin, draw.chance(85));
      component.signals.push_back({0, "NC", true, pin});
      into.push_back(line);
    }
  };
  power(globals);
  // After the functions, or between two of them.
  const std::size_t globalsAt =
      draw.chance(80) || functions.size() < 2
          ? functions.size()
          : static_cast<std::size_t>(draw.between(1, static_cast<int>(functions.size()) - 1));
  std::size_t signalLine = 0;
  // Runs exactly once: globalsAt is either an index from 1 up, met inside the loop, or
  // functions.size(), handled after it. A second run would take signalLine past the end of
  // component.signals.
  auto writeGlobals = [&]() {
    for (const std::string &line : globals) {
      const int at = add(line);
      // Signals in the order they were drawn.
      component.signals[signalLine++].line = at;
    }
    if (draw.chance(3)) {
      expect(mapFile,
             add("POWER \"VX" + std::to_string(++bases) + "\" \"" + nextPackagePin() + "\" extra"),
             "a POWER line with a field too many");
      component.mapExact = false;
    }
  };

  for (std::size_t f = 0; f < functions.size(); ++f) {
    if (f == globalsAt) writeGlobals();
    // Functions are numbered from 1 in the order written, whatever symbol each draws, which is
    // what lets SYMBOL 0 0 stand for the same number.
    const int number = static_cast<int>(f) + 1;
    const int form = draw.below(100);
    std::string symbolLine;
    if (form < 65) {
      symbolLine = "SYMBOL " + std::to_string(number) + " 0";
    } else if (form < 75) {
      symbolLine = "SYMBOL " + std::to_string(number);
    } else if (form < 83) {
      symbolLine = "SYMBOL 0 0";  // the function after the last one
    } else if (form < 91) {
      symbolLine = "symbol" + blank() + std::to_string(number) + blank() + "0";
    } else {
      symbolLine = "SYMBOL " + std::to_string(number) + " " + std::to_string(draw.between(1, 9));
    }
    add(symbolLine);
    const int s = functions[f];
    // Drawn once for the function: its PIN lines either all end with the function's number or all
    // go without that field.
    const std::string group = draw.chance(40) ? std::to_string(number) : std::string();
    struct Line {
      std::string text;
      int pin;
      std::string spelling;
      std::string packagePin;
    };
    std::vector<Line> pinLines;
    for (int index : plans[static_cast<std::size_t>(s)].ports) {
      if (index == unmapped) continue;
      const Port &port = ports[static_cast<std::size_t>(index)];
      std::vector<std::string> spellings;
      const int lowBit = std::min(port.first, port.last);
      const int highBit = std::max(port.first, port.last);
      // Half the buses are written whole, 3 in 10 bit by bit and 2 in 10 as two halves: 2:5 has
      // middle 3 and gives 2:3 and 4:5. Bits and halves run upwards even when the port's own range
      // descends.
      const int shape = port.bus ? draw.below(10) : 0;
      if (!port.bus || shape < 5) {
        spellings.push_back(spell(port, true, 0, 0));
      } else if (shape < 8) {
        for (int bit = lowBit; bit <= highBit; ++bit)
          spellings.push_back(spell(port, false, bit, bit));
      } else {
        const int middle = lowBit + (highBit - lowBit) / 2;
        spellings.push_back(spell(port, false, lowBit, middle));
        if (middle + 1 <= highBit) spellings.push_back(spell(port, false, middle + 1, highBit));
      }
      // One line, one package pin and one mapPins entry for each spelling, so a bus written whole
      // takes a single package pin.
      for (const std::string &spelling : spellings) {
        const bool quoted = draw.chance(90);
        const std::string packagePin = nextPackagePin();
        std::string line = (draw.chance(80) ? " " : "") +
                           draw.pick(std::vector<std::string>{"PIN", "PIN", "PIN", "pin", "Pin"}) +
                           blank() + field(spelling, quoted) + blank() + field(packagePin, quoted);
        if (!group.empty()) line += blank() + group;
        pinLines.push_back({line, port.pin, spelling, packagePin});
      }
    }
    // Lines are shuffled before they are numbered. Each record keeps its pin, spelling and package
    // pin beside the text, so mapPins still fits whatever the order.
    if (draw.chance(20)) draw.shuffle(pinLines);
    for (std::size_t i = 0; i < pinLines.size(); ++i) {
      // A bare SYMBOL line goes on with the function before.
      if (i > 0 && draw.chance(3)) add("SYMBOL");
      if (draw.chance(3)) add("");
      std::string text = pinLines[i].text;
      bool extra = false;
      // Two fields are added: the 1 takes the place of the group, and spare is the one too many.
      // That is why only functions without a group get it.
      if (group.empty() && draw.chance(1)) {
        text += " 1 spare";
        extra = true;
      }
      const int at = add(text);
      if (extra) {
        expect(mapFile, at, "a PIN line with a field too many");
        component.mapExact = false;
      }
      component.mapPins.push_back(
          {at, s, pinLines[i].pin, pinLines[i].spelling, pinLines[i].packagePin});
    }
    if (draw.chance(3)) {
      expect(mapFile, add("PINSET 1 2"), "a PINSET line");
      component.mapExact = false;
    }
    if (draw.chance(2)) {
      expect(mapFile, add("PYN \"X\" \"99\""), "a line of no keyword");
      component.mapExact = false;
    }
  }
  if (globalsAt >= functions.size()) writeGlobals();
  // Without a function 1 the export writes no POWER or NC line.
  if (functions.empty() && !component.signals.empty()) component.mapExact = false;

  // Drawn once, so a file never mixes its line ends. Each line gets one, the last included.
  const std::string end = draw.chance(5) ? "\r\n" : "\n";
  std::string content;
  for (const std::string &line : lines) content += line + end;
  component.files.push_back({mapFile, content});
}

SweepComponent Builder::build() {
  // Not unique: seeds 123 and 100123 both give sweep123, so components kept side by side need more
  // than the cell's name to tell them apart.
  component.cell = "sweep" + std::to_string(component.seed % 100000);
  bga = draw.chance(5);
  const int symbolCount = draw.between(1, 3) + (draw.chance(10) ? 1 : 0);
  // ASCII: the Windows build opens symbol files by narrow names, and a seed gives the same
  // component on every platform.
  static const std::vector<std::string> suffixes = {"", "", "", "_gate", "-b", ".x"};
  static const std::vector<double> steps = {1, 1, 1, 2, 10, 0.5, 4, 5, 25, 100, 3, 0.3, 7, 0.1};
  // All symbols are planned before planPorts() runs, since a twin may go to any of them. The
  // number in the name keeps file names apart even when two symbols draw the same suffix.
  for (int s = 0; s < symbolCount; ++s) {
    SymbolPlan plan;
    plan.name = "s" + std::to_string(s) + draw.pick(suffixes);
    plan.hasStep = !draw.chance(4);
    plan.unitsPerGrid = plan.hasStep ? draw.pick(steps) : 1.0;
    plan.dotStyle = draw.chance(10) ? 2 : draw.below(2);
    if (draw.chance(3)) {
      plan.farSteps = 700000;
      // Values that far out are compared at a precision the vendor side does not promise.
      component.vendorExact = false;
    }
    plans.push_back(plan);
    SweepComponent::Symbol symbol;
    symbol.file = plan.name + ".sym.json";
    component.symbols.push_back(symbol);
  }
  planPorts();
  // Hands the ports out once the list is complete, by index, in the order drawn. From here on
  // ports does not grow, so pinItem() can hold a reference into it.
  for (std::size_t i = 0; i < ports.size(); ++i)
    plans[static_cast<std::size_t>(ports[i].symbol)].ports.push_back(static_cast<int>(i));
  for (std::size_t s = 0; s < plans.size(); ++s) {
    if (plans[s].dotStyle == 2) component.vendorExact = false;
    const json file = symbolFile(s);
    // The default json type keeps its keys sorted, so keys come out in alphabetical order, not in
    // the order they were set above.
    component.files.push_back({component.symbols[s].file, file.dump(2) + "\n"});
  }
  // In the first two cases no map content is made, so mapPins and signals stay empty.
  if (draw.chance(3)) {
    expect("", 0, "no map file");
    component.vendorExact = false;
  } else if (draw.chance(1)) {
    component.mapIsDirectory = true;
    expect(component.mapFileName(), 0, "a map file that is a directory");
    component.vendorExact = false;
  } else {
    writeMap();
  }
  if (!component.mapExact) component.vendorExact = false;
  return component;
}

}  // namespace

// For one seed, different indexes always give different results: multiplying by an odd constant,
// the xor and each step of next() can all be undone modulo 2^64. A single component can thus be
// made again from its own seed, without those before it.
std::uint64_t ComponentGenerator::componentSeed(std::uint64_t seed, std::uint64_t index) {
  Draw draw(seed ^ (index * 0xD1B54A32D192ED03ull));
  return draw.next();
}

SweepComponent ComponentGenerator::generate(std::uint64_t seed) { return Builder(seed).build(); }

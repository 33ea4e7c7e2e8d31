/*
 * Builds random cells as JSON, each with one symbol and one part whose pins crowd the sides of a
 * rectangular body. next() draws the sizes first, since the helpers read them as shared members,
 * then lays down the body and its texts, and addSide() adds the pins and their package pin maps
 * side by side. The random state runs on from one call of next() to the following one, so a cell
 * depends on the seed and on the cells made before it.
 */
#include "CrowdedCellGenerator.h"

#include <algorithm>
#include <cmath>

using nlohmann::json;

namespace {

// Letters that reach the font's top and bottom, signs that widen, a bus's brackets.
const std::string kNameCharacters = "ABCDEFGHJKLMNOPQRSTUVWXYZgjpqy0123456789_-+#/()";
// The order matters: these values index counts in next(), and its loop runs from kLeft to kTop.
enum Side { kLeft, kRight, kBottom, kTop };

// Whole numbers as integers, as the library file wants them.
void makeWhole(json &value) {
  // The generator rounds its coordinates as it computes them, so this changes the type, not the
  // geometry: 12.0 becomes 12. Strings, booleans and integers stay as they are.
  if (value.is_number_float()) {
    value = static_cast<long long>(std::llround(value.get<double>()));
  } else if (value.is_structured()) {
    for (json &item : value) makeWhole(item);
  }
}

}  // namespace

CrowdedCellGenerator::CrowdedCellGenerator(std::uint32_t seed) : random(seed) {}

// Not std::uniform_int_distribution: its numbers differ between standard libraries.
int CrowdedCellGenerator::pick(int low, int high) {
  // Both ends are included: pick(8, 20) takes the remainder by 13, 0 to 12, and adds 8. low must
  // not exceed high. Each call uses up a random number even when low equals high, so a pick added
  // or moved changes what follows.
  return low + static_cast<int>(random() % static_cast<std::uint32_t>(high - low + 1));
}

// The characters hold no < or >, so only the suffix of a bus brings those into a pin name.
std::string CrowdedCellGenerator::nameOfLength(int length) {
  std::string name;
  for (int i = 0; i < length; ++i)
    name += kNameCharacters[static_cast<std::size_t>(pick(0, static_cast<int>(kNameCharacters.size()) - 1))];
  return name;
}

json CrowdedCellGenerator::line(double x1, double y1, double x2, double y2) {
  return {{"kind", "line"}, {"points", {x1, y1, x2, y2}}, {"layer", 0}, {"color", 0},
          {"width", 1},     {"style", 0},                 {"filled", false}, {"properties", json::array()}};
}

json CrowdedCellGenerator::port(const std::string &name, bool bus, double hotX, double hotY,
                                double nameX, double nameY, int justification, int rotation,
                                double textHeight) const {
  return {{"name", name},          {"kind", bus ? "bus" : "scalar"}, {"pin_type", 1},
          {"global", false},       {"inverted", false},             {"locked", false},
          {"hot_spot", {hotX, hotY}}, {"connect", {hotX, hotY}},     {"name_at", {nameX, nameY}},
          {"name_visible", true},  {"number_visible", false},       {"box", {0, 0, 0, 0}},
          {"mirrored", false},     {"height", textHeight},          {"justification", justification},
          {"rotation", rotation},  {"color", 0},                    {"properties", json::array()}};
}

json CrowdedCellGenerator::label(const std::string &name, const std::string &value, double x,
                                 double y) const {
  return {{"name", name},
          {"value", value},
          {"display",
           {{"at", {x, y}}, {"box", {0, 0, 0, 0}}, {"height", std::round(nameHeight * 1.2)}, {"justification", 6},
            {"rotation", 0}, {"color", 0}, {"visible", true}}}};
}

// count pins along one side: their lines out of the body, names inside, package pins mapped.
void CrowdedCellGenerator::addSide(json &symbol, json &maps, int side, int count) {
  const double inset = std::round(nameHeight / 3);
  for (int i = 0; i < count; ++i) {
    // Pins start one pitch from the corner: with height 60, pitch 15 and pinLength 20, the first
    // left pin runs from (-20, 45) to (0, 45).
    const double along = pitch * (i + 1);
    // A bus maps one package pin per bit.
    const int numbers = pick(1, mostNumbers);
    const bool bus = numbers > 1 && pick(0, 4) == 0;
    std::string base = nameOfLength(pick(1, longestName));
    // A name this cell already has gets the next package pin number: a second "Q" before pin 9
    // becomes "Q9".
    if (usedNames.count(base) != 0) base += std::to_string(nextPin);
    usedNames.insert(base);
    const std::string name = bus ? base + "<0.." + std::to_string(numbers - 1) + ">" : base;
    // h is the pin's outer end, i its end on the body's edge, n the place of its name.
    double hx = 0, hy = 0, ix = 0, iy = 0, nx = 0, ny = 0;
    int justification = 3, rotation = 0;
    if (side == kLeft || side == kRight) {
      hy = iy = ny = height - along;
      ix = side == kLeft ? 0 : width;
      hx = side == kLeft ? -pinLength : width + pinLength;
      nx = side == kLeft ? inset : width - inset;
      justification = side == kLeft ? 3 : 5;
    } else {
      hx = ix = nx = along;
      iy = side == kBottom ? 0 : height;
      hy = side == kBottom ? -pinLength : height + pinLength;
      ny = side == kBottom ? inset : height - inset;
      justification = side == kBottom ? 3 : 5;
      rotation = 1;
    }
    symbol["graphics"].push_back(line(hx, hy, ix, iy));
    symbol["ports"].push_back(port(name, bus, hx, hy, nx, ny, justification, rotation, nameHeight));
    // Now and then a visible pin property where the name is, which must move out of its way.
    if (pick(0, 7) == 0) {
      json property = label("PINTYPE", "BIDI", nx, ny);
      property["display"]["justification"] = justification;
      property["display"]["rotation"] = rotation;
      symbol["ports"].back()["properties"].push_back(property);
    }
    // A bus "D<0..3>" gets four maps, for D<0> to D<3>. A scalar with four numbers gets four maps
    // that all carry its plain name.
    for (int n = 0; n < numbers; ++n) {
      const std::string pin = pick(0, 6) == 0 ? "A" + std::to_string(nextPin++) : std::to_string(nextPin++);
      maps.push_back({{"symbol_index", 0}, {"port", bus ? base + "<" + std::to_string(n) + ">" : name},
                      {"pin", pin}, {"pin_type", 1}, {"swappable", false}, {"physical", true},
                      {"flags", 0}, {"properties", json::array()}});
    }
  }
}

json CrowdedCellGenerator::next(const std::string &name) {
  nameHeight = pick(8, 20);
  // At least 1.15 name heights, rounded up: height 10 with 115 gives 11.5, so 12.
  pitch = std::ceil(nameHeight * pick(115, 300) / 100.0);
  pinLength = std::round(nameHeight * pick(10, 40) / 10.0);
  longestName = pick(2, 24);
  mostNumbers = pick(1, 24);
  // Pin numbers and used names start afresh for each cell, then run on through its four sides.
  nextPin = 1;
  usedNames.clear();
  // The left side has at least one pin, so no cell is without pins; bottom and top are left empty
  // about half the time.
  const int counts[] = {pick(1, 24), pick(0, 24), pick(0, 1) * pick(1, 12), pick(0, 1) * pick(1, 12)};
  // The extra width does not depend on longestName, so long names from opposite sides can meet
  // inside the body.
  width = pitch * (std::max(counts[kBottom], counts[kTop]) + 1) + nameHeight * pick(4, 20);
  height = pitch * (std::max(counts[kLeft], counts[kRight]) + 1);
  json symbol = {{"name", "sym_1"}, {"revision", 1}, {"fixed_size", false}, {"comment_body", false},
                 {"type", 0},       {"properties", json::array()},         {"ports", json::array()}};
  symbol["graphics"] = json::array({{{"kind", "rectangle"}, {"corners", {0, 0, width, height}},
                                     {"color", 0}, {"width", 1}, {"style", 0}, {"filled", false},
                                     {"properties", json::array()}}});
  symbol["properties"].push_back({{"name", "KTR_MENTOR_SYM_NAME"}, {"value", name}});
  // The reference above the body; the value sometimes across its top edge.
  const double topRoom = counts[kTop] > 0 ? pinLength : 0;
  // With nameHeight 10 and no top pins, REF is placed 10 above the body, and COMP 30 above it or 5
  // below its top edge.
  symbol["properties"].push_back(label("REF", "U?", 0, height + topRoom + nameHeight));
  symbol["properties"].push_back(
      label("COMP", nameOfLength(pick(3, 12)), 0, pick(0, 1) ? height - std::round(nameHeight / 2) : height + topRoom + 3 * nameHeight));
  // A graphic text in the body's middle, which the names must give way to.
  if (pick(0, 1)) {
    symbol["graphics"].push_back({{"kind", "text"}, {"at", {std::round(width / 2), std::round(height / 2)}},
                                  {"text", nameOfLength(pick(1, 6))}, {"height", nameHeight},
                                  {"justification", 7}, {"rotation", 0}, {"color", 0},
                                  {"properties", json::array()}});
  }
  json maps = json::array();
  for (int side = kLeft; side <= kTop; ++side) addSide(symbol, maps, side, counts[side]);
  json part = {{"name", name}, {"type", 0}, {"properties", json::array()},
               {"global_port_maps", json::array()}, {"port_maps", maps}};
  // Must come after addSide(), which adds coordinates as doubles, and before the symbol is copied
  // into the result. The maps hold only integers already.
  makeWhole(symbol);
  return {{"name", name}, {"temporary", false}, {"original", ""}, {"properties", json::array()},
          {"symbols", json::array({symbol})}, {"parts", json::array({part})}};
}

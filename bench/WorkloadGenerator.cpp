/*
 * Renders synthetic components as text, sized by the counts in a Shape. makeComponent builds one
 * component in memory from the shape and an index; symbolText and mapText turn that model into
 * JSON and map text without touching the disk. writeAll makes and writes the components one after
 * another, so only one is held at a time, and ends with the catalog. The cell name "c<n>" is
 * formed separately in makeComponent, catalogText and writeAll, and has to stay the same in all
 * three for the catalog's paths to match the directories.
 */
#include "WorkloadGenerator.h"

#include <cstdio>
#include <filesystem>
#include <fstream>

namespace {

// Integers and halves only, so every coordinate prints exactly and reads back the same.
std::string num(double value) {
  char text[64];
  std::snprintf(text, sizeof(text), "%.1f", value);
  return text;
}

// Adds the quotes and escapes nothing, so text must hold no quote, backslash or control character
// if the JSON is to stay valid.
std::string quoted(const std::string &text) { return "\"" + text + "\""; }

std::string propertyText(const WorkloadGenerator::Property &p) {
  return "{\"name\": " + quoted(p.name) + ", \"value\": " + quoted(p.value) +
         ", \"hidden\": " + std::to_string(p.hidden) + ", \"height\": 1.0, \"at\": [" + num(p.x) +
         ", " + num(p.y) + "]}";
}

// Draws graphic i inside x -20 to -10, starting at its own row: i = 3 gives y0 "3.0" and y1 "3.5".
// The half-unit height keeps neighbouring rows apart.
std::string elementText(WorkloadGenerator::Graphic graphic, int i) {
  using G = WorkloadGenerator::Graphic;
  const double y = WorkloadGenerator::graphicY(i);
  const std::string x0 = num(-20.0), x1 = num(-10.0), y0 = num(y), y1 = num(y + 0.5);
  switch (graphic) {
    case G::Line:
      return "{\"kind\": \"line\", \"from\": [" + x0 + ", " + y0 + "], \"to\": [" + x1 + ", " + y0 +
             "], \"width\": 1}";
    case G::Rectangle:
      return "{\"kind\": \"rectangle\", \"corners\": [" + x0 + ", " + y0 + ", " + x1 + ", " + y1 +
             "], \"width\": 1}";
    case G::PolyLine:
      return "{\"kind\": \"polyline\", \"points\": [[" + x0 + ", " + y0 + "], [" + num(-15.0) +
             ", " + y1 + "], [" + x1 + ", " + y0 + "]]}";
    case G::Arc:
      return "{\"kind\": \"arc\", \"points\": [[" + x0 + ", " + y0 + "], [" + num(-15.0) + ", " +
             y1 + "], [" + x1 + ", " + y0 + "]], \"center\": [" + num(-15.0) + ", " + y0 + "]}";
    case G::Text:
      return "{\"kind\": \"text\", \"text\": \"T" + std::to_string(i) + "\", \"at\": [" + x0 +
             ", " + y0 + "], \"height\": 1.0}";
    case G::Circle:
      return "{\"kind\": \"circle\", \"center\": [" + num(-15.0) + ", " + y0 +
             "], \"radius\": 0.5}";
    case G::Polygon:
      return "{\"kind\": \"polygon\", \"points\": [[" + x0 + ", " + y0 + "], [" + num(-15.0) +
             ", " + y1 + "], [" + x1 + ", " + y0 + "]], \"attr1\": 1}";
    // Both leave the switch for the dot after it, so every enumerator yields an element. Count is
    // only the number of kinds, and makeComponent's modulo never produces it.
    case G::Dot:
    case G::Count:
      break;
  }
  return "{\"kind\": \"dot\", \"at\": [" + num(-15.0) + ", " + y0 + "]}";
}

bool writeText(const std::filesystem::path &path, const std::string &text, std::string &error) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
  // Closed before the test because buffered bytes may reach the file only here. A failed open or
  // write also leaves the stream failed, so the one check covers all three.
  out.close();
  if (!out) {
    error = "cannot write " + path.string();
    return false;
  }
  return true;
}

}  // namespace

WorkloadGenerator::WorkloadGenerator(const Shape &given) : shape(given) {}

// Each Shape field goes in under its own letter, so different shapes never share a tag. The
// default shape gives "c1_s1_p14_q2_g4".
std::string WorkloadGenerator::getTag() const {
  return "c" + std::to_string(shape.components) + "_s" + std::to_string(shape.symbols) + "_p" +
         std::to_string(shape.pinsPerSymbol) + "_q" + std::to_string(shape.propsPerPin) + "_g" +
         std::to_string(shape.graphicsPerSymbol);
}

WorkloadGenerator::Component WorkloadGenerator::makeComponent(int n) const {
  static const char *const pinTypes[] = {"IN", "OUT", "IXO"};
  Component component;
  component.cell = "c" + std::to_string(n);
  // Runs on across the symbols, so a pin number is unique in the component: with 14 pins per
  // symbol, the second symbol starts at 15.
  int number = 1;
  for (int s = 0; s < shape.symbols; ++s) {
    Symbol symbol;
    symbol.name = "s" + std::to_string(s + 1);
    symbol.props.push_back({"REFDES", "U?", 0.0, -2.0, 0});
    symbol.props.push_back({"DEVICE", component.cell, 0.0, -3.0, 1});
    for (int p = 0; p < shape.pinsPerSymbol; ++p) {
      Pin pin;
      // Inputs on the left, outputs on the right, one grid row per pin pair.
      pin.x = (p % 2 == 0) ? 0.0 : 10.0;
      // Integer division gives both pins of a pair the same row: p = 4 and p = 5 both land on y =
      // 2, at x = 0 and x = 10.
      pin.y = static_cast<double>(p / 2);
      const std::string name = "S" + std::to_string(s + 1) + "P" + std::to_string(p + 1);
      // Has to be pushed first, since mapText takes the pin's name from props[0].
      pin.props.push_back({"PIN", name, pin.x + 1.0, pin.y, 0});
      // The type cycles by three while the side alternates by two, so neither tells the other: p =
      // 3 is "IN" at x = 10.
      pin.props.push_back({"PINTYPE", pinTypes[p % 3], pin.x + 1.0, pin.y, 1});
      for (int q = 0; q < shape.propsPerPin; ++q) {
        pin.props.push_back({"PROP" + std::to_string(q + 1), "V" + std::to_string(q + 1),
                             pin.x + 1.0, pin.y + 0.5, 1});
      }
      pin.number = std::to_string(number++);
      symbol.pins.push_back(std::move(pin));
    }
    for (int g = 0; g < shape.graphicsPerSymbol; ++g) {
      // Cycles through the kinds in enum order: the default 4 graphics are Line, Rectangle,
      // PolyLine and Arc, and g = 8 is Line again.
      symbol.graphics.push_back(static_cast<Graphic>(g % static_cast<int>(Graphic::Count)));
    }
    component.symbols.push_back(std::move(symbol));
  }
  return component;
}

std::string WorkloadGenerator::symbolText(const Symbol &symbol) {
  std::string text;
  // An estimate to save reallocations, 5856 bytes for 14 pins; a longer text still grows as
  // needed.
  text.reserve(256 + symbol.pins.size() * 400);
  text += "{\"format\": \"ddp-symbol\", \"version\": 1,\n";
  text += " \"coord\": {\"text\": \"inch\", \"value\": 0.1, \"units_per_grid\": 1.0},\n";
  text += " \"registration\": {\"name\": \"1[4]\", \"flag\": 1},\n";
  text += " \"properties\": [";
  for (std::size_t i = 0; i < symbol.props.size(); ++i) {
    text += (i == 0 ? "\n  " : ",\n  ") + propertyText(symbol.props[i]);
  }
  text += "],\n \"items\": [";
  // Shared by both loops, as pins and graphics go into one "items" array: the first graphic takes
  // a comma only if a pin came before it.
  bool first = true;
  for (const Pin &pin : symbol.pins) {
    text += first ? "\n  " : ",\n  ";
    first = false;
    text += "{\"pin\": {\"at\": [" + num(pin.x) + ", " + num(pin.y) + "], \"properties\": [";
    for (std::size_t i = 0; i < pin.props.size(); ++i) {
      text += (i == 0 ? "" : ", ") + propertyText(pin.props[i]);
    }
    text += "]}}";
  }
  for (std::size_t g = 0; g < symbol.graphics.size(); ++g) {
    text += first ? "\n  " : ",\n  ";
    first = false;
    text += "{\"graphics\": {\"elements\": [" + elementText(symbol.graphics[g], static_cast<int>(g)) +
            "]}}";
  }
  text += "]}\n";
  return text;
}

// Symbols are numbered from 1 by position, and that number is repeated at the end of each pin
// line, as in PIN "S2P1" "15" 2. Every pin needs at least one property, because props[0] is read
// unchecked.
std::string WorkloadGenerator::mapText(const Component &component) {
  std::string text;
  for (std::size_t s = 0; s < component.symbols.size(); ++s) {
    text += "SYMBOL " + std::to_string(s + 1) + " 0\n";
    for (const Pin &pin : component.symbols[s].pins) {
      text += " PIN \"" + pin.props[0].value + "\" \"" + pin.number + "\" " +
              std::to_string(s + 1) + "\n";
    }
  }
  return text;
}

std::string WorkloadGenerator::catalogText(const std::string &root, int components) {
  std::string text = "{\"format\": \"cfpi-catalog\", \"version\": 1, \"entries\": [";
  for (int n = 0; n < components; ++n) {
    const std::string cell = "c" + std::to_string(n);
    const std::string dir = root + "/" + cell;
    text += (n == 0 ? "\n  " : ",\n  ");
    text += "{\"key\": \"" + cell + "\", \"properties\": [{\"name\": \"mgc_component_path\", " +
            "\"values\": [\"" + dir + "\"]}, {\"name\": \"mgc_map_path\", \"values\": [\"" + dir +
            "/" + cell + ".map\"]}, {\"name\": \"COMP\", \"values\": [\"" + cell + "\"]}]}";
  }
  text += "]}\n";
  return text;
}

bool WorkloadGenerator::writeComponent(const Component &component, const std::string &dir,
                                       std::string &error) const {
  std::error_code failed;
  std::filesystem::create_directories(dir, failed);
  // Tests the error code, not the return value, which is also false when the directory already
  // exists.
  if (failed) {
    error = "cannot make " + dir + ": " + failed.message();
    return false;
  }
  for (const Symbol &symbol : component.symbols) {
    if (!writeText(std::filesystem::path(dir) / (symbol.name + ".sym.json"), symbolText(symbol),
                   error)) {
      return false;
    }
  }
  return writeText(std::filesystem::path(dir) / (component.cell + ".map"), mapText(component),
                   error);
}

// Stops at the first failure, so the catalog is written only after every component has succeeded.
// Nothing here makes root itself; it comes into being as the parent of the component directories.
bool WorkloadGenerator::writeAll(const std::string &root, std::string &error) const {
  for (int n = 0; n < shape.components; ++n) {
    if (!writeComponent(makeComponent(n), root + "/c" + std::to_string(n), error)) return false;
  }
  return writeText(std::filesystem::path(root) / "catalog.json",
                   catalogText(root, shape.components), error);
}

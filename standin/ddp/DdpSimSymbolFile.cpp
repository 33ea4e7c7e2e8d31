#include "DdpSimSymbolFile.h"

#include "BoundedText.h"
#include "DdpSimError.h"
#include "DdpSimStatus.h"
#include "DdpSimSymbolReader.h"
#include "DdpSimSymbolWriter.h"
#include "WindowsPath.h"

#include <nlohmann/json.hpp>

#include <cstring>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <limits>

namespace {

using json = nlohmann::json;
using Symbol = DdpSimSymbol;

const char *const kFormat = "ddp-symbol";
const int kVersion = 1;

[[noreturn]] void invalid(const std::string &file, const std::string &where, const std::string &why) {
  // Each part may name a key or a text of any length: each is cut on its own, so that the
  // message keeps all three.
  throw DdpSimError(kDdpSimInvalidFile,
                    "invalid symbol file '" + BoundedText::cut(file) + "' at " +
                        BoundedText::cut(where.empty() ? std::string("/") : where) + ": " +
                        BoundedText::cut(why));
}

const char *typeName(const json &value) { return value.type_name(); }

// Has to run before allowOnly and member: a look-up in a value that is no object finds nothing, so
// a wrong type would pass as a set of absent members.
void requireObject(const json &value, const std::string &file, const std::string &where) {
  if (!value.is_object()) invalid(file, where, std::string("expected an object, found ") + typeName(value));
}

void allowOnly(const json &object, const std::string &file, const std::string &where,
               std::initializer_list<const char *> keys) {
  // The tree keeps its keys sorted, so of several unknown keys the error names the first in that
  // order, not the first in the file.
  for (auto entry = object.begin(); entry != object.end(); ++entry) {
    bool known = false;
    const std::string &name = entry.key();
    for (const char *key : keys) {
      // Comparing the first character spares most strcmp calls. An empty name is fine here: its
      // first character is the terminator, which matches none of the listed keys.
      if (name[0] == key[0] && std::strcmp(name.c_str(), key) == 0) {
        known = true;
        break;
      }
    }
    if (!known) invalid(file, where + "/" + entry.key(), "unknown key '" + entry.key() + "'");
  }
}

// Null means the key is absent. A key written with the value null gives a pointer to a null value,
// so the type checks refuse it instead of taking the default. The pointer leads into the tree and
// is good only while that lives.
const json *member(const json &object, const char *key) {
  auto found = object.find(key);
  return found == object.end() ? nullptr : &*found;
}

// Integers pass too and are converted, so 3 and 3.0 read alike.
double number(const json &value, const std::string &file, const std::string &where) {
  if (!value.is_number()) invalid(file, where, std::string("expected a number, found ") + typeName(value));
  return value.get<double>();
}

double numberOf(const json &object, const char *key, const std::string &file, const std::string &where) {
  const json *value = member(object, key);
  if (!value) return 0.0;
  // The path of a value is made only for its error: most reads pass.
  if (value->is_number()) return value->get<double>();
  return number(*value, file, where + "/" + key);
}

// The bounds are inclusive, and high must not be negative because it is compared as unsigned
// below.
long long integer(const json &value, const std::string &file, const std::string &where, long long low,
                  long long high) {
  // A number written with a fraction or an exponent is no integer, even 1.0. The message for it
  // says "found number", the library's one name for all numeric types.
  if (!value.is_number_integer()) {
    invalid(file, where, std::string("expected an integer, found ") + typeName(value));
  }
  // Has to come before the signed conversion: 18446744073709551615 would turn into -1 there and
  // pass the range check.
  if (value.is_number_unsigned() && value.get<unsigned long long>() > static_cast<unsigned long long>(high)) {
    invalid(file, where, "integer out of range");
  }
  const long long result = value.get<long long>();
  if (result < low || result > high) invalid(file, where, "integer out of range");
  return result;
}

// An integer within [low, high], without the checks' messages.
bool fits(const json &value, long long low, long long high, long long &out) {
  // Only the upper bound is tested here, which is enough as long as low is zero or less; the
  // limits intOf passes keep to that.
  if (value.is_number_unsigned()) {
    const unsigned long long u = value.get<unsigned long long>();
    if (u > static_cast<unsigned long long>(high)) return false;
    out = static_cast<long long>(u);
    return true;
  }
  if (!value.is_number_integer()) return false;
  // out is written even when the range test then fails, so it means something only after a true
  // result.
  out = value.get<long long>();
  return out >= low && out <= high;
}

// A member that fits Int, 0 when absent. The quiet check first: most reads pass, and the checks
// that name the value's path are left to the one that fails.
template <typename Int>
Int intOf(const json &object, const char *key, const std::string &file, const std::string &where) {
  const json *value = member(object, key);
  if (!value) return 0;
  // The range is that of the target type, so the cast cannot change the value: a rotation of 40000
  // is an error for a 16-bit field, where the highest value is 32767.
  constexpr long long low = std::numeric_limits<Int>::min();
  constexpr long long high = std::numeric_limits<Int>::max();
  long long result;
  if (fits(*value, low, high, result)) return static_cast<Int>(result);
  // integer applies the same bounds to a value that fits has just refused, so this call ends in
  // its exception.
  return static_cast<Int>(integer(*value, file, where + "/" + key, low, high));
}

std::int32_t int32Of(const json &object, const char *key, const std::string &file, const std::string &where) {
  return intOf<std::int32_t>(object, key, file, where);
}

std::int16_t int16Of(const json &object, const char *key, const std::string &file, const std::string &where) {
  return intOf<std::int16_t>(object, key, file, where);
}

std::string textOf(const json &object, const char *key, const std::string &file, const std::string &where) {
  const json *value = member(object, key);
  if (!value) return std::string();
  if (!value->is_string()) {
    invalid(file, where + "/" + key, std::string("expected a string, found ") + typeName(*value));
  }
  const std::string &text = value->get_ref<const std::string &>();
  // Texts leave the library as C strings: one would end at its first NUL, the rest dropped.
  const std::size_t nul = text.find('\0');
  if (nul != std::string::npos) {
    invalid(file, where + "/" + key,
            "a NUL character at byte " + std::to_string(nul + 1) + " of the text");
  }
  return text;
}

// A fixed number of numbers: [x, y] or [x1, y1, x2, y2].
void numbers(const json &value, const std::string &file, const std::string &where, double *out,
             std::size_t count) {
  if (!value.is_array() || value.size() != count) {
    invalid(file, where, "expected an array of " + std::to_string(count) + " numbers");
  }
  // Both the count and each entry are checked, and the index joins the path: a bad y of a pin is
  // reported at /items/0/pin/at/1.
  for (std::size_t i = 0; i < count; ++i) out[i] = number(value[i], file, where + "/" + std::to_string(i));
}

// An absent member leaves out untouched, so the caller must have set its defaults beforehand.
void numbersOf(const json &object, const char *key, const std::string &file, const std::string &where,
               double *out, std::size_t count) {
  const json *value = member(object, key);
  if (!value) return;
  if (value->is_array() && value->size() == count) {
    bool all = true;
    // All entries are tested before the first is stored, so out isn't half written when the value
    // goes on to the reporting check.
    for (std::size_t i = 0; i < count && all; ++i) all = (*value)[i].is_number();
    if (all) {
      for (std::size_t i = 0; i < count; ++i) out[i] = (*value)[i].get<double>();
      return;
    }
  }
  // Reached only with a wrong shape or a wrong entry; numbers repeats the checks with the path and
  // throws.
  numbers(*value, file, where + "/" + key, out, count);
}

ddp__point pointOf(const json &object, const char *key, const std::string &file, const std::string &where) {
  // The zeros are the result for an absent point, since numbersOf then writes nothing.
  double xy[2] = {0.0, 0.0};
  numbersOf(object, key, file, where, xy, 2);
  return ddp__point{xy[0], xy[1]};
}

// An absent member and an empty array both give no points, and the order of the file is kept.
std::vector<ddp__point> pointsOf(const json &object, const char *key, const std::string &file,
                                 const std::string &where) {
  std::vector<ddp__point> points;
  const json *value = member(object, key);
  if (!value) return points;
  const std::string at = where + "/" + key;
  if (!value->is_array()) invalid(file, at, std::string("expected an array of points, found ") + typeName(*value));
  points.reserve(value->size());
  for (std::size_t i = 0; i < value->size(); ++i) {
    // Needs no initial values: numbers fills both or throws.
    double xy[2];
    numbers((*value)[i], file, at + "/" + std::to_string(i), xy, 2);
    points.push_back(ddp__point{xy[0], xy[1]});
  }
  return points;
}

// Null when absent, which callers treat as an empty list; any other type than an array is an
// error.
const json *arrayOf(const json &object, const char *key, const std::string &file, const std::string &where) {
  const json *value = member(object, key);
  if (value && !value->is_array()) {
    invalid(file, where + "/" + key, std::string("expected an array, found ") + typeName(*value));
  }
  return value;
}

// Reads from the same object as its owner, not from a nested one. The key lists of properties and
// of text elements must therefore both name these nine keys; a key added here but not there would
// be refused as unknown before it is read.
void readTextAttr(const json &object, const std::string &file, const std::string &where, Symbol::TextAttr &attr) {
  attr.rotation = int16Of(object, "rotation", file, where);
  attr.justification = int16Of(object, "justification", file, where);
  attr.height = numberOf(object, "height", file, where);
  attr.at = pointOf(object, "at", file, where);
  attr.font = textOf(object, "font", file, where);
  numbersOf(object, "extent", file, where, attr.extent, 4);
  attr.color = int32Of(object, "color", file, where);
  attr.mirrored = int32Of(object, "mirrored", file, where);
  attr.textFlag = int32Of(object, "text_flag", file, where);
}

Symbol::Property readProperty(const json &object, const std::string &file, const std::string &where) {
  requireObject(object, file, where);
  allowOnly(object, file, where,
            {"name", "value", "code", "hidden", "flag1", "fixed", "flag2", "rotation", "justification",
             "height", "at", "font", "extent", "color", "mirrored", "text_flag"});
  // Only presence is required: an empty name passes. Every other member may be left out and is
  // then zero or empty.
  if (!member(object, "name")) invalid(file, where, "a property needs a 'name'");
  Symbol::Property property;
  property.name = textOf(object, "name", file, where);
  property.value = textOf(object, "value", file, where);
  property.code = int32Of(object, "code", file, where);
  property.hidden = int32Of(object, "hidden", file, where);
  property.flag1 = int32Of(object, "flag1", file, where);
  property.fixed = int32Of(object, "fixed", file, where);
  property.flag2 = int32Of(object, "flag2", file, where);
  readTextAttr(object, file, where, property.attr);
  return property;
}

// Serves the symbol itself, pins and graphics items alike; where is the path of the object that
// holds the list.
std::vector<Symbol::Property> readProperties(const json &object, const std::string &file,
                                             const std::string &where) {
  std::vector<Symbol::Property> properties;
  const json *list = arrayOf(object, "properties", file, where);
  if (!list) return properties;
  for (std::size_t i = 0; i < list->size(); ++i) {
    properties.push_back(readProperty((*list)[i], file, where + "/properties/" + std::to_string(i)));
  }
  return properties;
}

void readLineAttrs(const json &object, const std::string &file, const std::string &where, Symbol::Element &e) {
  e.width = int32Of(object, "width", file, where);
  e.style = int32Of(object, "style", file, where);
  e.color = int32Of(object, "color", file, where);
}

// For the kinds with an inside: polygon, rectangle and circle add two attributes to those of a
// line.
void readClosedAttrs(const json &object, const std::string &file, const std::string &where, Symbol::Element &e) {
  readLineAttrs(object, file, where, e);
  e.attr1 = int32Of(object, "attr1", file, where);
  e.attr2 = int32Of(object, "attr2", file, where);
}

// The kind is read first because it decides which keys are allowed: a radius is fine in a circle
// and an unknown key in a line. Fields that the kind doesn't use keep their zero defaults.
Symbol::Element readElement(const json &object, const std::string &file, const std::string &where) {
  requireObject(object, file, where);
  Symbol::Element e;
  const std::string kind = textOf(object, "kind", file, where);
  if (kind == "arc") {
    allowOnly(object, file, where, {"kind", "points", "center", "width", "style", "color"});
    e.kind = Symbol::ElementKind::Arc;
    e.points = pointsOf(object, "points", file, where);
    // An arc without the member gets three points at the origin, so the count check holds for it.
    // A written empty array isn't filled up and fails that check.
    if (!member(object, "points")) e.points.assign(3, ddp__point{0.0, 0.0});
    if (e.points.size() != 3) invalid(file, where + "/points", "an arc has three points");
    e.center = pointOf(object, "center", file, where);
    readLineAttrs(object, file, where, e);
  } else if (kind == "line") {
    allowOnly(object, file, where, {"kind", "from", "to", "width", "style", "color"});
    e.kind = Symbol::ElementKind::Line;
    e.from = pointOf(object, "from", file, where);
    e.to = pointOf(object, "to", file, where);
    readLineAttrs(object, file, where, e);
  } else if (kind == "polyline") {
    allowOnly(object, file, where, {"kind", "points", "aux", "width", "style", "color"});
    e.kind = Symbol::ElementKind::Polyline;
    e.points = pointsOf(object, "points", file, where);
    e.aux = int32Of(object, "aux", file, where);
    readLineAttrs(object, file, where, e);
  } else if (kind == "polygon") {
    allowOnly(object, file, where, {"kind", "points", "aux", "width", "style", "color", "attr1", "attr2"});
    e.kind = Symbol::ElementKind::Polygon;
    e.points = pointsOf(object, "points", file, where);
    e.aux = int32Of(object, "aux", file, where);
    readClosedAttrs(object, file, where, e);
  } else if (kind == "rectangle") {
    allowOnly(object, file, where, {"kind", "corners", "width", "style", "color", "attr1", "attr2"});
    e.kind = Symbol::ElementKind::Rectangle;
    // The corners are kept in the order written; elementBox sorts them when it needs a box.
    numbersOf(object, "corners", file, where, e.corners, 4);
    readClosedAttrs(object, file, where, e);
  } else if (kind == "text") {
    allowOnly(object, file, where,
              {"kind", "text", "rotation", "justification", "height", "at", "font", "extent", "color",
               "mirrored", "text_flag"});
    e.kind = Symbol::ElementKind::Text;
    e.text = textOf(object, "text", file, where);
    readTextAttr(object, file, where, e.attr);
  } else if (kind == "dot") {
    allowOnly(object, file, where, {"kind", "at"});
    e.kind = Symbol::ElementKind::Dot;
    e.at = pointOf(object, "at", file, where);
  } else if (kind == "circle") {
    allowOnly(object, file, where, {"kind", "center", "radius", "width", "style", "color", "attr1", "attr2"});
    e.kind = Symbol::ElementKind::Circle;
    e.center = pointOf(object, "center", file, where);
    e.radius = numberOf(object, "radius", file, where);
    readClosedAttrs(object, file, where, e);
  } else if (kind == "other") {
    allowOnly(object, file, where, {"kind", "type"});
    e.kind = Symbol::ElementKind::Other;
    e.type = int32Of(object, "type", file, where);
    // graphicType returns 101 to 108 for the named kinds. An "other" with type 104 could not be
    // told from a polygon by its code, so these numbers are refused; an absent type is 0 and
    // passes.
    if (e.type >= 101 && e.type <= 108) {
      invalid(file, where + "/type", "type " + std::to_string(e.type) + " is a kind of its own, not 'other'");
    }
  } else {
    // An element without a kind ends here too, with an empty name in the message.
    invalid(file, where + "/kind", "unknown element kind '" + kind + "'");
  }
  return e;
}

Symbol::Item readItem(const json &object, const std::string &file, const std::string &where) {
  requireObject(object, file, where);
  // Also guards the begin() calls below, which need an entry to point at: an empty object stops
  // here.
  if (object.size() != 1) invalid(file, where, "an item has exactly one key: 'pin', 'graphics' or 'other'");
  allowOnly(object, file, where, {"pin", "graphics", "other"});
  Symbol::Item item;
  const std::string key = object.begin().key();
  const std::string at = where + "/" + key;
  // A reference into the tree, so a large list of elements isn't copied.
  const json &body = object.begin().value();
  requireObject(body, file, at);
  if (key == "pin") {
    allowOnly(body, file, at, {"handle", "at", "properties"});
    item.kind = Symbol::ItemKind::Pin;
    item.handle = textOf(body, "handle", file, at);
    item.at = pointOf(body, "at", file, at);
    item.properties = readProperties(body, file, at);
  } else if (key == "graphics") {
    allowOnly(body, file, at, {"properties", "elements"});
    item.kind = Symbol::ItemKind::Graphics;
    item.properties = readProperties(body, file, at);
    if (const json *elements = arrayOf(body, "elements", file, at)) {
      for (std::size_t i = 0; i < elements->size(); ++i) {
        item.elements.push_back(readElement((*elements)[i], file, at + "/elements/" + std::to_string(i)));
      }
    }
  } else {
    // allowOnly has let just three keys through, so what is left here is "other".
    allowOnly(body, file, at, {"type"});
    item.kind = Symbol::ItemKind::Other;
    item.type = int32Of(body, "type", file, at);
    // The same rule as for elements: referenceType gives 6 for pins and 12 for graphics, so an
    // "other" item may not claim either.
    if (item.type == Symbol::kPinType || item.type == Symbol::kGraphicsType) {
      invalid(file, at + "/type", "type " + std::to_string(item.type) + " is a kind of its own, not 'other'");
    }
  }
  return item;
}

// For the optional sections of the root: null when absent, and otherwise surely an object, so the
// caller may go straight on to allowOnly.
const json *objectOf(const json &object, const char *key, const std::string &file, const std::string &where) {
  const json *value = member(object, key);
  if (value) requireObject(*value, file, where + "/" + key);
  return value;
}

}  // namespace

DdpSimSymbol DdpSimSymbolFile::parse(const std::string &text, const std::string &file) {
  // Most files are in the plain form and read in one pass; the tree below judges the rest and
  // gives their messages.
  {
    // The symbol lives in this block alone, so whatever a declined read has put into it is dropped
    // and cannot leak into the tree's result. A text that the one-pass reader accepts never
    // reaches parseTree; a rule changed in one must be changed in the other, or the result depends
    // on which of them took the file.
    Symbol symbol;
    if (DdpSimSymbolReader::read(text, symbol)) return symbol;
  }
  return parseTree(text, file);
}

// Goes from syntax to meaning: first the text must be JSON, then the root must have known keys and
// the right format and version, and only then are the sections read. An exception on the way
// discards the symbol, so no partly filled one is returned.
DdpSimSymbol DdpSimSymbolFile::parseTree(const std::string &text, const std::string &file) {
  json root;
  // parse_error derives from json::exception, so its handler has to stand first, or the general
  // one would take syntax errors too and lose their byte position.
  try {
    root = json::parse(text);
  } catch (const json::parse_error &error) {
    throw DdpSimError(kDdpSimMalformedFile, "malformed symbol file '" + file + "' at byte " +
                                                std::to_string(error.byte) + ": " + error.what());
  } catch (const json::exception &error) {
    // A number too large for a double: the message quotes it, which finds its place.
    const std::string what = error.what();
    // The opening mark is 9 characters long, so the number starts at open + 9. With parsing
    // '1e999' the closing quote is at open + 14, and 14 - 9 leaves the 5 characters of 1e999.
    const std::size_t open = what.find("parsing '");
    const std::size_t close = open == std::string::npos ? open : what.find('\'', open + 9);
    // Either mark may be absent from the message; npos is then carried through, and the error
    // reports byte 0 for an unknown place. A place that is found is counted from 1, like the byte
    // of a syntax error: index 20 is reported as byte 21.
    const std::size_t at = close == std::string::npos
                               ? std::string::npos
                               : text.find(what.substr(open + 9, close - open - 9));
    throw DdpSimError(kDdpSimMalformedFile,
                      "malformed symbol file '" + file + "' at byte " +
                          std::to_string(at == std::string::npos ? 0 : at + 1) + ": " + what);
  }
  requireObject(root, file, "");
  allowOnly(root, file, "",
            {"format", "version", "coord", "grid", "origin", "extent", "dot_setup", "registration",
             "properties", "items"});
  // The format and the version are the two members the root must have. They are checked before any
  // section is read, so a file of another kind is refused for that and not for some detail inside
  // it.
  const json *format = member(root, "format");
  if (!format || !format->is_string() || format->get<std::string>() != kFormat) {
    invalid(file, "/format", std::string("expected \"") + kFormat + "\"");
  }
  const json *version = member(root, "version");
  // The type is tested as well as the value, so 1.0 and "1" are refused.
  if (!version || !version->is_number_integer() || version->get<long long>() != kVersion) {
    invalid(file, "/version", "expected version " + std::to_string(kVersion));
  }

  Symbol symbol;
  // An absent section leaves its fields at the defaults of DdpSimSymbol; the same goes for the
  // sections below.
  if (const json *coord = objectOf(root, "coord", file, "")) {
    allowOnly(*coord, file, "/coord", {"text", "value", "units_per_grid"});
    symbol.coordText = textOf(*coord, "text", file, "/coord");
    symbol.coordValue = numberOf(*coord, "value", file, "/coord");
    symbol.unitsPerGrid = numberOf(*coord, "units_per_grid", file, "/coord");
  }
  if (const json *grid = objectOf(root, "grid", file, "")) {
    allowOnly(*grid, file, "/grid", {"real1", "real2", "real3", "ints"});
    // The one grid value held as a float: 0.1 is stored as the nearest float, not with the
    // precision of the double it was read as.
    symbol.gridReal1 = static_cast<float>(numberOf(*grid, "real1", file, "/grid"));
    symbol.gridReal2 = numberOf(*grid, "real2", file, "/grid");
    symbol.gridReal3 = numberOf(*grid, "real3", file, "/grid");
    if (const json *ints = member(*grid, "ints")) {
      // All five or none: a shorter list isn't filled up with zeros, while an absent one leaves
      // all five at zero.
      if (!ints->is_array() || ints->size() != 5) invalid(file, "/grid/ints", "expected an array of 5 integers");
      for (std::size_t i = 0; i < 5; ++i) {
        symbol.gridInts[i] = static_cast<std::int32_t>(
            integer((*ints)[i], file, "/grid/ints/" + std::to_string(i), std::numeric_limits<std::int32_t>::min(),
                    std::numeric_limits<std::int32_t>::max()));
      }
    }
  }
  symbol.origin = pointOf(root, "origin", file, "");
  // The flag is what tells a written extent of four zeros from none at all; extentOf takes a
  // declared extent into account only when it is set.
  if (member(root, "extent")) {
    symbol.hasExtent = true;
    numbersOf(root, "extent", file, "", symbol.extent, 4);
  }
  if (const json *dot = objectOf(root, "dot_setup", file, "")) {
    allowOnly(*dot, file, "/dot_setup", {"style", "radius", "dots_on_rips"});
    symbol.dotStyle = int32Of(*dot, "style", file, "/dot_setup");
    symbol.dotRadius = numberOf(*dot, "radius", file, "/dot_setup");
    symbol.dotsOnRips = int32Of(*dot, "dots_on_rips", file, "/dot_setup");
  }
  if (const json *registration = objectOf(root, "registration", file, "")) {
    allowOnly(*registration, file, "/registration", {"name", "flag"});
    symbol.registrationName = textOf(*registration, "name", file, "/registration");
    symbol.registrationFlag = int32Of(*registration, "flag", file, "/registration");
  }
  symbol.properties = readProperties(root, file, "");
  // Items keep the order of the file, and the index in an error path counts from 0.
  if (const json *items = arrayOf(root, "items", file, "")) {
    for (std::size_t i = 0; i < items->size(); ++i) {
      symbol.items.push_back(readItem((*items)[i], file, "/items/" + std::to_string(i)));
    }
  }
  return symbol;
}

DdpSimSymbol DdpSimSymbolFile::read(const std::string &file) {
  // A symbol file named after a device (aux.sym.json) is read from the file, not the device.
  std::ifstream in(WindowsPath::reachable(file), std::ios::binary);
  if (!in) throw DdpSimError(kDdpSimCannotRead, "cannot open symbol file '" + file + "' for reading");
  // In blocks: a character at a time through the stream buffer cost a tenth of a read.
  std::string text;
  char block[1 << 16];
  while (in.read(block, sizeof block) || in.gcount() > 0) text.append(block, static_cast<std::size_t>(in.gcount()));
  if (in.bad()) throw DdpSimError(kDdpSimCannotRead, "cannot read symbol file '" + file + "'");
  return parse(text, file);
}

std::string DdpSimSymbolFile::format(const DdpSimSymbol &symbol) {
  std::string text;
  DdpSimSymbolWriter writer;
  // The writer hands its output to this callback, which appends it to text in the order it
  // arrives. The capture is by reference, so the string filled is the one returned.
  writer.write(symbol, [&text](const char *data, std::size_t size) { text.append(data, size); });
  return text;
}

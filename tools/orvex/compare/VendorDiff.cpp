#include "VendorDiff.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <map>
#include <set>
#include <system_error>

#include "KxString.h"
#include "LibraryDiff.h"
#include "MapLineFields.h"
#include "OrvexUtils.h"
#include "ToolError.h"
#include "ToolPaths.h"

using nlohmann::json;

namespace {

const std::string kSuffix = ".sym.json";

// Grid units from the origin the import moved to; sizes in grid units.
struct Frame {
  double unitsPerGrid = 1.0;
  double originX = 0.0;
  double originY = 0.0;
};

// Division leaves traces like 1.4999999999999998; they are no difference.
double tidy(double value) {
  const double rounded = std::round(value * 1e9) / 1e9;
  return rounded == 0.0 ? 0.0 : rounded;
}

double number(const json &object, const char *key) {
  const auto found = object.find(key);
  return found != object.end() && found->is_number() ? found->get<double>() : 0.0;
}

long integer(const json &object, const char *key) {
  const auto found = object.find(key);
  return found != object.end() && found->is_number() ? found->get<long>() : 0;
}

std::string text(const json &object, const char *key) {
  const auto found = object.find(key);
  return found != object.end() && found->is_string() ? found->get<std::string>() : std::string();
}

const json &listAt(const json &object, const char *key) {
  static const json empty = json::array();
  const auto found = object.find(key);
  return found != object.end() && found->is_array() ? *found : empty;
}

double coordinate(const json &pair, std::size_t i) {
  return pair.is_array() && pair.size() > i && pair[i].is_number() ? pair[i].get<double>() : 0.0;
}

json size(const Frame &frame, double value) { return tidy(value / frame.unitsPerGrid); }

json point(const Frame &frame, double x, double y) {
  return json::array(
      {tidy(x / frame.unitsPerGrid - frame.originX), tidy(y / frame.unitsPerGrid - frame.originY)});
}

json pointAt(const Frame &frame, const json &object, const char *key) {
  const auto found = object.find(key);
  const json pair = found != object.end() ? *found : json();
  return point(frame, coordinate(pair, 0), coordinate(pair, 1));
}

// Four zeros are the empty box wherever the origin lies.
json box(const Frame &frame, const json &object, const char *key) {
  const auto found = object.find(key);
  const json corners = found != object.end() ? *found : json();
  double c[4];
  bool empty = true;
  for (std::size_t i = 0; i < 4; ++i) {
    c[i] = coordinate(corners, i);
    empty = empty && c[i] == 0.0;
  }
  if (empty) return json::array({0.0, 0.0, 0.0, 0.0});
  const json low = point(frame, c[0], c[1]);
  const json high = point(frame, c[2], c[3]);
  return json::array({low[0], low[1], high[0], high[1]});
}

json points(const Frame &frame, const json &list) {
  json out = json::array();
  if (!list.is_array()) return out;
  for (const json &pair : list)
    out.push_back(point(frame, coordinate(pair, 0), coordinate(pair, 1)));
  return out;
}

// The text attributes the host keeps; the flags, the font and a property's mirroring are written
// afresh (a graphic text's mirroring the host keeps).
void textAttributes(const Frame &frame, const json &from, json &to) {
  to["rotation"] = integer(from, "rotation");
  to["justification"] = integer(from, "justification");
  to["height"] = size(frame, number(from, "height"));
  to["at"] = pointAt(frame, from, "at");
  to["extent"] = box(frame, from, "extent");
  to["color"] = integer(from, "color");
}

bool isPinTypeProperty(const std::string &name) {
  return name == OrvexUtils::getPinTypeProperty() || name == OrvexUtils::getPortTypeProperty();
}

// Names are compared as the host holds them, through the rules the import names them by: two
// vendor spellings of one host name (D[0:3] and D(0:3), ~RD and _RD, A:B and A..B) are no
// difference, and a name the export cannot spell so that it comes back is one.
enum class NameKind { Pin, MapPort, Signal };

std::string hostName(NameKind kind, const std::string &vendor) {
  const KxString name(vendor.c_str());
  switch (kind) {
    case NameKind::Pin:
      return OrvexUtils::getHostPinName(name).c_str();
    case NameKind::MapPort:
      return OrvexUtils::getHostMapPortName(name).c_str();
    case NameKind::Signal:
      break;
  }
  return OrvexUtils::getHostSignalName(name).c_str();
}

// The pin type properties are written afresh from the port's type: only the type's name counts,
// in any case, as the import reads it.
json property(const Frame &frame, const json &from) {
  json out = {{"name", text(from, "name")}, {"value", text(from, "value")}};
  if (isPinTypeProperty(out["name"].get<std::string>())) {
    std::string value = out["value"].get<std::string>();
    std::transform(value.begin(), value.end(), value.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    // The vendor has no passive pin: the export writes the host's PASSIVE as BIDIR.
    if (out["name"] == OrvexUtils::getPortTypeProperty() && value == "PASSIVE") value = "BIDIR";
    out["value"] = value;
    return out;
  }
  // The host keeps whether a property is shown, not the word.
  out["hidden"] = integer(from, "hidden") != 0 ? 1 : 0;
  if (out["name"] == OrvexUtils::getPinNameProperty())
    out["value"] = hostName(NameKind::Pin, out["value"].get<std::string>());
  textAttributes(frame, from, out);
  return out;
}

json lineAttributes(const json &from, json out) {
  out["width"] = integer(from, "width");
  out["style"] = integer(from, "style");
  out["color"] = integer(from, "color");
  return out;
}

// A dot as the export writes it: the shape of the symbol's dot set-up, where the host has one.
json dotElement(const Frame &frame, const json &from, const json &dotSetup) {
  const double x = coordinate(from.value("at", json()), 0);
  const double y = coordinate(from.value("at", json()), 1);
  const double radius = number(dotSetup, "radius");
  const long style = integer(dotSetup, "style");
  if (style == 0) {
    const json low = point(frame, x - radius, y - radius);
    const json high = point(frame, x + radius, y + radius);
    return {{"kind", "rectangle"}, {"corners", {low[0], low[1], high[0], high[1]}},
            {"width", 0},          {"style", 0},
            {"color", 0},          {"attr1", 0},
            {"attr2", 0}};
  }
  if (style == 1) {
    return {{"kind", "circle"},
            {"center", point(frame, x, y)},
            {"radius", size(frame, radius)},
            {"color", 0}};
  }
  return {{"kind", "dot"},
          {"at", point(frame, x, y)},
          {"style", style},
          {"radius", size(frame, radius)}};
}

// An element as the export writes what the import made of it.
json element(const Frame &frame, const json &from, const json &dotSetup) {
  const std::string kind = text(from, "kind");
  if (kind == "line") {
    // Written as two-point polylines.
    const json ends = json::array({pointAt(frame, from, "from"), pointAt(frame, from, "to")});
    return lineAttributes(from, {{"kind", "polyline"}, {"points", ends}});
  }
  if (kind == "polyline")
    return lineAttributes(from,
                          {{"kind", kind}, {"points", points(frame, listAt(from, "points"))}});
  if (kind == "arc") {
    return lineAttributes(from, {{"kind", kind},
                                 {"points", points(frame, listAt(from, "points"))},
                                 {"center", pointAt(frame, from, "center")}});
  }
  if (kind == "polygon" || kind == "rectangle") {
    json out = lineAttributes(from, {{"kind", kind}});
    if (kind == "polygon") out["points"] = points(frame, listAt(from, "points"));
    if (kind == "rectangle") out["corners"] = box(frame, from, "corners");
    out["attr1"] = integer(from, "attr1");
    out["attr2"] = integer(from, "attr2");
    return out;
  }
  if (kind == "circle") {
    // Imported as a full arc carrying its color only.
    return {{"kind", kind},
            {"center", pointAt(frame, from, "center")},
            {"radius", size(frame, number(from, "radius"))},
            {"color", integer(from, "color")}};
  }
  if (kind == "text") {
    json out = {{"kind", kind}, {"text", text(from, "text")}};
    textAttributes(frame, from, out);
    out["mirrored"] = integer(from, "mirrored") != 0 ? 1 : 0;
    return out;
  }
  if (kind == "dot") return dotElement(frame, from, dotSetup);
  return {{"kind", kind}, {"type", integer(from, "type")}};
}

// The symbol's box as the symbol library gives it for a file without an extent.
class Bounds {
 public:
  void add(double x, double y) {
    if (!any) {
      x1 = x2 = x;
      y1 = y2 = y;
      any = true;
      return;
    }
    x1 = std::min(x1, x);
    y1 = std::min(y1, y);
    x2 = std::max(x2, x);
    y2 = std::max(y2, y);
  }
  void add(const json &pair) { add(coordinate(pair, 0), coordinate(pair, 1)); }
  void addElement(const json &from) {
    const std::string kind = text(from, "kind");
    if (kind == "line") {
      add(from.value("from", json()));
      add(from.value("to", json()));
    } else if (kind == "rectangle") {
      const json corners = from.value("corners", json());
      add(coordinate(corners, 0), coordinate(corners, 1));
      add(coordinate(corners, 2), coordinate(corners, 3));
    } else if (kind == "circle") {
      const json center = from.value("center", json());
      const double r = number(from, "radius");
      add(coordinate(center, 0) - r, coordinate(center, 1) - r);
      add(coordinate(center, 0) + r, coordinate(center, 1) + r);
    } else if (kind == "text" || kind == "dot") {
      add(from.value("at", json()));
    } else {
      for (const json &pair : listAt(from, "points")) add(pair);
    }
  }
  json view(const Frame &frame) const {
    const json low = point(frame, any ? x1 : 0.0, any ? y1 : 0.0);
    const json high = point(frame, any ? x2 : 0.0, any ? y2 : 0.0);
    return json::array({low[0], low[1], high[0], high[1]});
  }

 private:
  bool any = false;
  double x1 = 0.0, y1 = 0.0, x2 = 0.0, y2 = 0.0;
};

std::string upper(std::string value) {
  std::transform(value.begin(), value.end(), value.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return value;
}

// The words of a line as written, at blanks and tabs: the import finds the keyword so, before it
// deletes the quotes.
std::vector<std::string> words(const std::string &line) {
  std::vector<std::string> out;
  std::string word;
  for (const char c : line) {
    if (c == ' ' || c == '\t') {
      if (!word.empty()) out.push_back(word);
      word.clear();
    } else {
      word += c;
    }
  }
  if (!word.empty()) out.push_back(word);
  return out;
}

std::string pinName(const json &pin) {
  for (const json &p : listAt(pin, "properties")) {
    if (p.value("name", "") == OrvexUtils::getPinNameProperty())
      return hostName(NameKind::Pin, p.value("value", ""));
  }
  return std::string();
}

// A SYMBOL line's number as the import counts it: 0 (or no number at the start) is the one after
// the last.
long symbolNumber(const std::string &field, long last) {
  const long number = KxString(field.c_str()).toInt();
  return number != 0 ? number : last + 1;
}

std::string field(const std::vector<std::string> &parts, std::size_t i) {
  return i < parts.size() ? parts[i] : std::string();
}

// The lines of a map file as the import reads them: a line may end in CR LF.
std::vector<std::string> textLines(const std::string &text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    const std::size_t last = end > start && text[end - 1] == '\r' ? end - 1 : end;
    lines.push_back(text.substr(start, last - start));
    start = end + 1;
  }
  return lines;
}

// The fields kept of a map line, one space apart, an empty one as "".
std::string joinFields(const std::vector<std::string> &kept) {
  std::string line;
  for (const std::string &part : kept) {
    if (!line.empty()) line += ' ';
    line += part.empty() ? "\"\"" : part;
  }
  return line;
}

// Handles are renumbered: pins pair by name, the rest in order.
std::vector<std::pair<json *, json *>> pairPins(json &pins, json &otherPins) {
  std::vector<bool> taken(otherPins.size(), false);
  std::vector<json *> unpaired;
  std::vector<std::pair<json *, json *>> pairs;
  for (json &pin : pins) {
    json *found = nullptr;
    for (std::size_t i = 0; i < otherPins.size() && found == nullptr; ++i) {
      if (!taken[i] && otherPins[i]["name"] == pin["name"]) {
        taken[i] = true;
        found = &otherPins[i];
      }
    }
    if (found != nullptr) {
      pairs.emplace_back(&pin, found);
    } else {
      unpaired.push_back(&pin);
    }
  }
  std::size_t next = 0;
  for (json *pin : unpaired) {
    while (next < otherPins.size() && taken[next]) ++next;
    if (next == otherPins.size()) break;
    taken[next] = true;
    otherPins[next]["name"] = (*pin)["name"];
    pairs.emplace_back(pin, &otherPins[next]);
  }
  return pairs;
}

// Added on every pin: only a type the original pin had is compared.
void dropAddedPinTypes(json &originalPin, json &exportedPin) {
  std::set<std::string> held;
  for (const json &p : originalPin["properties"]) held.insert(p["name"].get<std::string>());
  // PINTYPE is written from the type, which KTR_MENTOR_SYM_PORT_TYPE overrides.
  if (held.count(OrvexUtils::getPortTypeProperty())) held.erase(OrvexUtils::getPinTypeProperty());
  json compared = json::array();
  for (const json &p : originalPin["properties"]) {
    if (held.count(p["name"].get<std::string>()) || !isPinTypeProperty(p["name"])) {
      compared.push_back(p);
    }
  }
  originalPin["properties"] = compared;
  json kept = json::array();
  for (const json &p : exportedPin["properties"]) {
    const std::string name = p["name"].get<std::string>();
    if (!isPinTypeProperty(name) || held.count(name)) kept.push_back(p);
  }
  exportedPin["properties"] = kept;
}

}  // namespace

json VendorDiff::viewSymbol(const std::string &name, const json &file) const {
  Frame frame;
  const json coord = file.value("coord", json::object());
  const double step = number(coord, "units_per_grid");
  if (step > 0.0 && std::isfinite(step)) frame.unitsPerGrid = step;
  // The import moves the origin onto the host origin, snapped to the host grid.
  const json origin = file.value("origin", json());
  const double grid = hostGrid > 0 ? hostGrid : 1;
  const auto snapped = [&](double value) {
    return std::round(std::round(value / frame.unitsPerGrid * grid) / grid);
  };
  frame.originX = snapped(coordinate(origin, 0));
  frame.originY = snapped(coordinate(origin, 1));

  const json dotSetup = file.value("dot_setup", json::object());
  json symbol = {{"name", name}};
  json properties = json::array();
  for (const json &p : listAt(file, "properties")) properties.push_back(property(frame, p));
  json pins = json::array();
  // Grouped by kind, so that a shape the import leaves out does not shift the others.
  json graphics = json::object();
  json others = json::array();
  Bounds bounds;
  for (const json &item : listAt(file, "items")) {
    if (item.contains("pin")) {
      const json &pin = item["pin"];
      bounds.add(pin.value("at", json()));
      std::string key = pinName(pin);
      if (key.empty()) key = text(pin, "handle");
      json pinProperties = json::array();
      for (const json &p : listAt(pin, "properties")) pinProperties.push_back(property(frame, p));
      pins.push_back(
          {{"name", key}, {"at", pointAt(frame, pin, "at")}, {"properties", pinProperties}});
    } else if (item.contains("graphics")) {
      const json &owner = item["graphics"];
      // The symbol's property scan gives the graphics items' properties as the symbol's.
      for (const json &p : listAt(owner, "properties")) properties.push_back(property(frame, p));
      for (const json &e : listAt(owner, "elements")) {
        json shape = element(frame, e, dotSetup);
        const std::string kind = shape["kind"].get<std::string>();
        shape.erase("kind");
        graphics[kind].push_back(shape);
        bounds.addElement(e);
      }
    } else if (item.contains("other")) {
      others.push_back(integer(item["other"], "type"));
    }
  }
  symbol["extent_declared"] = file.contains("extent");
  symbol["extent"] = file.contains("extent") ? box(frame, file, "extent") : bounds.view(frame);
  symbol["properties"] = properties;
  symbol["pins"] = pins;
  symbol["graphics"] = graphics;
  symbol["other_items"] = others;
  return symbol;
}

json VendorDiff::viewMap(const std::string &text) {
  json lines = json::array();
  std::set<long> functions;
  std::set<long> mapped;                    // functions with a PIN line
  std::map<std::size_t, long> symbolLines;  // index in lines of each SYMBOL line, its number
  long symbol = 0;
  for (const std::string &raw : textLines(text)) {
    // The keyword is the first word as written; the fields are taken as the import takes them.
    const std::vector<std::string> written = words(raw);
    if (written.empty() || written[0][0] == '#') continue;
    const std::string keyword = upper(written[0]);
    const MapLineFields split(raw);
    const std::vector<std::string> &parts = split.all();
    std::vector<std::string> kept;
    if (keyword == "SYMBOL") {
      // A bare SYMBOL goes on in the current function; the export writes each function once,
      // with a 0 after its number that the import does not read.
      if (parts.size() < 2) continue;
      symbol = symbolNumber(parts[1], symbol);
      if (!functions.insert(symbol).second) continue;
      kept = {keyword, std::to_string(symbol)};
    } else if (keyword == "PIN") {
      // Port, pin and the pin group as the number the export writes of it; later fields are not
      // read.
      kept = {keyword, hostName(NameKind::MapPort, field(parts, 1)), field(parts, 2)};
      if (parts.size() > 3) kept.push_back(std::to_string(KxString(parts[3].c_str()).toInt()));
    } else if (keyword == "POWER" || keyword == "NC") {
      // Both are a global signal; NC in any case is the host's no-connect signal, written as
      // NC NC, any other as a POWER line.
      const std::string signal = field(parts, 1);
      const bool noConnect = upper(signal) == "NC";
      kept = {noConnect ? "NC" : "POWER",
              noConnect ? std::string("NC") : hostName(NameKind::Signal, signal), field(parts, 2)};
    } else if (keyword == "PINSET") {
      // Read and left out by the import.
      continue;
    } else {
      // No keyword: the import leaves the line out, and what it said is lost.
      lines.push_back({{"name", "not read by the import: " + raw}});
      continue;
    }
    std::string line = joinFields(kept);
    // Pin lines belong to the SYMBOL line before them.
    if (keyword == "PIN" && symbol != 0) line = "SYMBOL " + std::to_string(symbol) + "/" + line;
    if (keyword == "PIN") mapped.insert(symbol);
    if (keyword == "SYMBOL") symbolLines.emplace(lines.size(), symbol);
    lines.push_back({{"name", line}});
  }
  // A function is made of its port maps: a SYMBOL line with no PIN line of its number makes none,
  // and nothing comes back of it.
  for (auto at = symbolLines.rbegin(); at != symbolLines.rend(); ++at) {
    if (!mapped.count(at->second))
      lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(at->first));
  }
  return lines;
}

json VendorDiff::viewComponent(const std::string &dir, const std::string &mapFile) const {
  std::vector<std::string> names;
  std::error_code error;
  for (std::filesystem::directory_iterator it(std::filesystem::u8path(dir), error), end; !error && it != end;
       it.increment(error)) {
    const std::string file = it->path().filename().u8string();
    if (file.size() > kSuffix.size() &&
        file.compare(file.size() - kSuffix.size(), kSuffix.size(), kSuffix) == 0 &&
        ToolPaths::isFile(dir + "/" + file)) {
      names.push_back(file.substr(0, file.size() - kSuffix.size()));
    }
  }
  std::sort(names.begin(), names.end());
  json symbols = json::array();
  for (const std::string &name : names) {
    const std::string path = dir + "/" + name + kSuffix;
    const json file = json::parse(ToolPaths::readFile(path), nullptr, false);
    if (file.is_discarded() || !file.is_object()) {
      throw ToolError("cannot read the symbol file " + path + " as JSON");
    }
    symbols.push_back(viewSymbol(name, file));
  }
  json component = {{"symbols", symbols}};
  if (ToolPaths::isFile(mapFile)) component["map"] = viewMap(ToolPaths::readFile(mapFile));
  return component;
}

void VendorDiff::dropAdded(json &original, json &exported) {
  std::map<std::string, json *> byName;
  for (json &symbol : exported["symbols"]) byName[symbol["name"].get<std::string>()] = &symbol;
  for (json &symbol : original["symbols"]) {
    const auto match = byName.find(symbol["name"].get<std::string>());
    if (match == byName.end()) continue;
    json &other = *match->second;
    if (!symbol["extent_declared"].get<bool>() && !other["extent_declared"].get<bool>()) {
      symbol.erase("extent");
      other.erase("extent");
    }
    for (const auto &pair : pairPins(symbol["pins"], other["pins"])) {
      dropAddedPinTypes(*pair.first, *pair.second);
    }
  }
  for (json *side : {&original, &exported}) {
    for (json &symbol : (*side)["symbols"]) symbol.erase("extent_declared");
  }
}

std::vector<std::string> VendorDiff::compare(const std::string &originalDir,
                                             const std::string &originalMap,
                                             const std::string &exportedDir,
                                             const std::string &exportedMap) const {
  json original = viewComponent(originalDir, originalMap);
  json exported = viewComponent(exportedDir, exportedMap);
  dropAdded(original, exported);
  return LibraryDiff().compare(original, exported);
}

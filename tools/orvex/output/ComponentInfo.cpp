/*
 * Collects what a component's symbols and map file contain by running the parser with callbacks
 * that store what they are handed, then shows the result as text or JSON. collect drives init,
 * read and close, during which the callbacks append to the lists. The order of the callbacks
 * matters: a pin belongs to the symbol last announced, and a port map to the function last
 * started. The name of the map file is recorded only when the parser reports its start, and its
 * absence shortens the text form.
 */
#include "ComponentInfo.h"

#include <climits>
#include <cstring>
#include <sstream>

#include "KxStatus.h"
#include "KxString.h"
#include "MapLineFields.h"
#include "OrvexUtils.h"

namespace {

using Rec = OrvexDatatype;

// The driver copies the texts it is given: a temporary lives long enough for that.
KxString *borrowed(KxString &&text) { return &text; }

// A vendor text fills its whole field when it is as long as the field.
std::string fieldText(const char (&text)[Rec::TextSize]) {
  // The search is bounded by the field size, since a text that fills the field has no terminator
  // for strlen to find.
  const void *end = std::memchr(text, '\0', Rec::TextSize);
  const std::size_t length = end != nullptr
                                 ? static_cast<std::size_t>(static_cast<const char *>(end) - text)
                                 : static_cast<std::size_t>(Rec::TextSize);
  return std::string(text, length);
}

// The value of the pin's first property of that name, as the import takes it.
std::optional<std::string> propertyValue(const Rec::MgcDDPPinCompleteInfo &pin, const char *name) {
  if (pin.props == nullptr) return std::nullopt;
  for (int p = 0; p < pin.numProps; ++p) {
    // A property with an empty value returns an empty string, which stays distinct from nullopt
    // for a property that is absent.
    if (fieldText(pin.props[p].name) == name) return fieldText(pin.props[p].value);
  }
  return std::nullopt;
}

// Stays at INT_MAX instead of adding 1, because signed overflow is undefined.
int stepped(int value) { return value == INT_MAX ? INT_MAX : value + 1; }

std::string number(double value) {
  std::ostringstream text;
  // The default of 6 digits would print 1234.5678 as 1234.57; with 15 it stays 1234.5678, and 0.1
  // still prints as 0.1.
  text.precision(15);
  text << value;
  return text.str();
}

// Keeps a missing text (null) apart from one that is present but empty ("").
nlohmann::ordered_json orNull(const std::optional<std::string> &text) {
  return text ? nlohmann::ordered_json(*text) : nlohmann::ordered_json();
}

std::string plural(std::size_t n, const char *singular, const char *plural) {
  return std::to_string(n) + " " + (n == 1 ? singular : plural);
}

}  // namespace

// mapFile is only the path where the map file would be; whether it was read is told by
// mapFileRead.
ComponentInfo::ComponentInfo(const std::string &componentDir, const std::string &cellText)
    : OrvexParser(borrowed(KxString(componentDir.c_str())), borrowed(KxString(cellText.c_str())),
                  nullptr, nullptr),
      component(componentDir),
      cellName(cellText),
      mapFile(componentDir + "/" + cellText + ".map") {}

// read is skipped when init fails, but close runs in both cases, and the result is taken after it
// so that a failure in close counts too. The lists are not emptied here, so use a fresh object for
// each call.
bool ComponentInfo::collect(KxStatus &status) {
  init(&status);
  if (status.isSuccess(1)) read(&status);
  close(&status);
  return status.isSuccess(1);
}

long ComponentInfo::getPinCount() const {
  long pins = 0;
  for (const Symbol &symbol : symbols) pins += static_cast<long>(symbol.pins.size());
  return pins;
}

// The driver's own callbacks trace on standard output, which carries this job's data.
void ComponentInfo::processCell(const char *) {}
void ComponentInfo::processLibrary(TqLibrary *) {}

void ComponentInfo::processSymbol(const char *label, const char *mentorName) {
  const KxStatus *status = getReadStatus();
  // The number of messages so far is passed with the vendor name before any pin of this symbol is
  // handled, which marks where its own messages begin.
  folding.markSymbol(status != nullptr ? status->getMessageCount() : 0,
                     mentorName != nullptr ? mentorName : "");
  Symbol symbol;
  symbol.name = label != nullptr ? label : "";
  symbol.vendorName = mentorName != nullptr ? mentorName : "";
  symbols.push_back(symbol);
}

void ComponentInfo::processSymbolPin(Rec::MgcDDPPinCompleteInfo &pin) {
  // Pins go to the last symbol in the list, so one arriving before any symbol has no owner and is
  // dropped.
  if (symbols.empty()) return;
  Pin shown;
  shown.handle = fieldText(pin.pin.handle);
  // These three stay unset when the pin lacks the property, which the text and the JSON show
  // differently from an empty value.
  shown.name = propertyValue(pin, OrvexUtils::getPinNameProperty());
  shown.type = propertyValue(pin, OrvexUtils::getPinTypeProperty());
  shown.portType = propertyValue(pin, OrvexUtils::getPortTypeProperty());
  shown.x = pin.pin.x;
  shown.y = pin.pin.y;
  symbols.back().pins.push_back(shown);
}

void ComponentInfo::processMapFileStart() { mapFileRead = mapFile; }

void ComponentInfo::processMapFileSymbolLine(KxString &line) {
  const MapLineFields fields(line.c_str());
  // SYMBOL without a number goes on in the function before.
  if (!fields.has(2)) return;
  const int written = KxString(fields.field(2).c_str()).toInt();
  // A number that reads as 0 takes the one after the last function: after 3 it becomes 4, while a
  // written 7 is used as it is and a 0 following it becomes 8.
  lastFunction = written != 0 ? written : stepped(lastFunction);
  currentFunction = lastFunction;
  // A number that occurs twice gets two entries, each counting just the port maps that follow its
  // own line.
  functions.push_back(Function{lastFunction, 0});
}

void ComponentInfo::processMapFilePinLine(KxString &line) {
  const MapLineFields fields(line.c_str());
  PortMap portMap;
  // Before the first numbered SYMBOL line there is no current function, so the port map is kept
  // with its function unset and is counted in none.
  portMap.function = currentFunction;
  portMap.port = fields.field(2);
  portMap.pin = fields.field(3);
  // The group is set only when the field exists, so a line without one shows null in the JSON.
  if (fields.has(4)) portMap.group = fields.field(4);
  portMaps.push_back(portMap);
  if (currentFunction && !functions.empty()) ++functions.back().portMaps;
}

void ComponentInfo::processMapFilePinsetLine(KxString &line) { pinsets.push_back(line.c_str()); }

void ComponentInfo::processMapFilePowerLine(KxString &line) {
  const MapLineFields fields(line.c_str());
  const std::string signal = fields.field(2);
  const std::string pin = fields.field(3);
  // An NC line and a POWER line of the signal NC are the same: a pin connected to nothing.
  if (KxString(signal.c_str()).equalsNoCase("NC")) {
    noConnect.push_back(pin);
  } else {
    power.push_back(Power{signal, pin});
  }
}

// Symbols come first with their pins indented below them, then the contents of the map file. The
// symbol's file name is made from its vendor name, so nand2 is shown with nand2.sym.json.
std::string ComponentInfo::toText() const {
  std::string text = "component " + cellName + ": " + component + ", " +
                     plural(symbols.size(), "symbol", "symbols") + "\n";
  for (const Symbol &symbol : symbols) {
    text += "  symbol " + symbol.name + "=" + symbol.vendorName + ": " + symbol.vendorName +
            ".sym.json, " + plural(symbol.pins.size(), "pin", "pins") + "\n";
    for (const Pin &pin : symbol.pins) {
      text += "    pin " + (pin.name ? *pin.name : std::string("(no PIN property: not imported)")) +
              ": type " + (pin.type ? *pin.type : std::string("-"));
      if (pin.portType) text += ", port type " + *pin.portType;
      text += ", at " + number(pin.x) + " " + number(pin.y) + ", handle " + pin.handle + "\n";
    }
  }
  // Without a map file the function, port, power and pinset sections are left out altogether, so
  // the text ends here.
  if (mapFileRead.empty()) {
    text += "  map file: none (no electrical part)\n";
    return text;
  }
  text += "  map file " + mapFileRead + ": " + plural(functions.size(), "function", "functions") +
          ", " + plural(portMaps.size(), "port map", "port maps") + ", " +
          plural(power.size(), "power pin", "power pins") + ", " +
          plural(noConnect.size(), "no-connect pin", "no-connect pins") + "\n";
  for (const Function &function : functions) {
    text += "    function " + std::to_string(function.number) + ": " +
            plural(static_cast<std::size_t>(function.portMaps), "port map", "port maps") + "\n";
  }
  for (const PortMap &portMap : portMaps) {
    text += "    port " + portMap.port + ": pin " + portMap.pin + ", function " +
            (portMap.function ? std::to_string(*portMap.function)
                              : std::string("none (before any SYMBOL line)"));
    if (portMap.group) text += ", group " + *portMap.group;
    text += "\n";
  }
  for (const Power &pin : power) text += "    power " + pin.signal + ": pin " + pin.pin + "\n";
  for (const std::string &pin : noConnect) text += "    no-connect: pin " + pin + "\n";
  for (const std::string &line : pinsets) text += "    pinset (not imported): " + line + "\n";
  return text;
}

// Unlike the text, this form has the same members whatever was read: without a map file, map_file
// is null and the lists filled from it are empty arrays. A reader can therefore look up each key
// without testing for it first.
nlohmann::ordered_json ComponentInfo::toJson() const {
  nlohmann::ordered_json shownSymbols = nlohmann::ordered_json::array();
  for (const Symbol &symbol : symbols) {
    nlohmann::ordered_json pins = nlohmann::ordered_json::array();
    for (const Pin &pin : symbol.pins) {
      pins.push_back({{"name", orNull(pin.name)},
                      {"handle", pin.handle},
                      {"type", orNull(pin.type)},
                      {"port_type", orNull(pin.portType)},
                      {"x", pin.x},
                      {"y", pin.y}});
    }
    shownSymbols.push_back({{"name", symbol.name},
                            {"vendor_name", symbol.vendorName},
                            {"file", symbol.vendorName + ".sym.json"},
                            {"pins", pins}});
  }
  nlohmann::ordered_json shownFunctions = nlohmann::ordered_json::array();
  for (const Function &function : functions) {
    shownFunctions.push_back({{"number", function.number}, {"port_maps", function.portMaps}});
  }
  nlohmann::ordered_json shownPortMaps = nlohmann::ordered_json::array();
  for (const PortMap &portMap : portMaps) {
    // A null function marks a port map that came before any numbered SYMBOL line.
    shownPortMaps.push_back(
        {{"function",
          portMap.function ? nlohmann::ordered_json(*portMap.function) : nlohmann::ordered_json()},
         {"port", portMap.port},
         {"pin", portMap.pin},
         {"group", orNull(portMap.group)}});
  }
  nlohmann::ordered_json shownPower = nlohmann::ordered_json::array();
  for (const Power &pin : power) shownPower.push_back({{"signal", pin.signal}, {"pin", pin.pin}});
  return {{"component", component},
          {"cell", cellName},
          {"symbols", shownSymbols},
          {"map_file",
           mapFileRead.empty() ? nlohmann::ordered_json() : nlohmann::ordered_json(mapFileRead)},
          {"functions", shownFunctions},
          {"port_maps", shownPortMaps},
          {"power", shownPower},
          {"no_connect", noConnect},
          {"pinsets", pinsets}};
}

#include "ComponentChecker.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <set>
#include <system_error>
#include <unordered_set>

#include "CheckingImporter.h"
#include "FunctionSymbols.h"
#include "KxFileInputStream.h"
#include "KxStatus.h"
#include "KxString.h"
#include "KxStringTokenizer.h"
#include "MapLineFields.h"
#include "OrvexDdpBinding.h"
#include "OrvexUtils.h"
#include "QuietMessageSink.h"
#include "ToolPaths.h"
#include "TqCell.h"
#include "TqGraphic.h"
#include "TqLibDMPI.h"
#include "TqLibrary.h"
#include "TqPartElectrical.h"
#include "TqPort.h"
#include "TqPortBundled.h"
#include "TqPortMap.h"
#include "TqStrategyPort.h"
#include "TqSymbol.h"
#include "TqUtil.h"

namespace fs = std::filesystem;

namespace {

using Severity = CheckFinding::Severity;
using Importer = CheckingImporter;

std::string lowerCase(std::string text) {
  for (char &c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

std::string number(double value) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%g", value);
  return buffer;
}

std::string place(double x, double y) { return "(" + number(x) + ", " + number(y) + ")"; }

// A message's text without the line end some of the system's texts carry.
std::string trimmed(std::string text) {
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.pop_back();
  return text;
}

// The vendor's words of message 376, "ERROR Bad status <code> from <call> :: <reason>".
std::string vendorReason(const std::string &text) {
  const std::size_t mark = text.find(" :: ");
  return trimmed(mark == std::string::npos ? text : text.substr(mark + 4));
}

std::string joinWords(const std::vector<std::string> &words) {
  std::string text;
  for (const std::string &word : words) text += (text.empty() ? "" : ", ") + word;
  return text;
}

// The first word of a raw line, quotes kept, as the driver finds its keyword (a tab a blank).
std::string firstWord(const std::string &line) {
  KxStringTokenizer tokens(line.c_str(), " \t", true, true);
  return tokens.nextToken().c_str();
}

// The first quoted text of a line that holds a blank or a tab, quotes included; empty for none.
std::string findQuotedBlank(const std::string &line) {
  for (std::size_t open = line.find('"'); open != std::string::npos;) {
    const std::size_t close = line.find('"', open + 1);
    if (close == std::string::npos) break;
    const std::string inside = line.substr(open + 1, close - open - 1);
    if (inside.find_first_of(" \t") != std::string::npos)
      return line.substr(open, close - open + 1);
    open = line.find('"', close + 1);
  }
  return std::string();
}

bool isKeyword(const std::string &word) {
  const KxString text(word.c_str());
  for (const char *keyword : {"SYMBOL", "PIN", "PINSET", "POWER", "NC"}) {
    if (text.equalsNoCase(keyword)) return true;
  }
  return false;
}

// The number the export writes for a pin group: the one its text begins with, as the host reads
// it (held to the int range).
int leadingNumber(const std::string &text) { return KxString(text.c_str()).toInt(); }

// A pin group the export writes back as it stands: the whole number's own spelling.
bool isPlainNumber(const std::string &text) { return std::to_string(leadingNumber(text)) == text; }

// Judged in host units, as the import rounds the place: a tolerance in steps would grow with the
// distance from the origin. A place past the host's range is told as clamped instead.
bool isOnHostGrid(double value, double unitsPerGrid) {
  const long grid = TqGraphic::getGridSize();
  const double scaled = value * static_cast<double>(grid) / unitsPerGrid;
  if (grid <= 0 || !(std::fabs(scaled) < INT_MAX)) return true;
  return TqGraphic::round(scaled) % grid == 0;
}

// Files of a component directory that look like symbol files but are not named *.sym.json.
std::vector<std::string> findLookAlikes(const std::string &dir) {
  std::vector<std::string> names;
  std::error_code error;
  for (fs::directory_iterator entry(fs::u8path(dir), error);
       !error && entry != fs::directory_iterator(); entry.increment(error)) {
    // By name first: a symbol file named after a device (aux.sym.json) is not looked at here.
    const std::string name = entry->path().filename().u8string();
    if (ToolPaths::endsWith(name, ".sym.json")) continue;
    const std::string lower = lowerCase(name);
    if (!ToolPaths::endsWith(lower, ".json") && !ToolPaths::endsWith(lower, ".sym")) continue;
    std::error_code typeError;
    if (!entry->is_directory(typeError)) names.push_back(name);
  }
  std::sort(names.begin(), names.end());
  return names;
}

std::vector<std::string> findMapFiles(const std::string &dir) {
  std::vector<std::string> names;
  std::error_code error;
  for (fs::directory_iterator entry(fs::u8path(dir), error);
       !error && entry != fs::directory_iterator(); entry.increment(error)) {
    const std::string name = entry->path().filename().u8string();
    if (ToolPaths::endsWith(lowerCase(name), ".map")) names.push_back(name);
  }
  std::sort(names.begin(), names.end());
  return names;
}

// The map file's lines as the host's stream reads them, the one the driver reads with.
std::vector<std::string> readLines(const std::string &path) {
  std::vector<std::string> lines;
  KxFileInputStream in(path.c_str(), 0);
  KxStatus ignored;  // a file that cannot be opened is on the read's status already
  in.open(&ignored);
  KxString line;
  while (in.readLine(line)) lines.push_back(line.c_str());
  return lines;
}

// Ranges of a sorted list of indices, as a bus names them: "4:7, 9".
std::string describeBits(const std::vector<int> &bits) {
  std::string text;
  for (std::size_t i = 0; i < bits.size();) {
    std::size_t j = i;
    while (j + 1 < bits.size() && bits[j + 1] == bits[j] + 1) ++j;
    text += (text.empty() ? "" : ", ") + std::to_string(bits[i]);
    if (j > i) text += ":" + std::to_string(bits[j]);
    i = j + 1;
  }
  return text;
}

// A message as the checks name it: "qlx 376", "tqdm 105" for a refusal of the data model.
std::string keyOf(const Importer::Message &message) {
  return (message.fromHost ? "tqdm " : message.group + " ") + message.number;
}

// Past this width a bus counts as mapped when any line maps a part of it.
constexpr int kWidestBusChecked = 4096;

// Where a finding stands: 0 the component, the importer's item order for its symbols, then the
// map file by line, then what the map file leaves out.
constexpr int kMapOrder = 1 << 30;
constexpr int kAfterMapOrder = kMapOrder + (1 << 29);

class CheckRun {
 public:
  CheckRun(const std::string &componentDir, const std::string &cellName, const std::string &mapFile)
      : dir(componentDir),
        cell(cellName),
        explicitMap(!mapFile.empty()),
        mapPath(mapFile.empty() ? ToolPaths::join(componentDir, cellName + ".map") : mapFile) {}

  std::vector<CheckFinding> run();
  // The findings of a read that has been made, the importer finished.
  std::vector<CheckFinding> judge(const Importer &importer, TqLibDMPI &dmpi, const KxStatus &status,
                                  const std::string &libraryMessage);

 private:
  struct Ordered {
    int order;
    CheckFinding finding;
  };

  void add(int order, const std::string &file, int line, Severity severity, const char *code,
           const std::string &message) {
    found.push_back({order, CheckFinding{file, line, severity, code, message}});
  }
  std::string pinName(const Importer::Pin &pin) const;

  void checkFiles(const Importer &importer);
  void checkPins(const Importer &importer);
  // Where a message of the read is told: the file, and the pin it names when it names one.
  struct MessagePlace {
    std::string key;
    std::string file;
    const Importer::Pin *pin;
  };
  MessagePlace placeOf(const Importer &importer, const Importer::Message &message) const;
  void checkMessages(const Importer &importer);
  // Each tells the messages of its kind and says whether the message was one.
  bool checkReadMessage(const Importer &importer, const Importer::Message &message,
                        const MessagePlace &at);
  bool checkLimitMessage(const Importer::Message &message, const MessagePlace &at);
  void checkHostMessage(const Importer &importer, const Importer::Message &message,
                        const MessagePlace &at);
  void checkMapLines(const Importer &importer);
  void checkMapLine(const Importer &importer, std::size_t index, int line);
  void checkMapLineFields(const Importer::MapLine &mapLine, const std::vector<std::string> &fields,
                          std::size_t index, int order, int line);
  void checkPackagePin(const Importer::MapLine &mapLine, const std::vector<std::string> &fields,
                       int order, int line);
  void checkMapLineMessages(std::size_t index, const std::vector<std::string> &fields, int order,
                            int line);
  void checkFunctionSymbols(const Importer &importer, TqLibDMPI &dmpi);
  void checkUnmappedPorts(const Importer &importer, TqLibDMPI &dmpi);
  void checkExtraFields(const Importer::MapLine &mapLine, const std::vector<std::string> &fields,
                        std::size_t held, const std::string &keyword, int order, int line);

  const std::string dir;
  const std::string cell;
  const bool explicitMap;
  const std::string mapPath;
  std::vector<Ordered> found;
  std::set<int> notTextLines;
  bool symbolsFailed = false;
  bool numberedSymbolSeen = false;
  std::map<std::string, int> packagePins;  // package pin -> line of its first mapping
  std::set<std::size_t> incompleteLines;   // map lines already told as missing a field
  std::set<int> unreadable;                // symbols told as unreadable
  // The importer's messages of each map line handed over, in their order.
  std::vector<std::vector<const Importer::Message *>> messagesOfLine;
  FunctionSymbols functionSymbols;
};

std::string CheckRun::pinName(const Importer::Pin &pin) const {
  return pin.named ? "pin " + pin.handle + " (" + pin.name + ")" : "pin " + pin.handle;
}

std::vector<CheckFinding> CheckRun::run() {
  // The host shows its refusals on the message sink as they happen; a check tells them as
  // findings instead, so it keeps them off the sink, and notes the one message that is shown and
  // never put on a status: the symbol library that cannot be loaded.
  QuietMessageSink sink(QuietMessageSink::Log::Kept);
  sink.noteTextOf("qlx", "377");
  TqLibDMPI dmpi;
  KxStatus status;
  KxString container(dir.c_str());
  KxString cellName(cell.c_str());
  KxString map(mapPath.c_str());
  Importer importer(&container, &cellName, explicitMap ? &map : nullptr, dmpi, status);
  importer.init(&status);
  importer.read(&status);
  importer.close(&status);
  importer.finish();
  return judge(importer, dmpi, status, sink.getNotedText());
}

std::vector<CheckFinding> CheckRun::judge(const Importer &importer, TqLibDMPI &dmpi,
                                          const KxStatus &status,
                                          const std::string &libraryMessage) {
  // A library that loads but does not bind or start fails every reader alike: nothing is read,
  // and what the read leaves out follows from that alone.
  KxString libraryFile;
  OrvexUtils::getDllName("mgc_ddp", libraryFile, true);
  if (!isMentorDDPLoaded() || !loadMentorDDP(libraryFile.c_str())) {
    add(0, dir, 0, Severity::Error, "symbol-library-unavailable",
        libraryMessage.empty() ? "the vendor symbol library " + std::string(libraryFile.c_str()) +
                                     " cannot be loaded, bound or started: nothing is read"
                               : libraryMessage + " Nothing is read.");
    std::vector<CheckFinding> findings;
    for (Ordered &each : found) findings.push_back(std::move(each.finding));
    return findings;
  }

  for (const Importer::Message &message : importer.getMessages()) {
    if (message.mapLine < 0 && message.group == "qlx" && message.number == "376") {
      symbolsFailed = true;
    }
  }
  checkFiles(importer);
  checkPins(importer);
  checkMessages(importer);
  if (importer.hasMapFile()) {
    checkMapLines(importer);
    if (!symbolsFailed) checkUnmappedPorts(importer, dmpi);
    if (!symbolsFailed) checkFunctionSymbols(importer, dmpi);
  }
  if (status.isFailure()) {
    const bool told = std::any_of(found.begin(), found.end(), [](const Ordered &each) {
      return each.finding.severity == Severity::Error;
    });
    if (!told) {
      add(0, dir, 0, Severity::Error, "read-error",
          "the read of the component failed without saying why");
    }
  }

  // Component and symbols in reading order, then the map file by line, then what it leaves out.
  std::stable_sort(found.begin(), found.end(),
                   [](const Ordered &a, const Ordered &b) { return a.order < b.order; });
  std::vector<CheckFinding> findings;
  for (Ordered &each : found) findings.push_back(std::move(each.finding));
  return findings;
}

void CheckRun::checkFiles(const Importer &importer) {
  const std::vector<std::string> lookAlikes = findLookAlikes(dir);
  if (importer.getSymbols().empty() && !symbolsFailed) {
    std::string message = "no symbol file (*.sym.json): the import makes a cell without symbols";
    if (!lookAlikes.empty()) {
      message += "; " + joinWords(lookAlikes) + (lookAlikes.size() == 1 ? " looks" : " look") +
                 (lookAlikes.size() == 1 ? " like a misnamed one" : " like misnamed ones");
    }
    add(0, dir, 0, Severity::Error, "no-symbol-files", message);
  } else {
    for (const std::string &name : lookAlikes) {
      add(0, ToolPaths::join(dir, name), 0, Severity::Warning, "misnamed-symbol-file",
          "looks like a symbol file but is not named *.sym.json: the import does not read it");
    }
  }
  // A map file that is there but cannot be opened, or that the driver refused to read (a
  // directory by the cell's name), is told as unreadable, not as missing.
  const bool mapUnopened = std::any_of(
      importer.getMessages().begin(), importer.getMessages().end(), [](const Importer::Message &m) {
        return !m.fromHost &&
               ((m.group == "kx" && m.number == "1") || (m.group == "qlx" && m.number == "412"));
      });
  if (!importer.hasMapFile() && !explicitMap && !mapUnopened) {
    std::string message = "no map file " + cell + ".map: the import makes no electrical part";
    std::vector<std::string> others = findMapFiles(dir);
    if (!others.empty()) {
      message +=
          "; " + joinWords(others) +
          (others.size() == 1 ? " is named after another cell" : " are named after other cells") +
          " (the map file takes the cell's name, or give --map)";
    }
    add(kAfterMapOrder, dir, 0, Severity::Warning, "no-map-file", message);
  }
}

void CheckRun::checkPins(const Importer &importer) {
  const std::vector<Importer::Symbol> &symbols = importer.getSymbols();
  for (std::size_t s = 0; s < symbols.size(); ++s) {
    const Importer::Symbol &symbol = symbols[s];
    const std::string file = ToolPaths::join(dir, symbol.name + ".sym.json");
    // The first pin at each place: a symbol of 10,000 pins is not searched once per pin.
    std::map<std::pair<double, double>, std::size_t> firstAt;
    const bool stepKnown = symbol.unitsPerGrid > 0.0 && std::isfinite(symbol.unitsPerGrid);
    // The import reads a symbol without a step at one unit per step.
    const double unitsPerGrid = stepKnown ? symbol.unitsPerGrid : 1.0;
    for (std::size_t p = 0; p < symbol.pins.size(); ++p) {
      const Importer::Pin &pin = symbol.pins[p];
      if (!pin.named) {
        add(pin.order, file, 0, Severity::Error, "pin-without-name",
            "pin " + pin.handle + " at " + place(pin.x, pin.y) +
                " has no PIN property: the import drops it" +
                (pin.propertyNames.empty()
                     ? std::string(" (it has no properties)")
                     : " (its properties: " + joinWords(pin.propertyNames) + ")"));
      }
      // A place that is no number meets no other.
      const bool comparable = !std::isnan(pin.x) && !std::isnan(pin.y);
      const auto placed = comparable ? firstAt.emplace(std::make_pair(pin.x, pin.y), p)
                                     : std::make_pair(firstAt.end(), true);
      if (!placed.second) {
        const Importer::Pin &other = symbol.pins[placed.first->second];
        add(pin.order, file, 0, Severity::Warning, "stacked-pins",
            pinName(pin) + " is at " + place(pin.x, pin.y) + ", where " + pinName(other) +
                " is: their nets meet");
      }
      if (pin.named && pin.typeOverridden) {
        if (TqUtil::getPinTypeFromText(KxString(pin.hostType.c_str()), TqDomainModel, false) < 0) {
          add(pin.order, file, 0, Severity::Warning, "unknown-pin-type",
              pinName(pin) + " has KTR_MENTOR_SYM_PORT_TYPE \"" + pin.hostType +
                  "\", which is no host pin type (UNSPEC, INPUT, OUTPUT, BIDIR, ...): the port " +
                  "is UNSPEC");
        }
      } else if (pin.named && pin.typed) {
        KxString translated;
        if (!TqUtil::getTranslatedPinType("MentorPinType", KxString(pin.type.c_str()), translated,
                                          false)) {
          add(pin.order, file, 0, Severity::Warning, "unknown-pin-type",
              pinName(pin) + " has PINTYPE \"" + pin.type + "\", which the host does not " +
                  "translate (IN, OUT, IXO): the port is UNSPEC");
        }
      }
      if (!isOnHostGrid(pin.x, unitsPerGrid) || !isOnHostGrid(pin.y, unitsPerGrid)) {
        add(pin.order, file, 0, Severity::Warning, "off-grid-pin",
            pinName(pin) + " is at " + place(pin.x, pin.y) + ", not a whole number of grid " +
                "steps of " + number(unitsPerGrid) + " (units_per_grid): its net ends off the " +
                "host's grid");
      }
    }
  }
}

CheckRun::MessagePlace CheckRun::placeOf(const Importer &importer,
                                         const Importer::Message &message) const {
  const std::vector<Importer::Symbol> &symbols = importer.getSymbols();
  const bool inSymbol = message.mapLine < 0 && message.symbol >= 0 && message.item != "map file";
  const std::string file =
      inSymbol ? ToolPaths::join(
                     dir, symbols[static_cast<std::size_t>(message.symbol)].name + ".sym.json")
               : dir;
  const Importer::Pin *pin = nullptr;
  if (inSymbol && message.pin >= 0) {
    pin = &symbols[static_cast<std::size_t>(message.symbol)]
               .pins[static_cast<std::size_t>(message.pin)];
  }
  return MessagePlace{keyOf(message), file, pin};
}

void CheckRun::checkMessages(const Importer &importer) {
  for (const Importer::Message &message : importer.getMessages()) {
    const MessagePlace at = placeOf(importer, message);
    // Map lines are judged with their line numbers; the unreadable lines come from there too.
    if (message.mapLine >= 0 || at.key == "qlx 385") continue;
    if (checkReadMessage(importer, message, at) || checkLimitMessage(message, at)) continue;
    checkHostMessage(importer, message, at);
  }
}

bool CheckRun::checkReadMessage(const Importer &importer, const Importer::Message &message,
                                const MessagePlace &at) {
  if (at.key == "qlx 376") {
    // A symbol the library cannot read fails every later call on it: its first is the cause.
    if (!unreadable.insert(message.symbol).second) return true;
    add(message.order, at.file, 0, Severity::Error,
        message.symbol >= 0 ? "unreadable-symbol" : "read-error",
        vendorReason(message.text) +
            (importer.hasMapFile() ? "; the map file's ports are not checked" : ""));
  } else if (at.key == "kx 1") {
    add(kMapOrder, mapPath, 0, Severity::Error, "unreadable-map-file", trimmed(message.text));
  } else if (at.key == "qlx 412") {
    add(kMapOrder, mapPath, 0, Severity::Error, "unreadable-map-file",
        "the map file cannot be read: " + message.args[1] + "; the import fails");
  } else if (at.key == "qlx 406") {
    add(message.order, at.file, 0, Severity::Warning, "unread-item",
        "items of a kind the import does not read, " + message.args[1] +
            " of them (the first of type " + message.args[2] + "): the import leaves them out");
  } else if (at.key == "qlx 407") {
    add(message.order, at.file, 0, Severity::Warning, "dot-style-not-drawn",
        "the dots have the set-up style " + message.args[1] +
            ", for which the host has no shape (only 0, a square, and 1, a circle): the import "
            "leaves every dot of the symbol out");
  } else if (at.key == "qlx 408") {
    add(message.order, at.file, 0, Severity::Warning, "shape-words-dropped",
        "a " + message.args[1] +
            " has attr1 or attr2 other than 0: the host keeps no such words, the import leaves "
            "them out (and those of the symbol's other polygons and rectangles)");
  } else {
    return false;
  }
  return true;
}

bool CheckRun::checkLimitMessage(const Importer::Message &message, const MessagePlace &at) {
  const Importer::Pin *pin = at.pin;
  if (at.key == "qlx 383") {
    std::string what = message.item;
    if (pin != nullptr) {
      what = pin->fullTexts.empty() ? pinName(*pin)
                                    : joinWords(pin->fullTexts) + " of " + pinName(*pin);
    }
    add(message.order, at.file, 0, Severity::Warning, "text-too-long",
        "a text of " + what + " is " + message.args[0] + " bytes: the import cuts it to its " +
            "first " + message.args[1] + " (a record holds 1023)");
  } else if (at.key == "qlx 378") {
    add(message.order, at.file, 0, Severity::Warning, "too-many-points",
        "a " + message.item + " has " + message.args[0] + " points: the import keeps the first " +
            message.args[1]);
  } else if (at.key == "qlx 379") {
    add(message.order, at.file, 0, Severity::Warning, "too-many-pin-properties",
        (pin != nullptr ? pinName(*pin) : std::string("a pin")) + " has more than " +
            message.args[1] + " properties: the import reads the first " + message.args[1]);
  } else if (at.key == "qlx 386") {
    add(message.order, at.file, 0, Severity::Warning, "no-grid-step",
        "no positive coord.units_per_grid: the import reads the symbol at one unit per grid "
        "step");
  } else if (at.key == "qlx 387") {
    add(message.order, at.file, 0, Severity::Warning, "coordinates-clamped", trimmed(message.text));
  } else {
    return false;
  }
  return true;
}

void CheckRun::checkHostMessage(const Importer &importer, const Importer::Message &message,
                                const MessagePlace &at) {
  const Importer::Pin *pin = at.pin;
  if (at.key == "tqdm 102" && pin != nullptr) {
    std::string first;
    for (const Importer::Pin &other :
         importer.getSymbols()[static_cast<std::size_t>(message.symbol)].pins) {
      if (other.port != nullptr && message.args[2] == other.port->getName()->c_str()) {
        first = pinName(other);
        break;
      }
    }
    add(message.order, at.file, 0, Severity::Error, "duplicate-pin-name",
        pinName(*pin) + " has the name of " + (first.empty() ? "another pin" : first) + " (port " +
            message.args[2] + "): the host refuses a second port of one name, " +
            "and the import leaves the pin out");
  } else if (at.key == "tqdm 103" && pin != nullptr && pin->named && !pin->name.empty()) {
    // The port has its name: the refusal is of a property without one, which fails the import.
    add(message.order, at.file, 0, Severity::Error, "import-refused",
        pinName(*pin) + " has a property without a name: the host refuses it (" + at.key + ": " +
            trimmed(message.text) + "), and the import fails");
  } else if (at.key == "tqdm 103" && pin != nullptr) {
    add(message.order, at.file, 0, Severity::Error, "pin-without-name",
        "pin " + pin->handle + " at " + place(pin->x, pin->y) +
            " has an empty PIN property: the host refuses a port without a name, and the "
            "import leaves the pin out");
  } else {
    add(message.order, at.file, 0, Severity::Error,
        message.fromHost ? "import-refused" : "read-error", at.key + ": " + trimmed(message.text));
  }
}

void CheckRun::checkMapLines(const Importer &importer) {
  for (const Importer::Message &message : importer.getMessages()) {
    if (!message.fromHost && message.group == "qlx" && message.number == "385") {
      notTextLines.insert(std::atoi(message.args[1].c_str()));
    }
  }
  const std::vector<Importer::MapLine> &handed = importer.getMapLines();
  messagesOfLine.assign(handed.size(), {});
  for (const Importer::Message &message : importer.getMessages()) {
    if (message.mapLine >= 0 && static_cast<std::size_t>(message.mapLine) < handed.size()) {
      messagesOfLine[static_cast<std::size_t>(message.mapLine)].push_back(&message);
    }
  }
  std::vector<std::string> raw = readLines(mapPath);
  // The driver hands over a line as it reads it, but for a tab, which it takes as a blank; a
  // line it does not hand over is one it skips for its text, wherever it stands. So the lines
  // handed over are found in order among the file's.
  std::vector<int> lineOf(handed.size(), 0);
  std::vector<bool> taken(raw.size(), false);
  std::size_t next = 0;
  for (std::size_t i = 0; i < raw.size() && next < handed.size(); ++i) {
    std::string text = raw[i];
    std::replace(text.begin(), text.end(), '\t', ' ');
    if (text != handed[next].text) continue;
    lineOf[next++] = static_cast<int>(i) + 1;
    taken[i] = true;
  }
  if (next < handed.size()) {
    // The file changed since the read: judge the lines handed over, without their numbers.
    for (std::size_t k = 0; k < handed.size(); ++k) checkMapLine(importer, k, 0);
    return;
  }
  std::size_t k = 0;
  for (std::size_t i = 0; i < raw.size(); ++i) {
    const int line = static_cast<int>(i) + 1;
    if (taken[i]) {
      checkMapLine(importer, k++, line);
      const std::string quoted = findQuotedBlank(raw[i]);
      if (!quoted.empty()) {
        add(kMapOrder + line, mapPath, line, Severity::Warning, "map-blank-in-quotes",
            "the quotes do not keep " + quoted +
                " one name: the import deletes them and splits it at the blank");
      }
      continue;
    }
    const std::string word = firstWord(raw[i]);
    if (notTextLines.count(line)) {
      add(kMapOrder + line, mapPath, line, Severity::Warning, "map-line-not-text",
          "the line is not UTF-8 text or holds a NUL byte: the import leaves it out");
    } else if (!word.empty() && word[0] != '#' && !isKeyword(word)) {
      add(kMapOrder + line, mapPath, line, Severity::Error, "map-unknown-keyword",
          "\"" + word +
              "\" is no keyword (SYMBOL, PIN, PINSET, POWER, NC) and no comment (#): the import "
              "leaves the line out");
    }
  }
}

void CheckRun::checkMapLine(const Importer &importer, std::size_t index, int line) {
  const Importer::MapLine &mapLine = importer.getMapLines()[index];
  const MapLineFields split(mapLine.text);
  const std::vector<std::string> &fields = split.all();
  const int order = kMapOrder + line;
  checkMapLineFields(mapLine, fields, index, order, line);
  checkPackagePin(mapLine, fields, order, line);
  checkMapLineMessages(index, fields, order, line);
  if (mapLine.kind == Importer::LineKind::Symbol) functionSymbols.noteSymbolLine(fields, line);
}

void CheckRun::checkMapLineFields(const Importer::MapLine &mapLine,
                                  const std::vector<std::string> &fields, std::size_t index,
                                  int order, int line) {
  std::string keyword = fields.empty() ? std::string() : fields[0];
  for (char &c : keyword) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  switch (mapLine.kind) {
    case Importer::LineKind::Symbol:
      if (fields.size() >= 2) numberedSymbolSeen = true;
      break;
    case Importer::LineKind::Pinset:
      add(order, mapPath, line, Severity::Warning, "map-pinset-line",
          "the host holds no pin sets: the import leaves the PINSET line out");
      break;
    case Importer::LineKind::Pin:
      if (fields.size() < 2) {
        add(order, mapPath, line, Severity::Error, "map-missing-pin-number",
            "the PIN line names neither a port nor a pin number");
        incompleteLines.insert(index);
      } else if (fields.size() < 3) {
        add(order, mapPath, line, Severity::Error, "map-missing-pin-number",
            "the PIN line of port " + fields[1] +
                " names no pin number: the import maps it to an empty pin");
        incompleteLines.insert(index);
      }
      if (fields.size() >= 4 && !isPlainNumber(fields[3])) {
        add(order, mapPath, line, Severity::Warning, "map-pin-group-not-number",
            "the pin group " + fields[3] + " is no plain whole number: the import keeps it as " +
                "text, the export writes it back as " + std::to_string(leadingNumber(fields[3])));
      }
      checkExtraFields(mapLine, fields, 4, keyword, order, line);
      break;
    case Importer::LineKind::Power:
      if (fields.size() < 3) {
        add(order, mapPath, line, Severity::Error, "map-missing-pin-number",
            "the " + keyword + " line names no pin number" +
                (fields.size() < 2 ? std::string(" and no signal") : std::string()));
        incompleteLines.insert(index);
      }
      checkExtraFields(mapLine, fields, 3, keyword, order, line);
      break;
  }
}

void CheckRun::checkPackagePin(const Importer::MapLine &mapLine,
                               const std::vector<std::string> &fields, int order, int line) {
  if (mapLine.kind == Importer::LineKind::Symbol || mapLine.kind == Importer::LineKind::Pinset ||
      fields.size() < 3) {
    return;
  }
  const std::string &pin = fields[2];
  const auto first = packagePins.find(pin);
  if (first != packagePins.end()) {
    add(order, mapPath, line, Severity::Error, "map-duplicate-pin",
        "pin " + pin + " is mapped again (first on line " + std::to_string(first->second) +
            "): one package pin takes one signal");
  } else {
    packagePins[pin] = line;
  }
}

void CheckRun::checkMapLineMessages(std::size_t index, const std::vector<std::string> &fields,
                                    int order, int line) {
  for (const Importer::Message *each : messagesOfLine[index]) {
    const Importer::Message &message = *each;
    const std::string key = keyOf(message);
    if (key == "tqdm 104") {
      if (!numberedSymbolSeen) {
        add(order, mapPath, line, Severity::Error, "map-pin-before-symbol",
            "the PIN line stands before any SYMBOL line with a number: the host refuses it");
      } else {
        add(order, mapPath, line, Severity::Error, "map-bad-symbol-number",
            "the SYMBOL line above gives this PIN line the symbol index " + message.args[2] +
                ", which the host refuses (SYMBOL numbers count from 1)");
      }
    } else if (key == "tqdm 105") {
      if (incompleteLines.count(index) || symbolsFailed) continue;
      const std::string hostName = message.args[1];
      add(order, mapPath, line, Severity::Error, "map-unknown-port",
          "no symbol of the cell has the port " + fields[1] +
              (hostName != fields[1] ? " (" + hostName + " in the host)" : std::string()) +
              ": the host refuses the line");
    } else if (key == "tqdm 103" && incompleteLines.count(index)) {
      continue;
    } else if (key == "qlx 409" || key == "qlx 410") {
      continue;  // the import tells the first line of a kind; each line is judged above
    } else if (key == "qlx 416" || key == "qlx 417") {
      add(order, mapPath, line, Severity::Warning, "map-symbol-number-out-of-range",
          key + ": " + trimmed(message.text));
    } else if (key != "qlx 385") {
      add(order, mapPath, line, message.fromHost ? Severity::Error : Severity::Warning,
          message.fromHost ? "import-refused" : "read-error", key + ": " + trimmed(message.text));
    }
  }
}

void CheckRun::checkExtraFields(const Importer::MapLine &mapLine,
                                const std::vector<std::string> &fields, std::size_t held,
                                const std::string &keyword, int order, int line) {
  // A blank in quotes is the cause of the fields it makes, and is told as such.
  if (fields.size() <= held || !findQuotedBlank(mapLine.text).empty()) return;
  std::string extra;
  for (std::size_t i = held; i < fields.size(); ++i)
    extra += (extra.empty() ? "" : " ") + fields[i];
  add(order, mapPath, line, Severity::Warning, "map-extra-fields",
      "a " + keyword + " line holds " + std::to_string(held) + " fields: the import reads past \"" +
          extra + "\"");
}

void CheckRun::checkFunctionSymbols(const Importer &importer, TqLibDMPI &dmpi) {
  TqLibrary *library = dmpi.getCurrentLibrary();
  TqCell *hostCell = library != nullptr ? library->findCell(cell.c_str()) : nullptr;
  TqPartElectrical *part = hostCell != nullptr ? hostCell->findPart(cell.c_str()) : nullptr;
  if (part == nullptr) return;
  for (const auto &told : functionSymbols.judge(*hostCell, *part, importer.getSymbols())) {
    add(kMapOrder + told.first, mapPath, told.first, Severity::Warning,
        "map-function-over-two-symbols", told.second);
  }
}

void CheckRun::checkUnmappedPorts(const Importer &importer, TqLibDMPI &dmpi) {
  TqLibrary *library = dmpi.getCurrentLibrary();
  TqCell *hostCell = library != nullptr ? library->findCell(cell.c_str()) : nullptr;
  TqPartElectrical *part = hostCell != nullptr ? hostCell->findPart(cell.c_str()) : nullptr;
  if (part == nullptr) return;
  // The names the part maps, each once: a cell of 10,000 pins is not searched once per pin.
  std::unordered_set<std::string> mappedNames;
  for (int i = 0; i < part->getGlobalPortMapCount(); ++i) {
    mappedNames.insert(part->getGlobalPortMapAt(i)->getPortName()->c_str());
  }
  for (int i = 0; i < part->getPortMapCount(); ++i) {
    mappedNames.insert(part->getPortMapAt(i)->getPortName()->c_str());
  }

  for (const Importer::Symbol &symbol : importer.getSymbols()) {
    if (symbol.hostSymbol == nullptr) continue;
    for (const Importer::Pin &pin : symbol.pins) {
      if (pin.port == nullptr) continue;
      if (mappedNames.count(pin.port->getName()->c_str()) > 0) continue;
      // A bus no line maps whole: the bits its lines map.
      std::set<int> bits;
      for (int i = 0; i < part->getPortMapCount() && pin.port->isBus(); ++i) {
        const KxString &mapped = *part->getPortMapAt(i)->getPortName();
        if (symbol.hostSymbol->findPortHolding(mapped.c_str()) != pin.port) continue;
        KxString base;
        int first = 0;
        int last = 0;
        TqStrategyPort::parsePortName(mapped, base, nullptr, &first, &last);
        for (int bit = std::min(first, last); bit <= std::max(first, last); ++bit) {
          bits.insert(bit);
          if (bits.size() > static_cast<std::size_t>(kWidestBusChecked)) break;
        }
      }
      std::vector<int> missing;
      if (pin.port->isBus()) {
        const auto *bus = static_cast<const TqPortBundled *>(pin.port);
        const int low = std::min(bus->getFirstIndex(), bus->getLastIndex());
        const int high = std::max(bus->getFirstIndex(), bus->getLastIndex());
        if (high - low < kWidestBusChecked) {
          for (int bit = low; bit <= high; ++bit) {
            if (!bits.count(bit)) missing.push_back(bit);
          }
        } else if (bits.empty()) {
          missing.push_back(low);
        }
        if (missing.empty()) continue;
        if (!bits.empty()) {
          add(kAfterMapOrder, mapPath, 0, Severity::Warning, "map-unmapped-port",
              "no PIN line maps " + std::string(missing.size() == 1 ? "bit " : "bits ") +
                  describeBits(missing) + " of " + pinName(pin) + " of symbol " + symbol.name);
          continue;
        }
      }
      add(kAfterMapOrder, mapPath, 0, Severity::Warning, "map-unmapped-port",
          "no PIN line maps " + pinName(pin) + " of symbol " + symbol.name +
              ": the part has no package pin for it");
    }
  }
}

}  // namespace

std::vector<CheckFinding> ComponentChecker::check(const std::string &componentDir,
                                                  const std::string &cellName,
                                                  const std::string &mapFile) {
  CheckRun run(componentDir, cellName, mapFile);
  return run.run();
}

std::vector<CheckFinding> ComponentChecker::judge(const CheckingImporter &importer, TqLibDMPI &dmpi,
                                                  const KxStatus &status,
                                                  const std::string &componentDir,
                                                  const std::string &cellName,
                                                  const std::string &mapFile) {
  return CheckRun(componentDir, cellName, mapFile).judge(importer, dmpi, status, std::string());
}

int ComponentChecker::count(const std::vector<CheckFinding> &findings,
                            CheckFinding::Severity severity) {
  return static_cast<int>(std::count_if(
      findings.begin(), findings.end(),
      [severity](const CheckFinding &finding) { return finding.severity == severity; }));
}

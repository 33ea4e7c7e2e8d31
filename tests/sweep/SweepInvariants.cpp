/*
 * Judges one generated component by importing it into an in-memory library and comparing the
 * resulting cell with what the generator meant. Judgement runs the stages in order: ports, port
 * maps, signals, then, after a successful import, an export that is imported again and compared on
 * the host side and the vendor side. Along the way the stages collect places where the import lost
 * something. The check is judged last, because its findings must match those collected places.
 * Broken rules become violations in a list rather than stopping the run.
 */
#include "SweepInvariants.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

#include "CheckFinding.h"
#include "ComponentChecker.h"
#include "ComponentExport.h"
#include "ComponentImport.h"
#include "KxMessage.h"
#include "KxStatus.h"
#include "LibraryDiff.h"
#include "LibraryStore.h"
#include "RoundtripJob.h"
#include "ScratchFiles.h"
#include "ToolError.h"
#include "TqCell.h"
#include "TqGraphic.h"
#include "TqPort.h"
#include "TqSymbol.h"
#include "TqUtil.h"
#include "VendorDiff.h"

using nlohmann::json;
namespace fs = std::filesystem;

namespace {

// The stores here are created under this name, and the same name is passed to the import and the
// export, so both work on the library just created.
const char *const kLibrary = "sweep";

// Joins the texts with " | " for use in a violation's detail; a status without messages gives an
// empty string.
std::string messagesOf(const KxStatus &status) {
  std::string texts;
  for (int i = 0; i < status.getMessageCount(); ++i) {
    if (!texts.empty()) texts += " | ";
    texts += status.getMessage(i)->getText().c_str();
  }
  return texts;
}

int messageCount(const KxStatus &status) { return status.getMessageCount(); }

using test_support::readFile;
using test_support::writeFile;

// Turns a pin type name into the host's number, the form in which the dumped cell gives pin_type,
// so the two can be compared directly.
int hostPinType(const std::string &name) {
  return TqUtil::getPinTypeFromText(KxString(name.c_str()), TqDomainModel, true);
}

// The map file's fields as the import splits them: tabs are blanks, quotes go.
std::vector<std::string> fieldsOf(std::string line) {
  std::replace(line.begin(), line.end(), '\t', ' ');
  if (!line.empty() && line.back() == '\r') line.pop_back();
  line.erase(std::remove(line.begin(), line.end(), '"'), line.end());
  std::vector<std::string> fields;
  // Quotes are gone before the split, so a quoted value with a blank inside becomes two fields. A
  // line holding PIN, a tab, "A(3:0)" in quotes and 12 gives the three fields PIN, A(3:0) and 12.
  std::istringstream words(line);
  for (std::string word; words >> word;) fields.push_back(word);
  return fields;
}

// Whether a vendor map line's port is a written pin: its name, or a bit or sub-range of a bus
// pin of the same base and tail.
bool namesPin(const std::string &port, const std::set<std::string> &pins) {
  // An exact match covers scalar pins and whole buses; only a port with a bracketed part goes on
  // to the comparison of ranges.
  if (pins.count(port)) return true;
  const std::size_t open = port.find('(');
  const std::size_t close = port.find(')', open == std::string::npos ? 0 : open);
  if (open == std::string::npos || close == std::string::npos) return false;
  // Reads "7:4" as low 4 and high 7, whichever way round it is written, and a single bit "3" as
  // low 3 and high 3.
  auto range = [](const std::string &inner, int &low, int &high) {
    const std::size_t colon = inner.find(':');
    char *end = nullptr;
    low = static_cast<int>(std::strtol(inner.c_str(), &end, 10));
    high = colon == std::string::npos
               ? low
               : static_cast<int>(std::strtol(inner.c_str() + colon + 1, nullptr, 10));
    if (low > high) std::swap(low, high);
  };
  int low = 0;
  int high = 0;
  range(port.substr(open + 1, close - open - 1), low, high);
  for (const std::string &pin : pins) {
    const std::size_t pinOpen = pin.find('(');
    const std::size_t pinClose = pin.find(')', pinOpen == std::string::npos ? 0 : pinOpen);
    if (pinOpen == std::string::npos || pinClose == std::string::npos) continue;
    // The base is the text before the bracket and the tail starts at the closing one. Port D(3:2)X
    // against pin D(7:0)X has the base D and the tail )X in common, and 2 to 3 lies within 0 to 7,
    // so it matches; D(8)X fails on the range and E(3)X on the base.
    if (pin.compare(0, pinOpen, port, 0, open) != 0 || pin.substr(pinClose) != port.substr(close))
      continue;
    int pinLow = 0;
    int pinHigh = 0;
    range(pin.substr(pinOpen + 1, pinClose - pinOpen - 1), pinLow, pinHigh);
    if (low >= pinLow && high <= pinHigh) return true;
  }
  return false;
}

// Holds the state of judging one component. The stages add to expected and mayName as they go and
// judgeCheck reads both, so it has to run after the others.
class Judgement {
 public:
  Judgement(const SweepComponent &c, const std::string &componentDir, const std::string &scratchDir)
      : component(c), dir(componentDir), scratch(scratchDir) {}
  std::vector<SweepInvariants::Violation> run();

 private:
  // Records the violation and returns, so the caller decides whether to go on. The kind should
  // read the same for different components; names, lines and values belong in the detail.
  void fail(const std::string &invariant, const std::string &kind, const std::string &detail) {
    violations.push_back({invariant, kind, detail});
  }
  // A place the check must name, seen in what the import did.
  void observed(const std::string &file, int line, const std::string &why) {
    expected.push_back({file, line, why});
  }
  // A place the check may name: a follow-on of something it names elsewhere.
  void allowed(const std::string &file, int line) { mayName.push_back({file, line, ""}); }
  void judgePorts(const json &dump);
  void judgePortMaps(TqCell &cell, const json &dump);
  void judgeSignals(const json &dump);
  void judgeRoundTrip(LibraryStore &first, const json &dump);
  void judgeCheck(bool imported);
  std::string hostNameOfPin(const std::string &spelling);

  // A reference, not a copy: the component must outlive the Judgement.
  const SweepComponent &component;
  const std::string dir;
  const std::string scratch;
  // Starts as the generator's own list and grows through observed. A place in it without a
  // matching finding is a violation.
  std::vector<SweepComponent::Expected> expected;
  // Only excuses findings: a place listed here may go unnamed by the check without a violation.
  std::vector<SweepComponent::Expected> mayName;
  std::vector<SweepInvariants::Violation> violations;
  // Host name by spelling, filled on the first call of hostNameOfPin.
  std::map<std::string, std::string> probed;
  bool probedAll = false;
};

// The host name the import gives a pin of that spelling: a component of one symbol holding a
// pin of every signal's spelling, imported once.
std::string Judgement::hostNameOfPin(const std::string &spelling) {
  if (!probedAll) {
    // Set before the import, so a probe that yields nothing is not repeated for the next signal.
    probedAll = true;
    const std::string probeDir = scratch + "/probe/probe";
    fs::create_directories(probeDir);
    std::vector<std::string> spellings;
    json items = json::array();
    for (const SweepComponent::Signal &signal : component.signals) {
      // A no-connect signal is compared with the host's internal NC name in judgeSignals and needs
      // no probe.
      if (signal.noConnect) continue;
      spellings.push_back(signal.spelling);
      // The index doubles as the x position, so no two pins share a place: the first is P1 at 0,0
      // and the second P2 at 1,0.
      const int at = static_cast<int>(items.size());
      items.push_back(
          {{"pin",
            {{"handle", "P" + std::to_string(at + 1)},
             {"at", {at, 0}},
             {"properties", json::array({{{"name", "PIN"}, {"value", signal.spelling}}})}}}});
    }
    json symbol = {{"format", "ddp-symbol"},
                   {"version", 1},
                   {"coord", {{"text", "inch"}, {"value", 0.0}, {"units_per_grid", 1.0}}},
                   {"items", items}};
    writeFile(probeDir + "/p.sym.json", symbol.dump(2));
    LibraryStore store("");
    store.createInMemory(kLibrary);
    KxStatus status;
    // The result is not tested here. If no cell with a symbol comes out, probed stays empty and
    // the lookup below returns an empty name.
    ComponentImport::importComponent(store.getDmpi(), kLibrary, probeDir, "probe", "", status);
    const json cell = store.dumpCell("probe");
    if (cell.is_object() && !cell["symbols"].empty()) {
      const json &ports = cell["symbols"][0]["ports"];
      // Ports are matched to spellings by position, which relies on the import keeping the pins in
      // file order. A spelling used by several signals appears several times, and the last port's
      // name stands.
      for (std::size_t i = 0; i < ports.size() && i < spellings.size(); ++i)
        probed[spellings[i]] = ports[i]["name"].get<std::string>();
    }
  }
  const auto found = probed.find(spelling);
  // An empty string means that the name is unknown; judgeSignals then leaves the signal's name
  // unjudged.
  return found != probed.end() ? found->second : std::string();
}

// The port's type is the one its PINTYPE or override asks for; a hidden name stays hidden.
void Judgement::judgePorts(const json &dump) {
  const json &symbols = dump["symbols"];
  // Symbols are paired by index below, so with another count nothing further could be compared
  // reliably.
  if (symbols.size() != component.symbols.size()) {
    fail("map lines", "the import made another number of symbols than the component has",
         std::to_string(symbols.size()) + " of " + std::to_string(component.symbols.size()));
    return;
  }
  for (std::size_t s = 0; s < component.symbols.size(); ++s) {
    const SweepComponent::Symbol &symbol = component.symbols[s];
    const json &ports = symbols[s]["ports"];
    if (ports.size() != symbol.pins.size()) {
      // A differing port count is no violation in itself: it becomes a place the check has to
      // name. The symbol's remaining comparisons are skipped, since pins and ports no longer pair
      // by index.
      observed(symbol.file, 0,
               "pins the import dropped: " + std::to_string(ports.size()) + " ports of " +
                   std::to_string(symbol.pins.size()) + " pins");
      continue;
    }
    for (std::size_t p = 0; p < ports.size(); ++p) {
      const SweepComponent::Pin &pin = symbol.pins[p];
      const int wanted = hostPinType(pin.hostType);
      if (ports[p]["pin_type"].get<int>() != wanted) {
        fail("pin types", "a port's type is not the one its pin type property asks for",
             symbol.file + " pin " + pin.spelling + ": " + ports[p]["pin_type"].dump() + ", not " +
                 std::to_string(wanted) + " (" + pin.hostType + ")");
      }
      // A port without a name_visible entry counts as showing its name.
      if (pin.nameHidden && ports[p].value("name_visible", true)) {
        observed(symbol.file, 0, "a hidden PIN whose port's name shows: " + pin.spelling);
      }
    }
    const json &graphics = symbols[s]["graphics"];
    // Only a shortfall counts; more graphics than elements passes. Mirroring is looked at only
    // without a shortfall, because texts are matched by their order and a dropped one would shift
    // those after it.
    if (static_cast<int>(graphics.size()) < symbol.elements) {
      observed(symbol.file, 0,
               "elements the import dropped: " + std::to_string(graphics.size()) + " graphics of " +
                   std::to_string(symbol.elements) + " elements");
    } else {
      std::size_t texts = 0;
      for (const json &graphic : graphics) {
        if (graphic.value("kind", "") != "text") continue;
        // With textMirrored holding false, true, only the second text is tested, and if it comes
        // back unmirrored it is reported as text 2. A text mirrored without being asked to is not
        // reported.
        if (texts < symbol.textMirrored.size() && symbol.textMirrored[texts] &&
            !graphic.value("mirrored", false)) {
          observed(symbol.file, 0,
                   "a text's mirroring the import dropped: text " + std::to_string(texts + 1));
        }
        ++texts;
      }
    }
  }
}

// Every port map names a port a symbol holds, with that port's type; every PIN line gives one.
void Judgement::judgePortMaps(TqCell &cell, const json &dump) {
  const std::string mapFile = component.mapFileName();
  // The part made from the map file is the one named after the cell; it stays null if the dump has
  // none.
  const json *part = nullptr;
  for (const json &candidate : dump["parts"])
    if (candidate["name"] == component.cell) part = &candidate;
  if (part == nullptr) {
    // A missing part matters only if the map file has lines that should have filled it.
    if (!component.mapPins.empty() || !component.signals.empty())
      fail("map lines", "the import made no part of the map file", component.cell);
    return;
  }
  const json &symbols = dump["symbols"];
  // Looks for the port's full name and gives -1 if the symbol has none. A bit of a bus has to be
  // resolved to the port that holds it first, as holderName is below.
  auto typeOf = [&](int s, const std::string &name) -> int {
    for (const json &port : symbols[static_cast<std::size_t>(s)]["ports"])
      if (port["name"] == name) return port["pin_type"].get<int>();
    return -1;
  };
  const json &maps = (*part)["port_maps"];
  // The first port map not yet claimed by a PIN line. Lines and maps are walked in step, so it
  // only moves forward.
  std::size_t next = 0;
  for (const SweepComponent::MapPin &line : component.mapPins) {
    const std::string place =
        mapFile + ":" + std::to_string(line.line) + " (" + line.spelling + ")";
    if (next >= maps.size()) {
      fail("map lines", "a PIN line gives no port map", place);
      observed(mapFile, line.line, "a PIN line that gave no port map");
      // Its port is then left without a package pin.
      allowed(mapFile, 0);
      continue;
    }
    if (maps[next]["pin"].get<std::string>() != line.packagePin) {
      // Lines and port maps no longer pair up; look for this line's own map.
      bool found = false;
      for (std::size_t k = next; k < maps.size() && !found; ++k) {
        if (maps[k]["pin"].get<std::string>() == line.packagePin) {
          // Maps jumped over belong to no line. With maps for 1, 9, 2 and lines for 1, 2, the map
          // for 9 is reported here and pairing resumes at the map for 2.
          for (std::size_t skipped = next; skipped < k; ++skipped) {
            fail("map lines", "a port map of no PIN line", maps[skipped].dump());
          }
          next = k;
          found = true;
        }
      }
      if (!found) {
        fail("map lines", "a PIN line gives no port map", place);
        observed(mapFile, line.line, "a PIN line that gave no port map");
        allowed(mapFile, 0);
        continue;
      }
    }
    const json &paired = maps[next++];
    const std::string name = paired["port"].get<std::string>();
    // Every symbol that holds the name, as the host finds it.
    std::vector<int> holders;
    // The port found may bear another name than the one asked for, so its own name is fetched
    // again before its type is looked up.
    for (int s = 0; s < cell.getSymbolCount(); ++s)
      if (cell.getSymbolAt(s)->findPortHolding(name.c_str()) != nullptr) holders.push_back(s);
    if (holders.empty()) {
      fail("map lines", "a port map names no port of a symbol of the cell", place + " -> " + name);
      continue;
    }
    TqSymbol *own = line.symbol < cell.getSymbolCount() ? cell.getSymbolAt(line.symbol) : nullptr;
    TqPort *holder = own != nullptr ? own->findPortHolding(name.c_str()) : nullptr;
    // The generator's pin index is good only while the symbol has as many ports as pins, since a
    // dropped pin would shift the later ones. Otherwise meant stays null and the line is not held
    // to a particular port.
    TqPort *meant =
        own != nullptr && line.pin < own->getPortCount() &&
                own->getPortCount() ==
                    static_cast<int>(
                        component.symbols[static_cast<std::size_t>(line.symbol)].pins.size())
            ? own->getPortAt(line.pin)
            : nullptr;
    if (meant != nullptr && holder != meant) {
      fail("map lines", "a PIN line maps another port than the pin it names",
           place + " -> " + name + ", not " + meant->getName()->c_str());
      // The pin it names is left without a package pin.
      allowed(mapFile, 0);
      continue;
    }
    // The first holder is used only when the line's own symbol does not hold the name and meant is
    // null; with meant set, that case has already been reported above.
    const int s = holder != nullptr ? line.symbol : holders.front();
    const std::string holderName =
        holder != nullptr ? holder->getName()->c_str()
                          : cell.getSymbolAt(s)->findPortHolding(name.c_str())->getName()->c_str();
    const int portType = typeOf(s, holderName);
    if (paired["pin_type"].get<int>() != portType) {
      fail("pin types", "a port map's pin type is not its port's",
           place + " -> " + name + ": " + paired["pin_type"].dump() + ", port " + holderName +
               " has " + std::to_string(portType));
    }
  }
  // Whatever is left after the last PIN line was claimed by none.
  for (; next < maps.size(); ++next)
    fail("map lines", "a port map of no PIN line", maps[next].dump());
}

// Each POWER and NC line gives a global port map of its pin, the signal named as a pin of that
// spelling would be.
void Judgement::judgeSignals(const json &dump) {
  const std::string mapFile = component.mapFileName();
  const json *part = nullptr;
  for (const json &candidate : dump["parts"])
    if (candidate["name"] == component.cell) part = &candidate;
  // Silent here because judgePortMaps has already reported a missing part if there were lines to
  // fill it.
  if (part == nullptr) return;
  KxString noConnect;
  TqUtil::getNCPinInternalName(noConnect);
  for (const SweepComponent::Signal &signal : component.signals) {
    const std::string place =
        mapFile + ":" + std::to_string(signal.line) + " (" + signal.spelling + ")";
    const std::string wanted =
        signal.noConnect ? noConnect.c_str() : hostNameOfPin(signal.spelling);
    std::string got;
    // If several global port maps share the package pin, the last one counts. An empty signal name
    // is treated like a missing map.
    for (const json &global : (*part)["global_port_maps"])
      if (global["pin"] == signal.packagePin) got = global["signal"].get<std::string>();
    if (got.empty()) {
      fail("map lines", "a POWER or NC line gives no global port map", place);
      observed(mapFile, signal.line, "a POWER or NC line that gave no global port map");
    } else if (!wanted.empty() && got != wanted) {
      fail("map lines", "a signal is not named as a pin of its spelling",
           place + ": signal " + got + ", pin " + wanted);
    }
  }
}

// Exports the imported cell, checks the written files against each other, imports them into a
// second store and compares the dumps, then compares the vendor files. A stage whose result would
// make the later ones meaningless ends the method.
void Judgement::judgeRoundTrip(LibraryStore &first, const json &dump) {
  const std::string outDir = scratch + "/export";
  fs::create_directories(outDir);
  KxStatus exportStatus;
  const bool exported = ComponentExport::exportCell(first.getDmpi(), kLibrary, component.cell,
                                                    component.cell, outDir, exportStatus);
  // Messages can land in the status passed in or in the store's own, so both are gathered here and
  // both are counted below.
  const std::string exportMessages =
      messagesOf(exportStatus) + " " + messagesOf(*first.getDmpi().getStatus());
  if (!exported) {
    // The export may refuse a cell, but not without a message.
    if (messageCount(exportStatus) + messageCount(*first.getDmpi().getStatus()) == 0)
      fail("round trip", "the export failed without a message", component.cell);
    // A refusal comes before anything is written; only a failed write leaves files behind.
    bool writeFailed = false;
    // One message with either number is enough to count as a failed write, which excuses files
    // left behind.
    for (int i = 0; i < exportStatus.getMessageCount(); ++i) {
      const std::string number = exportStatus.getMessage(i)->getNumber().c_str();
      writeFailed = writeFailed || number == "376" || number == "390";
    }
    std::error_code ignored;
    // For a directory that does not exist, is_empty with an error code returns false, which would
    // look like leftover files; the exists test rules that out.
    if (!writeFailed && !fs::is_empty(outDir + "/" + component.cell, ignored) &&
        fs::exists(outDir + "/" + component.cell)) {
      fail("round trip", "the export refused the cell after writing some of it", exportMessages);
    }
    return;
  }
  const std::string written = outDir + "/" + component.cell;
  const std::string writtenMap = written + "/" + component.mapFileName();

  // Symbols the export wrote, and their pins in the vendor's form.
  std::set<std::string> files;
  // Pins of all written symbols are pooled, so a map line passes if any one of the symbols has its
  // pin.
  std::set<std::string> pins;
  std::error_code ignored;
  for (const auto &entry : fs::directory_iterator(written, ignored)) {
    const std::string name = entry.path().filename().string();
    // The suffix .sym.json is nine characters long, and a name must be longer than that to leave a
    // symbol name: u1.sym.json gives u1.
    if (name.size() <= 9 || name.substr(name.size() - 9) != ".sym.json") continue;
    files.insert(name.substr(0, name.size() - 9));
    // Parsing does not throw here: bad JSON gives a value that is no object and adds no pins,
    // though its file already counts as written.
    const json symbol = json::parse(readFile(entry.path().string()), nullptr, false);
    if (!symbol.is_object()) continue;
    for (const json &item : symbol.value("items", json::array())) {
      if (!item.contains("pin")) continue;
      for (const json &property : item["pin"].value("properties", json::array()))
        if (property.value("name", "") == "PIN") pins.insert(property.value("value", ""));
    }
  }
  bool allWritten = true;
  for (const json &symbol : dump["symbols"]) {
    // Files bear the vendor's symbol name, which the property keeps where the host's name differs;
    // without the property the host's name is looked for.
    std::string vendorName = symbol["name"].get<std::string>();
    for (const json &property : symbol["properties"])
      if (property["name"] == "KTR_MENTOR_SYM_NAME")
        vendorName = property["value"].get<std::string>();
    if (files.count(vendorName)) continue;
    allWritten = false;
    // A message naming the symbol by either its vendor name or its host name is enough.
    if (exportMessages.find(vendorName) == std::string::npos &&
        exportMessages.find(symbol["name"].get<std::string>()) == std::string::npos) {
      fail("round trip", "the export left a symbol out without a message naming it",
           vendorName + " (messages: " + exportMessages + ")");
    }
  }
  if (fs::exists(writtenMap)) {
    std::istringstream lines(readFile(writtenMap));
    int number = 0;
    for (std::string line; std::getline(lines, line);) {
      ++number;
      const std::vector<std::string> fields = fieldsOf(line);
      if (fields.size() < 2 || fields[0] != "PIN") continue;
      if (!namesPin(fields[1], pins)) {
        fail("round trip", "the exported map file names a pin no written symbol has",
             "line " + std::to_string(number) + ": " + line);
      }
    }
  }

  // Every symbol left out (each named above) and no part: nothing was written to import again.
  if (files.empty() && !fs::exists(writtenMap)) return;

  // A fresh store, so that the second cell comes only from the exported files and not from the
  // first import.
  LibraryStore second("");
  second.createInMemory(kLibrary);
  KxStatus againStatus;
  const bool again = ComponentImport::importComponent(second.getDmpi(), kLibrary, written,
                                                      component.cell, "", againStatus);
  if (!again) {
    fail("round trip", "the exported component does not import again",
         messagesOf(againStatus) + " " + messagesOf(*second.getDmpi().getStatus()));
    return;
  }
  // With a symbol left out the cells are bound to differ, and that symbol has been judged above,
  // so neither comparison below is made.
  if (!allWritten) return;
  int shown = 0;
  for (const std::string &difference :
       RoundtripJob::makeDiff().compare(dump, second.dumpCell(component.cell))) {
    // At most six differences are recorded for a component, so that one broken cell does not swamp
    // the results.
    if (++shown > 6) break;
    fail("round trip", "import, export, import changes the cell", difference);
  }

  // A map that is not exact ends the vendor comparison altogether, while vendorExact below
  // switches off only the symbol differences.
  if (!component.mapExact) return;
  std::vector<std::string> differences;
  try {
    differences = VendorDiff(TqGraphic::getGridSize())
                      .compare(dir, dir + "/" + component.mapFileName(), written, writtenMap);
  } catch (const ToolError &error) {
    // The comparison's refusal becomes a violation, so the judging still goes on to the check.
    fail("vendor side", "roundtrip --vendor cannot compare", error.what());
    return;
  }
  shown = 0;
  for (const std::string &difference : differences) {
    // A difference that starts with /map concerns the map file. Symbol differences passed over on
    // the next line do not use up the limit of six.
    const bool mapLine = difference.rfind("/map", 0) == 0;
    if (!mapLine && !component.vendorExact) continue;
    if (++shown > 6) break;
    fail("vendor side",
         mapLine ? "roundtrip --vendor shows a map line difference"
                 : "roundtrip --vendor shows a symbol difference",
         difference);
  }
}

// The check names every place where the import dropped, changed or refused something, and
// nothing else.
void Judgement::judgeCheck(bool imported) {
  const std::vector<CheckFinding> findings = ComponentChecker::check(dir, component.cell, "");
  // Brings a finding's path to the form of Expected: the component directory itself becomes an
  // empty string, a file inside it loses the directory prefix, and another path stays as it is.
  auto relative = [&](const std::string &file) {
    if (file == dir) return std::string();
    return file.rfind(dir + "/", 0) == 0 ? file.substr(dir.size() + 1) : file;
  };
  const std::string mapFile = component.mapFileName();
  auto matches = [&](const CheckFinding &finding, const SweepComponent::Expected &place) {
    if (relative(finding.file) != place.file) return false;
    return place.file != mapFile || finding.line == place.line;
  };
  // A warning is not enough for a failed import: at least one finding must be of severity Error.
  if (!imported && ComponentChecker::count(findings, CheckFinding::Severity::Error) == 0) {
    std::string shown;
    for (const CheckFinding &finding : findings) shown += " " + finding.format();
    fail("check", "the import failed and the check found no error", shown);
  }
  // The first direction: a collected place needs at least one finding, and one finding may serve
  // several places.
  for (const SweepComponent::Expected &place : expected) {
    bool named = false;
    for (const CheckFinding &finding : findings) named = named || matches(finding, place);
    if (!named) {
      // "what: which one": the kind is what, the same over components.
      const std::size_t colon = place.why.find(": ");
      // For example, "pins the import dropped: 3 ports of 4 pins" gives a kind ending in "pins the
      // import dropped" and puts "3 ports of 4 pins" in the detail. Without a colon the whole text
      // goes into the kind.
      fail("check", "the check is silent on " + place.why.substr(0, colon),
           (place.file.empty() ? dir : place.file) +
               (place.line > 0 ? ":" + std::to_string(place.line) : std::string()) +
               (colon == std::string::npos ? std::string() : " " + place.why.substr(colon + 2)));
    }
  }
  // The other direction: a finding needs a reason, either a place the check must name or one it
  // may name.
  for (const CheckFinding &finding : findings) {
    bool caused = false;
    for (const SweepComponent::Expected &place : expected)
      caused = caused || matches(finding, place);
    for (const SweepComponent::Expected &place : mayName)
      caused = caused || matches(finding, place);
    if (!caused)
      fail("check", "a finding where the import keeps everything: " + finding.code,
           finding.format());
  }
}

std::vector<SweepInvariants::Violation> Judgement::run() {
  // Copied before the stages run, because observed appends to it and the component itself is
  // const.
  expected = component.expected;
  LibraryStore first("");
  first.createInMemory(kLibrary);
  KxStatus importStatus;
  const bool imported = ComponentImport::importComponent(first.getDmpi(), kLibrary, dir,
                                                         component.cell, "", importStatus);
  // Only a directory in place of the map file excuses a refusal, and then the import must at least
  // leave a message.
  if (!imported && !component.mapIsDirectory) {
    fail("map lines", "the import refused a component the formats allow",
         messagesOf(importStatus) + " " + messagesOf(*first.getDmpi().getStatus()));
  }
  if (component.mapIsDirectory && messageCount(importStatus) == 0) {
    fail("map lines", "the import is silent on a map file that is a directory",
         component.mapFileName());
  }
  // What a refused import made is judged too: the places it dropped something are the places
  // the check must name.
  TqCell *cell = first.findCell(component.cell);
  if (cell != nullptr) {
    const json dump = first.dumpCell(component.cell);
    judgePorts(dump);
    judgePortMaps(*cell, dump);
    judgeSignals(dump);
    // Only a cell from a successful import is exported; a partial one is judged for its ports,
    // maps and signals alone.
    if (imported) judgeRoundTrip(first, dump);
  }
  // Runs even when no cell was made, since a failed import must still be matched by an error from
  // the check.
  judgeCheck(imported);
  return violations;
}

}  // namespace

std::vector<SweepInvariants::Violation> SweepInvariants::judge(const SweepComponent &component,
                                                               const std::string &dir,
                                                               const std::string &scratch) {
  // The dir given must already hold the component's files, which are read from there; the probe
  // and the export go under scratch.
  return Judgement(component, dir, scratch).run();
}

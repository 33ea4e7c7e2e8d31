/*
 * Runs the import of a component into a data model while noting which item of the component each
 * message belongs to. The callbacks follow one pattern: beginItem sets the current place, a
 * collect takes the messages already waiting, the inherited callback does the import, and another
 * collect takes what that logged. Messages come from two statuses, the reader's and the data
 * model's, each with its own count of those already taken. Symbols, pins and map lines are
 * recorded as they arrive, and messages refer to them by index.
 */
#include "CheckingImporter.h"

#include <cstring>
#include <type_traits>

#include "KxMessage.h"
#include "KxStatus.h"
#include "KxString.h"
#include "OrvexUtils.h"
#include "TqLibDMPI.h"
#include "TqSymbol.h"

namespace {

using Rec = OrvexDatatype;

// The library the import makes in the caller's data model; nothing saves it.
KxString *scratchLibrary() {
  // One object serves every importer and lives until the program ends, so the pointer stays valid
  // for as long as an import uses it.
  static KxString name("check");
  return &name;
}

// A text cut to fit a record keeps at least this many bytes: the cut falls on the last whole
// UTF-8 character (at most four bytes) within the record.
constexpr std::size_t kCutTextFloor = Rec::TextSize - 4;

// The length is bounded because a text that fills the record may have no terminating NUL.
std::string fieldText(const char (&field)[Rec::TextSize]) {
  return std::string(field, strnlen(field, Rec::TextSize));
}

// True when the callback is declared by CheckingImporter itself, not inherited from the import.
template <typename Result, typename Class, typename... Args>
constexpr bool isWrapped(Result (Class::*)(Args...)) {
  // A pointer to an inherited member has the type of the class that declares it, so Class is
  // CheckingImporter only when the callback is overridden here.
  return std::is_same<Class, CheckingImporter>::value;
}

// True means that the text may have been cut, not that it was: one that happens to have this
// length looks the same.
bool holdsFullText(const char (&field)[Rec::TextSize]) {
  return strnlen(field, Rec::TextSize) >= kCutTextFloor;
}

}  // namespace

CheckingImporter::CheckingImporter(KxString *containerPath, KxString *cellName,
                                   KxString *mapFilePath, TqLibDMPI &api, KxStatus &status)
    : CheckingImporter(containerPath, cellName, mapFilePath, scratchLibrary(), api, status) {}

CheckingImporter::CheckingImporter(KxString *containerPath, KxString *cellName,
                                   KxString *mapFilePath, KxString *library, TqLibDMPI &api,
                                   KxStatus &status)
    : OrvexToDM(containerPath, cellName, mapFilePath, library, &api, true),
      dmpi(api),
      readStatus(status) {
  // What the data model refused before this import is not this component's.
  hostSeen = dmpi.getStatus()->getMessageCount();
  readSeen = readStatus.getMessageCount();
}

// Belongs after the last callback, to take the messages that no later callback would pick up.
void CheckingImporter::finish() {
  beginItem(-1, -1);
  collect("map file");
}

// -1 stands for no pin or no map line. The order number grows with each call, so messages
// collected for one item share it.
void CheckingImporter::beginItem(int pin, int mapLine) {
  currentPin = pin;
  currentMapLine = mapLine;
  ++currentOrder;
}

void CheckingImporter::collect(const std::string &item) {
  collectFrom(readStatus, readSeen, false, item);
  collectFrom(*dmpi.getStatus(), hostSeen, true, item);
}

// seen is the counter kept for this source and moves past each message looked at, null ones
// included, so none is taken twice. This relies on the status only growing: after a clear,
// messages below the old count would be missed.
void CheckingImporter::collectFrom(const KxStatus &source, int &seen, bool fromHost,
                                   const std::string &item) {
  const int count = source.getMessageCount();
  for (; seen < count; ++seen) {
    const KxMessage *message = source.getMessage(seen);
    if (message == nullptr) continue;
    Message taken;
    taken.group = message->getGroup().c_str();
    taken.number = message->getNumber().c_str();
    taken.text = message->getText().c_str();
    // Three arguments are stored for every message, absent ones as empty texts, so isFailedOpen
    // can read args[0] without a size test.
    for (int i = 0; i < 3; ++i) {
      const KxString *arg = message->getArg(i);
      taken.args.push_back(arg != nullptr ? arg->c_str() : "");
    }
    taken.fromHost = fromHost;
    taken.symbol = static_cast<int>(symbols.size()) - 1;
    taken.pin = currentPin;
    taken.mapLine = currentMapLine;
    taken.item = item;
    taken.order = currentOrder;
    messages.push_back(std::move(taken));
  }
}

// Symbols -------------------------------------------------------------------------------------

bool CheckingImporter::isFailedOpen(const Message &message) {
  return !message.fromHost && message.group == "qlx" && message.number == "376" &&
         message.args[0].find(" from ddp__open_symbol ") != std::string::npos;
}

void CheckingImporter::processSymbol(const char *label, const char *mentorName) {
  // What came since the last item is the symbol before's (one whose set-up failed has no end
  // visit), but for the failed open of this symbol's file, just before.
  beginItem(-1, -1);
  const std::size_t pending = messages.size();
  collect("symbol");
  Symbol symbol;
  symbol.name = mentorName != nullptr ? mentorName : "";
  // Added before the inherited call, so that what the import logs about this symbol is filed under
  // its own index.
  symbols.push_back(symbol);
  // With two symbols known, the messages just collected got index 1; now that the third is stored,
  // a failed open among them is moved to index 2 and the others stay.
  for (std::size_t i = pending; i < messages.size(); ++i) {
    if (isFailedOpen(messages[i])) messages[i].symbol = static_cast<int>(symbols.size()) - 1;
  }
  OrvexToDM::processSymbol(label, mentorName);
  symbols.back().hostSymbol = dmpi.getCurrentSymbol();
  collect("symbol");
}

// The symbol stays the newest one after its end, so messages are still filed under it until the
// next processSymbol.
void CheckingImporter::processSymbolEnd() {
  beginItem(-1, -1);
  collect("symbol");
  OrvexToDM::processSymbolEnd();
  collect("symbol");
}

void CheckingImporter::setSymbolSetupInfo(const Rec::MgcDDPGridInfoT &grid,
                                          const Rec::MgcDDPCoordInfoT &coord) {
  if (!symbols.empty()) symbols.back().unitsPerGrid = coord.unitsPerGrid;
  beginItem(-1, -1);
  collect("coordinate set-up");
  OrvexToDM::setSymbolSetupInfo(grid, coord);
  collect("coordinate set-up");
}

void CheckingImporter::processSymbolProp(Rec::MgcDDPPropertyInfo &property) {
  const std::string item = "property " + fieldText(property.name);
  beginItem(-1, -1);
  collect(item);
  OrvexToDM::processSymbolProp(property);
  collect(item);
}

void CheckingImporter::processSymbolPin(Rec::MgcDDPPinCompleteInfo &pin) {
  // A pin that comes before any symbol is dropped and not passed on to the import either.
  if (symbols.empty()) return;
  Symbol &symbol = symbols.back();
  Pin taken;
  taken.handle = fieldText(pin.pin.handle);
  taken.x = pin.pin.x;
  taken.y = pin.pin.y;
  if (holdsFullText(pin.pin.handle)) taken.fullTexts.push_back("handle");
  for (int i = 0; i < pin.numProps && pin.props != nullptr; ++i) {
    const Rec::MgcDDPPropertyInfo &property = pin.props[i];
    const std::string name = fieldText(property.name);
    // Every name is kept, repeats included, while the flags below let only the first property of
    // each kind set a value.
    taken.propertyNames.push_back(name);
    // The first "PIN" names the port, as the import takes it.
    if (!taken.named && name == OrvexUtils::getPinNameProperty()) {
      taken.named = true;
      taken.name = fieldText(property.value);
    } else if (!taken.typed && name == OrvexUtils::getPinTypeProperty()) {
      taken.typed = true;
      taken.type = fieldText(property.value);
    } else if (!taken.typeOverridden && name == OrvexUtils::getPortTypeProperty()) {
      taken.typeOverridden = true;
      taken.hostType = fieldText(property.value);
    }
    if (holdsFullText(property.name) || holdsFullText(property.value)) {
      taken.fullTexts.push_back("property " + name);
    }
  }
  symbol.pins.push_back(std::move(taken));
  // The pin is stored by now, so its index is the size less one, and messages from its read point
  // to it too. Since taken has been moved from, the code below uses the stored copy.
  beginItem(static_cast<int>(symbol.pins.size()) - 1, -1);
  symbol.pins.back().order = currentOrder;
  const std::string item = "pin " + symbol.pins.back().handle;
  collect(item);

  TqSymbol *host = dmpi.getCurrentSymbol();
  // The port made for this pin is found by comparing counts: 4 before and 5 after means that the
  // new one is at index 4. This relies on ports being added at the end; when the count does not
  // grow, no port is recorded.
  const int before = host != nullptr ? host->getPortCount() : 0;
  OrvexToDM::processSymbolPin(pin);
  host = dmpi.getCurrentSymbol();
  if (host != nullptr && host->getPortCount() > before) {
    symbol.pins.back().port = host->getPortAt(host->getPortCount() - 1);
  }
  collect(item);
}

// Graphics: each only marks where the messages of its read belong -----------------------------

// The switch names every kind and has no default, so a new kind stops the build here; its case
// asserts that the kind's callback is wrapped below, else the messages of its read would be
// blamed on the item read before it.
const char *CheckingImporter::graphicItem(Rec::GraphicType kind) {
  switch (kind) {
    case Rec::GraphicType::Arc:
      static_assert(isWrapped(&CheckingImporter::processSymbolGfxArc), "wrap the callback");
      return "arc";
    case Rec::GraphicType::Line:
      static_assert(isWrapped(&CheckingImporter::processSymbolGfxLine), "wrap the callback");
      return "line";
    case Rec::GraphicType::PolyLine:
      static_assert(isWrapped(&CheckingImporter::processSymbolGfxPolyLine), "wrap the callback");
      return "polyline";
    case Rec::GraphicType::Polygon:
      static_assert(isWrapped(&CheckingImporter::processSymbolGfxPolygon), "wrap the callback");
      return "polygon";
    case Rec::GraphicType::Rectangle:
      static_assert(isWrapped(&CheckingImporter::processSymbolGfxRectangle), "wrap the callback");
      return "rectangle";
    case Rec::GraphicType::Text:
      static_assert(isWrapped(&CheckingImporter::processSymbolGfxText), "wrap the callback");
      return "text element";
    case Rec::GraphicType::Dot:
      static_assert(isWrapped(&CheckingImporter::processSymbolGfxDot), "wrap the callback");
      return "dot";
    case Rec::GraphicType::Circle:
      static_assert(isWrapped(&CheckingImporter::processSymbolGfxCircle), "wrap the callback");
      return "circle";
  }
  // Reached only by a value that is none of the enumerators.
  return "graphic";
}

// The first collect takes what was logged while the arc was read, before this callback; the second
// takes what the import logs while handling it.
void CheckingImporter::processSymbolGfxArc(Rec::MgcDDPArcInfo &arc,
                                           Rec::MgcDDPPolylineInfo &attrs) {
  beginItem(-1, -1);
  collect(graphicItem(Rec::GraphicType::Arc));
  OrvexToDM::processSymbolGfxArc(arc, attrs);
  collect(graphicItem(Rec::GraphicType::Arc));
}

void CheckingImporter::processSymbolGfxLine(Rec::MgcDDPLocationT &start, Rec::MgcDDPLocationT &end,
                                            Rec::MgcDDPPolylineInfo &attrs) {
  beginItem(-1, -1);
  collect(graphicItem(Rec::GraphicType::Line));
  OrvexToDM::processSymbolGfxLine(start, end, attrs);
  collect(graphicItem(Rec::GraphicType::Line));
}

// Polylines in a row all carry the same label; the order number set by beginItem tells their
// messages apart.
void CheckingImporter::processSymbolGfxPolyLine(Rec::MgcDDPPointInfo &points,
                                                Rec::MgcDDPPolylineInfo &attrs) {
  beginItem(-1, -1);
  collect(graphicItem(Rec::GraphicType::PolyLine));
  OrvexToDM::processSymbolGfxPolyLine(points, attrs);
  collect(graphicItem(Rec::GraphicType::PolyLine));
}

void CheckingImporter::processSymbolGfxPolygon(Rec::MgcDDPPointInfo &points,
                                               Rec::MgcDDPPolygonInfo &attrs) {
  beginItem(-1, -1);
  collect(graphicItem(Rec::GraphicType::Polygon));
  OrvexToDM::processSymbolGfxPolygon(points, attrs);
  collect(graphicItem(Rec::GraphicType::Polygon));
}

void CheckingImporter::processSymbolGfxRectangle(Rec::MgcDDPRectInfo &rect) {
  beginItem(-1, -1);
  collect(graphicItem(Rec::GraphicType::Rectangle));
  OrvexToDM::processSymbolGfxRectangle(rect);
  collect(graphicItem(Rec::GraphicType::Rectangle));
}

// The label gives only the kind of graphic, not the words of the text element.
void CheckingImporter::processSymbolGfxText(Rec::MgcDDPTextInfo &text) {
  beginItem(-1, -1);
  collect(graphicItem(Rec::GraphicType::Text));
  OrvexToDM::processSymbolGfxText(text);
  collect(graphicItem(Rec::GraphicType::Text));
}

void CheckingImporter::processSymbolGfxDot(Rec::MgcDDPLocationT &location,
                                           Rec::MgcDDPDotInfoT &dot) {
  beginItem(-1, -1);
  collect(graphicItem(Rec::GraphicType::Dot));
  OrvexToDM::processSymbolGfxDot(location, dot);
  collect(graphicItem(Rec::GraphicType::Dot));
}

void CheckingImporter::processSymbolGfxCircle(Rec::MgcDDPCircleInfo &circle,
                                              Rec::MgcDDPPolygonInfo &attrs) {
  beginItem(-1, -1);
  collect(graphicItem(Rec::GraphicType::Circle));
  OrvexToDM::processSymbolGfxCircle(circle, attrs);
  collect(graphicItem(Rec::GraphicType::Circle));
}

// Map file ------------------------------------------------------------------------------------

void CheckingImporter::processMapFileStart() {
  // What is left belongs to the last symbol.
  beginItem(-1, -1);
  // Has to come before the inherited call, or what the last symbol left behind would be labelled
  // "map file".
  collect("symbol");
  mapFileRead = true;
  OrvexToDM::processMapFileStart();
  collect("map file");
}

// Stores the line and makes its index current, 0 for the first line. It must run before the
// inherited callback, whose messages are then filed under that index.
void CheckingImporter::addMapLine(const KxString &line, LineKind kind) {
  MapLine taken;
  taken.text = line.c_str();
  taken.kind = kind;
  mapLines.push_back(taken);
  beginItem(-1, static_cast<int>(mapLines.size()) - 1);
  collect("map line");
}

void CheckingImporter::processMapFileSymbolLine(KxString &line) {
  addMapLine(line, LineKind::Symbol);
  OrvexToDM::processMapFileSymbolLine(line);
  collect("map line");
}

void CheckingImporter::processMapFilePinLine(KxString &line) {
  addMapLine(line, LineKind::Pin);
  OrvexToDM::processMapFilePinLine(line);
  // Without this collect, the import's messages about the line would wait for the next callback
  // and be filed under the next item.
  collect("map line");
}

// The kind follows from which callback was called; the text of the line is not examined here.
void CheckingImporter::processMapFilePinsetLine(KxString &line) {
  addMapLine(line, LineKind::Pinset);
  OrvexToDM::processMapFilePinsetLine(line);
  collect("map line");
}

void CheckingImporter::processMapFilePowerLine(KxString &line) {
  addMapLine(line, LineKind::Power);
  OrvexToDM::processMapFilePowerLine(line);
  collect("map line");
}

#include "OrvexToDM.h"

#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "ClassIdentity.h"
#include "KxArrayOb.h"
#include "KxHashTableStr.h"
#include "KxListOb.h"
#include "KxPoint.h"
#include "KxStatus.h"
#include "KxStringPair.h"
#include "KxStringTokenizer.h"
#include "OrvexRules.h"
#include "OrvexStatus.h"
#include "TqCell.h"
#include "TqGraphic.h"
#include "TqLibDMPI.h"
#include "TqLibrary.h"
#include "TqPoint2D.h"
#include "TqPort.h"
#include "TqSymbol.h"
#include "TqSymbolRevision.h"
#include "TqTransformVisitor.h"
#include "TqUtil.h"

namespace {

using Rec = OrvexDatatype;

const Domain kMentorDomain = OrvexRules::MentorDomain;
const Domain kModelDomain = OrvexRules::ModelDomain;
const Domain kGlobalDomain = OrvexRules::ExternalDomain;
const int kGlobalPortMapFlags = 64;

// Vendor texts fill their whole field when they are as long as it.
KxString fieldText(const char *text, std::size_t capacity) {
  const void *end = std::memchr(text, '\0', capacity);
  const std::size_t length =
      end != nullptr ? static_cast<std::size_t>(static_cast<const char *>(end) - text) : capacity;
  return KxString(text, static_cast<int>(length));
}

KxString fieldText(const char (&text)[Rec::TextSize]) { return fieldText(text, Rec::TextSize); }

// An origin held at the lowest int has no negative in int; the nearest one keeps the move's sense.
int negated(int value) { return value == INT_MIN ? INT_MAX : -value; }

// Symbol numbers come from the map file as written; a step past the int range stays at its edge.
int steppedBy(int value, int step) {
  const long long stepped = static_cast<long long>(value) + step;
  if (stepped > INT_MAX) return INT_MAX;
  if (stepped < INT_MIN) return INT_MIN;
  return static_cast<int>(stepped);
}

int pointCount(const Rec::MgcDDPPointInfo &points) {
  if (points.numPoints < 0) return 0;
  return points.numPoints > Rec::MaxPoints ? static_cast<int>(Rec::MaxPoints)
                                           : static_cast<int>(points.numPoints);
}

// Map lines: quotes dropped anywhere, fields at runs of blanks, the keyword first.
class MapFields {
 public:
  explicit MapFields(KxString &line) : tokens(unquoted(line), " ", true, false) {}
  // Field n (1 is the keyword), or empty when the line has fewer.
  KxString field(int n) const {
    const KxString *token = tokens.getToken(n - 1);
    return token != nullptr ? *token : KxString();
  }
  bool has(int n) const { return tokens.getToken(n - 1) != nullptr; }

 private:
  static const KxString &unquoted(KxString &line) {
    line.removeAll('"');
    return line;
  }
  KxStringTokenizer tokens;
};

// The key of a port in the pin-type table: its symbol and its name, as the host holds them.
KxString pinTypeKey(const TqSymbol &symbol, const TqPort &port) {
  return KxString::formatted("%s\n%s", symbol.getName()->c_str(), port.getName()->c_str());
}

// The pin type of the port a map line maps, found as the host finds it: the port (or the bus
// holding the bit) of the line's own symbol when that has one, else of the first symbol that does.
// 0 when no symbol holds it.
int mappedPinType(const KxHashTableStr &pinTypes, const TqCell &cell, int symbolIndex,
                  const KxString &port) {
  const TqSymbol *holder = cell.getSymbolAt(symbolIndex);
  const TqPort *held = holder != nullptr ? holder->findPortHolding(port.c_str()) : nullptr;
  if (held == nullptr) {
    holder = cell.findSymbolHolding(port.c_str());
    held = holder != nullptr ? holder->findPortHolding(port.c_str()) : nullptr;
  }
  if (held == nullptr) return 0;
  const KxObject *stored = pinTypes.getKey(pinTypeKey(*holder, *held).c_str());
  return stored != nullptr ? static_cast<const KxString *>(stored)->toInt() : 0;
}

}  // namespace

OrvexToDM::OrvexToDM()
    : dmpi(nullptr),
      libraryContext(nullptr),
      cellContext(nullptr),
      symbolContext(nullptr),
      mapSymbolIndex(0),
      importFlag(false),
      scale(25.0),
      symbolOrigin(),
      pinTypes(new KxHashTableStr(true, true, false, 50)),
      coordinatesClamped(false),
      dotsTold(false),
      shapeWordsTold(false),
      pinsetTold(false) {}

OrvexToDM::OrvexToDM(KxString *containerPath, KxString *cellName, KxString *mapFilePath,
                     KxString *library, TqLibDMPI *api, bool importing)
    : OrvexParser(containerPath, cellName, mapFilePath, nullptr),
      dmpi(api),
      libraryContext(nullptr),
      cellContext(nullptr),
      symbolContext(nullptr),
      mapSymbolIndex(0),
      importFlag(importing),
      scale(25.0),
      symbolOrigin(),
      pinTypes(new KxHashTableStr(true, true, false, 50)),
      coordinatesClamped(false),
      dotsTold(false),
      shapeWordsTold(false),
      pinsetTold(false) {
  if (library != nullptr) targetLibrary = *library;
  if (dmpi == nullptr) return;
  if (!dmpi->setObjContext(TqLibDMPI::ContextLibrary, targetLibrary.c_str())) {
    dmpi->addLibrary(targetLibrary);
    dmpi->setObjContext(TqLibDMPI::ContextLibrary, targetLibrary.c_str());
  }
  libraryContext = static_cast<TqLibrary *>(
      dmpi->getObjContext(TqLibDMPI::ContextLibrary, targetLibrary.c_str()));
}

OrvexToDM::~OrvexToDM() = default;

ORVEX_CLASS_IDENTITY(OrvexToDM, OrvexParser)

KxStatus *OrvexToDM::close(KxStatus *status) { return status; }

// Helpers -------------------------------------------------------------------------------------

int OrvexToDM::toHost(double value) {
  // Tested before rounding: where long is 32 bits wide the host's rounding holds the value to the
  // int range already, and the clamp would go unseen.
  const double scaled = value * scale;
  if (scaled >= INT_MAX + 0.5 || scaled <= INT_MIN - 0.5) {
    coordinatesClamped = true;
    return scaled > 0 ? INT_MAX : INT_MIN;
  }
  return static_cast<int>(TqGraphic::round(scaled));
}

void OrvexToDM::warn(const char *number, const char *arg1, const char *arg2) {
  OrvexStatus::warn(getReadStatus(), number, arg1, arg2);
}

const char *OrvexToDM::cellName() const {
  return cellContext != nullptr ? cellContext->getName()->c_str() : "";
}

bool OrvexToDM::makeSymbolCurrent() {
  if (dmpi == nullptr || symbolContext == nullptr) return false;
  return dmpi->setObjContext(TqLibDMPI::ContextSymbol, symbolContext->getName()->c_str());
}

int OrvexToDM::getPropNameIndex(const char *name, Rec::MgcDDPPinCompleteInfo &pin) {
  if (name == nullptr || pin.props == nullptr || pin.numProps <= 0) return -1;
  for (int i = 0; i < pin.numProps; ++i) {
    if (std::strncmp(pin.props[i].name, name, Rec::TextSize) == 0) return i;
  }
  return -1;
}

void OrvexToDM::addDisplayProp(const Rec::MgcDDPPropertyInfo &property, bool adjustAnchor) {
  const double y = adjustAnchor ? OrvexRules::toHostAnchorY(property.y, property.justification,
                                                            property.charHeight)
                                 : property.y;
  dmpi->addDisplayProp(fieldText(property.name), fieldText(property.value),
                       // box
                       toHost(property.extent[0]), toHost(property.extent[1]),
                       toHost(property.extent[2]), toHost(property.extent[3]),
                       // anchor; not replacing: a second property of the name is added beside the first
                       toHost(property.x), toHost(y), false,
                       // height, justification, rotation, visible, color
                       toHost(property.charHeight), property.justification, property.rotation,
                       property.hidden == 0, property.color,
                       // codes of the vendor's domain, on the current object
                       kMentorDomain, nullptr);
}

// Cell, symbols, set-up -----------------------------------------------------------------------

void OrvexToDM::processCell(const char *name) {
  if (dmpi == nullptr) return;
  const KxString added(name);
  dmpi->setObjContext(TqLibDMPI::ContextLibrary, targetLibrary.c_str());
  dmpi->addCell(added, nullptr);
  cellContext = static_cast<TqCell *>(dmpi->getObjContext(TqLibDMPI::ContextCell, added.c_str()));
}

void OrvexToDM::processLibrary(TqLibrary *) {}

void OrvexToDM::processSymbol(const char *label, const char *mentorName) {
  symbolContext = nullptr;
  mentorSymbolName = mentorName;
  coordinatesClamped = false;
  dotsTold = false;
  shapeWordsTold = false;
  if (dmpi == nullptr || cellContext == nullptr) return;
  const KxString name(label);
  dmpi->setObjContext(TqLibDMPI::ContextCell, cellName());
  dmpi->addSymbol(name, false, false, nullptr, 0);
  symbolContext =
      static_cast<TqSymbol *>(dmpi->getObjContext(TqLibDMPI::ContextSymbol, name.c_str()));
  if (!makeSymbolCurrent()) return;
  dmpi->addProperty(OrvexRules::SymbolNameProperty, KxString(mentorName), nullptr, true);
}

void OrvexToDM::setSymbolSetupInfo(const Rec::MgcDDPGridInfoT &, const Rec::MgcDDPCoordInfoT &coord) {
  const double grid = static_cast<double>(TqGraphic::getGridSize());
  // Dividing by a step that is not positive would blow every coordinate up to the edges of the
  // host's range; such a symbol is read at one unit per step, whatever came before it.
  if (!(coord.unitsPerGrid > 0.0) || !std::isfinite(coord.unitsPerGrid)) {
    scale = grid;
    KxString shown;
    shown.format("%g", grid);
    warn("386", mentorSymbolName.c_str(), shown.c_str());
    return;
  }
  scale = grid / coord.unitsPerGrid;
}

void OrvexToDM::setSymbolExtent(const Rec::MgcDDPExtentT &) {}

void OrvexToDM::setSymbolOrigin(const Rec::MgcDDPLocationT &origin) {
  if (symbolOrigin == nullptr) symbolOrigin = std::make_unique<TqPoint2D>();
  symbolOrigin->set(toHost(origin.x), toHost(origin.y));
}

void OrvexToDM::processSymbolProp(Rec::MgcDDPPropertyInfo &property) {
  if (!makeSymbolCurrent()) return;
  addDisplayProp(property, true);
}

void OrvexToDM::processSymbolPin(Rec::MgcDDPPinCompleteInfo &pin) {
  if (!makeSymbolCurrent()) return;
  const int nameIndex = getPropNameIndex(OrvexRules::PinNameProperty, pin);
  if (nameIndex == -1) return;
  const int typeIndex = getPropNameIndex(OrvexRules::PinTypeProperty, pin);

  KxString portType("UNSPEC");
  if (typeIndex != -1) {
    TqUtil::getTranslatedPinType("MentorPinType", fieldText(pin.props[typeIndex].value),
                                 portType, false);
  }
  const int overrideIndex = getPropNameIndex(OrvexRules::PortTypeProperty, pin);
  if (overrideIndex != -1) portType = fieldText(pin.props[overrideIndex].value);

  const Rec::MgcDDPPropertyInfo &label = pin.props[nameIndex];
  const KxString portName = OrvexRules::hostPinName(fieldText(label.value));

  const int x = toHost(pin.pin.x);
  const int y = toHost(pin.pin.y);
  TqPort *port = dmpi->addSymbolPort(portName,
                                     // global, name visible (as its vendor property is), inverted
                                     false, label.hidden == 0, false,
                                     // hot spot and connection point: both the pin's location
                                     x, y, x, y,
                                     // name location, from the pin's name property
                                     toHost(label.x), toHost(label.y),
                                     // number visible, locked
                                     false, false,
                                     // box (none), mirrored
                                     0, 0, 0, 0, false,
                                     // the name's height, justification and rotation
                                     toHost(label.charHeight), label.justification, label.rotation,
                                     // codes of the vendor's domain, on the current symbol
                                     kMentorDomain, nullptr,
                                     // color, host pin type, no pin shape
                                     0, portType, nullptr);
  // A refused port (say, a second pin of the same name) has been reported by the host; its
  // properties would otherwise land on whatever was current before, its type on the port taken.
  if (port == nullptr) return;
  pinTypes->insertKey(
      pinTypeKey(*symbolContext, *port).c_str(),
      new KxString(KxString::fromInt(TqUtil::getPinTypeFromText(portType, kModelDomain, true))));
  if (!dmpi->setObjContext(TqLibDMPI::ContextPort, port->getName()->c_str())) return;
  for (int i = 0; i < pin.numProps; ++i) {
    if (std::strncmp(pin.props[i].name, OrvexRules::PortTypeProperty, Rec::TextSize) == 0) continue;
    addDisplayProp(pin.props[i], false);
  }
}

void OrvexToDM::processSymbolEnd() {
  KxStatus status;
  status.reset(KxStatus::ResetAll);
  if (coordinatesClamped) warn("387", mentorSymbolName.c_str(), nullptr);
  if (getSkippedItemCount() > 0) {
    OrvexStatus::warn(getReadStatus(), "406", mentorSymbolName.c_str(),
                      KxString::fromInt(getSkippedItemCount()).c_str(),
                      KxString::fromInt(getFirstSkippedItemType()).c_str());
  }
  if (symbolContext == nullptr) return;
  symbolContext->getRevision()->setRevision(1);
  if (symbolOrigin == nullptr) return;

  int tx = negated(symbolOrigin->getX());
  int ty = negated(symbolOrigin->getY());
  TqGraphic::getClosestGridPoint(tx, ty, -1);
  TqTransformVisitor move(&status, nullptr);
  move.setTransform(1, 0, 0, 1, tx, ty);  // no turn or scale: a move by (tx, ty)
  if (!makeSymbolCurrent()) return;
  dmpi->addProperty(OrvexRules::MoveXProperty, KxString::fromInt(tx), nullptr, true);
  dmpi->addProperty(OrvexRules::MoveYProperty, KxString::fromInt(ty), nullptr, true);
  symbolContext->accept(&move);
}

// Graphics ------------------------------------------------------------------------------------

void OrvexToDM::processSymbolGfxArc(Rec::MgcDDPArcInfo &arc, Rec::MgcDDPPolylineInfo &attrs) {
  if (!makeSymbolCurrent()) return;
  dmpi->addArc(toHost(arc.x1), toHost(arc.y1), toHost(arc.x2), toHost(arc.y2), toHost(arc.x3),
               toHost(arc.y3), attrs.color, attrs.lineWidth, attrs.lineStyle, kMentorDomain,
               nullptr, false, nullptr);
}

void OrvexToDM::processSymbolGfxLine(Rec::MgcDDPLocationT &start, Rec::MgcDDPLocationT &end,
                                     Rec::MgcDDPPolylineInfo &attrs) {
  if (!makeSymbolCurrent()) return;
  dmpi->addLine(toHost(start.x), toHost(start.y), toHost(end.x), toHost(end.y), attrs.color,
                attrs.lineWidth, attrs.lineStyle, kMentorDomain, nullptr, false, nullptr, 0);
}

void OrvexToDM::processSymbolGfxPolyLine(Rec::MgcDDPPointInfo &points,
                                         Rec::MgcDDPPolylineInfo &attrs) {
  if (!makeSymbolCurrent()) return;
  const int count = pointCount(points);
  if (count == 2) {
    dmpi->addLine(toHost(points.points[0].x), toHost(points.points[0].y),
                  toHost(points.points[1].x), toHost(points.points[1].y), attrs.color,
                  attrs.lineWidth, attrs.lineStyle, kMentorDomain, nullptr, false, nullptr, 0);
    return;
  }
  KxArrayOb array(true, false, false);
  for (int i = 0; i < count; ++i) {
    array.setAt(i, new KxPoint(toHost(points.points[i].x), toHost(points.points[i].y)));
  }
  dmpi->addPolyLine(&array, attrs.color, attrs.lineWidth, attrs.lineStyle, kMentorDomain, nullptr,
                    false, nullptr);
}

void OrvexToDM::processSymbolGfxPolygon(Rec::MgcDDPPointInfo &points,
                                        Rec::MgcDDPPolygonInfo &attrs) {
  if (!makeSymbolCurrent()) return;
  checkShapeWords(attrs.polyAttr1, attrs.polyAttr2, "polygon");
  const int count = pointCount(points);
  KxArrayOb array(true, false, false);
  for (int i = 0; i < count; ++i) {
    array.setAt(i, new TqPoint2D(toHost(points.points[i].x), toHost(points.points[i].y)));
  }
  dmpi->addPolygon(&array, attrs.color, attrs.lineWidth, attrs.lineStyle, kMentorDomain, nullptr,
                   false, nullptr);
}

void OrvexToDM::processSymbolGfxRectangle(Rec::MgcDDPRectInfo &rect) {
  if (!makeSymbolCurrent()) return;
  checkShapeWords(rect.polyAttr1, rect.polyAttr2, "rectangle");
  dmpi->addRect(toHost(rect.x1), toHost(rect.y1), toHost(rect.x2), toHost(rect.y2), rect.color,
                rect.lineWidth, rect.lineStyle, kMentorDomain, nullptr, false, nullptr);
}

void OrvexToDM::processSymbolGfxText(Rec::MgcDDPTextInfo &text) {
  if (!makeSymbolCurrent()) return;
  const KxString content = fieldText(text.text);
  const double y = OrvexRules::toHostAnchorY(text.y, text.justification, text.charHeight);
  dmpi->addText(content,
                // box
                toHost(text.extent[0]), toHost(text.extent[1]), toHost(text.extent[2]),
                toHost(text.extent[3]),
                // anchor, rotation, height; the whole text kept
                toHost(text.x), toHost(y), static_cast<double>(text.rotation),
                toHost(text.charHeight), content.length(),
                // color, justification in the vendor's codes, on the current symbol
                text.color, text.justification, kMentorDomain, nullptr,
                // mirrored as the vendor's text is, no pin shape
                text.mirrored != 0, nullptr);
}

void OrvexToDM::processSymbolGfxDot(Rec::MgcDDPLocationT &location, Rec::MgcDDPDotInfoT &dot) {
  if (!makeSymbolCurrent()) return;
  if (dot.style == static_cast<std::int32_t>(Rec::DotStyle::Square)) {
    dmpi->addRect(toHost(location.x - dot.radius), toHost(location.y - dot.radius),
                  toHost(location.x + dot.radius), toHost(location.y + dot.radius),
                  // color, width, style 0: a dot has no line attributes of its own
                  0, 0, 0, kMentorDomain, nullptr, false, nullptr);
  } else if (dot.style == static_cast<std::int32_t>(Rec::DotStyle::Circle)) {
    // A full circle of the dot's radius, color 0.
    dmpi->addArc(toHost(location.x), toHost(location.y), toHost(dot.radius), toHost(dot.radius),
                 0.0, 360.0, 0, kMentorDomain, nullptr, false, nullptr);
  } else if (!dotsTold) {
    // The host has no shape for the other set-up styles: every dot of the symbol is lost.
    dotsTold = true;
    warn("407", mentorSymbolName.c_str(), KxString::fromInt(dot.style).c_str());
  }
}

void OrvexToDM::processSymbolGfxCircle(Rec::MgcDDPCircleInfo &circle,
                                       Rec::MgcDDPPolygonInfo &attrs) {
  if (!makeSymbolCurrent()) return;
  dmpi->addArc(toHost(circle.centerX), toHost(circle.centerY), toHost(circle.radius),
               toHost(circle.radius), 0.0, 360.0, attrs.color, kMentorDomain, nullptr, false,
               nullptr);
}

void OrvexToDM::checkShapeWords(std::int32_t first, std::int32_t second, const char *shape) {
  if (shapeWordsTold || (first == 0 && second == 0)) return;
  shapeWordsTold = true;
  warn("408", mentorSymbolName.c_str(), shape);
}

// Map file ------------------------------------------------------------------------------------

void OrvexToDM::processMapFileStart() {
  pinsetTold = false;
  if (dmpi == nullptr || cellContext == nullptr) return;
  const KxString part(cellName());
  dmpi->setObjContext(TqLibDMPI::ContextCell, part.c_str());
  dmpi->addPartElec(part, nullptr, 0);
  if (!dmpi->setObjContext(TqLibDMPI::ContextPart, part.c_str())) return;
  dmpi->addProperty("PART_NAME", part, nullptr, true);
}

void OrvexToDM::processMapFileSymbolLine(KxString &line) {
  const MapFields fields(line);
  if (!fields.has(2)) return;
  const KxString text = fields.field(2);
  const int number = text.toInt();
  if (number == 0) {
    // "The one after the last" has no number past the last the host counts.
    if (mapSymbolIndex == INT_MAX) warn("417", KxString::fromInt(INT_MAX).c_str(), nullptr);
    mapSymbolIndex = steppedBy(mapSymbolIndex, 1);
    return;
  }
  // A number the host cannot count to is read at the end of its range: said, not silent. (An
  // overflow of strtoll saturates, past the int range too.)
  const long long given = std::strtoll(text.c_str(), nullptr, 10);
  if (given > INT_MAX || given < INT_MIN) {
    warn("416", text.c_str(), KxString::fromInt(number).c_str());
  }
  mapSymbolIndex = number;
}

void OrvexToDM::processMapFilePinLine(KxString &line) {
  const MapFields fields(line);
  const KxString port = OrvexRules::hostMapPortName(fields.field(2));
  const KxString pin = fields.field(3);
  // The model copies the group into a property of its own: the pair lives here, not on the heap.
  KxStringPair group("PIN_GROUP", fields.field(4).c_str());
  KxListOb properties(false, false, false);
  if (fields.has(4)) properties.add(&group);
  if (dmpi == nullptr || cellContext == nullptr) return;
  if (!dmpi->setObjContext(TqLibDMPI::ContextPart, cellName())) return;

  const int pinType = mappedPinType(*pinTypes, *cellContext, steppedBy(mapSymbolIndex, -1), port);
  dmpi->addPortMap(steppedBy(mapSymbolIndex, -1), port, pin, pinType,
                   // not global, not swappable, physical
                   false, false, true,
                   // in the model's domain, with the pin group, on the current part
                   kModelDomain, &properties, nullptr,
                   // no flags, nothing extra
                   0, nullptr);
}

void OrvexToDM::processMapFilePinsetLine(KxString &) {
  // The host has no pin sets; the line is read past, and said so once.
  if (pinsetTold) return;
  pinsetTold = true;
  OrvexStatus::warn(getReadStatus(), "409", getMapPath().c_str(),
                    KxString::fromInt(getMapLineNumber()).c_str());
}

void OrvexToDM::processMapFilePowerLine(KxString &line) {
  const MapFields fields(line);
  const KxString signal = OrvexRules::hostSignalName(fields.field(2));
  KxString pin = fields.field(3);
  pin.trimEnd(" ");
  pin.trimStart(" ");
  KxListOb pins(false, false, false);
  pins.add(&pin);
  if (dmpi == nullptr || cellContext == nullptr) return;
  if (!dmpi->setObjContext(TqLibDMPI::ContextPart, cellName())) return;
  dmpi->addGlobalPortMap(signal, &pins, kGlobalPortMapFlags, kGlobalDomain,
                         // no properties, reserved, not swappable
                         nullptr, 0, false);
}

void OrvexToDM::processMapFileEnd() {}

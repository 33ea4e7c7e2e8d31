/*
 * Builds and searches an in-memory model of libraries, whose cells hold symbols and electrical
 * parts. A caller adds an object, makes it current with setObjContext, and then adds what belongs
 * under it; adding alone does not make an object current. A refused add records a message, marks
 * the shared status as failed and returns false or null with the model unchanged. The libraries
 * are owned here, while the context fields merely point into them, so replacing a library or cell
 * must also clear the contexts that pointed into the old one.
 */
#include "TqLibDMPI.h"

#include "KxArrayOb.h"
#include "KxListOb.h"
#include "KxMessage.h"
#include "KxMessageCatalog.h"
#include "KxMessageSink.h"
#include "KxPoint.h"
#include "KxStatus.h"
#include "KxStringPair.h"
#include "TqArc.h"
#include "TqCell.h"
#include "TqClassIdentity.h"
#include "TqCommentText.h"
#include "TqDisplayAttrProperty.h"
#include "TqDisplayAttrSymbolPort.h"
#include "TqLibrary.h"
#include "TqLine2D.h"
#include "TqPartElectrical.h"
#include "TqPoint2D.h"
#include "TqPolyLine.h"
#include "TqPortBundled.h"
#include "TqPortMapBundled.h"
#include "TqPortMapReference.h"
#include "TqPortReference.h"
#include "TqProperty.h"
#include "TqRectangle.h"
#include "TqStrategyPort.h"
#include "TqSymbol.h"
#include "TqUtil.h"

const char *const TqLibDMPI::MessageGroup = "tqdm";

namespace {
// These words fill the %2 of message 101, which tells the caller which context is missing.
const char *kindName(int kind) {
  switch (kind) {
    case TqLibDMPI::ContextLibrary: return "library";
    case TqLibDMPI::ContextCell: return "cell";
    case TqLibDMPI::ContextSymbol: return "symbol";
    case TqLibDMPI::ContextPort: return "port";
    case TqLibDMPI::ContextPart: return "electrical part";
    default: return "object";
  }
}

// Elements that are null or no KxStringPair are skipped without a message, so a mixed list still
// yields its usable pairs. A null list means no properties.
void copyProperties(TqDbObject *target, const KxListOb *properties) {
  if (properties == nullptr) return;
  for (int i = 0; i < properties->size(); ++i) {
    KxObject *element = properties->at(i);
    if (element == nullptr || !element->isKindOf("KxStringPair")) continue;
    const auto *pair = static_cast<const KxStringPair *>(element);
    target->addProperty(new TqProperty(pair->getName().c_str(), pair->getValue().c_str()), false);
  }
}

// The class is checked by name before the cast, so an object of another class comes back as null
// instead of as a wrongly typed pointer.
template <typename T>
T *as(TqDbObject *object, const char *className) {
  return object != nullptr && object->isKindOf(className) ? static_cast<T *>(object) : nullptr;
}
}  // namespace

TqLibDMPI::TqLibDMPI()
    : library(nullptr),
      cell(nullptr),
      symbol(nullptr),
      port(nullptr),
      part(nullptr),
      lastKind(0),
      status(new KxStatus()) {
  registerMessages();
}

TqLibDMPI::~TqLibDMPI() {
  // Deleting the libraries is enough: the context fields point to objects inside them and must not
  // be deleted as well.
  for (TqLibrary *each : libraries) delete each;
  delete status;
}

ORVEX_CLASS_IDENTITY(TqLibDMPI, KxObject)

void TqLibDMPI::registerMessages() {
  // The flag is shared by the whole process, so the texts are registered once however many objects
  // are made. Code that reports without such an object can call this first for the same reason.
  static bool done = false;
  if (done) return;
  done = true;
  KxMessageCatalog::registerText(MessageGroup, "101",
                                 "%1 refused: no current %2 (its object context is not set)");
  KxMessageCatalog::registerText(MessageGroup, "102", "%1 refused: %2 \"%3\" exists already");
  KxMessageCatalog::registerText(MessageGroup, "103", "%1 refused: %2");
  KxMessageCatalog::registerText(MessageGroup, "104",
                                 "addPortMap refused: the port map of port \"%1\" to pin \"%2\" "
                                 "has the symbol index %3; a port map belongs to a symbol "
                                 "(SYMBOL line) of index 0 to 2147483646");
  KxMessageCatalog::registerText(MessageGroup, "105",
                                 "addPortMap refused: no symbol of cell \"%1\" holds the port "
                                 "\"%2\" (pin \"%3\")");
  KxMessageCatalog::registerText(MessageGroup, "110", "Cannot read the host library file %1: %2");
  KxMessageCatalog::registerText(MessageGroup, "111", "Malformed host library file %1 at %2: %3");
  KxMessageCatalog::registerText(MessageGroup, "112", "Cannot write the host library file %1: %2");
  KxMessageCatalog::registerText(MessageGroup, "113", "No host library named \"%1\"");
  KxMessageCatalog::registerText(MessageGroup, "114",
                                 "Cannot read the host library database %1: %2");
  KxMessageCatalog::registerText(MessageGroup, "115",
                                 "Cannot write the host library database %1: %2");
}

void TqLibDMPI::refuse(const char *number, const char *arg1, const char *arg2, const char *arg3) {
  KxMessage message(MessageGroup, number, arg1, arg2, arg3);
  // The status gets a heap copy of its own, because the local message ends with this call; the
  // sink is handed the local one.
  status->addMessage(new KxMessage(message));
  status->markFailure();
  KxMessageSink::record(message);
}

// Contexts ----------------------------------------------------------------------------------

bool TqLibDMPI::setObjContext(int kind, const char *name) {
  // The lookup comes before any field is changed, so an unknown name leaves the current contexts
  // as they were. An empty name would find the current object, but the next line refuses it: a
  // context can be set only by name.
  void *found = getObjContext(kind, name != nullptr ? name : "");
  if (found == nullptr || name == nullptr || *name == '\0') return false;
  switch (kind) {
    case ContextLibrary:
      library = static_cast<TqLibrary *>(found);
      // Everything below the library is dropped, since those pointers lead into the library that
      // was current before. This keeps the rule that a current cell belongs to the current
      // library.
      cell = nullptr;
      symbol = nullptr;
      port = nullptr;
      part = nullptr;
      break;
    case ContextCell:
      cell = static_cast<TqCell *>(found);
      symbol = nullptr;
      port = nullptr;
      part = nullptr;
      break;
    case ContextSymbol:
      symbol = static_cast<TqSymbol *>(found);
      // Only the port lies below a symbol. The current part is a sibling under the same cell and
      // stays, so a caller can switch symbols while filling one part.
      port = nullptr;
      break;
    case ContextPort: port = static_cast<TqPort *>(found); break;
    case ContextPart: part = static_cast<TqPartElectrical *>(found); break;
    default: return false;
  }
  // Remembered for targetForProperty, which attaches a property to the object whose context was
  // set last.
  lastKind = kind;
  return true;
}

// A null or empty name asks for the current object, any other name is searched for. The result is
// untyped, so the caller must cast it to exactly the class that belongs to the kind, as
// setObjContext does.
void *TqLibDMPI::getObjContext(int kind, const char *name) const {
  const bool current = name == nullptr || *name == '\0';
  switch (kind) {
    case ContextLibrary:
      return current ? library : findLibrary(name);
    case ContextCell:
      if (current) return cell;
      // The search stays inside the context one level up: a cell is sought in the current library,
      // a symbol or part in the current cell, a port in the current symbol. Without that context
      // nothing is found.
      return library != nullptr ? library->findCell(name) : nullptr;
    case ContextSymbol:
      if (current) return symbol;
      return cell != nullptr ? cell->findSymbol(name) : nullptr;
    case ContextPort:
      if (current) return port;
      return symbol != nullptr ? symbol->findPort(name) : nullptr;
    case ContextPart:
      if (current) return part;
      return cell != nullptr ? cell->findPart(name) : nullptr;
    default:
      return nullptr;
  }
}

// An explicit owner takes precedence over the current symbol. One of another class is refused
// rather than replaced by the current symbol, which would put the item in a place the caller did
// not name.
TqSymbol *TqLibDMPI::targetSymbol(const char *operation, TqDbObject *owner) {
  if (owner != nullptr) {
    if (auto *target = as<TqSymbol>(owner, "TqSymbol")) return target;
    refuse("103", operation, "the owner given is no symbol");
    return nullptr;
  }
  if (symbol == nullptr) refuse("101", operation, kindName(ContextSymbol));
  return symbol;
}

// An owner of any class will do here, since every model object can carry properties. Without one,
// the context set last decides, even if contexts of other kinds are set too.
TqDbObject *TqLibDMPI::targetForProperty(const char *operation, TqDbObject *owner) {
  if (owner != nullptr) return owner;
  TqDbObject *target = nullptr;
  switch (lastKind) {
    case ContextLibrary: target = library; break;
    case ContextCell: target = cell; break;
    case ContextSymbol: target = symbol; break;
    case ContextPort: target = port; break;
    case ContextPart: target = part; break;
    default: break;
  }
  // This is also reached when the context set last has been cleared since, as addCell does on
  // replacing the current cell. The property is then refused, not moved to the enclosing library.
  if (target == nullptr) refuse("101", operation, "object");
  return target;
}

TqPartElectrical *TqLibDMPI::targetPart(const char *operation) {
  if (part == nullptr) refuse("101", operation, kindName(ContextPart));
  return part;
}

// Libraries, cells, symbols, properties -------------------------------------------------------

bool TqLibDMPI::addLibrary(const KxString &name) {
  if (name.isEmpty()) {
    refuse("103", "addLibrary", "the name is empty");
    return false;
  }
  // A library of the same name is refused here, unlike in addCell, where the newer cell replaces
  // the older. Replacing a library goes through replaceLibrary.
  if (findLibrary(name.c_str()) != nullptr) {
    refuse("102", "addLibrary", "library", name.c_str());
    return false;
  }
  auto *added = new TqLibrary(name.c_str());
  libraries.push_back(added);
  // The vector keeps the order of adding and the index serves lookups by name. Both must hold the
  // same libraries, so each change has to be made in both.
  libraryIndex[name.c_str()] = added;
  return true;
}

// A cell whose name exists already in the current library is replaced, not refused, and the old
// one goes with its symbols and parts.
bool TqLibDMPI::addCell(const KxString &name, KxListOb *properties) {
  if (library == nullptr) {
    refuse("101", "addCell", kindName(ContextLibrary));
    return false;
  }
  if (name.isEmpty()) {
    refuse("103", "addCell", "the name is empty");
    return false;
  }
  auto *added = new TqCell(name.c_str());
  copyProperties(added, properties);
  // replaceCell deletes the old cell of this name. If that is the current one, it and the contexts
  // below it would dangle, so they are cleared first; the new cell must be made current by name.
  // With another cell current, the contexts stay valid and are kept.
  if (cell != nullptr && cell->getName()->equals(name.c_str())) {
    cell = nullptr;
    symbol = nullptr;
    port = nullptr;
    part = nullptr;
  }
  library->replaceCell(added);
  return true;
}

bool TqLibDMPI::addSymbol(const KxString &name, bool fixedSize, bool commentBody,
                          KxListOb *properties, int symbolType) {
  if (cell == nullptr) {
    refuse("101", "addSymbol", kindName(ContextCell));
    return false;
  }
  if (name.isEmpty()) {
    refuse("103", "addSymbol", "the name is empty");
    return false;
  }
  // The duplicate check comes before anything is built, so a refusal has nothing to free and the
  // cell can take the new symbol without a clash.
  if (cell->findSymbol(name.c_str()) != nullptr) {
    refuse("102", "addSymbol", "symbol", name.c_str());
    return false;
  }
  auto *added = new TqSymbol(name.c_str());
  added->setFixedSize(fixedSize);
  added->setCommentBody(commentBody);
  added->setSymbolType(symbolType);
  copyProperties(added, properties);
  cell->addSymbol(added);
  return true;
}

bool TqLibDMPI::addProperty(const KxString &name, const KxString &value, TqDbObject *owner,
                            bool replace) {
  // The target is settled before the name is checked, so a call lacking both is told about the
  // missing context.
  TqDbObject *target = targetForProperty("addProperty", owner);
  if (target == nullptr) return false;
  if (name.isEmpty()) {
    refuse("103", "addProperty", "the name is empty");
    return false;
  }
  target->addProperty(new TqProperty(name.c_str(), value.c_str()), replace);
  return true;
}

// Works as addProperty, but the property also carries a display attribute. The domain applies to
// the justification, rotation and colour codes; box, location and height are plain numbers.
bool TqLibDMPI::addDisplayProp(const KxString &name, const KxString &value, int boxX1, int boxY1,
                               int boxX2, int boxY2, int x, int y, bool replace, int height,
                               int justification, int rotation, bool visible, int color,
                               Domain domain, TqDbObject *owner) {
  TqDbObject *target = targetForProperty("addDisplayProp", owner);
  if (target == nullptr) return false;
  if (name.isEmpty()) {
    refuse("103", "addDisplayProp", "the name is empty");
    return false;
  }
  auto *property = new TqProperty(name.c_str(), value.c_str());
  auto *attr = new TqDisplayAttrProperty();
  attr->setBox(boxX1, boxY1, boxX2, boxY2);
  attr->setLocation(x, y);
  attr->setCharHeight(height);
  attr->setJustification(justification, domain);
  attr->setRotation(rotation, domain);
  attr->setColor(color, domain);
  attr->setVisible(visible);
  // The attribute is filled and attached before the property is handed over, so the target
  // receives it complete.
  property->setDisplayAttr(attr);
  target->addProperty(property, replace);
  return true;
}

// Ports and graphics -----------------------------------------------------------------------

TqPort *TqLibDMPI::addSymbolPort(const KxString &name, bool global, bool nameVisible,
                                 bool inverted, int hotX, int hotY, int connectX, int connectY,
                                 int nameX, int nameY, bool numberVisible, bool locked, int boxX1,
                                 int boxY1, int boxX2, int boxY2, bool mirrored, int height,
                                 int justification, int rotation, Domain domain,
                                 TqDbObject *owner, int color, const KxString &pinType,
                                 TqPinShape *shape) {
  TqSymbol *target = targetSymbol("addSymbolPort", owner);
  if (target == nullptr) return nullptr;
  if (name.isEmpty()) {
    refuse("103", "addSymbolPort", "the name is empty");
    return nullptr;
  }
  // A shape is refused outright instead of being dropped, so that a caller does not take it for
  // stored.
  if (shape != nullptr) {
    refuse("103", "addSymbolPort", "pin shapes are not kept");
    return nullptr;
  }
  if (target->findPort(name.c_str()) != nullptr) {
    refuse("102", "addSymbolPort", "port", name.c_str());
    return nullptr;
  }
  KxString base;
  TqPort *added;
  // The form of the name decides the class: one that parsePortName accepts makes a bundled port,
  // any other a single one. The parsed base is not used further. addPortMap applies the same test,
  // so a port and its maps agree on the kind.
  if (TqStrategyPort::parsePortName(name, base)) {
    added = new TqPortBundled(name.c_str());
  } else {
    added = new TqPortReference(name.c_str());
  }
  added->setGlobal(global);
  added->setInverted(inverted);
  added->setLocked(locked);
  added->setPinType(TqUtil::getPinTypeFromText(pinType, TqDomainModel, true));
  // The port comes with its display attribute, which is filled in place; nothing has to be set
  // back afterwards.
  TqDisplayAttrSymbolPort *attr = added->getDisplayAttr();
  attr->setHotSpot(hotX, hotY);
  attr->setConnectPoint(connectX, connectY);
  attr->setNameLoc(nameX, nameY);
  attr->setNameVisible(nameVisible);
  attr->setNumberVisible(numberVisible);
  attr->setCorners(boxX1, boxY1, boxX2, boxY2);
  attr->setMirrored(mirrored);
  attr->setHeight(height);
  attr->setJustification(justification, domain);
  attr->setRotation(rotation, domain);
  attr->setColor(color, domain);
  // Handed over last, when the port is fully set up; the pointer returned to the caller is the one
  // the symbol now holds.
  target->addPort(added);  // the cell of the symbol counts the change
  return added;
}

bool TqLibDMPI::addLine(int x1, int y1, int x2, int y2, int color, int width, int style,
                        Domain domain, TqDbObject *owner, bool filled, TqPinShape *shape,
                        int layer) {
  TqSymbol *target = targetSymbol("addLine", owner);
  if (target == nullptr) return false;
  // Graphics follow one pattern: settle the symbol, build the item, set its codes under the
  // domain, then hand it to the symbol. Since the symbol is settled first, a refusal leaves no
  // item to free.
  auto *line = new TqLine2D(x1, y1, x2, y2);
  line->setColor(color, domain);
  line->setLineWidth(width, domain);
  line->setLineStyle(style);
  line->setFilled(filled);
  line->setLayer(layer);
  target->addGraphic(line);
  return true;
}

bool TqLibDMPI::addArc(int x1, int y1, int x2, int y2, int x3, int y3, int color, int width,
                       int style, Domain domain, TqDbObject *owner, bool filled,
                       TqPinShape *shape) {
  TqSymbol *target = targetSymbol("addArc", owner);
  if (target == nullptr) return false;
  // This overload gives the arc by three points; the other gives it by centre, radii and two
  // angles. Six coordinates select the three-point constructor.
  auto *arc = new TqArc(x1, y1, x2, y2, x3, y3);
  arc->setColor(color, domain);
  arc->setLineWidth(width, domain);
  arc->setLineStyle(style);
  arc->setFilled(filled);
  target->addGraphic(arc);
  return true;
}

bool TqLibDMPI::addArc(int centerX, int centerY, int radiusX, int radiusY, double startAngle,
                       double endAngle, int color, Domain domain, TqDbObject *owner, bool filled,
                       TqPinShape *shape) {
  TqSymbol *target = targetSymbol("addArc", owner);
  if (target == nullptr) return false;
  auto *arc = new TqArc(centerX, centerY, radiusX, radiusY, startAngle, endAngle);
  arc->setColor(color, domain);
  // This overload takes neither width nor style: the width is set to 0 and the style stays as the
  // arc was constructed.
  arc->setLineWidth(0, domain);
  arc->setFilled(filled);
  target->addGraphic(arc);
  return true;
}

bool TqLibDMPI::addPolyLine(const KxArrayOb *points, int color, int width, int style,
                            Domain domain, TqDbObject *owner, bool filled, TqPinShape *shape) {
  TqSymbol *target = targetSymbol("addPolyLine", owner);
  if (target == nullptr) return false;
  // A missing array is refused, but an empty one is not: it adds a polyline without points and
  // returns true.
  if (points == nullptr) {
    refuse("103", "addPolyLine", "no point array");
    return false;
  }
  auto *polyLine = new TqPolyLine();
  for (int i = 0; i < points->size(); ++i) {
    KxObject *element = points->getAt(i);
    // Elements that are no KxPoint are passed over without a message, so the polyline can end up
    // with fewer points than the array has elements.
    if (element == nullptr || !element->isKindOf("KxPoint")) continue;
    const auto *point = static_cast<const KxPoint *>(element);
    polyLine->addPoint(point->getX(), point->getY());
  }
  polyLine->setColor(color, domain);
  polyLine->setLineWidth(width, domain);
  polyLine->setLineStyle(style);
  polyLine->setFilled(filled);
  target->addGraphic(polyLine);
  return true;
}

bool TqLibDMPI::addPolygon(const KxArrayOb *points, int color, int width, int style,
                           Domain domain, TqDbObject *owner, bool filled, TqPinShape *shape) {
  TqSymbol *target = targetSymbol("addPolygon", owner);
  if (target == nullptr) return false;
  if (points == nullptr) {
    refuse("103", "addPolygon", "no point array");
    return false;
  }
  auto *polygon = new TqPolygon();
  for (int i = 0; i < points->size(); ++i) {
    KxObject *element = points->getAt(i);
    // The elements must be TqPoint2D here, while addPolyLine takes KxPoint. Others are skipped
    // silently, so an array built for the wrong call loses its points without a refusal.
    if (element == nullptr || !element->isKindOf("TqPoint2D")) continue;
    const auto *point = static_cast<const TqPoint2D *>(element);
    polygon->addPoint(point->getX(), point->getY());
  }
  polygon->setColor(color, domain);
  polygon->setLineWidth(width, domain);
  polygon->setLineStyle(style);
  polygon->setFilled(filled);
  target->addGraphic(polygon);
  return true;
}

bool TqLibDMPI::addRect(int x1, int y1, int x2, int y2, int color, int width, int style,
                        Domain domain, TqDbObject *owner, bool filled, TqPinShape *shape) {
  TqSymbol *target = targetSymbol("addRect", owner);
  if (target == nullptr) return false;
  auto *rectangle = new TqRectangle(x1, y1, x2, y2);
  rectangle->setColor(color, domain);
  rectangle->setLineWidth(width, domain);
  rectangle->setLineStyle(style);
  rectangle->setFilled(filled);
  target->addGraphic(rectangle);
  return true;
}

bool TqLibDMPI::addText(const KxString &text, int boxX1, int boxY1, int boxX2, int boxY2, int x,
                        int y, double rotation, int height, int length, int color,
                        int justification, Domain domain, TqDbObject *owner, bool mirrored,
                        TqPinShape *shape) {
  TqSymbol *target = targetSymbol("addText", owner);
  if (target == nullptr) return false;
  // The length can only shorten the text: "RESET" with length 3 is kept as "RES", and with 0 as an
  // empty text. A negative length, or one not below the text's own, keeps the whole.
  const KxString kept = length >= 0 && length < text.length() ? text.left(length) : text;
  auto *comment = new TqCommentText(kept.c_str());
  comment->setBox(boxX1, boxY1, boxX2, boxY2);
  comment->setLocation(x, y);
  // The rotation arrives as a double but is stored as an integer code, so it is rounded to the
  // nearest first: 89.6 becomes 90, where a plain cast would give 89.
  comment->setRotation(static_cast<int>(TqGraphic::round(rotation)), domain);
  comment->setCharHeight(height);
  comment->setColor(color, domain);
  comment->setJustification(justification, domain);
  comment->setMirrored(mirrored);
  target->addGraphic(comment);
  return true;
}

// Electrical parts -------------------------------------------------------------------------

bool TqLibDMPI::addPartElec(const KxString &name, KxListOb *properties, int partType) {
  if (cell == nullptr) {
    refuse("101", "addPartElec", kindName(ContextCell));
    return false;
  }
  if (name.isEmpty()) {
    refuse("103", "addPartElec", "the name is empty");
    return false;
  }
  // Part names need only be unique among the parts of this cell; its symbols are not searched, so
  // a part and a symbol may share a name.
  if (cell->findPart(name.c_str()) != nullptr) {
    refuse("102", "addPartElec", "electrical part", name.c_str());
    return false;
  }
  auto *added = new TqPartElectrical(name.c_str(), partType);
  copyProperties(added, properties);
  cell->addPart(added);
  return true;
}

bool TqLibDMPI::addPortMap(int symbolIndex, const KxString &portName, const KxString &pinName,
                           int pinType, bool global, bool swappable, bool physical,
                           Domain domain, KxListOb *properties, TqDbObject *owner, int flags,
                           KxObject *extra) {
  TqPartElectrical *target = targetPart("addPortMap");
  if (target == nullptr) return false;
  // A global map ties a signal to a pin without any symbol, so it leaves before the checks of
  // index and port. It gets the index -1, and its pin type comes from the signal's name, not from
  // the pinType argument.
  if (global) {
    auto *portMap = new TqPortMapReference(-1, portName.c_str(), pinName.c_str(),
                                           TqUtil::getGlobalPinType(portName));
    portMap->setGlobal(true);
    portMap->setSwappable(swappable);
    portMap->setPhysical(physical);
    portMap->setFlags(flags);
    copyProperties(portMap, properties);
    target->addGlobalPortMap(portMap);
    return true;
  }
  // Message 104 gives the top index as 2147483646, one below the largest 32-bit int, so index + 1
  // still fits an int.
  if (symbolIndex < 0 || symbolIndex > TqPartElectrical::MaxSymbolIndex) {
    refuse("104", portName.c_str(), pinName.c_str(), KxString::fromInt(symbolIndex).c_str());
    return false;
  }
  TqCell *holder = target->getCell();
  // The port must already stand in a symbol of the part's cell, so symbols and their ports have to
  // be added before the port maps that name them.
  if (holder == nullptr || !holder->holdsPort(portName.c_str())) {
    // A part without a cell is refused by the same message, with an empty cell name.
    refuse("105", holder != nullptr ? holder->getName()->c_str() : "", portName.c_str(),
           pinName.c_str());
    return false;
  }
  KxString base;
  TqPortMap *portMap;
  if (TqStrategyPort::parsePortName(portName, base)) {
    portMap = new TqPortMapBundled(symbolIndex, portName.c_str(), pinName.c_str(), pinType);
  } else {
    portMap = new TqPortMapReference(symbolIndex, portName.c_str(), pinName.c_str(), pinType);
  }
  portMap->setSwappable(swappable);
  portMap->setPhysical(physical);
  portMap->setFlags(flags);
  copyProperties(portMap, properties);
  target->addPortMap(portMap);
  return true;
}

bool TqLibDMPI::addGlobalPortMap(const KxString &signal, KxListOb *pins, int flags,
                                 Domain domain, KxListOb *properties, int reserved,
                                 bool swappable) {
  TqPartElectrical *target = targetPart("addGlobalPortMap");
  if (target == nullptr) return false;
  if (signal.isEmpty()) {
    refuse("103", "addGlobalPortMap", "the signal name is empty");
    return false;
  }
  if (pins == nullptr) {
    refuse("103", "addGlobalPortMap", "no pin list");
    return false;
  }
  // The type depends on the signal alone, so it is worked out once for all the pins.
  const int pinType = TqUtil::getGlobalPinType(signal);
  // Each pin gets a map of its own: signal "GND" with pins "7" and "14" adds two maps, both with
  // index -1 and the same flags and properties. Elements that are no KxString are skipped, and an
  // empty list adds nothing yet returns true.
  for (int i = 0; i < pins->size(); ++i) {
    KxObject *element = pins->at(i);
    if (element == nullptr || !element->isKindOf("KxString")) continue;
    auto *portMap = new TqPortMapReference(-1, signal.c_str(),
                                           static_cast<const KxString *>(element)->c_str(),
                                           pinType);
    portMap->setGlobal(true);
    portMap->setSwappable(swappable);
    portMap->setFlags(flags);
    copyProperties(portMap, properties);
    target->addGlobalPortMap(portMap);
  }
  return true;
}

// Walking the model ------------------------------------------------------------------------

TqLibrary *TqLibDMPI::getLibraryAt(int index) const {
  return index >= 0 && index < getLibraryCount() ? libraries[index] : nullptr;
}

TqLibrary *TqLibDMPI::findLibrary(const char *name) const {
  // The guard must come first, since a key text cannot be made from a null pointer.
  if (name == nullptr) return nullptr;
  auto found = libraryIndex.find(name);
  return found == libraryIndex.end() ? nullptr : found->second;
}

void TqLibDMPI::getLibraryList(KxListOb &list) const {
  // The list receives the very objects held here, not copies, so they are valid only until their
  // library is replaced or this object is destroyed.
  for (TqLibrary *each : libraries) list.add(each);
}

bool TqLibDMPI::getCellList(const char *libraryName, KxListOb &list) const {
  // A null name means the current library. A name that is not found gives false with the list
  // untouched, while a library without cells gives true and adds nothing.
  TqLibrary *from = libraryName != nullptr ? findLibrary(libraryName) : library;
  if (from == nullptr) return false;
  for (int i = 0; i < from->getCellCount(); ++i) list.add(from->getCellAt(i));
  return true;
}

TqCell *TqLibDMPI::findCell(const char *libraryName, const char *cellName) const {
  TqLibrary *from = libraryName != nullptr ? findLibrary(libraryName) : library;
  if (from == nullptr) return nullptr;
  // A null cell name means the current cell, but only if the library asked for is the current one.
  // With library A current, asking for library B and no cell gives null, not a cell of A.
  // getSymbolList and getPartList rely on this.
  return cellName != nullptr ? from->findCell(cellName) : (from == library ? cell : nullptr);
}

bool TqLibDMPI::getSymbolList(const char *libraryName, const char *cellName,
                              KxListOb &list) const {
  TqCell *from = findCell(libraryName, cellName);
  if (from == nullptr) return false;
  from->getSymbolList(list, 0);
  return true;
}

bool TqLibDMPI::getPartList(const char *libraryName, const char *cellName, KxListOb &list) const {
  TqCell *from = findCell(libraryName, cellName);
  if (from == nullptr) return false;
  for (int i = 0; i < from->getPartCount(); ++i) list.add(from->getPartAt(i));
  return true;
}

// Takes ownership of the replacement, which is added at the end if no library has its name.
// Otherwise it takes the place of the old one, which is deleted.
void TqLibDMPI::replaceLibrary(TqLibrary *replacement) {
  if (replacement == nullptr) return;
  const std::string key = replacement->getName()->c_str();
  auto found = libraryIndex.find(key);
  if (found == libraryIndex.end()) {
    libraries.push_back(replacement);
    libraryIndex[key] = replacement;
    return;
  }
  TqLibrary *old = found->second;
  // The contexts point into the library about to be deleted, so they are cleared together, and
  // lastKind with them. If another library is current, its contexts stay valid and are kept.
  if (old == library) {
    library = nullptr;
    cell = nullptr;
    symbol = nullptr;
    port = nullptr;
    part = nullptr;
    lastKind = 0;
  }
  // The new library takes the old one's slot, so the order and the indexes given to getLibraryAt
  // do not change.
  for (TqLibrary *&slot : libraries) {
    if (slot == old) slot = replacement;
  }
  found->second = replacement;
  // Deleted last, when neither the list, the index nor a context refers to it any more.
  delete old;
}

#include "OrvexWriterVisitor.h"

#include <cmath>
#include <cstring>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "ClassIdentity.h"
#include "KxArrayOb.h"
#include "KxFile.h"
#include "KxFileOutputStream.h"
#include "KxFont.h"
#include "KxHashTableString.h"
#include "KxLineStyle.h"
#include "KxListOb.h"
#include "KxPinType.h"
#include "KxStatus.h"
#include "KxType.h"
#include "OrvexRules.h"
#include "OrvexStatus.h"
#include "OrvexWriter.h"
#include "TqArc.h"
#include "TqCell.h"
#include "TqCommentText.h"
#include "TqDisplayAttrProperty.h"
#include "TqDisplayAttrSymbolPort.h"
#include "TqFunction.h"
#include "TqFunctionGroup.h"
#include "TqGraphic.h"
#include "TqLibDMPI.h"
#include "TqLine2D.h"
#include "TqPartElectrical.h"
#include "TqPoint2D.h"
#include "TqPolyLine.h"
#include "TqPolygon.h"
#include "TqPort.h"
#include "TqPortBundled.h"
#include "TqPortMap.h"
#include "TqPortMapAssociation.h"
#include "TqPortMapBundled.h"
#include "TqPortMapEnd.h"
#include "TqPortMapReference.h"
#include "TqPortReference.h"
#include "TqProperty.h"
#include "TqRectangle.h"
#include "TqSymbol.h"
#include "TqUtil.h"

namespace {

using Rec = OrvexDatatype;

const Domain kMentorDomain = OrvexRules::MentorDomain;
const Domain kModelDomain = OrvexRules::ModelDomain;
// Used for properties and port labels; comment texts keep the name of their own font.
const char *const kFontName = "ARIEL";

// mentor becomes the value of the pin type property, host that of the port type property. Several
// host types share one mentor word: BIDIR and ANALOG are both "IXO", and only the host word tells
// them apart.
struct PinTypeRow {
  const char *mentor;
  const char *host;
};

// Indexed by the host pin-type id of domain 0.
const PinTypeRow kPinTypes[] = {
    {"IXO", "UNSPEC"}, {"IN", "INPUT"},     {"OUT", "OUTPUT"}, {"IXO", "BIDIR"},
    {"OUT", "OC"},     {"IXO", "OC_BIDIR"}, {"OUT", "OE"},     {"IXO", "OE_BIDIR"},
    {"OUT", "TS"},     {"IXO", "TS_BIDIR"}, {"IN", "POWER"},   {"IN", "GROUND"},
    {"IXO", "NC"},     {"IXO", "ANALOG"},   {"IXO", "BIDIR"}};

// The property words the host does not keep, written as the export always writes them (hidden is
// the one the host keeps): the code 0, both flags 1, and the fixed word 2 on the properties the
// host holds (the pin's name among them), 1 on the pin types the export writes afresh.
enum class Fixed : std::int32_t { PinType = 1, HostProperty = 2 };
const std::int32_t kPropertyCode = 0;
const std::int32_t kPropertyFlag = 1;
// Likewise the text words of properties and texts: the attribute flag 1 (0 on the pin types),
// never mirrored.
const std::int32_t kTextAttrFlag = 1;
const std::int32_t kPinTypeAttrFlag = 0;
const std::int32_t kNotMirrored = 0;
const std::int32_t kMirrored = 1;
// And the two closed-shape words of polygons, circles and rectangles: 0.
const std::int32_t kClosedShapeWord = 0;

// Sets all five words on every call, so that a record reused for the next property keeps none of
// the flags of the one before.
void setPropertyFlags(Rec::MgcDDPPropertyInfo &record, bool hidden, Fixed fixed) {
  record.propCode = kPropertyCode;
  record.hidden = hidden ? 1 : 0;
  record.propFlag1 = kPropertyFlag;
  record.fixed = static_cast<std::int32_t>(fixed);
  record.propFlag2 = kPropertyFlag;
}

// Turns a null name into "". The pointer belongs to the KxString and is valid only as long as that
// object is alive and unchanged.
const char *nameOf(const KxString *name) { return name != nullptr ? name->c_str() : ""; }

// Vendor texts mostly come without a box, which the import's move to the origin shifts off zero;
// an empty box is written as the empty extent wherever it lies, so the file gets back what it had.
void setExtent(double (&extent)[4], int x1, int y1, int x2, int y2, double grid) {
  // Compared in whole host units before the division. With grid 25, the box (50,25)-(100,75)
  // becomes 2, 1, 4, 3, and the box (50,50)-(50,50) becomes four zeros. A box that is flat in one
  // direction only is not empty and is kept.
  const bool empty = x1 == x2 && y1 == y2;
  extent[0] = empty ? 0.0 : x1 / grid;
  extent[1] = empty ? 0.0 : y1 / grid;
  extent[2] = empty ? 0.0 : x2 / grid;
  extent[3] = empty ? 0.0 : y2 / grid;
}

// Width and color are translated to the Mentor domain, while the style number is passed on as the
// host has it. The graphic must have all three set.
Rec::MgcDDPPolylineInfo lineAttributes(const TqGraphic &graphic) {
  Rec::MgcDDPPolylineInfo attrs;
  attrs.lineWidth = graphic.getLineWidth()->getTypeId(kMentorDomain);
  attrs.lineStyle = graphic.getLineStyle()->getStyle();
  attrs.color = graphic.getColor()->getTypeId(kMentorDomain);
  return attrs;
}

// Widens line attributes to those of a closed shape; polygons, circles and the ellipse replacement
// share it.
Rec::MgcDDPPolygonInfo closedAttributes(const Rec::MgcDDPPolylineInfo &line) {
  return {line.lineWidth, line.lineStyle, line.color, kClosedShapeWord, kClosedShapeWord};
}

// The port and pin ends of a port map of either kind.
void endsOf(TqPortMap *portMap, TqPortMapEnd *&port, TqPortMapEnd *&pin) {
  // Both ends are cleared first, so a null map, a map of another kind or a reference without
  // association gives two null ends, which callers have to test for.
  port = nullptr;
  pin = nullptr;
  if (portMap == nullptr) return;
  if (portMap->isKindOf("TqPortMapBundled")) {
    TqPortMapBundled *bundled = static_cast<TqPortMapBundled *>(portMap);
    port = bundled->getPortEnd();
    pin = bundled->getPinEnd();
  } else if (portMap->isKindOf("TqPortMapReference")) {
    // A reference keeps its ends on the association, whereas a bundled map holds them itself.
    TqPortMapAssociation *association =
        static_cast<TqPortMapReference *>(portMap)->getAssociation();
    if (association == nullptr) return;
    port = association->getPortEnd();
    pin = association->getPinEnd();
  }
}

}  // namespace

OrvexWriterVisitor::OrvexWriterVisitor(KxString *output, KxString *library, KxString *cellText,
                                       KxString *part, TqLibDMPI *api, KxStatus *given)
    : TqDbObjectVisitor(given, nullptr),
      symbolIndex(0),
      callerStatus(given),
      lastResult(given),
      outputDir(output),
      partName(part),
      libraryName(library),
      cellName(cellText),
      cell(nullptr),
      mapStream(),
      globalPortMaps(),
      dmpi(api),
      gridSize(25.0),
      registrationNames(),
      writer(),
      points(new Rec::MgcDDPPointInfo()),
      pinGroupsTold(false) {
  if (dmpi != nullptr) {
    dmpi->setObjContext(TqLibDMPI::ContextLibrary, nameOf(libraryName));
    cell = static_cast<TqCell *>(dmpi->getObjContext(TqLibDMPI::ContextCell, nameOf(cellName)));
  }
  globalPortMaps = std::make_unique<KxListOb>(false, false, false);
  writer = std::make_unique<OrvexWriter>(callerStatus, nullptr);
  registrationNames = std::make_unique<KxHashTableString>(false, false, false, 1000);
}

OrvexWriterVisitor::~OrvexWriterVisitor() {
  // A map file whose part was never ended is unfinished: the earlier one stays.
  if (mapStream != nullptr) mapStream->discard();
}

ORVEX_CLASS_NAME(OrvexWriterVisitor)

// Refusals --------------------------------------------------------------------------------------

bool OrvexWriterVisitor::isSafePathName(const KxString &name) {
  // The name becomes one component of a path, where "." and ".." would lead to the directory
  // itself or its parent. "A\B" is refused on every platform, while "A/B" passes, as it is written
  // as "A_B".
  if (name.isEmpty() || name.equals(".") || name.equals("..")) return false;
  if (name.contains("\\")) return false;
#if defined(_WIN32)
  // A colon is refused on Windows only, where it separates a drive from the path; elsewhere it is
  // an ordinary character.
  if (name.contains(":")) return false;
#endif
  return true;
}

void OrvexWriterVisitor::copyText(char (&field)[Rec::TextSize], const char *text) {
  OrvexRules::copyText(field, text, callerStatus);
}

// write ------------------------------------------------------------------------------------------

KxStatus *OrvexWriterVisitor::write(KxStatus *given) {
  mapFileWritten = KxString();
  symbolsWritten.clear();
  if (writer == nullptr || !writer->isDDPInitialized())
    return OrvexStatus::fail(given);
  if (dmpi == nullptr) return OrvexStatus::fail(given);

  // Checked first: an empty name would otherwise find whatever cell is current. The part name is
  // checked whether or not the cell holds such a part, so that a caller always hears of it. (The
  // "/" the paths turn into "_" changes nothing the check looks at.)
  if (!isSafePathName(nameOf(cellName))) return OrvexStatus::fail(given, "382", nameOf(cellName));
  if (!isSafePathName(nameOf(partName))) return OrvexStatus::fail(given, "382", nameOf(partName));
  dmpi->setObjContext(TqLibDMPI::ContextLibrary, nameOf(libraryName));
  cell = static_cast<TqCell *>(dmpi->getObjContext(TqLibDMPI::ContextCell, nameOf(cellName)));
  if (cell == nullptr) return OrvexStatus::fail(given, "380", nameOf(cellName), nameOf(libraryName));
  const int grid = TqGraphic::getGridSize();
  if (grid <= 0) return OrvexStatus::fail(given, "381", KxString::fromInt(grid).c_str());
  if (hasSharedMentorNames(given)) return OrvexStatus::fail(given);
  sortOutSymbols();
  if (hasNamesTheVendorCannotHold(given)) return OrvexStatus::fail(given);

  symbolIndex = 0;
  dmpi->setObjContext(TqLibDMPI::ContextCell, nameOf(cellName));
  TqPartElectrical *part = static_cast<TqPartElectrical *>(
      dmpi->getObjContext(TqLibDMPI::ContextPart, nameOf(partName)));
  if (part != nullptr) {
    KxStatus *result = part->accept(this);
    if (result != nullptr && !result->isSuccess(1))
      return OrvexStatus::fail(given);
  }
  return writeSymbols(given);
}

// Each symbol file in the cell's order, its index counting up within a run of one registration.
KxStatus *OrvexWriterVisitor::writeSymbols(KxStatus *given) {
  symbolIndex = 1;
  KxListOb symbols(false, false, false);
  cell->getSymbolList(symbols, 0);
  if (symbols.size() == 0) return given;
  const KxString *first = registrationNames->getKey(
      nameOf(static_cast<TqSymbol *>(symbols.at(0))->getName()));
  KxString current = first != nullptr ? *first : KxString();

  for (int i = 0; i < symbols.size(); ++i) {
    TqSymbol *symbol = static_cast<TqSymbol *>(symbols.at(i));
    if (symbol == nullptr) continue;
    if (const char *reason = getLeftOutReason(*symbol)) {
      // The map file was written first, without the lines of its ports: say what it lacks.
      KxString named = getMentorSymbolName(*symbol);
      if (!named.equals(nameOf(symbol->getName())))
        named.append(KxString::formatted(" (%s)", nameOf(symbol->getName())));
      int lines = 0;
      for (std::size_t k = 0; k < leftOut.size(); ++k)
        if (leftOut[k] == symbol) lines = leftOutLines[k];
      OrvexStatus::warn(given, "405", named.c_str(), reason, KxString::fromInt(lines).c_str());
      continue;
    }

    KxStatus *result = symbol->accept(this);
    if (result != nullptr && !result->isSuccess(1))
      return OrvexStatus::fail(given);

    // The next symbol's registration decides whether it starts a new run.
    if (i + 1 >= symbols.size()) break;
    TqSymbol *next = static_cast<TqSymbol *>(symbols.at(i + 1));
    const KxString *registration =
        next != nullptr ? registrationNames->getKey(nameOf(next->getName())) : nullptr;
    if (registration == nullptr) continue;
    if (!registration->equalsNoCase(current.c_str())) {
      current = *registration;
      symbolIndex = 1;
    } else {
      ++symbolIndex;
    }
  }
  return given;
}

// Compares the names the symbols will have in the vendor library, not their host names. Only
// exportable symbols take part, as the others are never written.
bool OrvexWriterVisitor::hasSharedMentorNames(KxStatus *given) {
  KxListOb symbols(false, false, false);
  cell->getSymbolList(symbols, 0);
  // Looked up by name: cells of thousands of symbols are exported as well.
  std::unordered_map<std::string, const TqSymbol *> written;
  for (int i = 0; i < symbols.size(); ++i) {
    TqSymbol *symbol = static_cast<TqSymbol *>(symbols.at(i));
    if (symbol == nullptr || !isExportable(*symbol)) continue;
    const KxString name = getMentorSymbolName(*symbol);
    // emplace keeps the first symbol under a name and inserts nothing for a second one; the entry
    // it returns then names the earlier symbol for the message. The search ends at the first
    // clash.
    const auto added = written.emplace(name.c_str(), symbol);
    if (added.second) continue;
    OrvexStatus::fail(given, "388", nameOf(added.first->second->getName()),
                      nameOf(symbol->getName()), name.c_str());
    return true;
  }
  return false;
}

namespace {

// The names one symbol's pins, or one map file's ports or signals, come back as after an export
// and an import, each with the host name it was written for: two names that come back as one
// would be one pin, one port or one signal after the import. The host names are the model's own,
// alive for the whole export: held by address, not copied; the table is sized once for them all.
class ComingBack {
 public:
  explicit ComingBack(int expected) {
    if (expected > 0) hosts.reserve(static_cast<std::size_t>(expected));
  }

  // Whether host (of the written name's kind) comes back as no other name's does; first receives
  // the earlier name when it does not.
  bool add(const KxString &host, const KxString &back, std::string &first) {
    const auto added = hosts.emplace(back.c_str(), &host);
    if (added.second || added.first->second->equals(host.c_str())) return true;
    first = added.first->second->c_str();
    return false;
  }

 private:
  std::unordered_map<std::string, const KxString *> hosts;
};

// Two host names that come back as one refuse the cell, naming both and the place.
bool clashes(ComingBack &names, const KxString &host, const KxString &back, const char *place,
             KxStatus *given) {
  std::string first;
  if (names.add(host, back, first)) return false;
  OrvexStatus::fail(given, "401", first.c_str(), host.c_str(), place);
  return true;
}

// A map line's fields are split at blanks once the quotes are gone: a package pin may be empty
// only where nothing follows it. A name no field holds refuses the cell.
bool unfitsMapField(const KxString &name, bool mayBeEmpty, const char *part, KxStatus *given) {
  if (OrvexRules::fitsMapField(name) || (mayBeEmpty && name.isEmpty())) return false;
  OrvexStatus::fail(given, "402", name.c_str(), part);
  return true;
}

}  // namespace

void OrvexWriterVisitor::NameChanges::tell(const KxString &host, const KxString &written,
                                           const KxString &back) {
  if (back.equals(host.c_str()) || !told.insert(host.c_str()).second) return;
  found.push_back({host.c_str(), written.c_str(), back.c_str()});
}

bool OrvexWriterVisitor::hasNamesTheVendorCannotHold(KxStatus *given) {
  // A name that comes back as another is told once, wherever it is written, and only when the
  // export goes ahead.
  NameChanges changes;
  if (hasPinNamesTheVendorCannotHold(given, changes)) return true;
  TqPartElectrical *part = cell->findPart(nameOf(partName));
  if (part != nullptr && (hasPortNamesTheVendorCannotHold(*part, given, changes) ||
                          hasSignalNamesTheVendorCannotHold(*part, given, changes))) {
    return true;
  }
  for (const std::vector<std::string> &change : changes.found)
    OrvexStatus::warn(given, "400", change[0].c_str(), change[1].c_str(), change[2].c_str());
  return false;
}

bool OrvexWriterVisitor::hasPinNamesTheVendorCannotHold(KxStatus *given, NameChanges &changes) {
  KxListOb symbols(false, false, false);
  cell->getSymbolList(symbols, 0);
  for (int i = 0; i < symbols.size(); ++i) {
    TqSymbol *symbol = static_cast<TqSymbol *>(symbols.at(i));
    if (symbol == nullptr || !isExportable(*symbol)) continue;
    ComingBack pins(symbol->getPortCount());
    for (int p = 0; p < symbol->getPortCount(); ++p) {
      const TqPort *port = symbol->getPortAt(p);
      if (port == nullptr || port->getDisplayAttr() == nullptr) continue;  // not written
      const KxString &host = *port->getName();
      const KxString written = OrvexRules::vendorPinName(host, port->isBus());
      const KxString back = OrvexRules::hostPinName(written);
      if (clashes(pins, host, back, nameOf(symbol->getName()), given)) return true;
      changes.tell(host, written, back);
    }
  }
  return false;
}

bool OrvexWriterVisitor::hasPortNamesTheVendorCannotHold(TqPartElectrical &part, KxStatus *given,
                                                         NameChanges &changes) {
  const char *place = nameOf(partName);
  ComingBack ports(part.getPortMapCount());
  for (int i = 0; i < part.getPortMapCount(); ++i) {
    TqPortMap *portMap = part.getPortMapAt(i);
    if (portMap == nullptr) continue;
    const KxString &host = *portMap->getPortName();
    const KxString written = getMapPortName(host);
    const KxString back = OrvexRules::hostMapPortName(written);
    if (unfitsMapField(written, false, place, given) ||
        unfitsMapField(*portMap->getPinName(), portMap->getProperty("PIN_GROUP") == nullptr, place,
                       given) ||
        clashes(ports, host, back, place, given))
      return true;
    changes.tell(host, written, back);
  }
  return false;
}

// Global port maps: power and ground as POWER lines of their signal, no-connects as NC lines.
bool OrvexWriterVisitor::hasSignalNamesTheVendorCannotHold(TqPartElectrical &part,
                                                           KxStatus *given, NameChanges &changes) {
  const char *place = nameOf(partName);
  ComingBack signals(part.getGlobalPortMapCount());
  for (int i = 0; i < part.getGlobalPortMapCount(); ++i) {
    TqPortMapEnd *portEnd = nullptr;
    TqPortMapEnd *pinEnd = nullptr;
    endsOf(part.getGlobalPortMapAt(i), portEnd, pinEnd);
    if (portEnd == nullptr || pinEnd == nullptr) continue;
    const int type = portEnd->getPinType()->getTypeId(kModelDomain);
    if (type != TqUtil::PinPower && type != TqUtil::PinGround && type != TqUtil::PinNC) continue;
    if (unfitsMapField(*pinEnd->getName(), true, place, given)) return true;
    if (type == TqUtil::PinNC) continue;  // written "NC NC", whatever the signal's name
    const KxString &host = *portEnd->getName();
    const KxString written = OrvexRules::vendorSignalName(host);
    const KxString back = OrvexRules::hostSignalName(written);
    if (unfitsMapField(written, false, place, given) ||
        clashes(signals, host, back, place, given))
      return true;
    changes.tell(host, written, back);
  }
  return false;
}

// Symbols ----------------------------------------------------------------------------------------

KxString OrvexWriterVisitor::getMentorSymbolName(TqSymbol &symbol) {
  // A name kept in the symbol's property wins over the host name, unless its value is empty. The
  // clash check and the export both ask here and so agree on the name.
  TqProperty *named = symbol.getProperty(OrvexRules::SymbolNameProperty);
  if (named != nullptr && !named->getValue()->isEmpty()) return *named->getValue();
  return KxString(nameOf(symbol.getName()));
}

bool OrvexWriterVisitor::isExportable(TqSymbol &symbol) {
  return getLeftOutReason(symbol) == nullptr;
}

const char *OrvexWriterVisitor::getLeftOutReason(TqSymbol &symbol) {
  if (symbol.getProperty("HAS_FIXED_SIZE") != nullptr) return "it has the property HAS_FIXED_SIZE";
  TqProperty *comment = symbol.getProperty("COMMENT_BODY");
  if (comment != nullptr && comment->getValue()->equalsNoCase("TRUE"))
    return "it is a comment body (COMMENT_BODY TRUE)";
  TqProperty *body = symbol.getProperty("BODY_TYPE");
  if (body != nullptr && body->getValue()->equalsNoCase("COMMENT"))
    return "it is a comment body (BODY_TYPE COMMENT)";
  return nullptr;
}

void OrvexWriterVisitor::sortOutSymbols() {
  writtenSymbols.clear();
  leftOut.clear();
  leftOutLines.clear();
  KxListOb symbols(false, false, false);
  cell->getSymbolList(symbols, 0);
  for (int i = 0; i < symbols.size(); ++i) {
    TqSymbol *symbol = static_cast<TqSymbol *>(symbols.at(i));
    if (symbol == nullptr) continue;
    if (isExportable(*symbol)) {
      writtenSymbols.push_back(symbol);
    } else {
      leftOut.push_back(symbol);
      leftOutLines.push_back(0);
    }
  }
}

KxString OrvexWriterVisitor::getMapPortName(const KxString &host) const {
  // Spelt as the pin it maps is, so that a bit D..Q<5> of the bus D..Q<0..7> is written
  // D:Q(5) beside the pin D:Q(0:7), and a scalar's map line as the scalar pin.
  for (TqSymbol *symbol : writtenSymbols) {
    if (const TqPort *holder = symbol->findPortHolding(host.c_str()))
      return OrvexRules::vendorPinName(host, holder->isBus());
  }
  return OrvexRules::vendorMapPortName(host);
}

int OrvexWriterVisitor::findLeftOutHolder(const KxString &portName) const {
  if (leftOut.empty()) return -1;
  for (TqSymbol *symbol : writtenSymbols)
    if (symbol->findPortHolding(portName.c_str()) != nullptr) return -1;
  for (std::size_t k = 0; k < leftOut.size(); ++k)
    if (leftOut[k]->findPortHolding(portName.c_str()) != nullptr) return static_cast<int>(k);
  return -1;
}

bool OrvexWriterVisitor::leavesOut(TqPortMap *portMap) {
  if (leftOut.empty() || portMap == nullptr || portMap->isGlobal()) return false;
  const int holder = findLeftOutHolder(*portMap->getPortName());
  if (holder < 0) return false;
  ++leftOutLines[static_cast<std::size_t>(holder)];
  return true;
}

bool OrvexWriterVisitor::isLeftOutWhole(TqFunction &function) const {
  if (leftOut.empty() || function.getPortMapCount() == 0) return false;
  for (int i = 0; i < function.getPortMapCount(); ++i) {
    const TqPortMap *portMap = function.getPortMapAt(i);
    if (portMap == nullptr || findLeftOutHolder(*portMap->getPortName()) < 0) return false;
  }
  return true;
}

KxStatus *OrvexWriterVisitor::visitStartTqSymbol(TqSymbol *symbol) {
  // The directory is composed in the same steps as for the map file, so both end up in one place:
  // the cell "A/B" below "out" gives "out/A_B".
  KxString cellCopy(nameOf(cellName));
  if (cell != nullptr) cell->isTempCell(cellCopy);
  cellCopy.replaceAll("/", "_");
  KxString path;
  path.format("%s/%s", nameOf(outputDir), cellCopy.c_str());

  // Kept in a member because drawEllipse names the symbol in its warning.
  mentorSymbolName = getMentorSymbolName(*symbol);

  // Read again for each symbol, before its graphics and pins are visited, since their coordinates
  // are divided by it.
  gridSize = TqGraphic::getGridSize();
  const KxString *registration = registrationNames->getKey(nameOf(symbol->getName()));
  // The units per grid are 1.0 because the records already count in grid steps: with grid 25, the
  // host coordinate 50 is sent as 2.
  writer->initSymbolWrite(path.c_str(), mentorSymbolName.c_str(),
                          registration != nullptr ? registration->c_str() : "", 1.0, callerStatus);
  KxStatus scratch;  // the origin is always (0, 0); its failure is nobody's concern
  Rec::MgcDDPLocationT origin{0.0, 0.0};
  // A status other than the writer's own also keeps a failed origin from marking the symbol as
  // failed.
  writer->setOrigin(origin, &scratch);
  return lastResult;
}

KxStatus *OrvexWriterVisitor::visitTqSymbol(TqSymbol *symbol) {
  Rec::MgcDDPPropertyInfo record{};  // a first property without display starts from zeros
  for (int i = 0; i < symbol->getPropertyCount(); ++i) {
    TqProperty *property = symbol->getPropertyAt(i);
    if (property == nullptr) continue;
    const KxString *name = property->getName();
    const KxString *value = property->getValue();
    if (name->equalsNoCase("COMMENT_BODY") && value->equalsNoCase("TRUE")) continue;
    if (name->equalsNoCase("BODY_TYPE") && value->equalsNoCase("COMMENT")) continue;
    if (OrvexRules::isTranslationProperty(*name)) continue;
    copyProps(property, record);
    const TqDisplayAttrProperty *attr = property->getDisplayAttr();
    if (attr != nullptr) {
      const int justification = attr->getJustification()->getTypeId(kMentorDomain);
      record.y = OrvexRules::toVendorAnchorY(attr->getLocation()->getY(), justification,
                                             attr->getCharHeight()) /
                 gridSize;
    }
    lastResult = writer->setSymbolProp(record);
  }
  writer->closeSymbolWrite(callerStatus, symbolIndex == 1);
  if (writer->wasSymbolWritten()) symbolsWritten.push_back(mentorSymbolName);
  return lastResult;
}

void OrvexWriterVisitor::copyProps(TqProperty *property, Rec::MgcDDPPropertyInfo &record) {
  const TqDisplayAttrProperty *attr = property->getDisplayAttr();
  // A property the host does not show stays hidden, so an export and an import keep it hidden.
  setPropertyFlags(record, attr != nullptr && !attr->isVisible(), Fixed::HostProperty);
  copyText(record.name, nameOf(property->getName()));
  copyText(record.value, nameOf(property->getValue()));
  // Flags, name and value are set by now; everything about the placing is left as the caller's
  // record had it.
  if (attr == nullptr) return;
  record.charHeight = attr->getCharHeight() / gridSize;
  setExtent(record.extent, attr->getBoxX1(), attr->getBoxY1(), attr->getBoxX2(), attr->getBoxY2(),
            gridSize);
  copyText(record.fontName, kFontName);
  record.attrFlag = kTextAttrFlag;
  // The vendor record holds justification and rotation in 16 bits, hence the narrowing.
  record.justification = static_cast<std::int16_t>(attr->getJustification()->getTypeId(kMentorDomain));
  record.x = attr->getLocation()->getX() / gridSize;
  record.y = attr->getLocation()->getY() / gridSize;
  record.mirrored = kNotMirrored;
  record.rotation = static_cast<std::int16_t>(attr->getRotation()->getTypeId(kMentorDomain));
  record.color = attr->getColor()->getTypeId(kMentorDomain);
}

// Graphics ---------------------------------------------------------------------------------------

KxStatus *OrvexWriterVisitor::visitTqLine2D(TqLine2D *line) {
  // Each end is divided on its own: with grid 25, a line from (0,0) to (75,50) is drawn from (0,0)
  // to (3,2).
  const Rec::MgcDDPLocationT start{line->getX1() / gridSize, line->getY1() / gridSize};
  const Rec::MgcDDPLocationT end{line->getX2() / gridSize, line->getY2() / gridSize};
  return writer->drawLine(start, end, lineAttributes(*line));
}

KxStatus *OrvexWriterVisitor::visitTqArc(TqArc *arc) {
  TqPoint2D start;
  TqPoint2D middle;
  TqPoint2D end;
  const KxType *color = nullptr;
  const KxLineStyle *style = nullptr;
  const KxType *width = nullptr;
  // Fills the three points as well as color, style and width. Unlike with other graphics these
  // three may be missing here, and 0 is then written.
  arc->getArc(start, middle, end, color, style, width);
  Rec::MgcDDPPolylineInfo attrs;
  attrs.lineWidth = width != nullptr ? width->getTypeId(kMentorDomain) : 0;
  attrs.lineStyle = style != nullptr ? style->getStyle() : 0;
  attrs.color = color != nullptr ? color->getTypeId(kMentorDomain) : 0;
  // A full circle (what the import makes of circles and round dots) has no three points that
  // describe it: its start and end points coincide.
  const bool full =
      !arc->isThreePoint() && std::fabs(arc->getEndAngle() - arc->getStartAngle()) >= 360.0;
  // The ellipse is told apart first, because a circle record has room for one radius only.
  if (full && arc->getRadiusX() != arc->getRadiusY()) return drawEllipse(*arc, attrs);
  if (full) {
    // With grid 25, the center (100,50) and radius 25 become the center (4,2) and radius 1.
    const Rec::MgcDDPCircleInfo circle{arc->getCenterX() / gridSize, arc->getCenterY() / gridSize,
                                       arc->getRadiusX() / gridSize};
    return writer->drawCircle(circle, closedAttributes(attrs));
  }
  // Everything short of a full turn comes here: an arc from 0 to 270 degrees is described by its
  // start, middle and end points together with the center.
  Rec::MgcDDPArcInfo shape;
  shape.x1 = start.getX() / gridSize;
  shape.y1 = start.getY() / gridSize;
  shape.x2 = middle.getX() / gridSize;
  shape.y2 = middle.getY() / gridSize;
  shape.x3 = end.getX() / gridSize;
  shape.y3 = end.getY() / gridSize;
  shape.centerX = arc->getCenterX() / gridSize;
  shape.centerY = arc->getCenterY() / gridSize;
  return writer->drawArc(shape, attrs);
}

KxStatus *OrvexWriterVisitor::drawEllipse(TqArc &arc, const Rec::MgcDDPPolylineInfo &attrs) {
  // Enough corners that the polygon stays within a small fraction of a radius of the ellipse
  // (under 0.2 % at 64), few enough to stay a handful of lines in the symbol file.
  const int corners = 64;
  // Borrows the visitor's shared point record, so its contents last only until the next polygon,
  // polyline or ellipse.
  Rec::MgcDDPPointInfo &ring = *points;
  ring.numPoints = corners;
  ring.auxValue = 0;
  const double pi = std::acos(-1.0);
  for (int i = 0; i < corners; ++i) {
    // Corner 0 lies at angle 0 and corner 16 a quarter turn further. The loop ends at corner 63,
    // since corner 64 would repeat the first point and a polygon closes by itself.
    const double angle = 2.0 * pi * i / corners;
    ring.points[i].x = (arc.getCenterX() + arc.getRadiusX() * std::cos(angle)) / gridSize;
    ring.points[i].y = (arc.getCenterY() + arc.getRadiusY() * std::sin(angle)) / gridSize;
  }
  // The shape is still written; the caller is told which symbol has a polygon in place of an
  // ellipse and how many corners it has.
  OrvexStatus::warn(callerStatus, "389", mentorSymbolName.c_str(),
                    KxString::fromInt(corners).c_str());
  return writer->drawPolygon(ring, closedAttributes(attrs));
}

KxStatus *OrvexWriterVisitor::visitTqRectangle(TqRectangle *rectangle) {
  // Taken through lineAttributes like the other shapes, then copied field by field, because a
  // rectangle record carries its attributes itself.
  const Rec::MgcDDPPolylineInfo attrs = lineAttributes(*rectangle);
  Rec::MgcDDPRectInfo shape;
  shape.lineWidth = attrs.lineWidth;
  shape.lineStyle = attrs.lineStyle;
  shape.color = attrs.color;
  shape.polyAttr1 = kClosedShapeWord;
  shape.polyAttr2 = kClosedShapeWord;
  shape.x1 = rectangle->getX1() / gridSize;
  shape.y1 = rectangle->getY1() / gridSize;
  shape.x2 = rectangle->getX2() / gridSize;
  shape.y2 = rectangle->getY2() / gridSize;
  return writer->drawRectangle(shape);
}

namespace {

// The points of a polygon or polyline; a longer list keeps what a record holds, with a warning.
void takePoints(const TqPolygon &polygon, Rec::MgcDDPPointInfo &points, double grid,
                KxStatus *status) {
  // A missing list counts as empty: count is then taken from 0 and the list is not to be touched.
  KxListOb *list = polygon.getPointList();
  const int count = OrvexRules::cutPointCount(list != nullptr ? list->size() : 0, status);
  points.numPoints = count;
  points.auxValue = 0;
  for (int i = 0; i < count; ++i) {
    // A missing point is written as (0,0) and not skipped, so numPoints still matches the filled
    // entries.
    const TqPoint2D *point = static_cast<const TqPoint2D *>(list->at(i));
    points.points[i].x = point != nullptr ? point->getX() / grid : 0.0;
    points.points[i].y = point != nullptr ? point->getY() / grid : 0.0;
  }
}

}  // namespace

KxStatus *OrvexWriterVisitor::visitTqPolygon(TqPolygon *polygon) {
  // The count is set anew on each call, so points left over from a longer shape lie beyond it and
  // are not read.
  takePoints(*polygon, *points, gridSize, callerStatus);
  return writer->drawPolygon(*points, closedAttributes(lineAttributes(*polygon)));
}

KxStatus *OrvexWriterVisitor::visitTqPolyLine(TqPolyLine *polyLine) {
  takePoints(*polyLine, *points, gridSize, callerStatus);
  return writer->drawPolyLine(*points, lineAttributes(*polyLine));
}

KxStatus *OrvexWriterVisitor::visitTqCommentText(TqCommentText *text) {
  Rec::MgcDDPTextInfo record{};
  copyText(record.text, nameOf(text->getText()));
  record.charHeight = text->getCharHeight() / gridSize;
  record.color = text->getColor()->getTypeId(kMentorDomain);
  setExtent(record.extent, text->getBoxX1(), text->getBoxY1(), text->getBoxX2(), text->getBoxY2(),
            gridSize);
  copyText(record.fontName, text->getFont()->getName().c_str());
  record.attrFlag = kTextAttrFlag;
  const int justification = text->getJustification()->getTypeId(kMentorDomain);
  record.justification = static_cast<std::int16_t>(justification);
  record.x = text->getLocation()->getX() / gridSize;
  record.y = OrvexRules::toVendorAnchorY(text->getLocation()->getY(), justification,
                                         text->getCharHeight()) /
             gridSize;
  record.mirrored = text->isMirrored() ? kMirrored : kNotMirrored;
  record.rotation = static_cast<std::int16_t>(text->getRotation()->getTypeId(kMentorDomain));
  return writer->drawTextInfo(record);
}

// Bitmaps add nothing to the symbol and hand on the result of the call before them.
KxStatus *OrvexWriterVisitor::visitTqBitmap(TqBitmap *) { return lastResult; }

// Pins -------------------------------------------------------------------------------------------

bool OrvexWriterVisitor::getPinTypeRow(int pinTypeId, const char *&mentorType,
                                       const char *&hostType) {
  // An id outside the table returns false and leaves both outputs as they were; the caller must
  // not use them then.
  if (pinTypeId < 0 || pinTypeId >= static_cast<int>(sizeof(kPinTypes) / sizeof(kPinTypes[0])))
    return false;
  mentorType = kPinTypes[pinTypeId].mentor;
  hostType = kPinTypes[pinTypeId].host;
  return true;
}

KxString OrvexWriterVisitor::getScalarPinName(const TqPort &port) {
  KxString name;
  port.nameToString(name, 0);
  return OrvexRules::vendorPinName(name, false);
}

KxString OrvexWriterVisitor::getBusPinName(const TqPort &port) {
  KxString name;
  port.nameToString(name, 0);
  return OrvexRules::vendorPinName(name, true);
}

// Fills the text placing only; name, value and property flags stay untouched, so the caller can
// set them before or after.
void OrvexWriterVisitor::setPortLabel(const TqDisplayAttrSymbolPort &attr,
                                      Rec::MgcDDPPropertyInfo &record) {
  record.charHeight = attr.getHeight() / gridSize;
  setExtent(record.extent, attr.getX1(), attr.getY1(), attr.getX2(), attr.getY2(), gridSize);
  copyText(record.fontName, kFontName);
  record.attrFlag = kTextAttrFlag;
  record.justification = static_cast<std::int16_t>(attr.getJustification()->getTypeId(kMentorDomain));
  record.x = attr.getNameLocX() / gridSize;
  record.y = attr.getNameLocY() / gridSize;
  record.mirrored = kNotMirrored;
  record.rotation = static_cast<std::int16_t>(attr.getRotation()->getTypeId(kMentorDomain));
  record.color = attr.getColor()->getTypeId(kMentorDomain);
}

void OrvexWriterVisitor::writePin(TqPort *port, bool bus) {
  const TqDisplayAttrSymbolPort *attr = port->getDisplayAttr();
  // Nowhere to place the pin: leave it out rather than pile it up at the origin.
  if (attr == nullptr) {
    OrvexStatus::warn(callerStatus, "384", nameOf(port->getName()));
    return;
  }

  Rec::MgcDDPPinInfo pin{};
  pin.x = attr->getHotSpot()->getX() / gridSize;
  pin.y = attr->getHotSpot()->getY() / gridSize;

  Rec::MgcDDPPropertyInfo record{};
  copyText(record.name, OrvexRules::PinNameProperty);
  const KxString pinName = bus ? getBusPinName(*port) : getScalarPinName(*port);
  copyText(record.value, pinName.c_str());
  // A name the host does not show is a hidden name property, which the import reads back so.
  const bool nameHidden = !attr->isNameVisible();
  setPropertyFlags(record, nameHidden, Fixed::HostProperty);
  setPortLabel(*attr, record);
  lastResult = writer->drawPin(pin, record);

  for (int i = 0; i < port->getPropertyCount(); ++i) {
    TqProperty *property = port->getPropertyAt(i);
    if (property == nullptr) continue;
    copyProps(property, record);
    // The "PIN" the import left on the port is the vendor name as it was read; the pin's name is
    // the port's, the same text the map file writes, or the two would no longer meet. It replaces
    // the name property written first, so it is hidden whenever the name is.
    if (property->getName()->equals(OrvexRules::PinNameProperty)) {
      copyText(record.value, pinName.c_str());
      if (nameHidden) record.hidden = 1;
    }
    lastResult = writer->setPinProp(record);
  }

  int pinTypeId;
  if (bus) {
    KxPinType filled;
    port->getPinType(filled);
    pinTypeId = filled.getTypeId(kModelDomain);
  } else {
    pinTypeId = port->getPinType()->getTypeId(kModelDomain);
  }
  const char *mentorType = nullptr;
  const char *hostType = nullptr;
  if (!getPinTypeRow(pinTypeId, mentorType, hostType)) return;

  setPortLabel(*attr, record);
  record.attrFlag = kPinTypeAttrFlag;
  if (!bus) record.justification = static_cast<std::int16_t>(Rec::Justification::TopRight);
  copyText(record.name, OrvexRules::PinTypeProperty);
  copyText(record.value, mentorType);
  setPropertyFlags(record, true, Fixed::PinType);
  lastResult = writer->setPinProp(record);
  copyText(record.name, OrvexRules::PortTypeProperty);
  copyText(record.value, hostType);
  lastResult = writer->setPinProp(record);
}

// The whole pin is written at the start visit, which leaves the matching end visit with nothing to
// do.
KxStatus *OrvexWriterVisitor::visitStartTqPortReference(TqPortReference *port) {
  writePin(port, false);
  return lastResult;
}

KxStatus *OrvexWriterVisitor::visitStartTqPortBundled(TqPortBundled *port) {
  writePin(port, true);
  return lastResult;
}

// Visits with nothing to write -------------------------------------------------------------------

KxStatus *OrvexWriterVisitor::visitStartTqPinShape(TqPinShape *) { return lastResult; }
KxStatus *OrvexWriterVisitor::visitStartTqDisplayAttrSymbolPort(TqDisplayAttrSymbolPort *) {
  return lastResult;
}
KxStatus *OrvexWriterVisitor::visitTqDisplayAttrSymbolPort(TqDisplayAttrSymbolPort *) {
  return lastResult;
}
KxStatus *OrvexWriterVisitor::visitTqPortReference(TqPortReference *) { return lastResult; }
KxStatus *OrvexWriterVisitor::visitTqPortBundled(TqPortBundled *) { return lastResult; }
KxStatus *OrvexWriterVisitor::visitStartTqAlias(TqAlias *) { return lastResult; }
KxStatus *OrvexWriterVisitor::visitTqAlias(TqAlias *) { return lastResult; }
KxStatus *OrvexWriterVisitor::visitTqPortMapReference(TqPortMapReference *) { return lastResult; }
KxStatus *OrvexWriterVisitor::visitTqPortMapBundled(TqPortMapBundled *) { return lastResult; }

// Map file ---------------------------------------------------------------------------------------

void OrvexWriterVisitor::writeMapLine(const KxString &line) {
  // After a failed line the stream is gone, so later lines are dropped here and the failure is
  // told once.
  if (mapStream != nullptr && !mapStream->writeLine(line)) failMap();
}

void OrvexWriterVisitor::failMap() {
  if (mapStream == nullptr) return;
  OrvexStatus::fail(callerStatus, "390", mapStream->getPath().c_str(),
                    mapStream->getFailure().c_str());
  mapStream->discard();
  mapStream.reset();
}

KxStatus *OrvexWriterVisitor::visitStartTqPartElectrical(TqPartElectrical *) {
  symbolIndex = -1;
  // A second write collects the same global port maps again.
  globalPortMaps->clear();
  pinGroupsTold = false;
  for (int &lines : leftOutLines) lines = 0;
  KxString cellCopy(nameOf(cellName));
  KxString partCopy(nameOf(partName));
  if (cell != nullptr) cell->isTempCell(cellCopy);
  cellCopy.replaceAll("/", "_");
  partCopy.replaceAll("/", "_");

  KxString directory;
  directory.format("%s/%s", nameOf(outputDir), cellCopy.c_str());
  if (KxFile::access(directory.c_str(), KxFile::Writable) != 0) KxFile::mkdir(directory.c_str());
  KxString path;
  path.format("%s/%s/%s.map", nameOf(outputDir), cellCopy.c_str(), partCopy.c_str());
  if (mapStream != nullptr) mapStream->discard();  // an earlier part that never ended
  mapStream = std::make_unique<KxFileOutputStream>(path.c_str(), KxFileOutputStream::Truncate);
  // Told as the map file's own message (qlx 390), not the stream's.
  mapStream->open(nullptr);
  if (!mapStream->isOpen()) failMap();
  return lastResult;
}

KxStatus *OrvexWriterVisitor::visitStartTqFunction(TqFunction *function) {
  symbolIndex = function->getIndex();
  if (mapStream == nullptr) return OrvexStatus::fail(callerStatus);
  checkPinGroups(*function);
  if (isLeftOutWhole(*function)) return lastResult;
  writeMapLine(KxString::formatted("SYMBOL %d %d", symbolIndex, 0));
  return lastResult;
}

void OrvexWriterVisitor::checkPinGroups(TqFunction &function) {
  for (int i = 0; i < function.getPortMapCount() && !pinGroupsTold; ++i) {
    TqPortMap *portMap = function.getPortMapAt(i);
    if (portMap == nullptr || findLeftOutHolder(*portMap->getPortName()) >= 0) continue;
    const TqProperty *group = portMap->getProperty("PIN_GROUP");
    if (group == nullptr) continue;
    const KxString &text = *group->getValue();
    if (KxString::fromInt(text.toInt()).equals(text.c_str())) continue;
    pinGroupsTold = true;
    OrvexStatus::warn(callerStatus, "411", mapStream->getPath().c_str(), text.c_str(),
                      nameOf(portMap->getPortName()));
  }
}

namespace {

// Builds the whole PIN line, indented by one space. Port A on pin 3 gives PIN "A" "3", and with a
// PIN_GROUP of 2 the number 2 is appended.
KxString pinGroupSuffix(TqPortMap *portMap, const KxString &port, const KxString &pin) {
  TqProperty *group = portMap->getProperty("PIN_GROUP");
  if (group != nullptr)
    return KxString::formatted(" PIN \"%s\" \"%s\" %d", port.c_str(), pin.c_str(),
                               group->getValue()->toInt());
  return KxString::formatted(" PIN \"%s\" \"%s\"", port.c_str(), pin.c_str());
}

}  // namespace

KxStatus *OrvexWriterVisitor::visitStartTqPortMapReference(TqPortMapReference *portMap) {
  if (leavesOut(portMap)) return lastResult;
  if (portMap->isGlobal()) {
    if (symbolIndex == 1) globalPortMaps->add(portMap);
    return lastResult;
  }
  TqPortMapEnd *portEnd = nullptr;
  TqPortMapEnd *pinEnd = nullptr;
  endsOf(portMap, portEnd, pinEnd);
  if (mapStream == nullptr) return OrvexStatus::fail(callerStatus);

  // A bit of a low-asserted bus (EN<1>_N) carries the suffix after its index, as the import
  // makes it; package pins are taken as written both ways.
  const KxString port = getMapPortName(portEnd != nullptr ? nameOf(portEnd->getName()) : "");
  const KxString pin(pinEnd != nullptr ? nameOf(pinEnd->getName()) : "");
  writeMapLine(pinGroupSuffix(portMap, port, pin));
  return lastResult;
}

KxStatus *OrvexWriterVisitor::visitStartTqPortMapBundled(TqPortMapBundled *portMap) {
  if (leavesOut(portMap)) return lastResult;
  if (portMap->isGlobal()) {
    if (symbolIndex == 1) globalPortMaps->add(portMap);
    return lastResult;
  }
  TqPortMapEnd *portEnd = portMap->getPortEnd();
  TqPortMapEnd *pinEnd = portMap->getPinEnd();
  if (mapStream == nullptr) return OrvexStatus::fail(callerStatus);

  const KxString port = getMapPortName(portEnd != nullptr ? nameOf(portEnd->getName()) : "");
  const KxString pin(pinEnd != nullptr ? nameOf(pinEnd->getName()) : "");
  writeMapLine(pinGroupSuffix(portMap, port, pin));
  return lastResult;
}

KxStatus *OrvexWriterVisitor::visitTqPartElectrical(TqPartElectrical *part) {
  // Without a function 1 (a map file whose functions start later, or with none at all) nothing
  // was collected: the part's own global port maps are written, or they would be lost.
  if (part->findFunction(1) == nullptr) {
    for (int i = 0; i < part->getGlobalPortMapCount(); ++i)
      globalPortMaps->add(part->getGlobalPortMapAt(i));
  }
  for (int i = 0; i < globalPortMaps->size(); ++i) {
    TqPortMapEnd *portEnd = nullptr;
    TqPortMapEnd *pinEnd = nullptr;
    endsOf(static_cast<TqPortMap *>(globalPortMaps->at(i)), portEnd, pinEnd);
    if (portEnd == nullptr || pinEnd == nullptr) continue;
    const KxString signal = OrvexRules::vendorSignalName(nameOf(portEnd->getName()));
    const KxString pin(nameOf(pinEnd->getName()));
    const int type = portEnd->getPinType() != nullptr ? portEnd->getPinType()->getTypeId(kModelDomain) : -1;
    if (type == TqUtil::PinPower || type == TqUtil::PinGround)
      writeMapLine(KxString::formatted("POWER \"%s\" \"%s\"", signal.c_str(), pin.c_str()));
    else if (type == TqUtil::PinNC)
      writeMapLine(KxString::formatted("NC %s \"%s\"", "NC", pin.c_str()));
  }

  KxListOb groups(false, false, false);
  part->getFunctionGroupList(groups);
  KxArrayOb associated(true, false, false);
  part->getFnGrpAssSymbolsArray(associated, true, false);
  for (int n = 1; n <= groups.size(); ++n) {
    TqFunctionGroup *group = static_cast<TqFunctionGroup *>(groups.at(n - 1));
    KxListOb *cluster = group != nullptr ? group->getCluster() : nullptr;
    const KxString registration =
        KxString::formatted("%d[%d]", n, cluster != nullptr ? cluster->size() : 0);
    KxListOb *symbols = static_cast<KxListOb *>(associated.getAt(n - 1));
    if (symbols == nullptr) continue;
    for (int s = 0; s < symbols->size(); ++s) {
      TqSymbol *symbol = static_cast<TqSymbol *>(symbols->at(s));
      if (symbol == nullptr) continue;
      const char *name = nameOf(symbol->getName());
      if (registrationNames->getKey(name) == nullptr)
        registrationNames->insertKey(name, registration.c_str());
    }
  }

  // Only a map file with every line written replaces the earlier one.
  if (mapStream != nullptr) {
    if (!mapStream->close()) {
      failMap();
    } else {
      mapFileWritten = mapStream->getPath();
      mapStream.reset();
    }
  }
  return lastResult;
}

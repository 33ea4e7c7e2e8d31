#include "OrvexReader.h"

#include <cstring>

#include "ClassIdentity.h"
#include "KxStatus.h"
#include "OrvexDdpBinding.h"
#include "OrvexRules.h"
#include "OrvexUtils.h"

namespace {

using Rec = OrvexDatatype;

// Working storage asked of the library. The point list holds more than a record (MaxPoints), so
// that a longer list is cut with a warning rather than refused.
constexpr int kNameCapacity = OrvexDatatype::MaxSymbols;
constexpr int kPointCapacity = 8000;

// Texts longer than a record are cut at a whole character, with a warning where there is a status.
void copyText(char (&field)[OrvexDatatype::TextSize], const char *text,
              KxStatus *status = nullptr) {
  // The qualifier is needed: without it the call would find this function again and recurse
  // without end.
  OrvexRules::copyText(field, text, status);
}

// A zero handle gives null without asking the library, so users of the result must allow for null.
// No text is copied here; the records get their own copy through copyText.
const char *textOf(istr__string string) {
  const DdpEntryPointTable &t = ddp();
  return string != 0 ? t.istr__c_string(string) : nullptr;
}

// A template because property and text records share these field names but not a type. The record
// needs room for four extent values.
template <typename Record>
void copyTextAttributes(const ddp__text_attr &attr, Record &record) {
  record.rotation = attr.rotation;
  record.justification = attr.justification;
  record.charHeight = attr.char_height;
  record.x = attr.x;
  record.y = attr.y;
  copyText(record.fontName, textOf(attr.font));
  for (int i = 0; i < 4; ++i) record.extent[i] = attr.extent[i];
  record.color = attr.color;
  record.mirrored = attr.mirrored;
  record.attrFlag = attr.attr_flag;
}

}  // namespace

OrvexReader::OrvexReader() : OrvexReader(nullptr) {}

// A null path becomes an empty container. The vendor structures start zeroed, so an early return
// below leaves nothing half filled.
OrvexReader::OrvexReader(KxString *containerPath)
    : container(containerPath != nullptr ? *containerPath : KxString()),
      symbolNames{},
      symbolIndex(0),
      symbol{},
      areaScan{},
      entityRef{},
      symbolPropScan{},
      symbolPropRef{},
      pinPropScan{},
      pinPropRef{},
      graphicsScan{},
      graphicsRef{},
      lineAttrs{},
      closedAttrs{},
      pinData{},
      pointList{},
      lastRef{},
      lastGfxRef{},
      extent{},
      gridInfo{},
      coordInfo{},
      origin{},
      ddpInitialized(false),
      ddpLoad(0) {
  KxString fileName;
  OrvexUtils::getDllName("mgc_ddp", fileName, true);
  // A failed load still leaves a constructed reader, with ddpInitialized false. Callers must ask
  // isDDPInitialized first, because the other methods go through ddp() without testing it.
  if (!loadMentorDDP(fileName.c_str())) {
    KxObject::addAndShowMessage("qlx", "377", fileName.c_str(), nullptr);
    return;
  }
  ddpInitialized = true;
  ddpLoad = getMentorDDPLoadCount();
  const DdpEntryPointTable &t = ddp();
  // Set before the allocations, so that they and all later calls hand their errors back as the
  // return codes this class checks.
  t.ddp__error_handling(DDP_ERRORS_AS_STATUS, DDP_ERROR_FLAGS_NONE);
  // Nobody hears of set-up failures here: they show later, as failing reads.
  checkStatus(t.ddp__init_string_array(kNameCapacity, &symbolNames), "ddp__init_string_array",
              nullptr);
  // Allocated once and refilled for every polyline and polygon, which is why takePoints copies the
  // points out at once.
  checkStatus(t.ddp__init_point_info(kPointCapacity, &pointList), "ddp__init_point_info", nullptr);
  t.istr__new(&pinData.handle);
}

OrvexReader::~OrvexReader() {
  // Storage goes back only to the load it came from. If the reader was made in load 1 and the
  // library has since been freed and loaded again as load 2, the numbers differ and nothing is
  // released, since the old handles mean nothing to the new load.
  if (!ddpInitialized || !isMentorDDPLoaded() || getMentorDDPLoadCount() != ddpLoad) return;
  const DdpEntryPointTable &t = ddp();
  t.istr__delete(&pinData.handle);
  t.ddp__delete_point_info(&pointList);
  t.ddp__delete_string_array(&symbolNames);
}

ORVEX_CLASS_IDENTITY(OrvexReader, KxObject)

KxStatus *OrvexReader::checkStatus(int ddpStatus, const char *label, KxStatus *status) {
  // No method here looks at the returned pointer: after a failure each goes on with what its
  // structures hold, and the caller learns of it only from status. A null status is passed on as
  // it is, as the constructor does.
  return checkDdpStatus(ddpStatus, label, status);
}

// This is the reader's own string, not a copy: it lives as long as the reader, and changing it
// changes the component used by the next listing or open.
KxString *OrvexReader::getContainer() { return &container; }

void OrvexReader::setSymbol(KxString *) {}

// Refills the name array and goes back to its start. Unlike the other init methods, which return
// true whatever happens, this one returns false on failure, so its result must be tested.
bool OrvexReader::initSymbolIter(KxStatus *status) {
  symbolIndex = 0;
  const int listed = ddp().ddp__get_symbols_under_component(container.c_str(), &symbolNames);
  // A component that cannot be listed is reported, not read as one without symbols.
  if (listed != 0 && status != nullptr) checkStatus(listed, "ddp__get_symbols_under_component", status);
  return listed == 0;
}

// With three names listed, three calls open and return them in turn, moving symbolIndex from 0 to
// 3; the fourth finds 3 >= 3 and returns null before any library call.
const char *OrvexReader::getNextSymbol(KxStatus *status) {
  // Never trust a count beyond the array that was asked for.
  int count = symbolNames.count;
  if (count > kNameCapacity) count = kNameCapacity;
  if (symbolNames.strings == nullptr || symbolIndex >= count) return nullptr;

  const DdpEntryPointTable &t = ddp();
  const char *name = textOf(symbolNames.strings[symbolIndex]);
  ddp__symbol_file_info info{};
  t.ddp__init_symbol_file_info(&info);
  t.istr__copy_from_static(container.c_str(), info.component);
  t.istr__copy_from_static(name != nullptr ? name : "", info.symbol);
  // At index 0 this pass has opened nothing yet, so there is nothing to quit. Later calls close
  // the previous symbol before its member is reused.
  if (symbolIndex > 0) checkStatus(t.ddp__quit_symbol(&symbol), "ddp__quit_symbol", status);
  checkStatus(t.ddp__open_symbol(&info, DDP_OPEN_READ, &symbol), "ddp__open_symbol", status);
  ++symbolIndex;
  // A name without text comes back as an empty string, because null would tell the caller that the
  // list has ended.
  return name != nullptr ? name : "";
}

bool OrvexReader::flushSymbolIter(KxStatus *) {
  symbolIndex = 0;
  return true;
}

// Needs an open symbol. The extent must be fetched first, because the same box then bounds the
// area scan that getNextSymbolEntityRef steps through.
bool OrvexReader::initSymbolEntityIter(KxStatus *status) {
  const DdpEntryPointTable &t = ddp();
  double box[4] = {0.0, 0.0, 0.0, 0.0};
  checkStatus(t.ddp__get_item_extent(&symbol, box), "ddp__diagram_extent", status);
  checkStatus(t.ddp__setup_area_scan(&symbol, box, &areaScan), "ddp__setup_area_scan", status);
  ddp__location point{};
  checkStatus(t.ddp__get_symbol_origin(&symbol, &point), "ddp__get_symbol_origin", status);
  extent.x1 = box[0];
  extent.y1 = box[1];
  extent.x2 = box[2];
  extent.y2 = box[3];
  origin.x = point.x;
  origin.y = point.y;
  return true;
}

// Makes no library call: this and getSymbolOrigin return what the last initSymbolEntityIter
// stored, so for a new symbol that must run first.
Rec::MgcDDPExtentT OrvexReader::getSymbolExtent() { return extent; }

Rec::MgcDDPLocationT OrvexReader::getSymbolOrigin() { return origin; }

Rec::MgcDDPGridInfoT OrvexReader::getSymbolGridInfo(KxStatus *status) {
  const DdpEntryPointTable &t = ddp();
  ddp__grid_info grid{};
  t.ddp__init_grid_info(&grid);
  checkStatus(t.ddp__get_grid_info(&symbol, &grid), "ddp__get_grid_info", status);
  gridInfo.gridReal1 = grid.real1;
  gridInfo.gridReal2 = grid.real2;
  gridInfo.gridReal3 = grid.real3;
  gridInfo.gridInt1 = grid.int1;
  gridInfo.gridInt2 = grid.int2;
  gridInfo.gridInt3 = grid.int3;
  gridInfo.gridInt4 = grid.int4;
  gridInfo.gridInt5 = grid.int5;
  return gridInfo;
}

Rec::MgcDDPCoordInfoT OrvexReader::getSymbolCoordInfo(KxStatus *status) {
  const DdpEntryPointTable &t = ddp();
  ddp__coord_info coord{};
  t.ddp__init_coord_info(&coord);
  checkStatus(t.ddp__get_coord_info(&symbol, &coord), "ddp__get_coord_info", status);
  copyText(coordInfo.coordText, coord.text);
  coordInfo.coordValue = coord.value;
  coordInfo.unitsPerGrid = coord.units_per_grid;
  return coordInfo;
}

// Moves entityRef, the item that getPinInfo, initPinPropIter and initSymbolGraphicsIter then work
// on. Any nonzero result ends the scan, and status is not used.
Rec::MgcDDPReference *OrvexReader::getNextSymbolEntityRef(KxStatus *) {
  if (ddp().ddp__scan_next(&entityRef, &areaScan) != 0) return nullptr;
  // lastRef is only the caller's view and is shared with both property scans. Reading a pin's
  // properties overwrites it, but entityRef keeps the pin, so the item scan can go on.
  std::memcpy(lastRef.refWords, entityRef.words, sizeof(lastRef.refWords));
  return &lastRef;
}

// Works on the reference passed in, rebuilt as a vendor object, and leaves the current item alone.
int OrvexReader::getDDPRefType(Rec::MgcDDPReference reference) {
  ddp__object object{};
  std::memcpy(object.words, reference.refWords, sizeof(object.words));
  return ddp().ddp__reference_type(&object);
}

Rec::MgcDDPPinInfo OrvexReader::getPinInfo(KxStatus *status) {
  checkStatus(ddp().ddp__get_pin_info(&entityRef, &pinData), "ddp__get_pin_info", status);
  Rec::MgcDDPPinInfo pin;
  copyText(pin.handle, textOf(pinData.handle), status);
  pin.x = pinData.x;
  pin.y = pinData.y;
  return pin;
}

bool OrvexReader::initSymbolPropIter(KxStatus *status) {
  checkStatus(ddp().ddp__setup_property_scan(&symbol, &symbolPropScan), "ddp__setup_property_scan",
              status);
  return true;
}

Rec::MgcDDPReference *OrvexReader::getNextSymbolPropRef(KxStatus *) {
  if (ddp().ddp__scan_next(&symbolPropRef, &symbolPropScan) != 0) return nullptr;
  std::memcpy(lastRef.refWords, symbolPropRef.words, sizeof(lastRef.refWords));
  return &lastRef;
}

// Starts from the current item, so it belongs after getNextSymbolEntityRef and before the next
// step of that scan.
bool OrvexReader::initPinPropIter(KxStatus *status) {
  checkStatus(ddp().ddp__setup_property_scan(&entityRef, &pinPropScan), "ddp__setup_property_scan",
              status);
  return true;
}

Rec::MgcDDPReference *OrvexReader::getNextPinPropRef(KxStatus *) {
  if (ddp().ddp__scan_next(&pinPropRef, &pinPropScan) != 0) return nullptr;
  std::memcpy(lastRef.refWords, pinPropRef.words, sizeof(lastRef.refWords));
  return &lastRef;
}

// Shared by pin and symbol properties, which differ only in the object passed. Both texts are
// copied into the record, so it does not depend on the local info structure.
Rec::MgcDDPPropertyInfo OrvexReader::readProperty(ddp__object *property, KxStatus *status) {
  const DdpEntryPointTable &t = ddp();
  ddp__property_info info{};
  t.ddp__init_prop_info(&info);
  checkStatus(t.ddp__get_property_info(property, &info), "ddp__get_property_info", status);
  Rec::MgcDDPPropertyInfo record;
  copyText(record.name, textOf(info.name), status);
  copyText(record.value, textOf(info.value), status);
  record.propCode = info.code;
  copyTextAttributes(info.attr, record);
  record.hidden = info.hidden;
  record.propFlag1 = info.flag1;
  record.fixed = info.fixed;
  record.propFlag2 = info.flag2;
  return record;
}

Rec::MgcDDPPropertyInfo OrvexReader::getPinPropInfo(KxStatus *status) {
  return readProperty(&pinPropRef, status);
}

Rec::MgcDDPPropertyInfo OrvexReader::getSymbolPropInfo(KxStatus *status) {
  return readProperty(&symbolPropRef, status);
}

// Scans the elements of the current item, not of the whole symbol, so it must be started again for
// each item.
bool OrvexReader::initSymbolGraphicsIter(KxStatus *status) {
  checkStatus(ddp().ddp__setup_graphics_scan(&entityRef, &graphicsScan), "ddp__setup_graphics_scan",
              status);
  return true;
}

// Sets graphicsRef, which the arc, line, polyline, polygon, rectangle, text, dot and circle
// methods read.
Rec::MgcDDPGfxReference *OrvexReader::getNextSymbolGraphicsRef(KxStatus *) {
  if (ddp().ddp__scan_next_graphical(&graphicsRef, &graphicsScan) != 0) return nullptr;
  std::memcpy(lastGfxRef.refWords, graphicsRef.words, sizeof(lastGfxRef.refWords));
  return &lastGfxRef;
}

int OrvexReader::getSymbolGraphicsType(Rec::MgcDDPGfxReference reference) {
  ddp__gfx_reference graphic{};
  std::memcpy(graphic.words, reference.refWords, sizeof(graphic.words));
  // Starts at 0, so that is the answer if the library writes no type.
  int type = 0;
  ddp().ddp__get_graphic_type(&graphic, &type);
  return type;
}

// Call this in a statement after the element was read. As two arguments of one call, the order of
// the two would be unspecified, and the attributes could be those of an earlier element.
Rec::MgcDDPPolylineInfo OrvexReader::getAttributes() const {
  Rec::MgcDDPPolylineInfo attrs;
  attrs.lineWidth = lineAttrs.width;
  attrs.lineStyle = lineAttrs.style;
  attrs.color = lineAttrs.color;
  return attrs;
}

Rec::MgcDDPPolygonInfo OrvexReader::getPolygonAttributes() const {
  Rec::MgcDDPPolygonInfo attrs;
  attrs.lineWidth = closedAttrs.width;
  attrs.lineStyle = closedAttrs.style;
  attrs.color = closedAttrs.color;
  attrs.polyAttr1 = closedAttrs.attr1;
  attrs.polyAttr2 = closedAttrs.attr2;
  return attrs;
}

Rec::MgcDDPArcInfo OrvexReader::getArcInfo(KxStatus *status) {
  ddp__arc_info arc{};
  checkStatus(ddp().ddp__get_arc_info(&graphicsRef, &arc, &lineAttrs), "ddp__get_arc_info", status);
  Rec::MgcDDPArcInfo record;
  record.x1 = arc.x1;
  record.y1 = arc.y1;
  record.x2 = arc.x2;
  record.y2 = arc.y2;
  record.x3 = arc.x3;
  record.y3 = arc.y3;
  record.centerX = arc.center_x;
  record.centerY = arc.center_y;
  return record;
}

void OrvexReader::getLineInfo(KxStatus *status, Rec::MgcDDPLocationT &start,
                              Rec::MgcDDPLocationT &end) {
  ddp__location from{};
  ddp__location to{};
  checkStatus(ddp().ddp__get_line_info(&graphicsRef, &from, &to, &lineAttrs), "ddp__get_line_info",
              status);
  start.x = from.x;
  start.y = from.y;
  end.x = to.x;
  end.y = to.y;
}

// The point list holds up to its 8000; the record keeps the first MaxPoints and says so.
Rec::MgcDDPPointInfo OrvexReader::takePoints(int ddpStatus, const char *label, KxStatus *status) {
  checkStatus(ddpStatus, label, status);
  // Only the slots in use are written: the rest are undefined by the record's contract, and
  // clearing all 4000 (64 kB) for every polyline and polygon was a twentieth of an import.
  Rec::MgcDDPPointInfo record;
  int count = pointList.count;
  // A negative count or a missing array is taken as an empty list.
  if (count < 0 || pointList.points == nullptr) count = 0;
  if (count > kPointCapacity) count = kPointCapacity;
  // Two limits apply: the one above keeps reads inside the working list, this one keeps writes
  // inside the record. A list of 5000 points passes the first and is cut to 4000 here.
  count = OrvexRules::cutPointCount(count, status);
  record.numPoints = count;
  record.auxValue = pointList.aux;
  for (int i = 0; i < count; ++i) {
    record.points[i].x = pointList.points[i].x;
    record.points[i].y = pointList.points[i].y;
  }
  return record;
}

Rec::MgcDDPPointInfo OrvexReader::getPolyLineInfo(KxStatus *status) {
  return takePoints(ddp().ddp__get_polyline_info(&graphicsRef, &lineAttrs, &pointList),
                    "ddp__get_polyline_info", status);
}

// Attributes go to closedAttrs, not lineAttrs, so they are fetched with getPolygonAttributes.
Rec::MgcDDPPointInfo OrvexReader::getPolygonInfo(KxStatus *status) {
  return takePoints(ddp().ddp__get_polygon_info(&graphicsRef, &closedAttrs, &pointList),
                    "ddp__get_polygon_info", status);
}

// The record carries its own width, style and colour; neither shared attribute member is touched,
// so no attribute call belongs after it.
Rec::MgcDDPRectInfo OrvexReader::getRectangleInfo(KxStatus *status) {
  ddp__rect_info rect{};
  checkStatus(ddp().ddp__get_rectangle_info(&graphicsRef, &rect), "ddp__get_rectangle_info",
              status);
  Rec::MgcDDPRectInfo record;
  record.lineWidth = rect.width;
  record.lineStyle = rect.style;
  record.color = rect.color;
  record.polyAttr1 = rect.attr1;
  record.polyAttr2 = rect.attr2;
  record.x1 = rect.x1;
  record.y1 = rect.y1;
  record.x2 = rect.x2;
  record.y2 = rect.y2;
  return record;
}

Rec::MgcDDPTextInfo OrvexReader::getTextInfo(KxStatus *status) {
  const DdpEntryPointTable &t = ddp();
  ddp__text_info text{};
  t.ddp__init_text_info(&text);
  checkStatus(t.ddp__get_text_info(&graphicsRef, &text), "ddp__get_text_info", status);
  Rec::MgcDDPTextInfo record;
  copyText(record.text, textOf(text.text), status);
  copyTextAttributes(text.attr, record);
  return record;
}

Rec::MgcDDPLocationT OrvexReader::getDotInfo(KxStatus *status, Rec::MgcDDPDotInfoT &dot) {
  const DdpEntryPointTable &t = ddp();
  ddp__location location{};
  checkStatus(t.ddp__get_dot_info(&graphicsRef, &location), "ddp__get_dot_info", status);
  ddp__dot_info setup{};
  // Style and radius are asked of the open symbol, not of the element, so the symbol must still be
  // open.
  checkStatus(t.ddp__get_dot_setup(&symbol, &setup), "ddp__get_dot_setup", status);
  dot.style = setup.style;
  dot.radius = setup.radius;
  dot.dotsOnRips = setup.dots_on_rips;
  Rec::MgcDDPLocationT record;
  record.x = location.x;
  record.y = location.y;
  return record;
}

// Like a polygon, a circle leaves its attributes in closedAttrs; getAttributes would return those
// of the last arc, line or polyline.
Rec::MgcDDPCircleInfo OrvexReader::getCircleInfo(KxStatus *status) {
  ddp__circle_info circle{};
  checkStatus(ddp().ddp__get_circle_info(&graphicsRef, &circle, &closedAttrs),
              "ddp__get_circle_info", status);
  Rec::MgcDDPCircleInfo record;
  record.centerX = circle.center_x;
  record.centerY = circle.center_y;
  record.radius = circle.radius;
  return record;
}

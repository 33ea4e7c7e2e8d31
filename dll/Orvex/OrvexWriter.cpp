#include "OrvexWriter.h"

#include <cstring>
#include <string>

#include "ClassIdentity.h"
#include "KxStatus.h"
#include "OrvexDdpBinding.h"
#include "OrvexStatus.h"
#include "OrvexUtils.h"

namespace {

using Rec = OrvexDatatype;

// A record's text, never read past its field even when it lacks its terminator.
std::string fieldText(const char (&field)[Rec::TextSize]) {
  // The search stops at the field's end, so a field holding "AB" and a terminator gives length 2,
  // and one without a terminator gives its whole size.
  const void *end = std::memchr(field, '\0', sizeof(field));
  const std::size_t length = end != nullptr
                                 ? static_cast<std::size_t>(static_cast<const char *>(end) - field)
                                 : sizeof(field);
  return std::string(field, length);
}

// Returns the library's code for the copy; the caller passes it to checkStatus, so that a lost
// text marks the symbol as failed.
int copyString(const char (&field)[Rec::TextSize], istr__string handle) {
  // A terminated field is handed over as it is; only one that fills its field is copied to get
  // its terminator.
  if (std::memchr(field, '\0', sizeof(field)) != nullptr)
    return ddp().istr__copy_from_static(field, handle);
  // The temporary string lives until the end of this statement, so its pointer stays valid for the
  // whole call.
  return ddp().istr__copy_from_static(fieldText(field).c_str(), handle);
}

// A handle of 0 holds no string, so fields that were never filled can be passed here as well.
void releaseString(istr__string &handle) {
  if (handle != 0) ddp().istr__delete(&handle);
}

// The status of the font name's copy, the one call among the attributes.
template <typename Record>
int copyTextAttributes(const Record &record, ddp__text_attr &attr) {
  // A template, because text and property records are separate types that share these field names.
  attr.rotation = record.rotation;
  attr.justification = record.justification;
  attr.char_height = record.charHeight;
  attr.x = record.x;
  attr.y = record.y;
  // The code is held back until the remaining attributes are set, so even after a failed font copy
  // the structure is completely filled.
  const int copied = copyString(record.fontName, attr.font);
  for (int i = 0; i < 4; ++i) attr.extent[i] = record.extent[i];
  attr.color = record.color;
  attr.mirrored = record.mirrored;
  attr.attr_flag = record.attrFlag;
  return copied;
}

// Limits the count to what the record's point array holds: -1 becomes 0, and MaxPoints + 1 becomes
// MaxPoints. addPoints trusts the result as its loop bound.
int pointCount(const Rec::MgcDDPPointInfo &points) {
  if (points.numPoints < 0) return 0;
  return points.numPoints > Rec::MaxPoints ? static_cast<int>(Rec::MaxPoints)
                                           : static_cast<int>(points.numPoints);
}

}  // namespace

OrvexWriter::OrvexWriter(KxStatus *given, KxListString *)
    : status(given),
      ddpInitialized(false),
      symbolHandle{},
      pinHandle{},
      lastPolylineHandle{},
      polylineInSymbol(false),
      symbolOpen(false),
      symbolFailed(false),
      symbolWritten(false) {
  KxString fileName;
  OrvexUtils::getDllName("mgc_ddp", fileName, true);
  if (!loadMentorDDP(fileName.c_str())) {
    KxObject::addAndShowMessage("qlx", "377", fileName.c_str(), nullptr);
    OrvexStatus::fail(status);
    return;
  }
  ddpInitialized = true;
  ddp().ddp__error_handling(DDP_ERRORS_AS_STATUS, DDP_ERROR_FLAGS_NONE);
}

OrvexWriter::OrvexWriter(const OrvexWriter &other) = default;

OrvexWriter &OrvexWriter::operator=(const OrvexWriter &other) = default;

OrvexWriter::~OrvexWriter() { releaseMentorDDP(); }

ORVEX_CLASS_NAME(OrvexWriter)

bool OrvexWriter::usable() { return ddpInitialized && isMentorDDPLoaded(); }

KxStatus *OrvexWriter::checkStatus(int ddpStatus, const char *operation, KxStatus *given) {
  // Called for every field of every pin: a good status returns at once, without the call that
  // composes a failure's message.
  if (ddpStatus == DDP_STATUS_OK || ddpStatus == static_cast<int>(DDP_STATUS_INFO)) return given;
  symbolFailed = true;
  return checkDdpStatus(ddpStatus, operation, given);
}

bool OrvexWriter::initSymbolWrite(const char *containerPath, const char *name,
                                  const char *registration, double unitsPerGrid,
                                  KxStatus *given) {
  // The texts are copied into members; the registration name is not needed before
  // closeSymbolWrite, when the caller's pointer may be gone. The "%s" keeps a percent sign in a
  // path from being read as a format.
  container.format("%s", containerPath != nullptr ? containerPath : "");
  symbolName.format("%s", name != nullptr ? name : "");
  registrationName.format("%s", registration != nullptr ? registration : "");
  // Handles of the symbol before must never receive this symbol's properties.
  symbolHandle = ddp__object{};
  // Cleared before the usable() test, so the old handles are gone even when the new symbol cannot
  // be started.
  pinHandle = ddp__object{};
  lastPolylineHandle = ddp__object{};
  polylineInSymbol = false;
  if (!usable()) {
    status = OrvexStatus::fail(given);
    return true;
  }

  // The library sets up both structures before their fields are filled; the other way round, the
  // init calls could overwrite the names or the grid.
  const DdpEntryPointTable &t = ddp();
  ddp__symbol_file_info file{};
  t.ddp__init_symbol_file_info(&file);
  t.istr__copy_from_static(container.c_str(), file.component);
  t.istr__copy_from_static(symbolName.c_str(), file.symbol);
  ddp__coord_info coord{};
  t.ddp__init_coord_info(&coord);
  coord.units_per_grid = unitsPerGrid;
  // Cleared before the create call and not after it, so that a failed create counts against this
  // symbol.
  symbolFailed = false;
  symbolOpen = false;
  const int created = t.ddp__create_symbol(&file, &coord, &symbolHandle);
  status = checkStatus(created, "ddp__create_symbol", given);
  // Taken from the code of the call itself. After a failed create it stays false, and the later
  // quit makes no library call for a symbol that does not exist.
  symbolOpen = created == DDP_STATUS_OK || created == static_cast<int>(DDP_STATUS_INFO);
  releaseString(file.component);
  releaseString(file.symbol);
  return true;
}

bool OrvexWriter::closeSymbolWrite(KxStatus *given, bool registrationFlag) {
  symbolWritten = false;
  if (!usable()) {
    status = OrvexStatus::fail(given);
    return true;
  }
  const DdpEntryPointTable &t = ddp();
  // A symbol that missed a part, or whose close failed, is quit: the earlier file stays whole.
  const auto quit = [&] {
      if (symbolOpen) checkStatus(t.ddp__quit_symbol(&symbolHandle), "ddp__quit_symbol", given);
    symbolOpen = false;
  };
  if (symbolFailed) {
    OrvexStatus::fail(given);
    quit();
    return true;
  }
  ddp__symbol_reg_info registration{};
  status = checkStatus(t.ddp__init_symbol_reg_info(&registration), "ddp__init_symbol_reg_info", given);
  if (status == nullptr || status->isSuccess(1)) {
    status = checkStatus(t.istr__copy_from_static(registrationName.c_str(), registration.name),
                         "istr__copy_from_static", status);
  }
  registration.flag = registrationFlag ? 1 : 0;
  if (symbolFailed) {
    quit();
  } else {
    const int closed = t.ddp__close_symbol(&symbolHandle, &registration);
    status = checkStatus(closed, "ddp__close_symbol", given);
    if (closed == DDP_STATUS_OK || closed == static_cast<int>(DDP_STATUS_INFO)) {
      symbolOpen = false;
      symbolWritten = true;
    }
    quit();
  }
  releaseString(registration.name);
  return true;
}

void OrvexWriter::setOrigin(Rec::MgcDDPLocationT location, KxStatus *given) {
  if (!usable()) {
    OrvexStatus::fail(given);
    return;
  }
  ddp__location origin{location.x, location.y};
  // Only the given status hears of the origin; the export drops it, so the symbol stops only when
  // that is the writer's own status.
  const int set = ddp().ddp__set_symbol_origin(&symbolHandle, &origin);
  // The two functions report alike, but only checkStatus sets symbolFailed. With another status
  // object a failed origin leaves the symbol writable.
  if (given == status) {
    checkStatus(set, "ddp__set_symbol_origin", given);
  } else {
    checkDdpStatus(set, "ddp__set_symbol_origin", given);
  }
}

// The new object's handle is dropped, so an arc never becomes the target of setSymbolProp; that
// stays with the line or polyline before it, or with the symbol.
KxStatus *OrvexWriter::drawArc(const Rec::MgcDDPArcInfo &arc, const Rec::MgcDDPPolylineInfo &attrs) {
  if (!usable()) return OrvexStatus::fail(status);
  const DdpEntryPointTable &t = ddp();
  ddp__polyline_info block{};
  t.ddp__init_polyline_info(&block);
  block.width = attrs.lineWidth;
  block.style = attrs.lineStyle;
  block.color = attrs.color;
  ddp__arc_info shape{arc.x1, arc.y1, arc.x2, arc.y2, arc.x3, arc.y3, arc.centerX, arc.centerY};
  ddp__object created{};
  status = checkStatus(t.ddp__add_arc(&symbolHandle, &block, &shape, &created), "ddp__add_arc",
                       status);
  return status;
}

// Lines, polylines and polygons share the point list; only lines and polylines are kept as the
// target of symbol properties. The points are borrowed: a line has two, not a 64 kB record.
KxStatus *OrvexWriter::addPoints(bool closed, const Rec::MgcDDPPoint *points, int count, int aux,
                                 const Rec::MgcDDPPolygonInfo &attrs, ddp__object *created) {
  const DdpEntryPointTable &t = ddp();
  ddp__point_info list{};
  // The library gets the count first, as it provides the array that the loop fills; without an
  // array the loop is skipped.
  t.ddp__init_point_info(count, &list);
  list.count = count;
  list.aux = aux;
  if (list.points != nullptr) {
    for (int i = 0; i < count; ++i) {
      list.points[i].x = points[i].x;
      list.points[i].y = points[i].y;
    }
  }
  int code;
  if (closed) {
    // A polygon takes the two extra shape words, while the polyline block below has room for
    // width, style and color only.
    ddp__polygon_info block{attrs.lineWidth, attrs.lineStyle, attrs.color, attrs.polyAttr1,
                            attrs.polyAttr2};
    code = t.ddp__add_polygon(&symbolHandle, &block, &list, created);
    status = checkStatus(code, "ddp__add_polygon", status);
  } else {
    ddp__polyline_info block{attrs.lineWidth, attrs.lineStyle, attrs.color};
    code = t.ddp__add_polyline(&symbolHandle, &block, &list, created);
    status = checkStatus(code, "ddp__add_polyline", status);
    // Set only for a line or polyline the library accepted; from then on setSymbolProp writes to
    // lastPolylineHandle instead of the symbol.
    if (code == DDP_STATUS_OK || code == static_cast<int>(DDP_STATUS_INFO)) polylineInSymbol = true;
  }
  // Reached after success and failure alike, so the list never outlives the call.
  t.ddp__delete_point_info(&list);
  return status;
}

KxStatus *OrvexWriter::drawLine(const Rec::MgcDDPLocationT &start, const Rec::MgcDDPLocationT &end,
                                const Rec::MgcDDPPolylineInfo &attrs) {
  if (!usable()) return OrvexStatus::fail(status);
  // A line is a polyline of two points: (0,0) to (2,0) goes out with count 2 and aux 0.
  const Rec::MgcDDPPoint ends[2] = {{start.x, start.y}, {end.x, end.y}};
  // The two zeros fill words that only the closed branch of addPoints reads.
  const Rec::MgcDDPPolygonInfo block{attrs.lineWidth, attrs.lineStyle, attrs.color, 0, 0};
  return addPoints(false, ends, 2, 0, block, &lastPolylineHandle);
}

KxStatus *OrvexWriter::drawPolyLine(const Rec::MgcDDPPointInfo &points,
                                    const Rec::MgcDDPPolylineInfo &attrs) {
  if (!usable()) return OrvexStatus::fail(status);
  const Rec::MgcDDPPolygonInfo block{attrs.lineWidth, attrs.lineStyle, attrs.color, 0, 0};
  return addPoints(false, points.points, pointCount(points), points.auxValue, block,
                   &lastPolylineHandle);
}

KxStatus *OrvexWriter::drawPolygon(const Rec::MgcDDPPointInfo &points,
                                   const Rec::MgcDDPPolygonInfo &attrs) {
  if (!usable()) return OrvexStatus::fail(status);
  // A local handle, so that a polygon leaves lastPolylineHandle and the target of symbol
  // properties alone.
  ddp__object created{};
  return addPoints(true, points.points, pointCount(points), points.auxValue, attrs, &created);
}

KxStatus *OrvexWriter::drawRectangle(const Rec::MgcDDPRectInfo &rect) {
  if (!usable()) return OrvexStatus::fail(status);
  // Attributes and two opposite corners travel in one structure here, unlike the circle and the
  // arc, which take a separate attribute block.
  ddp__rect_info shape{};
  shape.width = rect.lineWidth;
  shape.style = rect.lineStyle;
  shape.color = rect.color;
  shape.attr1 = rect.polyAttr1;
  shape.attr2 = rect.polyAttr2;
  shape.x1 = rect.x1;
  shape.y1 = rect.y1;
  shape.x2 = rect.x2;
  shape.y2 = rect.y2;
  ddp__object created{};
  status = checkStatus(ddp().ddp__add_rectangle(&symbolHandle, &shape, &created),
                       "ddp__add_rectangle", status);
  return status;
}

KxStatus *OrvexWriter::drawTextInfo(const Rec::MgcDDPTextInfo &text) {
  if (!usable()) return OrvexStatus::fail(status);
  const DdpEntryPointTable &t = ddp();
  ddp__text_info info{};
  t.ddp__init_text_info(&info);
  // A text that did not reach the library must not be written as an empty one.
  status = checkStatus(copyString(text.text, info.text), "istr__copy_from_static", status);
  status = checkStatus(copyTextAttributes(text, info.attr), "istr__copy_from_static", status);
  ddp__object created{};
  // Called even when a copy above failed; symbolFailed is set by then, so closeSymbolWrite quits
  // the symbol and the incomplete text never reaches the file.
  status = checkStatus(t.ddp__add_text(&symbolHandle, &info, &created), "ddp__add_text", status);
  // Both strings belong to this call and are released whether or not the text was added.
  releaseString(info.text);
  releaseString(info.attr.font);
  return status;
}

KxStatus *OrvexWriter::drawDot(const Rec::MgcDDPLocationT &location, const Rec::MgcDDPDotInfoT &dot) {
  if (!usable()) return OrvexStatus::fail(status);
  const DdpEntryPointTable &t = ddp();
  ddp__dot_info setup{};
  t.ddp__init_dot_info(&setup);
  setup.style = dot.style;
  setup.radius = dot.radius;
  setup.dots_on_rips = dot.dotsOnRips;
  // The setup must come first, because ddp__add_dot carries a location only; style and radius
  // reach the library through this call.
  status = checkStatus(t.ddp__setup_dot(&symbolHandle, &setup), "ddp__setup_dot", status);
  ddp__location at{location.x, location.y};
  ddp__object created{};
  status = checkStatus(t.ddp__add_dot(&symbolHandle, &at, &created), "ddp__add_dot", status);
  return status;
}

KxStatus *OrvexWriter::drawCircle(const Rec::MgcDDPCircleInfo &circle,
                                  const Rec::MgcDDPPolygonInfo &attrs) {
  if (!usable()) return OrvexStatus::fail(status);
  ddp__polygon_info block{attrs.lineWidth, attrs.lineStyle, attrs.color, attrs.polyAttr1,
                          attrs.polyAttr2};
  // Center and radius are passed as they stand in the record; converting them to grid units is the
  // caller's work.
  ddp__circle_info shape{circle.centerX, circle.centerY, circle.radius};
  ddp__object created{};
  status = checkStatus(ddp().ddp__add_circle(&symbolHandle, &block, &shape, &created),
                       "ddp__add_circle", status);
  return status;
}

// Leaves up to three library strings in info, for the name, the value and the font, which the
// caller must release after its own call. Failures are not returned but show in status and
// symbolFailed.
void OrvexWriter::copyProps(const Rec::MgcDDPPropertyInfo &record, ddp__property_info &info) {
  // A name or value that did not reach the library must not be written as an empty one.
  status = checkStatus(copyString(record.name, info.name), "istr__copy_from_static", status);
  status = checkStatus(copyString(record.value, info.value), "istr__copy_from_static", status);
  info.code = record.propCode;
  status = checkStatus(copyTextAttributes(record, info.attr), "istr__copy_from_static", status);
  info.hidden = record.hidden;
  info.flag1 = record.propFlag1;
  info.fixed = record.fixed;
  info.flag2 = record.propFlag2;
}

KxStatus *OrvexWriter::drawPin(const Rec::MgcDDPPinInfo &pin,
                               const Rec::MgcDDPPropertyInfo &property) {
  if (!usable()) return OrvexStatus::fail(status);
  const DdpEntryPointTable &t = ddp();
  ddp__property_info info{};
  t.ddp__init_prop_info(&info);
  copyProps(property, info);
  ddp__location at{pin.x, pin.y};
  // The new pin's handle replaces that of the pin before, so setPinProp calls for a pin must come
  // before the next drawPin.
  status = checkStatus(t.ddp__add_pin(&symbolHandle, &at, &info, &pinHandle), "ddp__add_pin",
                       status);
  releaseString(info.name);
  releaseString(info.value);
  releaseString(info.attr.font);
  return status;
}

// Shared by the three property setters, which differ only in the owner they pass. The owner must
// be an object of the open symbol.
KxStatus *OrvexWriter::addProperty(ddp__object *owner, const Rec::MgcDDPPropertyInfo &property) {
  if (!usable()) return OrvexStatus::fail(status);
  const DdpEntryPointTable &t = ddp();
  ddp__property_info info{};
  t.ddp__init_prop_info(&info);
  copyProps(property, info);
  ddp__object created{};
  status = checkStatus(t.ddp__add_property(owner, &info, &created), "ddp__add_property", status);
  releaseString(info.name);
  releaseString(info.value);
  releaseString(info.attr.font);
  return status;
}

// pinHandle is empty from initSymbolWrite until the first drawPin, so a pin has to be drawn before
// this is called.
KxStatus *OrvexWriter::setPinProp(const Rec::MgcDDPPropertyInfo &property) {
  return addProperty(&pinHandle, property);
}

KxStatus *OrvexWriter::setSymPinProp(const Rec::MgcDDPPropertyInfo &property) {
  return addProperty(&symbolHandle, property);
}

// The target depends on the drawing order: a property sent before the first line goes to the
// symbol, the same property sent after it goes to that line.
KxStatus *OrvexWriter::setSymbolProp(const Rec::MgcDDPPropertyInfo &property) {
  return addProperty(polylineInSymbol ? &lastPolylineHandle : &symbolHandle, property);
}

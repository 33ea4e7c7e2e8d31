// The exported C entry points of the stand-in symbol library and its test controls. Every entry
// point goes through guarded(): it is counted, may carry an injected failure, and turns any failure
// into a status code with its message, so no exception leaves the library.
#include "DdpEntryPoints.h"
#include "DdpSimControl.h"
#include "DdpSimError.h"
#include "DdpSimLibrary.h"
#include "DdpSimStatus.h"
#include "OrvexExport.h"

#include <cstdio>
#include <exception>
#include <string>

namespace {

// Binding-order index of every entry point.
enum DdpSimEntryIndex {
// These values index the table in DdpSimControl, which is filled from kDdpEntryPointNames. Both
// must keep the same order, or a failure armed by name would hit another entry point.
#define DDPSIM_INDEX(use, result, name, params) kEntry_##name,
  ORVEX_DDP_ENTRY_POINTS(DDPSIM_INDEX)
#undef DDPSIM_INDEX
};

// What a call that failed returns: the status, or an empty text for the one entry point that
// returns a text.
template <typename Result>
Result failed(int status) {
  // Fits results an int converts to; an entry point returning something else needs its own
  // specialization, like the one below.
  return status;
}
template <>
const char *failed<const char *>(int) {
  // The status cannot travel in a text, so the caller finds it only in what guarded recorded.
  return "";
}

// The cast prints negative values as their bit pattern: 26 gives 0x1a and -1 gives 0xffffffff.
// With a 32-bit int the longest text is 10 characters and the terminator, which fits the buffer.
std::string hex(int status) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%x", static_cast<unsigned>(status));
  return text;
}

// The result type is taken from the body, so one template serves status and text entry points
// alike. The order is fixed: begin, count the call, then either the injected failure or the body.
// A failure is recorded before its status is returned.
template <typename Body>
auto guarded(int index, const char *name, Body &&body) -> decltype(body()) {
  using Result = decltype(body());
  DdpSimLibrary &library = DdpSimLibrary::instance();
  library.begin(name);
  try {
    int injected = 0;
    // Counting happens before the body, so calls that fail or are refused count too. When a
    // failure is armed the body never runs, and output arguments keep what the caller had in them.
    // An armed 26 is recorded as 0x1a and returned as 26.
    if (DdpSimControl::instance().enter(index, &injected)) {
      library.record(injected, "injected failure " + hex(injected) + " by ddpsim_fail");
      return failed<Result>(injected);
    }
    // A status the body returns normally goes back unchanged and is not recorded here; only thrown
    // failures reach the handlers.
    return body();
  } catch (const DdpSimError &error) {
    // Handlers are tried in order, so this one stands first to keep the error's own status; the
    // two below can only report kDdpSimInternal.
    library.record(error.status(), error.what());
    return failed<Result>(error.status());
  } catch (const std::exception &error) {
    library.record(kDdpSimInternal, std::string("internal failure: ") + error.what());
    return failed<Result>(kDdpSimInternal);
  } catch (...) {
    // Something thrown that is not a std::exception offers no text to add.
    library.record(kDdpSimInternal, "internal failure");
    return failed<Result>(kDdpSimInternal);
  }
}

// The same instance guarded uses, so begin, the work and record all act on one object.
DdpSimLibrary &lib() { return DdpSimLibrary::instance(); }

}  // namespace

// Wraps the expression in a lambda, so it is evaluated only if guarded decides to run the body.
// Capturing by reference is enough because guarded calls the lambda before it returns. The name
// serves twice, pasted into the index and spelled as text. An expression with a comma outside any
// parentheses needs a pair of its own, as in DDPSIM_DEFINE_BOUND.
#define DDPSIM_GUARD(name, expression) guarded(kEntry_##name, #name, [&]() { return expression; })

// A variant may leave one name out of its exports: DDPSIM_OMIT_<name> expands to "~," and the
// probe then picks nothing instead of the export marker.
#define DDPSIM_SECOND(first, second, ...) second
// Without an omit macro the argument is one unexpanded name, so the second item is
// ORVEX_DECL_EXPORT. With "~," the list becomes "~", nothing, ORVEX_DECL_EXPORT, "~", and the
// second item is empty. The closing "~" gives the variadic part something to hold in the first
// case.
#define DDPSIM_PROBE(...) DDPSIM_SECOND(__VA_ARGS__, ORVEX_DECL_EXPORT, ~)
// The step through DDPSIM_PROBE is needed so that the pasted name expands, comma included, before
// DDPSIM_SECOND splits its arguments.
#define DDPSIM_EXPORT(name) DDPSIM_PROBE(DDPSIM_OMIT_##name)
#if defined(DDPSIM_WITHOUT_PASSED_CHECK)
// Affects only the marker on the declaration; the list, and with it the indexes, stays the same.
#define DDPSIM_OMIT_ddp__passed_check ~,
#endif

// Declarations of every entry point, so that a definition below with another prototype fails to
// compile.
#define DDPSIM_DECLARE(use, result, name, params) extern "C" DDPSIM_EXPORT(name) result name params;
// The definitions below take C linkage and the export marker from these declarations, which is why
// they repeat neither. C linkage also rules out overloads, so a differing parameter list is an
// error rather than a second function.
ORVEX_DDP_ENTRY_POINTS(DDPSIM_DECLARE)
ORVEX_DDP_TEST_CONTROLS(DDPSIM_DECLARE)
#undef DDPSIM_DECLARE

// Entry points the system only binds: present, counted, and refused.
#define DDPSIM_DEFINE_CALLED(result, name, params)
#define DDPSIM_DEFINE_BOUND(result, name, params) \
  result name params { return DDPSIM_GUARD(name, (lib().notSupported(), result())); }
#define DDPSIM_DEFINE(use, result, name, params) DDPSIM_DEFINE_##use(result, name, params)
ORVEX_DDP_ENTRY_POINTS(DDPSIM_DEFINE)
#undef DDPSIM_DEFINE

// Entry points the system calls.

int ddp__initialize(void) {
#if defined(DDPSIM_INITIALIZE_FAILS)
  // In this variant too the call is counted first, and an armed failure takes effect before
  // initialize is reached.
  return DDPSIM_GUARD(ddp__initialize, lib().initialize(true));
#else
  return DDPSIM_GUARD(ddp__initialize, lib().initialize(false));
#endif
}
// An injected failure leaves lib().terminate() uncalled, so a test that arms one has to call again
// to really terminate.
int ddp__terminate(void) { return DDPSIM_GUARD(ddp__terminate, lib().terminate()); }
int ddp__error_handling(int mode, int flags) {
  return DDPSIM_GUARD(ddp__error_handling, lib().errorHandling(mode, flags));
}
// Guarded like the others, so the query is counted, and a failure inside it is recorded the same
// way as the failure it asks about.
int ddp__get_status_message(istr__string message) {
  return DDPSIM_GUARD(ddp__get_status_message, lib().getStatusMessage(message));
}
// As with the other init calls, an injected failure leaves the struct untouched, so its fields may
// be used only after the status has been checked.
int ddp__init_symbol_file_info(ddp__symbol_file_info *info) {
  return DDPSIM_GUARD(ddp__init_symbol_file_info, lib().initSymbolFileInfo(info));
}
int ddp__init_symbol_reg_info(ddp__symbol_reg_info *info) {
  return DDPSIM_GUARD(ddp__init_symbol_reg_info, lib().initSymbolRegInfo(info));
}
// Nothing here looks at the arguments: a null pointer reaches openSymbol as it is, and a
// DdpSimError thrown there becomes the returned status.
int ddp__open_symbol(ddp__symbol_file_info *info, int mode, ddp__object *symbol) {
  return DDPSIM_GUARD(ddp__open_symbol, lib().openSymbol(info, mode, symbol));
}
int ddp__create_symbol(ddp__symbol_file_info *info, ddp__coord_info *coord, ddp__object *symbol) {
  return DDPSIM_GUARD(ddp__create_symbol, lib().createSymbol(info, coord, symbol));
}
// After an injected failure closeSymbol has not run, so the symbol is in the state it had before
// the call.
int ddp__close_symbol(ddp__object *symbol, ddp__symbol_reg_info *info) {
  return DDPSIM_GUARD(ddp__close_symbol, lib().closeSymbol(symbol, info));
}
int ddp__quit_symbol(ddp__object *symbol) { return DDPSIM_GUARD(ddp__quit_symbol, lib().quitSymbol(symbol)); }
int ddp__get_symbols_under_component(const char *component, ddp__string_array *names) {
  return DDPSIM_GUARD(ddp__get_symbols_under_component, lib().getSymbolsUnderComponent(component, names));
}
int ddp__init_coord_info(ddp__coord_info *info) { return DDPSIM_GUARD(ddp__init_coord_info, lib().initCoordInfo(info)); }
int ddp__init_grid_info(ddp__grid_info *info) { return DDPSIM_GUARD(ddp__init_grid_info, lib().initGridInfo(info)); }
int ddp__init_prop_info(ddp__property_info *info) { return DDPSIM_GUARD(ddp__init_prop_info, lib().initPropInfo(info)); }
// The capacity is passed on as given, zero and negative values included, so only initPointInfo can
// refuse it.
int ddp__init_point_info(int capacity, ddp__point_info *list) {
  return DDPSIM_GUARD(ddp__init_point_info, lib().initPointInfo(capacity, list));
}
// A failure injected here means the list has not been deleted, and the caller still has to do it.
int ddp__delete_point_info(ddp__point_info *list) {
  return DDPSIM_GUARD(ddp__delete_point_info, lib().deletePointInfo(list));
}
int ddp__init_string_array(int capacity, ddp__string_array *array) {
  return DDPSIM_GUARD(ddp__init_string_array, lib().initStringArray(capacity, array));
}
int ddp__delete_string_array(ddp__string_array *array) {
  return DDPSIM_GUARD(ddp__delete_string_array, lib().deleteStringArray(array));
}
int ddp__init_polyline_info(ddp__polyline_info *info) {
  return DDPSIM_GUARD(ddp__init_polyline_info, lib().initPolylineInfo(info));
}
int ddp__init_text_info(ddp__text_info *info) { return DDPSIM_GUARD(ddp__init_text_info, lib().initTextInfo(info)); }
int ddp__init_dot_info(ddp__dot_info *info) { return DDPSIM_GUARD(ddp__init_dot_info, lib().initDotInfo(info)); }
int ddp__get_coord_info(ddp__object *symbol, ddp__coord_info *info) {
  return DDPSIM_GUARD(ddp__get_coord_info, lib().getCoordInfo(symbol, info));
}
int ddp__get_grid_info(ddp__object *symbol, ddp__grid_info *info) {
  return DDPSIM_GUARD(ddp__get_grid_info, lib().getGridInfo(symbol, info));
}
int ddp__get_dot_setup(ddp__object *symbol, ddp__dot_info *info) {
  return DDPSIM_GUARD(ddp__get_dot_setup, lib().getDotSetup(symbol, info));
}
int ddp__setup_dot(ddp__object *symbol, ddp__dot_info *info) {
  return DDPSIM_GUARD(ddp__setup_dot, lib().setupDot(symbol, info));
}
// Whatever status scanNext returns ends the caller's loop or continues it; guarded passes it
// through without recording it.
int ddp__scan_next(ddp__object *reference, ddp__scan *scan) {
  return DDPSIM_GUARD(ddp__scan_next, lib().scanNext(reference, scan));
}
// Uses the same scan type as ddp__scan_next but a ddp__gfx_reference, which is what the graphic
// getters further down take.
int ddp__scan_next_graphical(ddp__gfx_reference *reference, ddp__scan *scan) {
  return DDPSIM_GUARD(ddp__scan_next_graphical, lib().scanNextGraphical(reference, scan));
}
// An array parameter is really a pointer, so the 4 is not enforced and the caller must supply that
// many doubles. The same holds for ddp__get_item_extent.
int ddp__setup_area_scan(ddp__object *symbol, double box[4], ddp__scan *scan) {
  return DDPSIM_GUARD(ddp__setup_area_scan, lib().setupAreaScan(symbol, box, scan));
}
int ddp__get_pin_info(ddp__object *item, ddp__pin_info *info) {
  return DDPSIM_GUARD(ddp__get_pin_info, lib().getPinInfo(item, info));
}
int ddp__add_pin(ddp__object *symbol, ddp__location *location, ddp__property_info *first, ddp__object *pin) {
  return DDPSIM_GUARD(ddp__add_pin, lib().addPin(symbol, location, first, pin));
}
int ddp__setup_property_scan(ddp__object *owner, ddp__scan *scan) {
  return DDPSIM_GUARD(ddp__setup_property_scan, lib().setupPropertyScan(owner, scan));
}
int ddp__get_property_info(ddp__object *property, ddp__property_info *info) {
  return DDPSIM_GUARD(ddp__get_property_info, lib().getPropertyInfo(property, info));
}
int ddp__add_property(ddp__object *owner, ddp__property_info *info, ddp__object *property) {
  return DDPSIM_GUARD(ddp__add_property, lib().addProperty(owner, info, property));
}
int ddp__set_symbol_origin(ddp__object *symbol, ddp__location *origin) {
  return DDPSIM_GUARD(ddp__set_symbol_origin, lib().setSymbolOrigin(symbol, origin));
}
int ddp__get_symbol_origin(ddp__object *symbol, ddp__location *origin) {
  return DDPSIM_GUARD(ddp__get_symbol_origin, lib().getSymbolOrigin(symbol, origin));
}
int ddp__setup_graphics_scan(ddp__object *item, ddp__scan *scan) {
  return DDPSIM_GUARD(ddp__setup_graphics_scan, lib().setupGraphicsScan(item, scan));
}
// When a failure is injected into an add call, the library method is skipped: the symbol gains
// nothing and item keeps its old value.
int ddp__add_arc(ddp__object *symbol, ddp__polyline_info *attrs, ddp__arc_info *arc, ddp__object *item) {
  return DDPSIM_GUARD(ddp__add_arc, lib().addArc(symbol, attrs, arc, item));
}
int ddp__add_circle(ddp__object *symbol, ddp__polygon_info *attrs, ddp__circle_info *circle, ddp__object *item) {
  return DDPSIM_GUARD(ddp__add_circle, lib().addCircle(symbol, attrs, circle, item));
}
int ddp__add_polyline(ddp__object *symbol, ddp__polyline_info *attrs, ddp__point_info *points, ddp__object *item) {
  return DDPSIM_GUARD(ddp__add_polyline, lib().addPolyline(symbol, attrs, points, item));
}
int ddp__add_polygon(ddp__object *symbol, ddp__polygon_info *attrs, ddp__point_info *points, ddp__object *item) {
  return DDPSIM_GUARD(ddp__add_polygon, lib().addPolygon(symbol, attrs, points, item));
}
int ddp__add_rectangle(ddp__object *symbol, ddp__rect_info *rect, ddp__object *item) {
  return DDPSIM_GUARD(ddp__add_rectangle, lib().addRectangle(symbol, rect, item));
}
int ddp__add_text(ddp__object *symbol, ddp__text_info *text, ddp__object *item) {
  return DDPSIM_GUARD(ddp__add_text, lib().addText(symbol, text, item));
}
int ddp__add_dot(ddp__object *symbol, ddp__location *location, ddp__object *item) {
  return DDPSIM_GUARD(ddp__add_dot, lib().addDot(symbol, location, item));
}
int ddp__get_graphic_type(ddp__gfx_reference *reference, int *type) {
  return DDPSIM_GUARD(ddp__get_graphic_type, lib().getGraphicType(reference, type));
}
// The getters differ in argument order: arc, circle and line put the geometry before the
// attributes, polyline and polygon after them. Each wrapper has to follow its own prototype.
int ddp__get_arc_info(ddp__gfx_reference *reference, ddp__arc_info *arc, ddp__polyline_info *attrs) {
  return DDPSIM_GUARD(ddp__get_arc_info, lib().getArcInfo(reference, arc, attrs));
}
int ddp__get_circle_info(ddp__gfx_reference *reference, ddp__circle_info *circle, ddp__polygon_info *attrs) {
  return DDPSIM_GUARD(ddp__get_circle_info, lib().getCircleInfo(reference, circle, attrs));
}
int ddp__get_line_info(ddp__gfx_reference *reference, ddp__location *from, ddp__location *to,
                       ddp__polyline_info *attrs) {
  return DDPSIM_GUARD(ddp__get_line_info, lib().getLineInfo(reference, from, to, attrs));
}
int ddp__get_polyline_info(ddp__gfx_reference *reference, ddp__polyline_info *attrs, ddp__point_info *points) {
  return DDPSIM_GUARD(ddp__get_polyline_info, lib().getPolylineInfo(reference, attrs, points));
}
int ddp__get_polygon_info(ddp__gfx_reference *reference, ddp__polygon_info *attrs, ddp__point_info *points) {
  return DDPSIM_GUARD(ddp__get_polygon_info, lib().getPolygonInfo(reference, attrs, points));
}
int ddp__get_rectangle_info(ddp__gfx_reference *reference, ddp__rect_info *rect) {
  return DDPSIM_GUARD(ddp__get_rectangle_info, lib().getRectangleInfo(reference, rect));
}
int ddp__get_text_info(ddp__gfx_reference *reference, ddp__text_info *text) {
  return DDPSIM_GUARD(ddp__get_text_info, lib().getTextInfo(reference, text));
}
int ddp__get_dot_info(ddp__gfx_reference *reference, ddp__location *location) {
  return DDPSIM_GUARD(ddp__get_dot_info, lib().getDotInfo(reference, location));
}
int ddp__get_item_extent(ddp__object *item, double box[4]) {
  return DDPSIM_GUARD(ddp__get_item_extent, lib().getItemExtent(item, box));
}
// There is no output parameter, so the result of referenceType and a failure status come back
// through the same int.
int ddp__reference_type(ddp__object *reference) {
  return DDPSIM_GUARD(ddp__reference_type, lib().referenceType(reference));
}
int ddp__get_hard_path_name(istr__string soft, istr__string hard) {
  return DDPSIM_GUARD(ddp__get_hard_path_name, lib().getHardPathName(soft, hard));
}
// Creation and deletion take the address of the handle, so the library can change the caller's
// variable; the other string calls get the handle by value.
int istr__new(istr__string *string) { return DDPSIM_GUARD(istr__new, lib().istrNew(string)); }
int istr__delete(istr__string *string) { return DDPSIM_GUARD(istr__delete, lib().istrDelete(string)); }
// The one call that uses the text form of failed: on failure the caller sees an empty text, never
// a null from guarded, and cannot tell it from a string that is empty.
const char *istr__c_string(istr__string string) { return DDPSIM_GUARD(istr__c_string, lib().istrCString(string)); }
int istr__copy_from_static(const char *text, istr__string string) {
  return DDPSIM_GUARD(istr__copy_from_static, lib().istrCopyFromStatic(text, string));
}

// Test controls: not entry points, so neither counted nor open to injection.

void ddpsim_fail(const char *entry, int status, int nth) { DdpSimControl::instance().fail(entry, status, nth); }
// Gives -1 for null or an unknown name, which keeps a misspelt name apart from an entry point with
// no calls.
int ddpsim_calls(const char *entry) { return DdpSimControl::instance().calls(entry); }
void ddpsim_reset(void) {
  // Counts and armed failures live in the control, terminations in the library, so starting afresh
  // takes both calls.
  DdpSimControl::instance().reset();
  DdpSimLibrary::instance().forgetTerminations();
}
int ddpsim_live_objects(const char *kind) {
  // This function does not go through guarded, so it needs its own barrier to keep exceptions from
  // crossing into C callers.
  try {
    return DdpSimLibrary::instance().liveObjects(kind);
  } catch (...) {
    return -1;
  }
}

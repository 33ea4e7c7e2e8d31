// The stand-in symbol library's file reader: the input is <scratch>/comp/s.sym.json, listed,
// opened and walked through the library's entry points the way the system's reader walks it.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "DdpSimControls.h"
#include "FuzzScratch.h"

namespace {

// Stays null until LLVMFuzzerInitialize has loaded the library; the helpers below use it without a
// check.
const DdpEntryPointTable *api = nullptr;

DdpSimControls &library() {
  // The lambda runs once, at the first call, so a later change of MGC_HOME has no effect. An unset
  // or empty variable falls back to the directory fixed at build time.
  static DdpSimControls controls([] {
    const char *home = std::getenv("MGC_HOME");
    return std::string(home != nullptr && *home != '\0' ? home : ORVEX_FUZZ_MGC_HOME);
  }(), "mgc_ddp8_9.dll");
  return controls;
}

// Every property a scan gives, read in full as the reader reads it.
void readProperties(ddp__object &owner) {
  ddp__scan scan{};
  const int setup = api->ddp__setup_property_scan(&owner, &scan);
  // An information status still leaves a scan to step through, so only other nonzero results end
  // the reading here.
  if (setup != 0 && setup != DDP_STATUS_INFO) return;
  ddp__object property{};
  ddp__property_info info{};
  api->ddp__init_prop_info(&info);
  // One info serves every property of the scan, so its texts are read before the next turn fills
  // it again.
  while (api->ddp__scan_next(&property, &scan) == 0) {
    api->ddp__reference_type(&property);
    api->ddp__get_property_info(&property, &info);
    api->istr__c_string(info.name);
    api->istr__c_string(info.value);
    api->istr__c_string(info.attr.font);
  }
}

void readElement(ddp__gfx_reference &element, ddp__point_info &points) {
  int type = 0;
  api->ddp__get_graphic_type(&element, &type);
  // Declared ahead of the switch because several kinds share them: 101, 102 and 103 fill line, 104
  // and 108 fill shape. The point list comes from walk and is reused by each polyline and polygon.
  ddp__polyline_info line{};
  ddp__polygon_info shape{};
  switch (type) {
    case 101: {
      ddp__arc_info arc{};
      api->ddp__get_arc_info(&element, &arc, &line);
      break;
    }
    case 102: {
      ddp__location from{}, to{};
      api->ddp__get_line_info(&element, &from, &to, &line);
      break;
    }
    case 103:
      api->ddp__get_polyline_info(&element, &line, &points);
      break;
    case 104:
      api->ddp__get_polygon_info(&element, &shape, &points);
      break;
    case 105: {
      ddp__rect_info rect{};
      api->ddp__get_rectangle_info(&element, &rect);
      break;
    }
    case 106: {
      ddp__text_info text{};
      api->ddp__init_text_info(&text);
      api->ddp__get_text_info(&element, &text);
      api->istr__c_string(text.text);
      break;
    }
    case 107: {
      ddp__location at{};
      api->ddp__get_dot_info(&element, &at);
      break;
    }
    case 108: {
      ddp__circle_info circle{};
      api->ddp__get_circle_info(&element, &circle, &shape);
      break;
    }
    default: {
      // A call of the wrong kind must be refused, whatever the element.
      ddp__rect_info rect{};
      api->ddp__get_rectangle_info(&element, &rect);
      break;
    }
  }
}

void walk(ddp__object &symbol) {
  ddp__coord_info coord{};
  api->ddp__init_coord_info(&coord);
  // The text can be null even when the call succeeds, and building a std::string from null is
  // undefined. The volatile length keeps the compiler from dropping the read.
  if (api->ddp__get_coord_info(&symbol, &coord) == 0 && coord.text != nullptr) {
    volatile std::size_t length = std::string(coord.text).size();
    (void)length;
  }
  ddp__grid_info grid{};
  api->ddp__init_grid_info(&grid);
  api->ddp__get_grid_info(&symbol, &grid);
  ddp__dot_info dot{};
  api->ddp__init_dot_info(&dot);
  api->ddp__get_dot_setup(&symbol, &dot);
  ddp__location origin{};
  api->ddp__get_symbol_origin(&symbol, &origin);
  readProperties(symbol);

  // Room for fewer points than a long list holds, so the capacity limit is met as well.
  ddp__point_info points{};
  api->ddp__init_point_info(64, &points);
  double box[4] = {0, 0, 0, 0};
  // The symbol's own extent becomes the area to scan, so the scan is asked for what lies within
  // the whole symbol. If the extent call leaves box alone, the area is the single point 0,0.
  api->ddp__get_item_extent(&symbol, box);
  ddp__scan area{};
  if (api->ddp__setup_area_scan(&symbol, box, &area) == 0) {
    ddp__object item{};
    while (api->ddp__scan_next(&item, &area) == 0) {
      double itemBox[4];
      api->ddp__get_item_extent(&item, itemBox);
      const int type = api->ddp__reference_type(&item);
      // Type 6 is read as a pin and type 12 as a holder of graphics; for other items only the
      // extent and the type are asked.
      if (type == 6) {
        ddp__pin_info pin{};
        // The handle string is made before the call that uses it and deleted in the same turn, so
        // a symbol with many pins does not pile up strings.
        api->istr__new(&pin.handle);
        api->ddp__get_pin_info(&item, &pin);
        api->istr__c_string(pin.handle);
        api->istr__delete(&pin.handle);
        readProperties(item);
      } else if (type == 12) {
        readProperties(item);
        ddp__scan graphics{};
        // Skips only this item: continue goes on with the area scan.
        if (api->ddp__setup_graphics_scan(&item, &graphics) != 0) continue;
        ddp__gfx_reference element{};
        while (api->ddp__scan_next_graphical(&element, &graphics) == 0) readElement(element, points);
      }
    }
  }
  // Must come after the last readElement call, since the status of this delete is what reports a
  // write past the list's 64 points.
  if (api->ddp__delete_point_info(&points) != 0) {
    std::fprintf(stderr, "fuzz_symbol_file: the point list's guard was overwritten\n");
    std::abort();
  }
  // A read symbol refuses changes.
  ddp__location moved{1, 1};
  if (api->ddp__set_symbol_origin(&symbol, &moved) == 0) {
    std::fprintf(stderr, "fuzz_symbol_file: a symbol opened for reading took a change\n");
    std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
  if (!library().loaded()) {
    std::fprintf(stderr, "fuzz_symbol_file: cannot load %s\n", library().path().c_str());
    std::exit(1);
  }
  // Taken only once the library is known to be loaded. The table belongs to the static controls,
  // which live until the process ends, so the pointer stays good for every input.
  api = &library().ddp();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  static FuzzScratch scratch("symbol");
  scratch.write("comp/s.sym.json", data, size);
  const std::string component = scratch.dir() + "/comp";

  ddp__string_array names{};
  // The listing runs on its own before the open and its result is not checked: a refused listing
  // must not keep the file from being opened below.
  api->ddp__init_string_array(4, &names);
  api->ddp__get_symbols_under_component(component.c_str(), &names);
  api->ddp__delete_string_array(&names);

  ddp__symbol_file_info info{};
  api->ddp__init_symbol_file_info(&info);
  // Directory and symbol name together lead to the input: <scratch>/comp and "s" stand for
  // comp/s.sym.json.
  api->istr__copy_from_static(component.c_str(), info.component);
  api->istr__copy_from_static("s", info.symbol);
  ddp__object symbol{};
  if (api->ddp__open_symbol(&info, 1, &symbol) == 0) {
    walk(symbol);
    api->ddp__quit_symbol(&symbol);
  } else {
    // The message of a refused file names the place; building it must be safe too.
    istr__string message = 0;
    api->istr__new(&message);
    api->ddp__get_status_message(message);
    api->istr__c_string(message);
    api->istr__delete(&message);
  }
  // Both branches meet here, so the two strings are released whether the file was opened or
  // refused.
  api->istr__delete(&info.component);
  api->istr__delete(&info.symbol);
  // Releases whatever the walk left, so state does not build up from one input to the next.
  api->ddp__terminate();
  return 0;
}

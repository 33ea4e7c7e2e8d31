/*
 * Drives the vendor symbol library straight through a table of function pointers taken from a DLL
 * at run time, one component per call, and counts the pins met or written. readComponent and
 * writeComponent both start with makeStorage and finish with releaseStorage; in between they share
 * the member structures for names, points, properties, text and the current pin. Reading hands
 * properties to readProperties and graphic elements to readGraphics, which add a number from what
 * they fetch to sink.
 */
#include "BareDdp.h"

#include <cstring>

namespace {

const int kNameCapacity = 5000;
const int kPointCapacity = 8000;

}  // namespace

// When the DLL cannot be loaded, the constructor returns before binding, so isLoaded() has to be
// true before a component is read or written.
BareDdp::BareDdp(const std::string &home)
    : module(nullptr), ddp{}, names{}, points{}, writeProperty{}, writeText{}, pin{}, sink(0.0) {
  module = LoadLibraryA((home + "/lib/mgc_ddp8_9.dll").c_str());
  if (module == nullptr) return;
// The table's macro list is expanded with this one, which uses just the name: ddp__scan_next is
// looked up under that same string, typed as ddp__scan_next_fn and stored in ddp.ddp__scan_next.
#define BARE_DDP_BIND(use, result, name, params) ddp.name = orvexProcAddress<name##_fn>(module, #name);
  ORVEX_DDP_ENTRY_POINTS(BARE_DDP_BIND)
#undef BARE_DDP_BIND
}

// Storage is made per component: an export by the system ends the library's session, which
// releases everything it handed out before.
void BareDdp::makeStorage() {
  ddp.ddp__init_string_array(kNameCapacity, &names);
  ddp.ddp__init_point_info(kPointCapacity, &points);
  ddp.ddp__init_prop_info(&writeProperty);
  ddp.ddp__init_text_info(&writeText);
  ddp.istr__new(&pin.handle);
}

// Undoes makeStorage string by string. It has to run once per makeStorage, on the early return of
// readComponent as well.
void BareDdp::releaseStorage() {
  ddp.istr__delete(&writeProperty.name);
  ddp.istr__delete(&writeProperty.value);
  ddp.istr__delete(&writeProperty.attr.font);
  ddp.istr__delete(&writeText.text);
  ddp.istr__delete(&writeText.attr.font);
  ddp.istr__delete(&pin.handle);
  ddp.ddp__delete_point_info(&points);
  ddp.ddp__delete_string_array(&names);
}

BareDdp::~BareDdp() {
  if (module != nullptr) FreeLibrary(module);
}

// The caller must have initialized property, as the one structure is refilled for each property
// found. An empty name or value adds 0 to sink, the code of its terminating character.
void BareDdp::readProperties(ddp__object *owner, ddp__property_info &property) {
  ddp__scan scan{};
  ddp__object reference{};
  ddp.ddp__setup_property_scan(owner, &scan);
  while (ddp.ddp__scan_next(&reference, &scan) == 0) {
    ddp.ddp__get_property_info(&reference, &property);
    sink += static_cast<double>(ddp.istr__c_string(property.name)[0]) +
            static_cast<double>(ddp.istr__c_string(property.value)[0]);
  }
}

void BareDdp::readGraphics(ddp__object *item, ddp__text_info &text) {
  ddp__scan scan{};
  ddp__gfx_reference graphic{};
  ddp.ddp__setup_graphics_scan(item, &scan);
  while (ddp.ddp__scan_next_graphical(&graphic, &scan) == 0) {
    // Starts at 0 so that a type the library does not fill in falls to the default case.
    int type = 0;
    ddp.ddp__get_graphic_type(&graphic, &type);
    ddp__polyline_info line{};
    ddp__polygon_info closed{};
    switch (type) {
      case 101: {
        ddp__arc_info arc{};
        ddp.ddp__get_arc_info(&graphic, &arc, &line);
        sink += arc.x1;
        break;
      }
      case 102: {
        ddp__location from{}, to{};
        ddp.ddp__get_line_info(&graphic, &from, &to, &line);
        sink += from.x;
        break;
      }
      case 103:
        // The member points is refilled by polylines and polygons alike, so its contents last just
        // until the next such element.
        ddp.ddp__get_polyline_info(&graphic, &line, &points);
        sink += points.count;
        break;
      case 104:
        ddp.ddp__get_polygon_info(&graphic, &closed, &points);
        sink += points.count;
        break;
      case 105: {
        ddp__rect_info rect{};
        ddp.ddp__get_rectangle_info(&graphic, &rect);
        sink += rect.x1;
        break;
      }
      case 106:
        ddp.ddp__get_text_info(&graphic, &text);
        sink += static_cast<double>(ddp.istr__c_string(text.text)[0]);
        break;
      case 107: {
        ddp__location at{};
        ddp.ddp__get_dot_info(&graphic, &at);
        sink += at.x;
        break;
      }
      case 108: {
        ddp__circle_info circle{};
        ddp.ddp__get_circle_info(&graphic, &circle, &closed);
        sink += circle.radius;
        break;
      }
      default:
        break;
    }
  }
}

// Returns -1 when the symbol names cannot be listed; a symbol that fails to open is skipped and
// its pins are left out of the count.
long BareDdp::readComponent(const std::string &dir) {
  long pins = 0;
  makeStorage();
  if (ddp.ddp__get_symbols_under_component(dir.c_str(), &names) != 0) {
    releaseStorage();
    return -1;
  }
  ddp__symbol_file_info info{};
  ddp.ddp__init_symbol_file_info(&info);
  ddp.istr__copy_from_static(dir.c_str(), info.component);
  // The second test keeps the index inside the array of 5000 names should count be larger.
  for (int i = 0; i < names.count && i < kNameCapacity; ++i) {
    ddp.istr__copy_from_static(ddp.istr__c_string(names.strings[i]), info.symbol);
    ddp__object symbol{};
    if (ddp.ddp__open_symbol(&info, 1, &symbol) != 0) continue;
    // One structure of each per symbol: the strings they are read into go with the symbol.
    ddp__property_info property{};
    ddp.ddp__init_prop_info(&property);
    ddp__text_info text{};
    ddp.ddp__init_text_info(&text);
    double box[4] = {0.0, 0.0, 0.0, 0.0};
    // The extent must come first: box is the area the scan below searches for items.
    ddp.ddp__get_item_extent(&symbol, box);
    ddp__location origin{};
    ddp.ddp__get_symbol_origin(&symbol, &origin);
    ddp__grid_info grid{};
    ddp.ddp__get_grid_info(&symbol, &grid);
    ddp__coord_info coord{};
    ddp.ddp__get_coord_info(&symbol, &coord);
    readProperties(&symbol, property);
    ddp__scan items{};
    ddp__object item{};
    ddp.ddp__setup_area_scan(&symbol, box, &items);
    while (ddp.ddp__scan_next(&item, &items) == 0) {
      const int type = ddp.ddp__reference_type(&item);
      // Of the scanned items, type 6 counts as a pin and has its properties read, type 12 goes to
      // readGraphics, and others are passed over.
      if (type == 6) {
        ddp.ddp__get_pin_info(&item, &pin);
        readProperties(&item, property);
        ++pins;
      } else if (type == 12) {
        readGraphics(&item, text);
      }
    }
    ddp.ddp__quit_symbol(&symbol);
  }
  // These two strings belong to info, not to the storage releaseStorage gives back, and the early
  // return above leaves before they exist.
  ddp.istr__delete(&info.component);
  ddp.istr__delete(&info.symbol);
  releaseStorage();
  return pins;
}

long BareDdp::writeComponent(const WorkloadGenerator::Component &component,
                             const std::string &dir) {
  using G = WorkloadGenerator::Graphic;
  long pins = 0;
  makeStorage();
  ddp__symbol_file_info info{};
  ddp.ddp__init_symbol_file_info(&info);
  ddp.istr__copy_from_static(dir.c_str(), info.component);
  ddp__symbol_reg_info registration{};
  ddp.ddp__init_symbol_reg_info(&registration);
  ddp.istr__copy_from_static("1[4]", registration.name);
  registration.flag = 1;
  // Loads the shared writeProperty, so it must be called right before the add call that sends it;
  // the next use overwrites the values.
  auto setProperty = [this](const WorkloadGenerator::Property &p) {
    ddp.istr__copy_from_static(p.name.c_str(), writeProperty.name);
    ddp.istr__copy_from_static(p.value.c_str(), writeProperty.value);
    writeProperty.hidden = p.hidden;
    writeProperty.attr.x = p.x;
    writeProperty.attr.y = p.y;
    writeProperty.attr.char_height = 1.0;
  };
  for (const WorkloadGenerator::Symbol &s : component.symbols) {
    ddp.istr__copy_from_static(s.name.c_str(), info.symbol);
    ddp__coord_info coord{"inch", 0.1, 1.0};
    ddp__object symbol{};
    if (ddp.ddp__create_symbol(&info, &coord, &symbol) != 0) continue;
    for (std::size_t g = 0; g < s.graphics.size(); ++g) {
      const double y = WorkloadGenerator::graphicY(static_cast<int>(g));
      ddp__object item{};
      ddp__polyline_info line{1, 0, 0};
      ddp__polygon_info closed{1, 0, 0, 1, 0};
      switch (s.graphics[g]) {
        case G::Line:
        case G::PolyLine:
        case G::Polygon:
          // Three points are set below, but count decides how many are sent. At y = 3 a Line is
          // (-20, 3) to (-15, 3.5); the other two go on to (-10, 3).
          points.count = s.graphics[g] == G::Line ? 2 : 3;
          points.points[0] = {-20.0, y};
          points.points[1] = {-15.0, y + 0.5};
          points.points[2] = {-10.0, y};
          if (s.graphics[g] == G::Polygon) {
            ddp.ddp__add_polygon(&symbol, &closed, &points, &item);
          } else {
            ddp.ddp__add_polyline(&symbol, &line, &points, &item);
          }
          break;
        case G::Rectangle: {
          ddp__rect_info rect{1, 0, 0, 0, 0, -20.0, y, -10.0, y + 0.5};
          ddp.ddp__add_rectangle(&symbol, &rect, &item);
          break;
        }
        case G::Arc: {
          ddp__arc_info arc{-20.0, y, -15.0, y + 0.5, -10.0, y, -15.0, y};
          ddp.ddp__add_arc(&symbol, &line, &arc, &item);
          break;
        }
        case G::Text:
          ddp.istr__copy_from_static(("T" + std::to_string(g)).c_str(), writeText.text);
          writeText.attr.x = -20.0;
          writeText.attr.y = y;
          writeText.attr.char_height = 1.0;
          ddp.ddp__add_text(&symbol, &writeText, &item);
          break;
        case G::Circle: {
          ddp__circle_info circle{-15.0, y, 0.5};
          ddp.ddp__add_circle(&symbol, &closed, &circle, &item);
          break;
        }
        case G::Dot:
        case G::Count: {
          ddp__location at{-15.0, y};
          ddp.ddp__add_dot(&symbol, &at, &item);
          break;
        }
      }
    }
    for (const WorkloadGenerator::Pin &p : s.pins) {
      ddp__location at{p.x, p.y};
      ddp__object added{};
      // The first property travels with the pin itself and the rest are attached to the object
      // ddp__add_pin fills in, so props must not be empty. Four properties make one ddp__add_pin
      // and three ddp__add_property calls.
      setProperty(p.props[0]);
      ddp.ddp__add_pin(&symbol, &at, &writeProperty, &added);
      for (std::size_t i = 1; i < p.props.size(); ++i) {
        ddp__object prop{};
        setProperty(p.props[i]);
        ddp.ddp__add_property(&added, &writeProperty, &prop);
      }
      ++pins;
    }
    for (const WorkloadGenerator::Property &p : s.props) {
      ddp__object prop{};
      setProperty(p);
      ddp.ddp__add_property(&symbol, &writeProperty, &prop);
    }
    // Closing comes after the graphics, pins and properties, since these are added through the
    // open symbol.
    ddp.ddp__close_symbol(&symbol, &registration);
  }
  ddp.istr__delete(&info.component);
  ddp.istr__delete(&info.symbol);
  ddp.istr__delete(&registration.name);
  releaseStorage();
  return pins;
}

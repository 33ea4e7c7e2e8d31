// Structures exchanged with the vendor symbol library. Their byte layout is the vendor's and is
// checked below; string handles are 32-bit ids so the layout also holds on 64-bit builds.
#pragma once

#include <cstddef>
#include <cstdint>

extern "C" {

// Handle of a vendor string; 0 is no string.
typedef std::uint32_t istr__string;

// Status codes: 0 success, DDP_STATUS_INFO success with information, 0x795001xx errors.
enum { DDP_STATUS_OK = 0, DDP_STATUS_INFO = 0x79500180 };

// ddp__error_handling: failures come back as status codes, with no flags; the system reads every
// failure from the codes and never lets the library handle one itself.
enum { DDP_ERRORS_AS_STATUS = 2, DDP_ERROR_FLAGS_NONE = 0 };

// ddp__open_symbol: the mode that opens a symbol to read it.
enum { DDP_OPEN_READ = 1 };

// An object of an open symbol (the symbol itself, an item, a pin, a property) or a scan's current
// reference to one. Opaque: only the vendor library reads the words.
struct ddp__object {
  std::uint32_t words[4];
};

// Reference to one graphic element of a graphics item.
struct ddp__gfx_reference {
  std::uint32_t words[7];
};

// State of a scan (area, property or graphics).
struct ddp__scan {
  std::uint32_t words[8];
};

struct ddp__string_array {
  std::int32_t count;     // names in use
  std::int32_t capacity;  // names the array can hold
  istr__string *strings;  // the names
};

struct ddp__point {
  double x;
  double y;
};

struct ddp__point_info {
  std::int32_t count;  // points in use
  std::int32_t aux;    // carried unchanged
  ddp__point *points;  // the points
  std::int32_t capacity;
};

struct ddp__symbol_file_info {
  istr__string component;
  istr__string symbol;
};

struct ddp__symbol_reg_info {
  istr__string name;
  std::int32_t reserved;
  std::int32_t flag;
};

struct ddp__coord_info {
  const char *text;  // owned by the library, valid while the symbol is open
  double value;
  double units_per_grid;
};

struct ddp__grid_info {
  float real1;
  double real2;
  double real3;
  std::int32_t int1;
  std::int32_t int2;
  std::int32_t int3;
  std::int32_t int4;
  std::int32_t int5;
};

struct ddp__location {
  double x;
  double y;
};

// Text attributes shared by properties and graphic texts.
struct ddp__text_attr {
  std::int16_t rotation;
  std::int16_t justification;
  std::int32_t reserved0;
  double char_height;
  double x;
  double y;
  istr__string font;
  std::int32_t reserved1;
  double extent[4];
  std::int32_t color;
  std::int32_t mirrored;
  std::int32_t attr_flag;
  std::int32_t reserved2;
};

struct ddp__property_info {
  istr__string name;
  istr__string value;
  std::int32_t code;
  std::int32_t reserved;
  ddp__text_attr attr;
  std::int32_t hidden;
  std::int32_t flag1;
  std::int32_t fixed;
  std::int32_t flag2;
};

struct ddp__text_info {
  istr__string text;
  std::int32_t reserved;
  ddp__text_attr attr;
};

struct ddp__pin_info {
  istr__string handle;
  std::int32_t reserved;
  double x;
  double y;
};

struct ddp__polyline_info {
  std::int32_t width;
  std::int32_t style;
  std::int32_t color;
};

struct ddp__polygon_info {
  std::int32_t width;
  std::int32_t style;
  std::int32_t color;
  std::int32_t attr1;
  std::int32_t attr2;
};

struct ddp__rect_info {
  std::int32_t width;
  std::int32_t style;
  std::int32_t color;
  std::int32_t attr1;
  std::int32_t attr2;
  double x1;
  double y1;
  double x2;
  double y2;
};

struct ddp__arc_info {
  double x1, y1, x2, y2, x3, y3;
  double center_x, center_y;
};

struct ddp__circle_info {
  double center_x;
  double center_y;
  double radius;
};

struct ddp__dot_info {
  std::int32_t style;
  double radius;
  std::int32_t dots_on_rips;
};

}  // extern "C"

static_assert(sizeof(istr__string) == 4, "string handles are 32-bit ids");
static_assert(sizeof(ddp__object) == 16, "a reference is four words");
static_assert(sizeof(ddp__gfx_reference) == 28, "a graphic reference is seven words");

static_assert(offsetof(ddp__string_array, count) == 0, "string array count");
static_assert(offsetof(ddp__string_array, strings) == 8, "string array elements");
static_assert(offsetof(ddp__point_info, count) == 0, "point list count");
static_assert(offsetof(ddp__point_info, aux) == 4, "point list second word");
static_assert(offsetof(ddp__point_info, points) == 8, "point list points");

static_assert(offsetof(ddp__coord_info, text) == 0, "coord text");
static_assert(offsetof(ddp__coord_info, value) == 8, "coord value");
static_assert(offsetof(ddp__coord_info, units_per_grid) == 16, "coord units per grid");

static_assert(offsetof(ddp__grid_info, real1) == 0, "grid real1");
static_assert(offsetof(ddp__grid_info, real2) == 8, "grid real2");
static_assert(offsetof(ddp__grid_info, real3) == 16, "grid real3");
static_assert(offsetof(ddp__grid_info, int1) == 24, "grid int1");
static_assert(offsetof(ddp__grid_info, int2) == 28, "grid int2");
static_assert(offsetof(ddp__grid_info, int3) == 32, "grid int3");
static_assert(offsetof(ddp__grid_info, int4) == 36, "grid int4");
static_assert(offsetof(ddp__grid_info, int5) == 40, "grid int5");

static_assert(offsetof(ddp__text_attr, rotation) == 0, "text rotation");
static_assert(offsetof(ddp__text_attr, justification) == 2, "text justification");
static_assert(offsetof(ddp__text_attr, char_height) == 8, "text height");
static_assert(offsetof(ddp__text_attr, x) == 16, "text x");
static_assert(offsetof(ddp__text_attr, y) == 24, "text y");
static_assert(offsetof(ddp__text_attr, font) == 32, "text font");
static_assert(offsetof(ddp__text_attr, extent) == 40, "text extent");
static_assert(offsetof(ddp__text_attr, color) == 72, "text color");
static_assert(offsetof(ddp__text_attr, mirrored) == 76, "text mirrored");
static_assert(offsetof(ddp__text_attr, attr_flag) == 80, "text attribute flag");

static_assert(sizeof(ddp__property_info) == 120, "property info is 120 bytes");
static_assert(offsetof(ddp__property_info, name) == 0, "property name");
static_assert(offsetof(ddp__property_info, value) == 4, "property value");
static_assert(offsetof(ddp__property_info, code) == 8, "property code");
static_assert(offsetof(ddp__property_info, attr) == 16, "property text attributes");
static_assert(offsetof(ddp__property_info, attr) + offsetof(ddp__text_attr, reserved2) == 100,
              "property word 100 is not transferred");
static_assert(offsetof(ddp__property_info, hidden) == 104, "property hidden");
static_assert(offsetof(ddp__property_info, flag1) == 108, "property flag1");
static_assert(offsetof(ddp__property_info, fixed) == 112, "property fixed");
static_assert(offsetof(ddp__property_info, flag2) == 116, "property flag2");

static_assert(offsetof(ddp__text_info, text) == 0, "text string");
static_assert(offsetof(ddp__text_info, attr) == 8, "text block");

static_assert(offsetof(ddp__pin_info, handle) == 0, "pin handle");
static_assert(offsetof(ddp__pin_info, x) == 8, "pin x");
static_assert(offsetof(ddp__pin_info, y) == 16, "pin y");

static_assert(sizeof(ddp__polyline_info) == 12, "line attributes are three words");
static_assert(sizeof(ddp__polygon_info) == 20, "closed-shape attributes are five words");
static_assert(offsetof(ddp__rect_info, attr2) == 16, "rectangle words");
static_assert(offsetof(ddp__rect_info, x1) == 24, "rectangle corners after four bytes of padding");
static_assert(offsetof(ddp__rect_info, y2) == 48, "rectangle last corner");
static_assert(sizeof(ddp__arc_info) == 64, "arc is eight doubles");
static_assert(sizeof(ddp__circle_info) == 24, "circle is three doubles");
static_assert(offsetof(ddp__dot_info, style) == 0, "dot style");
static_assert(offsetof(ddp__dot_info, radius) == 8, "dot radius");
static_assert(offsetof(ddp__dot_info, dots_on_rips) == 16, "dots on rips");

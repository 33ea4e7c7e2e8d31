// Reading symbol files: listing, extents, scans, strict parsing and capacities.
#include "DdpTestSupport.h"

#include <cstring>

using namespace ddptest;

namespace {

// With a status pointer the caller judges the result itself. Without one, a failed open is a test
// failure shown with the library's message. EXPECT_EQ does not stop the test, so the object is
// returned in both cases and may not refer to an open symbol.
ddp__object open(const std::string &component, const std::string &name, int *status = nullptr) {
  ddp__symbol_file_info info = fileInfo(component, name);
  ddp__object symbol{};
  const int result = ddp().ddp__open_symbol(&info, 1, &symbol);
  if (status) {
    *status = result;
  } else {
    EXPECT_EQ(result, 0) << library().statusMessage();
  }
  return symbol;
}

// Set during static initialisation, before main runs, so the fixture() call cannot rely on
// anything a test sets up.
const std::string parts = fixture("parts");

TEST(DdpRead, ListsSymbolsInByteOrderIgnoringOtherFiles) {
  // Byte order puts capitals first: 'B' is 0x42 and 'a' is 0x61, so "B" comes before "alpha",
  // where an order blind to case would put it after.
  EXPECT_EQ(listing(parts), (std::vector<std::string>{"B", "alpha", "beta", "empty"}));
  ddp__string_array names{};
  // Room for ten names, so the failure below can only come from the missing component. The array
  // is still deleted after the failed call.
  ddp().ddp__init_string_array(10, &names);
  EXPECT_EQ(ddp().ddp__get_symbols_under_component((parts + "/nothing").c_str(), &names), kDdpSimNoSuchComponent);
  EXPECT_NE(library().statusMessage().find(parts + "/nothing"), std::string::npos);
  EXPECT_EQ(ddp().ddp__delete_string_array(&names), 0);

  int status = 0;
  open(parts, "gamma", &status);
  EXPECT_EQ(status, kDdpSimNoSuchSymbol);
  EXPECT_NE(library().statusMessage().find("gamma"), std::string::npos);
}

TEST(DdpRead, FileCarriesEverySetting) {
  ddp__object symbol = open(parts, "alpha");
  ddp__coord_info coord{};
  ASSERT_EQ(ddp().ddp__get_coord_info(&symbol, &coord), 0);
  EXPECT_STREQ(coord.text, "inch");
  EXPECT_EQ(coord.value, 2.5);
  EXPECT_EQ(coord.units_per_grid, 0.1);
  ddp__grid_info grid{};
  ddp().ddp__init_grid_info(&grid);
  ASSERT_EQ(ddp().ddp__get_grid_info(&symbol, &grid), 0);
  EXPECT_EQ(grid.real1, 0.5f);
  EXPECT_EQ(grid.real2, 1.25);
  EXPECT_EQ(grid.real3, -2.0);
  EXPECT_EQ(grid.int1, 1);
  EXPECT_EQ(grid.int5, 5);
  // The four numbers are two corners, x then y of the first and x then y of the second. Index 0 is
  // thus the low x and index 3 the high y.
  double extent[4];
  ASSERT_EQ(ddp().ddp__get_item_extent(&symbol, extent), 0);
  EXPECT_EQ(extent[0], -5.0) << "the file's extent wins over the items'";
  EXPECT_EQ(extent[3], 60.0);

  ddp__scan area{};
  // Scanning with the symbol's own extent reaches all four items. The indices used below depend on
  // the order in which the scan delivers them.
  ASSERT_EQ(ddp().ddp__setup_area_scan(&symbol, extent, &area), 0);
  std::vector<ddp__object> items = scanAll(area);
  ASSERT_EQ(items.size(), 4u);
  EXPECT_EQ(ddp().ddp__reference_type(&items[2]), 7) << "an other item has its own type";

  ddp__scan graphics{};
  ASSERT_EQ(ddp().ddp__setup_graphics_scan(&items[1], &graphics), 0);
  ddp__gfx_reference element{};
  ASSERT_EQ(ddp().ddp__scan_next_graphical(&element, &graphics), 0);
  int type = 0;
  ddp().ddp__get_graphic_type(&element, &type);
  EXPECT_EQ(type, 102);
  ddp__location from{}, to{};
  ddp__polyline_info line{};
  ASSERT_EQ(ddp().ddp__get_line_info(&element, &from, &to, &line), 0);
  EXPECT_EQ(from.y, 2.0);
  EXPECT_EQ(to.x, 3.5);
  EXPECT_EQ(line.style, 999);
  EXPECT_EQ(line.color, 7);
  // The element is a line, so reading it as a rectangle is refused with a status of its own. The
  // item holds a single element, so the next step already ends the scan.
  ddp__rect_info rect{};
  EXPECT_EQ(ddp().ddp__get_rectangle_info(&element, &rect), kDdpSimWrongKind);
  EXPECT_EQ(ddp().ddp__scan_next_graphical(&element, &graphics), kDdpSimEndOfScan);

  // The same scan variable is set up again for another item, which starts it afresh after its end
  // was reached.
  ASSERT_EQ(ddp().ddp__setup_graphics_scan(&items[3], &graphics), 0);
  ASSERT_EQ(ddp().ddp__scan_next_graphical(&element, &graphics), 0);
  ddp().ddp__get_graphic_type(&element, &type);
  EXPECT_EQ(type, 200);
  ddp().ddp__quit_symbol(&symbol);
}

TEST(DdpRead, ComputedExtentAndAreaScan) {
  ddp__object symbol = open(parts, "beta");
  double extent[4];
  ASSERT_EQ(ddp().ddp__get_item_extent(&symbol, extent), 0);
  EXPECT_EQ(extent[0], 0.0);
  EXPECT_EQ(extent[1], 0.0);
  EXPECT_EQ(extent[2], 22.0) << "circle centre plus radius";
  EXPECT_EQ(extent[3], 22.0);

  // Corners in any order; touching counts; items without coordinates always come.
  struct Case {
    // The box is given as two corners; the items are zero-based numbers in the order the scan must
    // deliver them.
    double box[4];
    std::vector<std::uint32_t> items;
  };
  // The second box has its corners swapped and means the square from 5 to 10, which misses items 0
  // and 2. The third, from 18 to 30, meets only item 2 among the placed ones. The last lies wholly
  // outside the extent of 0 to 22, so what it still delivers, 3 and 4, are the items without
  // coordinates.
  const Case cases[] = {
      {{0, 0, 22, 22}, {0, 1, 2, 3, 4}},
      {{10, 10, 5, 5}, {1, 3, 4}},
      {{18, 18, 30, 30}, {2, 3, 4}},
      {{-5, -5, -1, -1}, {3, 4}},
  };
  for (const Case &c : cases) {
    ddp__scan area{};
    double box[4];
    // The case is const, so its corners are copied into a plain array that can be handed to the
    // call.
    std::memcpy(box, c.box, sizeof box);
    ASSERT_EQ(ddp().ddp__setup_area_scan(&symbol, box, &area), 0);
    std::vector<std::uint32_t> delivered;
    // The third word of an item's reference is its number counted from one, so a word of 1 stands
    // for item 0 in the table.
    for (const ddp__object &item : scanAll(area)) delivered.push_back(item.words[2] - 1);
    EXPECT_EQ(delivered, c.items) << c.box[0] << "," << c.box[1] << "," << c.box[2] << "," << c.box[3];
  }
  ddp().ddp__quit_symbol(&symbol);

  symbol = open(parts, "empty");
  // A symbol without items has no corners to gather. Its extent is still answered with success, as
  // zeros.
  ASSERT_EQ(ddp().ddp__get_item_extent(&symbol, extent), 0);
  EXPECT_EQ(extent[0], 0.0);
  EXPECT_EQ(extent[2], 0.0);
  ddp().ddp__quit_symbol(&symbol);
}

// The extent is what a reader scans: a declared one that misses items is widened to them (the
// stale file's sides come from the text anchor, the circle's radius, a pin and the file), one that
// holds them all is kept as written, corners and all.
TEST(DdpRead, ExtentTakesInEveryItem) {
  // The extent is the one the library must report, and the count is what an area scan of exactly
  // that extent must deliver.
  struct Case {
    const char *name;
    double extent[4];
    std::size_t items;
  };
  // "stale" declares 0, 0, 10, 10: its low x drops to -4, its low y to -10 and its high x grows to
  // 20, while the high y of 10 stays the file's. "turned" keeps its larger corner first, and the
  // scan still finds its item. "bare" has nothing to take in, so its declared numbers stand.
  const Case cases[] = {
      {"stale", {-4, -10, 20, 10}, 4},
      {"roomy", {-50, -40, 50, 40}, 2},
      {"turned", {50, 40, -50, -40}, 1},
      {"bare", {1, 2, 3, 4}, 0},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    ddp__object symbol = open(fixture("extents"), c.name);
    double extent[4];
    ASSERT_EQ(ddp().ddp__get_item_extent(&symbol, extent), 0);
    // The arrays are copied into vectors because comparing them directly would compare their
    // addresses, not their numbers.
    EXPECT_EQ(std::vector<double>(extent, extent + 4), std::vector<double>(c.extent, c.extent + 4));
    ddp__scan area{};
    ASSERT_EQ(ddp().ddp__setup_area_scan(&symbol, extent, &area), 0);
    EXPECT_EQ(scanAll(area).size(), c.items);
    ddp().ddp__quit_symbol(&symbol);
  }

  // The stale file's own extent holds only its first pin: the widening is what brings the rest.
  ddp__object symbol = open(fixture("extents"), "stale");
  double declared[4] = {0, 0, 10, 10};
  ddp__scan area{};
  ASSERT_EQ(ddp().ddp__setup_area_scan(&symbol, declared, &area), 0);
  EXPECT_EQ(scanAll(area).size(), 1u);
  ddp().ddp__quit_symbol(&symbol);
}

TEST(DdpRead, OwnerWithoutPropertiesGivesEmptyScanWithInformation) {
  ddp__object symbol = open(parts, "beta");
  ddp__scan scan{};
  // This status is not zero, yet the scan is set up and can be stepped: scanAll finds it empty.
  // Code that takes any status but zero for a failure would go wrong here.
  EXPECT_EQ(ddp().ddp__setup_property_scan(&symbol, &scan), 0x79500180);
  EXPECT_NE(library().statusMessage().find("no properties"), std::string::npos);
  EXPECT_TRUE(scanAll(scan).empty());
  ddp__scan area{};
  // A box shrunk to one point is accepted. Only the first item it delivers is used, to ask an item
  // rather than the symbol for its properties.
  double box[4] = {0, 0, 0, 0};
  ddp().ddp__setup_area_scan(&symbol, box, &area);
  ddp__object pin{};
  ASSERT_EQ(ddp().ddp__scan_next(&pin, &area), 0);
  EXPECT_EQ(ddp().ddp__setup_property_scan(&pin, &scan), 0x79500180);
  EXPECT_TRUE(scanAll(scan).empty());
  ddp().ddp__quit_symbol(&symbol);

  // The symbol's scan gives its own properties, then those of its graphics items.
  symbol = open(parts, "alpha");
  ASSERT_EQ(ddp().ddp__setup_property_scan(&symbol, &scan), 0);
  std::vector<std::string> names;
  // Each reference is taken by copy, since the call below wants a pointer to one that is not
  // const.
  for (ddp__object property : scanAll(scan)) {
    ddp__property_info info{};
    // The info's name and value are string handles, not text, so it is initialised before it is
    // filled, and text() then fetches what they hold.
    ddp().ddp__init_prop_info(&info);
    ddp().ddp__get_property_info(&property, &info);
    names.push_back(library().text(info.name) + "=" + library().text(info.value));
  }
  EXPECT_EQ(names, (std::vector<std::string>{"COMP=ALPHA", "DEVICE=D1"}));
  ddp().ddp__quit_symbol(&symbol);
}

TEST(DdpRead, BadFilesNameTheFileAndThePlace) {
  const std::string component = scratch("bad");
  // Malformed means the text could not be read as JSON, and the place is a byte or a line and
  // column. Invalid means it was read but its content is refused, and the place is a path from the
  // root with indices from zero: /items/0/pin/at/1 is the second coordinate of the first item's
  // pin.
  struct Case {
    const char *text;
    int status;
    const char *where;
  };
  // Bytes and columns count from one. The first text is 49 bytes long, so byte 50 is just past its
  // end; in the second the stray comma is the 25th character. 1E999 is correct JSON grammar but
  // too large for a double, and is reported where the number starts, at byte 51. A NUL is counted
  // within its own text: "74X" fills bytes 1 to 3, so it stands at byte 4.
  const Case cases[] = {
      {"{\"format\": \"ddp-symbol\", \"version\": 1, \"items\": [", kDdpSimMalformedFile, "at byte 50"},
      {"{\"format\": \"ddp-symbol\",, }", kDdpSimMalformedFile, "line 1, column 25"},
      {"", kDdpSimMalformedFile, "at byte"},
      {"{\"format\": \"ddp-symbol\", \"version\": 1, \"origin\": [1E999, 0]}", kDdpSimMalformedFile,
       "at byte 51"},
      {"{\"format\": \"ddp-symbol\", \"version\": 1, \"colour\": 1}", kDdpSimInvalidFile, "at /colour: unknown key"},
      {"{\"format\": \"ddp-symbol\", \"version\": 1, \"items\": [{\"pin\": {\"at\": [1, \"2\"]}}]}",
       kDdpSimInvalidFile, "at /items/0/pin/at/1: expected a number"},
      {"{\"format\": \"ddp-symbol\", \"version\": 1, \"properties\": [{\"name\": \"A\", \"hidden\": 0.5}]}",
       kDdpSimInvalidFile, "at /properties/0/hidden: expected an integer"},
      {"{\"format\": \"ddp-symbol\", \"version\": 1, \"properties\": [{\"value\": \"A\"}]}", kDdpSimInvalidFile,
       "at /properties/0: a property needs a 'name'"},
      // A text that would leave the library cut at a NUL.
      {"{\"format\": \"ddp-symbol\", \"version\": 1, \"properties\": [{\"name\": \"74X\\u000000\"}]}",
       kDdpSimInvalidFile, "at /properties/0/name: a NUL character at byte 4 of the text"},
      {"{\"format\": \"ddp-symbol\", \"version\": 1, \"registration\": {\"name\": \"$HOME\\u0000/x\"}}",
       kDdpSimInvalidFile, "at /registration/name: a NUL character at byte 6 of the text"},
      {"{\"format\": \"ddp-symbol\", \"version\": 2}", kDdpSimInvalidFile, "at /version"},
      {"{\"version\": 1}", kDdpSimInvalidFile, "at /format"},
      {"{\"format\": \"ddp-symbol\", \"version\": 1, \"items\": [{\"graphics\": {\"elements\": [{\"kind\": \"spline\"}]}}]}",
       kDdpSimInvalidFile, "at /items/0/graphics/elements/0/kind: unknown element kind"},
      {"{\"format\": \"ddp-symbol\", \"version\": 1, \"items\": [{\"graphics\": {\"elements\": [{\"kind\": \"dot\", \"radius\": 1}]}}]}",
       kDdpSimInvalidFile, "at /items/0/graphics/elements/0/radius: unknown key"},
  };
  int n = 0;
  for (const Case &c : cases) {
    // Each case gets a file name of its own, so the path looked for in the message can only be
    // this case's.
    const std::string name = "bad" + std::to_string(n++);
    const std::string path = component + "/" + name + ".sym.json";
    writeFile(path, c.text);
    int status = 0;
    ddp__object symbol = open(component, name, &status);
    EXPECT_EQ(status, c.status) << c.text;
    const std::string message = library().statusMessage();
    EXPECT_NE(message.find("'" + path + "'"), std::string::npos) << message;
    EXPECT_NE(message.find(c.where), std::string::npos) << message;
    EXPECT_EQ(ddp().ddp__quit_symbol(&symbol), kDdpSimBadHandle) << "nothing was opened";
  }
}

TEST(DdpRead, ArraysAndListsAreNeverFilledPastTheirCapacity) {
  ddp__string_array names{};
  // The component holds four symbols and the array two. The first two in byte order, "B" and
  // "alpha", are kept and counted, while the message tells the full number, which a caller needs
  // to ask again with enough room.
  ddp().ddp__init_string_array(2, &names);
  EXPECT_EQ(ddp().ddp__get_symbols_under_component(parts.c_str(), &names), kDdpSimOverCapacity);
  EXPECT_NE(library().statusMessage().find("holds 4 symbols"), std::string::npos);
  EXPECT_EQ(names.count, 2);
  EXPECT_EQ(library().text(names.strings[1]), "alpha");
  EXPECT_EQ(ddp().ddp__delete_string_array(&names), 0) << "the guard past the capacity is intact";

  const std::string component = scratch("capacity");
  // A polygon of four points, one more than the list that will receive them can hold.
  writeFile(
      component + "/many.sym.json",
      "{\"format\": \"ddp-symbol\", \"version\": 1, \"items\": [{\"graphics\": {\"elements\": "
      "[{\"kind\": \"polygon\", \"points\": [[1, 1], [2, 2], [3, 3], [4, 4]], \"aux\": 3}]}}]}");
  ddp__object symbol = open(component, "many");
  ddp__scan area{};
  double box[4] = {0, 0, 10, 10};
  ddp().ddp__setup_area_scan(&symbol, box, &area);
  ddp__object item{};
  ASSERT_EQ(ddp().ddp__scan_next(&item, &area), 0);
  ddp__scan graphics{};
  ddp().ddp__setup_graphics_scan(&item, &graphics);
  ddp__gfx_reference element{};
  ASSERT_EQ(ddp().ddp__scan_next_graphical(&element, &graphics), 0);
  ddp__point_info list{};
  // Room for three: (1, 1), (2, 2) and (3, 3) are copied and the fourth point is left out. The
  // call still reports the shortage, so a full list is not by itself a sign of success.
  ddp().ddp__init_point_info(3, &list);
  ddp__polygon_info attrs{};
  EXPECT_EQ(ddp().ddp__get_polygon_info(&element, &attrs, &list), kDdpSimOverCapacity);
  EXPECT_EQ(list.count, 3);
  EXPECT_EQ(list.points[2].x, 3.0);
  EXPECT_EQ(ddp().ddp__delete_point_info(&list), 0) << "the guard past the capacity is intact";

  // The guard does catch a write past the end.
  ddp().ddp__init_point_info(1, &list);
  // With a capacity of one, only index 0 belongs to the caller. Index 1 falls on the guard, which
  // is looked at when the list is deleted, not when it is written.
  list.points[1].x = 1.0;
  EXPECT_EQ(ddp().ddp__delete_point_info(&list), kDdpSimInternal);

  // A list that counts more than it holds is refused, not read past its end.
  ddp().ddp__init_point_info(1, &list);
  // The count is set by hand to 2 while the capacity stays 1, so ddp__add_polyline must check one
  // against the other before it copies points.
  list.count = 2;
  ddp__object written{};
  ddp__polyline_info line{};
  ddp__symbol_file_info info = fileInfo(component, "new");
  ddp__coord_info coord{};
  ddp().ddp__init_coord_info(&coord);
  ddp__object fresh{};
  ddp().ddp__create_symbol(&info, &coord, &fresh);
  EXPECT_EQ(ddp().ddp__add_polyline(&fresh, &line, &list, &written), kDdpSimOverCapacity);
  ddp().ddp__delete_point_info(&list);
  ddp().ddp__quit_symbol(&fresh);
  ddp().ddp__quit_symbol(&symbol);
}

TEST(DdpRead, HardPathExpandsLeadingVariable) {
  istr__string soft = library().string("$MGC_HOME/lib");
  // The result string must exist before the call, which replaces its text instead of making a new
  // string.
  istr__string hard = library().string("");
  ASSERT_EQ(ddp().ddp__get_hard_path_name(soft, hard), 0);
  // The test needs MGC_HOME in its environment: the expected text is built from std::getenv, whose
  // result must not be null here.
  EXPECT_EQ(library().text(hard), std::string(std::getenv("MGC_HOME")) + "/lib");
  ddp().istr__copy_from_static("/plain/path", soft);
  ASSERT_EQ(ddp().ddp__get_hard_path_name(soft, hard), 0);
  EXPECT_EQ(library().text(hard), "/plain/path");
  // This variable must stay unset wherever the tests run. An unknown variable is an error that
  // names it, not an empty replacement.
  ddp().istr__copy_from_static("$DDPSIM_NEVER_SET_VARIABLE/x", soft);
  EXPECT_EQ(ddp().ddp__get_hard_path_name(soft, hard), kDdpSimNoSuchVariable);
  EXPECT_NE(library().statusMessage().find("DDPSIM_NEVER_SET_VARIABLE"), std::string::npos);
  // Deleting takes the handle's address and sets it to zero, so a later use is answered with a
  // bad-handle status. The other string stays valid until its own delete.
  ddp().istr__delete(&soft);
  EXPECT_EQ(soft, 0u);
  EXPECT_EQ(ddp().ddp__get_hard_path_name(soft, hard), kDdpSimBadHandle);
  ddp().istr__delete(&hard);
}

}  // namespace

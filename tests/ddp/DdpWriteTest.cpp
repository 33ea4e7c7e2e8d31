// Writing symbols through the entry points and reading them back through them.
#include "DdpTestSupport.h"

#include <cstring>

using namespace ddptest;

namespace {

// Gives the numeric fields of one property different offsets from seed, so a value read back into
// the wrong field shows up: seed 1 gives code 2, rotation 3, justification 4, color 5, attr_flag
// 6, flag1 7, fixed 8 and flag2 9. Only mirrored and hidden are 1 for every seed. The result
// depends on the arguments alone, which lets expectProperty rebuild it for comparison.
ddp__property_info property(const char *name, const char *value, int seed) {
  ddp__property_info info{};
  ddp().ddp__init_prop_info(&info);
  ddp().istr__copy_from_static(name, info.name);
  ddp().istr__copy_from_static(value, info.value);
  ddp().istr__copy_from_static("stroke", info.attr.font);
  info.code = seed + 1;
  info.attr.rotation = static_cast<std::int16_t>(seed + 2);
  info.attr.justification = static_cast<std::int16_t>(seed + 3);
  // Neither 0.1 nor 1/3 has an exact binary form, so these fields come back equal only if the file
  // keeps the full precision of a double.
  info.attr.char_height = 0.1 * seed + 0.125;
  info.attr.x = 1.0 / 3.0 + seed;
  info.attr.y = -2.5 - seed;
  info.attr.extent[0] = seed + 0.5;
  info.attr.extent[1] = seed + 1.5;
  info.attr.extent[2] = seed + 2.5;
  info.attr.extent[3] = seed + 3.5;
  info.attr.color = seed + 4;
  info.attr.mirrored = 1;
  info.attr.attr_flag = seed + 5;
  info.hidden = 1;
  info.flag1 = seed + 6;
  info.fixed = seed + 7;
  info.flag2 = seed + 8;
  return info;
}

// Builds the expected property again from the same name, value and seed, then compares with exact
// equality, doubles included. A failed ASSERT here leaves only this helper; the calling test goes
// on.
void expectProperty(const ddp__object &reference, const char *name, const char *value, int seed) {
  ddp__property_info info{};
  ddp().ddp__init_prop_info(&info);
  // Markers set after the initialisation and before the read: if the entry point wrote to either
  // reserved word, the last two checks would see the marker gone.
  info.reserved = 0x55;
  info.attr.reserved2 = 0x66;
  ASSERT_EQ(ddp().ddp__get_property_info(const_cast<ddp__object *>(&reference), &info), 0);
  const ddp__property_info want = property(name, value, seed);
  EXPECT_EQ(library().text(info.name), name);
  EXPECT_EQ(library().text(info.value), value);
  EXPECT_EQ(library().text(info.attr.font), "stroke");
  EXPECT_EQ(info.code, want.code);
  EXPECT_EQ(info.attr.rotation, want.attr.rotation);
  EXPECT_EQ(info.attr.justification, want.attr.justification);
  EXPECT_EQ(info.attr.char_height, want.attr.char_height);
  EXPECT_EQ(info.attr.x, want.attr.x);
  EXPECT_EQ(info.attr.y, want.attr.y);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(info.attr.extent[i], want.attr.extent[i]);
  EXPECT_EQ(info.attr.color, want.attr.color);
  EXPECT_EQ(info.attr.mirrored, want.attr.mirrored);
  EXPECT_EQ(info.attr.attr_flag, want.attr.attr_flag);
  EXPECT_EQ(info.hidden, want.hidden);
  EXPECT_EQ(info.flag1, want.flag1);
  EXPECT_EQ(info.fixed, want.fixed);
  EXPECT_EQ(info.flag2, want.flag2);
  EXPECT_EQ(info.reserved, 0x55) << "word 12 is not transferred";
  EXPECT_EQ(info.attr.reserved2, 0x66) << "word 100 is not transferred";
}

// Starts a symbol and leaves it open; the caller ends it with close. Uses EXPECT because ASSERT
// cannot be used in a function that returns a value, so after a failure the caller still gets a
// handle.
ddp__object create(const std::string &component, const std::string &name, double unitsPerGrid = 1.0) {
  ddp__symbol_file_info info = fileInfo(component, name);
  ddp__coord_info coord{};
  ddp().ddp__init_coord_info(&coord);
  coord.text = "inch";
  coord.units_per_grid = unitsPerGrid;
  ddp__object symbol{};
  EXPECT_EQ(ddp().ddp__create_symbol(&info, &coord, &symbol), 0) << library().statusMessage();
  return symbol;
}

// Returns the status instead of checking it, because several tests expect the close to fail. The
// default registration is the text that SymbolReadsBackWithEveryField looks for in the written
// file, so the two must change together.
int close(ddp__object &symbol, const char *registration = "1[4]", int flag = 1) {
  ddp__symbol_reg_info reg{};
  ddp().ddp__init_symbol_reg_info(&reg);
  ddp().istr__copy_from_static(registration, reg.name);
  reg.flag = flag;
  return ddp().ddp__close_symbol(&symbol, &reg);
}

// Sizes the array to the list and then fills it through count, which must start at zero: three
// points leave count at 3. The caller releases the result with ddp__delete_point_info.
ddp__point_info points(std::initializer_list<ddp__point> list, int aux) {
  ddp__point_info info{};
  ddp().ddp__init_point_info(static_cast<int>(list.size()), &info);
  for (const ddp__point &point : list) info.points[info.count++] = point;
  info.aux = aux;
  return info;
}

// A symbol with a pin, one element of each kind the writer adds, and properties on the symbol, the
// pin and a polyline.
void writeFullSymbol(const std::string &component, const std::string &name) {
  // The values below are repeated as literals in SymbolReadsBackWithEveryField, as are the order
  // of the elements and the extent they span. A change here needs the matching change there.
  ddp__object symbol = create(component, name, 0.1);
  ddp__location origin{1.5, -2.0};
  ASSERT_EQ(ddp().ddp__set_symbol_origin(&symbol, &origin), 0);
  ddp__dot_info dot{};
  ddp().ddp__init_dot_info(&dot);
  dot.style = 1;
  dot.radius = 0.25;
  dot.dots_on_rips = 1;
  ASSERT_EQ(ddp().ddp__setup_dot(&symbol, &dot), 0);

  ddp__location at{10.0, 20.0};
  // The pin is created with this property, so PIN comes before PINTYPE when the pin's properties
  // are scanned.
  ddp__property_info pinName = property("PIN", "A", 1);
  ddp__object pin{}, added{};
  ASSERT_EQ(ddp().ddp__add_pin(&symbol, &at, &pinName, &pin), 0) << library().statusMessage();
  ddp__property_info pinType = property("PINTYPE", "IN", 2);
  ASSERT_EQ(ddp().ddp__add_property(&pin, &pinType, &added), 0);

  // Takes the reference of each element that is not needed again. The polyline has its own
  // variable because a property is attached to it further down.
  ddp__object item{};
  ddp__polyline_info line{3, 999, 5};
  ddp__arc_info arc{0, 0, 1, 1, 2, 0, 1, 0};
  ASSERT_EQ(ddp().ddp__add_arc(&symbol, &line, &arc, &item), 0);
  ddp__polygon_info closed{1, 2, 3, 4, 5};
  ddp__circle_info circle{5, 6, 0.75};
  ASSERT_EQ(ddp().ddp__add_circle(&symbol, &closed, &circle, &item), 0);
  ddp__point_info open = points({{0, 0}, {0.1, 0.2}, {-3, 4}}, 7);
  ddp__object polyline{};
  ASSERT_EQ(ddp().ddp__add_polyline(&symbol, &line, &open, &polyline), 0);
  // Released while the symbol is still open, so the points read back later also show that the
  // symbol does not depend on the caller's list.
  ddp().ddp__delete_point_info(&open);
  ddp__point_info shape = points({{0, 0}, {4, 0}, {4, 4}, {0, 4}}, 9);
  ASSERT_EQ(ddp().ddp__add_polygon(&symbol, &closed, &shape, &item), 0);
  ddp().ddp__delete_point_info(&shape);
  ddp__rect_info rect{};
  rect.width = 6;
  rect.style = 1;
  rect.color = 2;
  rect.attr1 = 3;
  rect.attr2 = 4;
  rect.x1 = -1;
  rect.y1 = -2;
  rect.x2 = 3;
  rect.y2 = 4;
  ASSERT_EQ(ddp().ddp__add_rectangle(&symbol, &rect, &item), 0);
  ddp__text_info text{};
  ddp().ddp__init_text_info(&text);
  ddp().istr__copy_from_static("VCC", text.text);
  const ddp__property_info look = property("unused", "unused", 3);
  ddp().istr__copy_from_static("stroke", text.attr.font);
  // Assigning look.attr would also overwrite the font handle, leaving both structures on one
  // string and losing the text's own. The handle is therefore saved and put back, while the other
  // attributes come from seed 3.
  const istr__string font = text.attr.font;
  text.attr = look.attr;
  text.attr.font = font;
  ASSERT_EQ(ddp().ddp__add_text(&symbol, &text, &item), 0);
  ddp__location dotAt{7, 8};
  ASSERT_EQ(ddp().ddp__add_dot(&symbol, &dotAt, &item), 0);

  ddp__property_info comp = property("COMP", "first", 4);
  ASSERT_EQ(ddp().ddp__add_property(&symbol, &comp, &added), 0);
  ddp__property_info device = property("DEVICE", "D", 5);
  ASSERT_EQ(ddp().ddp__add_property(&polyline, &device, &added), 0);
  // Differs from the first COMP in both value and seed, 6 against 4, so the read-back shows that
  // the attributes were replaced along with the value.
  ddp__property_info again = property("COMP", "74X00", 6);
  ASSERT_EQ(ddp().ddp__add_property(&symbol, &again, &added), 0) << "a name already held is replaced";

  ASSERT_EQ(close(symbol), 0) << library().statusMessage();
}

// Opens a written symbol. Changes through this handle are refused, as the last test checks, and
// the caller releases it with ddp__quit_symbol.
ddp__object open(const std::string &component, const std::string &name) {
  ddp__symbol_file_info info = fileInfo(component, name);
  ddp__object symbol{};
  EXPECT_EQ(ddp().ddp__open_symbol(&info, 1, &symbol), 0) << library().statusMessage();
  return symbol;
}

// Closes the symbol before opening it again under a new handle, then compares each part with what
// writeFullSymbol put in.
TEST(DdpWrite, SymbolReadsBackWithEveryField) {
  const std::string component = scratch("full") + "/parts";
  writeFullSymbol(component, "nand");
  EXPECT_EQ(listing(component), std::vector<std::string>{"nand"});
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(component), std::filesystem::directory_iterator()), 1)
      << "no temporary is left beside the symbol file";

  ddp__object symbol = open(component, "nand");
  ddp__coord_info coord{};
  ddp().ddp__init_coord_info(&coord);
  ASSERT_EQ(ddp().ddp__get_coord_info(&symbol, &coord), 0);
  EXPECT_STREQ(coord.text, "inch");
  EXPECT_EQ(coord.units_per_grid, 0.1);
  ddp__location origin{};
  ASSERT_EQ(ddp().ddp__get_symbol_origin(&symbol, &origin), 0);
  EXPECT_EQ(origin.x, 1.5);
  EXPECT_EQ(origin.y, -2.0);
  ddp__dot_info dot{};
  ASSERT_EQ(ddp().ddp__get_dot_setup(&symbol, &dot), 0);
  EXPECT_EQ(dot.style, 1);
  EXPECT_EQ(dot.radius, 0.25);
  EXPECT_EQ(dot.dots_on_rips, 1);
  double extent[4];
  ASSERT_EQ(ddp().ddp__get_item_extent(&symbol, extent), 0);
  // The order is lowest x, lowest y, highest x, highest y. The text gives -2.5 - 3 = -5.5. The
  // COMP property sits lower, at -2.5 - 6 = -8.5, so this result also shows that property
  // positions do not widen the extent.
  EXPECT_EQ(extent[0], -3.0);  // a polyline point
  EXPECT_EQ(extent[1], -5.5);  // the text anchor
  EXPECT_EQ(extent[2], 10.0);  // the pin
  EXPECT_EQ(extent[3], 20.0);

  ddp__scan area{};
  // The area is the symbol's own extent, so items lying on its edge, such as the pin at (10, 20),
  // must count as inside. One pin and seven graphics items make eight.
  ASSERT_EQ(ddp().ddp__setup_area_scan(&symbol, extent, &area), 0);
  std::vector<ddp__object> items = scanAll(area);
  ASSERT_EQ(items.size(), 8u);
  EXPECT_EQ(ddp().ddp__reference_type(&items[0]), 6);
  for (std::size_t i = 1; i < items.size(); ++i) EXPECT_EQ(ddp().ddp__reference_type(&items[i]), 12);

  ddp__pin_info pin{};
  ddp().istr__new(&pin.handle);
  ASSERT_EQ(ddp().ddp__get_pin_info(&items[0], &pin), 0);
  // P1 comes from the numbering of pins, not from the PIN property, whose value is A.
  EXPECT_EQ(library().text(pin.handle), "P1");
  EXPECT_EQ(pin.x, 10.0);
  EXPECT_EQ(pin.y, 20.0);
  ddp__scan pinProps{};
  ASSERT_EQ(ddp().ddp__setup_property_scan(&items[0], &pinProps), 0);
  std::vector<ddp__object> props = scanAll(pinProps);
  ASSERT_EQ(props.size(), 2u);
  expectProperty(props[0], "PIN", "A", 1);
  expectProperty(props[1], "PINTYPE", "IN", 2);

  ddp__scan symbolProps{};
  ASSERT_EQ(ddp().ddp__setup_property_scan(&symbol, &symbolProps), 0);
  props = scanAll(symbolProps);
  // The pin's PIN and PINTYPE are not part of this scan; with them there would be four. Two also
  // shows that the second COMP left no duplicate.
  ASSERT_EQ(props.size(), 2u) << "the symbol's own, then those of its polyline";
  expectProperty(props[0], "COMP", "74X00", 6);
  expectProperty(props[1], "DEVICE", "D", 5);

  // One element per graphics item, in the order added.
  std::vector<ddp__gfx_reference> elements;
  // Starts at 1 because items[0] is the pin. The references collected here are used after their
  // scans have ended.
  for (std::size_t i = 1; i < items.size(); ++i) {
    ddp__scan graphics{};
    ASSERT_EQ(ddp().ddp__setup_graphics_scan(&items[i], &graphics), 0);
    ddp__gfx_reference reference{};
    while (ddp().ddp__scan_next_graphical(&reference, &graphics) == 0) elements.push_back(reference);
  }
  ASSERT_EQ(elements.size(), 7u);
  // Follows the order of adding, not of the numbers: arc, circle, polyline, polygon, rectangle,
  // text, dot. The fixed indexes into elements below rely on the same order.
  const int types[] = {101, 108, 103, 104, 105, 106, 107};
  for (std::size_t i = 0; i < elements.size(); ++i) {
    int type = 0;
    EXPECT_EQ(ddp().ddp__get_graphic_type(&elements[i], &type), 0);
    EXPECT_EQ(type, types[i]);
  }

  ddp__arc_info arc{};
  ddp__polyline_info line{};
  ASSERT_EQ(ddp().ddp__get_arc_info(&elements[0], &arc, &line), 0);
  const ddp__arc_info written{0, 0, 1, 1, 2, 0, 1, 0};
  // Compares the whole structure byte for byte, so all eight written values are covered at once.
  EXPECT_EQ(std::memcmp(&arc, &written, sizeof arc), 0);
  EXPECT_EQ(line.width, 3);
  EXPECT_EQ(line.style, 999);
  EXPECT_EQ(line.color, 5);

  ddp__circle_info circle{};
  ddp__polygon_info closed{};
  ASSERT_EQ(ddp().ddp__get_circle_info(&elements[1], &circle, &closed), 0);
  EXPECT_EQ(circle.center_x, 5.0);
  EXPECT_EQ(circle.center_y, 6.0);
  EXPECT_EQ(circle.radius, 0.75);
  EXPECT_EQ(closed.attr1, 4);
  EXPECT_EQ(closed.attr2, 5);

  ddp__point_info list{};
  // Room for 8 points is enough for both lists read into it, the polyline's 3 and the polygon's 4.
  ddp().ddp__init_point_info(8, &list);
  ASSERT_EQ(ddp().ddp__get_polyline_info(&elements[2], &line, &list), 0);
  ASSERT_EQ(list.count, 3);
  EXPECT_EQ(list.aux, 7);
  EXPECT_EQ(list.points[1].x, 0.1);
  EXPECT_EQ(list.points[1].y, 0.2);
  EXPECT_EQ(list.points[2].x, -3.0);
  ASSERT_EQ(ddp().ddp__get_polygon_info(&elements[3], &closed, &list), 0);
  // The list still held the polyline's 3 points, so 4 shows that the read replaces the contents;
  // appending would give 7.
  EXPECT_EQ(list.count, 4);
  EXPECT_EQ(list.aux, 9);
  EXPECT_EQ(closed.width, 1);
  EXPECT_EQ(ddp().ddp__delete_point_info(&list), 0);

  ddp__rect_info rect{};
  ASSERT_EQ(ddp().ddp__get_rectangle_info(&elements[4], &rect), 0);
  EXPECT_EQ(rect.width, 6);
  EXPECT_EQ(rect.attr2, 4);
  EXPECT_EQ(rect.x1, -1.0);
  EXPECT_EQ(rect.y2, 4.0);

  ddp__text_info text{};
  ddp().ddp__init_text_info(&text);
  ASSERT_EQ(ddp().ddp__get_text_info(&elements[5], &text), 0);
  EXPECT_EQ(library().text(text.text), "VCC");
  EXPECT_EQ(library().text(text.attr.font), "stroke");
  EXPECT_EQ(text.attr.justification, 6);
  // Written as the same sum that property computes for seed 3, so exact equality holds. The
  // justification above is likewise 3 + 3 = 6.
  EXPECT_EQ(text.attr.x, 1.0 / 3.0 + 3);

  ddp__location dotAt{};
  ASSERT_EQ(ddp().ddp__get_dot_info(&elements[6], &dotAt), 0);
  EXPECT_EQ(dotAt.x, 7.0);
  EXPECT_EQ(dotAt.y, 8.0);

  EXPECT_EQ(ddp().ddp__quit_symbol(&symbol), 0);
  const std::string file = readFile(component + "/nand.sym.json");
  // Checks the registration in the raw text, so the spacing and key order of the written JSON
  // matter here too.
  EXPECT_NE(file.find("\"registration\": {\"name\": \"1[4]\", \"flag\": 1}"), std::string::npos) << file;
}

// The two files differ only in their component directory, so equal bytes mean that neither the
// path nor anything else that varies between writes gets into the content.
TEST(DdpWrite, SameContentGivesSameBytes) {
  const std::string root = scratch("stable");
  writeFullSymbol(root + "/one", "nand");
  writeFullSymbol(root + "/two", "nand");
  const std::string first = readFile(root + "/one/nand.sym.json");
  // Without this check, two empty results would compare equal and the test would pass.
  EXPECT_FALSE(first.empty());
  EXPECT_EQ(first, readFile(root + "/two/nand.sym.json"));
  EXPECT_EQ(first.find('\r'), std::string::npos);
}

TEST(DdpWrite, RefusedNamesWriteNothing) {
  const std::string root = scratch("refused");
  struct Case {
    std::string component;
    std::string symbol;
  };
  // Covers symbol names that are empty, are a dot entry or contain either kind of slash, and
  // components that are empty or end in a dot entry.
  const Case cases[] = {{root + "/parts", ""},        {root + "/parts", "."},  {root + "/parts", ".."},
                        {root + "/parts", "a/b"},     {root + "/parts", "a\\b"}, {"", "sym"},
                        {root + "/parts/..", "sym"},  {root + "/.", "sym"}};
  for (const Case &c : cases) {
    ddp__symbol_file_info info = fileInfo(c.component, c.symbol);
    ddp__coord_info coord{};
    ddp().ddp__init_coord_info(&coord);
    ddp__object symbol{};
    // Calls the entry point directly because the create helper expects success.
    EXPECT_EQ(ddp().ddp__create_symbol(&info, &coord, &symbol), kDdpSimRefusedName) << c.component << " " << c.symbol;
    EXPECT_NE(library().statusMessage().find("refused"), std::string::npos);
    EXPECT_EQ(close(symbol), kDdpSimBadHandle) << "no symbol was started";
  }
  // Even the parts directory must not appear, so the refusal has to come before anything is made
  // on disk.
  EXPECT_TRUE(std::filesystem::is_empty(root));
}

// Makes the close fail in two ways, first through a read-only file and then through an injected
// failure. They differ in the handle: the real failure releases it, while after the injected one
// it is still open and has to be quit.
TEST(DdpWrite, FailedWriteLeavesEarlierFileIntact) {
  const std::string component = scratch("failed") + "/parts";
  writeFullSymbol(component, "nand");
  const std::string earlier = readFile(component + "/nand.sym.json");

  // A read-only earlier file is not replaced.
  namespace fs = std::filesystem;
  // Only the file loses its write permission, not its directory, so creating the symbol still
  // succeeds and the failure appears at the close.
  fs::permissions(component + "/nand.sym.json", fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                  fs::perm_options::remove);
  ddp__object symbol = create(component, "nand");
  EXPECT_EQ(close(symbol), kDdpSimCannotWrite);
  EXPECT_NE(library().statusMessage().find("cannot write " + component + "/nand.sym.json: "), std::string::npos)
      << library().statusMessage();
  EXPECT_EQ(readFile(component + "/nand.sym.json"), earlier);
  EXPECT_EQ(ddp().ddp__quit_symbol(&symbol), kDdpSimBadHandle) << "released whatever the outcome";
  // Makes the file writable again, so that in the second half only the injected failure can be
  // what keeps it unchanged.
  fs::permissions(component + "/nand.sym.json", fs::perms::owner_write, fs::perm_options::add);
  EXPECT_EQ(std::distance(fs::directory_iterator(component), fs::directory_iterator()), 1);

  library().fail("ddp__close_symbol", kDdpSimCannotWrite, 1);
  symbol = create(component, "nand");
  EXPECT_EQ(close(symbol), kDdpSimCannotWrite);
  // Tells the injected failure from a real one, since both return the same status.
  EXPECT_NE(library().statusMessage().find("injected"), std::string::npos);
  EXPECT_EQ(readFile(component + "/nand.sym.json"), earlier);
  EXPECT_EQ(ddp().ddp__quit_symbol(&symbol), 0);
}

// A component whose parent is absent fails at the close, not at the create, and leaves no part of
// the path behind. With the parent present, the same steps make the directory and the file.
TEST(DdpWrite, ComponentDirectoryIsMadeButNotItsParents) {
  const std::string root = scratch("parents");
  ddp__object symbol = create(root + "/missing/parts", "nand");
  EXPECT_EQ(close(symbol), kDdpSimCannotWrite);
  EXPECT_NE(library().statusMessage().find(root + "/missing/parts"), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(root + "/missing"));
  symbol = create(root + "/parts", "nand");
  EXPECT_EQ(close(symbol), 0);
  EXPECT_TRUE(std::filesystem::is_regular_file(root + "/parts/nand.sym.json"));
}

TEST(DdpWrite, PinsAreNumberedAndStaleHandlesRefused) {
  const std::string component = scratch("pins") + "/parts";
  ddp__object symbol = create(component, "pins");
  ddp__location at{0, 0};
  ddp__object first{}, second{}, added{};
  // A pin may be added without a property, and two pins may share a location; they are told apart
  // by their number.
  ASSERT_EQ(ddp().ddp__add_pin(&symbol, &at, nullptr, &first), 0);
  ASSERT_EQ(ddp().ddp__add_pin(&symbol, &at, nullptr, &second), 0);
  ddp__pin_info pin{};
  ddp().istr__new(&pin.handle);
  // The pin is read while its symbol is still being written, before any file exists.
  ASSERT_EQ(ddp().ddp__get_pin_info(&second, &pin), 0);
  EXPECT_EQ(library().text(pin.handle), "P2");
  ASSERT_EQ(close(symbol), 0);

  // The writer keeps handles across symbols: one of a closed symbol is refused, not followed.
  ddp__property_info info = property("X", "1", 0);
  EXPECT_EQ(ddp().ddp__add_property(&second, &info, &added), kDdpSimBadHandle);
  EXPECT_NE(library().statusMessage().find("not open"), std::string::npos);
  // A handle the library never gave out must get the same status as a stale one.
  ddp__object garbage{{1, 2, 3, 4}};
  EXPECT_EQ(ddp().ddp__add_property(&garbage, &info, &added), kDdpSimBadHandle);

  ddp__object reading = open(component, "pins");
  EXPECT_EQ(ddp().ddp__set_symbol_origin(&reading, &at), kDdpSimReadOnly);
  // The refused change leaves the symbol open, so quitting it still succeeds.
  EXPECT_EQ(ddp().ddp__quit_symbol(&reading), 0);
}

}  // namespace

// A symbol's file is formatted a block at a time straight into the safe file write: a symbol of
// several blocks reads back whole, and a value refused late, after blocks have gone to the
// temporary file, still writes nothing and leaves an earlier file as it was.
#include <cmath>
#include <limits>

#include "DdpTestSupport.h"

using namespace ddptest;

namespace {

// The read-back test asserts more than 3 * 64 * 1024 = 196608 bytes, about 281 for each of the 700
// pins. Fewer pins, or shorter text per pin, would fail that assertion, and the late cases might
// no longer be late.
const int kPins = 700;  // some 200 kB of text: several blocks

// The component directory need not exist yet, and nothing is made on disk here. A name that
// already has a file is accepted too: that file stays as it is until close() succeeds.
ddp__object create(const std::string &component, const std::string &name) {
  ddp__symbol_file_info info = fileInfo(component, name);
  ddp__coord_info coord{};
  ddp().ddp__init_coord_info(&coord);
  coord.text = "inch";
  coord.units_per_grid = 1.0;
  ddp__object symbol{};
  EXPECT_EQ(ddp().ddp__create_symbol(&info, &coord, &symbol), 0) << library().statusMessage();
  return symbol;
}

// Returns the status instead of checking it, because the refusal tests expect a failure. Adding a
// value does not check whether it can be written, so this is the step where a bad one comes to
// light.
int close(ddp__object &symbol) {
  ddp__symbol_reg_info reg{};
  ddp().ddp__init_symbol_reg_info(&reg);
  ddp().istr__copy_from_static("1[1]", reg.name);
  reg.flag = 1;
  return ddp().ddp__close_symbol(&symbol, &reg);
}

// The quotes and the tab need escapes in JSON, and the accented letter is two bytes of UTF-8, so
// the written name differs in length from the one given.
std::string pinName(int n) { return "A" + std::to_string(n) + " \"\xc3\xa9\"\t"; }

// Pins n = 0, 1, ... at (n, -n / 3) named pinName(n), each with a second property; the pin
// `spoiled` (when in range) gets the location x and the value of its second property.
void addPins(ddp__object &symbol, int spoiled = -1, double x = 0.0, const char *value = "IN") {
  // The default of -1 for spoiled matches no pin, so every pin is then an ordinary one.
  for (int n = 0; n < kPins; ++n) {
    ddp__property_info name{};
    ddp().ddp__init_prop_info(&name);
    ddp().istr__copy_from_static("PIN", name.name);
    ddp().istr__copy_from_static(pinName(n).c_str(), name.value);
    name.attr.char_height = 0.8;
    // Most of the y values are thirds with no exact binary form, such as -1 / 3.0, so they need
    // their full digits to read back unchanged.
    ddp__location at{n == spoiled ? x : n, -n / 3.0};
    ddp__object pin{}, added{};
    // Even a location that is not finite is accepted here. A failed ASSERT_EQ leaves only addPins;
    // the calling test goes on.
    ASSERT_EQ(ddp().ddp__add_pin(&symbol, &at, &name, &pin), 0) << library().statusMessage();
    ddp__property_info type{};
    ddp().ddp__init_prop_info(&type);
    ddp().istr__copy_from_static("PINTYPE", type.name);
    ddp().istr__copy_from_static(n == spoiled ? value : "IN", type.value);
    type.hidden = 1;
    ASSERT_EQ(ddp().ddp__add_property(&pin, &type, &added), 0) << library().statusMessage();
  }
}

std::string propertyValue(const ddp__object &reference) {
  ddp__property_info info{};
  ddp().ddp__init_prop_info(&info);
  EXPECT_EQ(ddp().ddp__get_property_info(const_cast<ddp__object *>(&reference), &info), 0);
  return library().text(info.value);
}

TEST(DdpStreamedWrite, SymbolOfSeveralBlocksReadsBackWhole) {
  const std::string component = scratch("streamed") + "/parts";
  ddp__object symbol = create(component, "big");
  addPins(symbol);
  ASSERT_EQ(close(symbol), 0) << library().statusMessage();
  const std::string file = readFile(component + "/big.sym.json");
  ASSERT_GT(file.size(), 3u * 64 * 1024) << "the case needs more than one block";
  // The end of the item list and of the whole object shows that the last, partly filled block was
  // written too.
  EXPECT_EQ(file.substr(file.size() - 4), "]\n}\n");

  ddp__symbol_file_info info = fileInfo(component, "big");
  ddp__object read{};
  ASSERT_EQ(ddp().ddp__open_symbol(&info, 1, &read), 0) << library().statusMessage();
  double extent[4];
  ASSERT_EQ(ddp().ddp__get_item_extent(&read, extent), 0);
  ddp__scan area{};
  ASSERT_EQ(ddp().ddp__setup_area_scan(&read, extent, &area), 0);
  const std::vector<ddp__object> pins = scanAll(area);
  ASSERT_EQ(pins.size(), static_cast<std::size_t>(kPins));
  for (int n = 0; n < kPins; ++n) {
    SCOPED_TRACE(n);
    ddp__pin_info pin{};
    // The handle member needs a string of its own before ddp__get_pin_info can fill it.
    ddp().istr__new(&pin.handle);
    ASSERT_EQ(ddp().ddp__get_pin_info(const_cast<ddp__object *>(&pins[static_cast<std::size_t>(n)]),
                                      &pin),
              0);
    // Handles were given by the library in the order of adding and count from one, so pin 0 is
    // "P1".
    EXPECT_EQ(library().text(pin.handle), "P" + std::to_string(n + 1));
    EXPECT_EQ(pin.x, n);
    // The same expression as in addPins, compared exactly: the digits in the file must read back
    // as the very same double.
    EXPECT_EQ(pin.y, -n / 3.0);
    ddp__scan properties{};
    ASSERT_EQ(ddp().ddp__setup_property_scan(
                  const_cast<ddp__object *>(&pins[static_cast<std::size_t>(n)]), &properties),
              0);
    const std::vector<ddp__object> props = scanAll(properties);
    ASSERT_EQ(props.size(), 2u);
    EXPECT_EQ(propertyValue(props[0]), pinName(n));
    EXPECT_EQ(propertyValue(props[1]), "IN");
  }
  EXPECT_EQ(ddp().ddp__quit_symbol(&read), 0);
}

TEST(DdpStreamedWrite, ValueRefusedLateWritesNothing) {
  const std::string number = "a coordinate or size is not a finite number";
  const std::string text =
      "a text cannot be written: [json.exception.type_error.316] invalid UTF-8 byte at index 0: "
      "0xFF";
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    const char *what;
    int spoiled;
    double x;
    const char *value;
    std::string message;
  };
  // Pin 0 is refused before any block is full, pin 699 after earlier blocks have gone to the
  // temporary file. Both must end the same way. The text cases use a finite x, so that only the
  // text can be at fault.
  const Case cases[] = {
      {"a number in the last block", kPins - 1, nan, "IN", number},
      {"a number in the first block", 0, -std::numeric_limits<double>::infinity(), "IN", number},
      {"a text in the last block", kPins - 1, 1.0, "\xff", text},
      {"a text in the first block", 0, 1.0, "\xff", text},
  };
  const std::string root = scratch("refused_late");
  const std::string component = root + "/parts";
  // A symbol without pins is saved first, so that each refused write has an earlier file it could
  // damage.
  ddp__object symbol = create(component, "big");
  ASSERT_EQ(close(symbol), 0);
  const std::string earlier = readFile(component + "/big.sym.json");
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    symbol = create(component, "big");
    addPins(symbol, c.spoiled, c.x, c.value);
    EXPECT_EQ(close(symbol), kDdpSimCannotWrite);
    const std::string message = library().statusMessage();
    EXPECT_NE(message.find(c.message), std::string::npos) << message;
    EXPECT_EQ(readFile(component + "/big.sym.json"), earlier);
    EXPECT_EQ(listing(component), std::vector<std::string>{"big"});
    // listing() passes over files that are not symbols, so a leftover temporary would show only in
    // this count of all directory entries.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(component),
                            std::filesystem::directory_iterator()),
              1)
        << "no temporary is left beside the symbol file";
  }

  // A text refused early and a number late: the number is told, as when the text came later.
  symbol = create(component, "big");
  // The bad text alone would be refused, but the last pin's number is reported instead. So a bad
  // text cannot end the work at once: the numbers after it must still be looked at.
  addPins(symbol, kPins - 1, nan, "IN");
  ddp__property_info bad{};
  ddp().ddp__init_prop_info(&bad);
  ddp().istr__copy_from_static("COMP", bad.name);
  ddp().istr__copy_from_static("\xff", bad.value);
  ddp__object added{};
  ASSERT_EQ(ddp().ddp__add_property(&symbol, &bad, &added), 0);
  EXPECT_EQ(close(symbol), kDdpSimCannotWrite);
  EXPECT_NE(library().statusMessage().find(number), std::string::npos) << library().statusMessage();
  EXPECT_EQ(readFile(component + "/big.sym.json"), earlier);
}

TEST(DdpStreamedWrite, OneBlockSymbolRefusedMakesNoDirectory) {
  const std::string root = scratch("refused_small");
  ddp__object symbol = create(root + "/parts", "small");
  // One pin fits in a single block, so the refusal comes before anything is handed to the file
  // write, and not even the component directory is made.
  ddp__location at{std::nan(""), 0.0};
  ddp__object pin{};
  ASSERT_EQ(ddp().ddp__add_pin(&symbol, &at, nullptr, &pin), 0);
  EXPECT_EQ(close(symbol), kDdpSimCannotWrite);
  EXPECT_FALSE(std::filesystem::exists(root + "/parts"))
      << "the value is refused before the disk is touched";
}

}  // namespace

// The symbol file's bytes: every case of the table is formatted and compared with the file kept
// for it under tests/data/ddp/format/, which holds what the writer wrote for that content before
// it formatted its text directly. A case that differs leaves what was written beside the scratch
// directory's name, for a diff.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "DdpSimError.h"
#include "DdpSimStatus.h"
#include "DdpSimSymbol.h"
#include "DdpSimSymbolFile.h"
#include "ScratchFiles.h"

namespace {

namespace fs = std::filesystem;
using Symbol = DdpSimSymbol;

// Creates the directory on demand; create_directories accepts one that is already there, so
// repeated calls do no harm.
fs::path scratch() {
  const fs::path dir = fs::path(ORVEX_BUILD_DIR) / "ddp_scratch" / "format";
  fs::create_directories(dir);
  return dir;
}

// The case name alone picks the file: "lists" gives ddp/format/lists.sym.json under the test data.
// Renaming a case therefore means renaming its kept file.
fs::path kept(const std::string &name) {
  return fs::path(ORVEX_TEST_DATA) / "ddp" / "format" / (name + ".sym.json");
}

// Fields other than the name and value keep the defaults of Symbol::Property, so a change to those
// defaults shows in the kept bytes.
Symbol::Property property(const std::string &name, const std::string &value) {
  Symbol::Property p;
  p.name = name;
  p.value = value;
  return p;
}

Symbol::Item pin(const std::string &handle, double x, double y) {
  Symbol::Item item;
  item.kind = Symbol::ItemKind::Pin;
  item.handle = handle;
  item.at = ddp__point{x, y};
  return item;
}

// Takes the element by value, so a caller may pass a variable, change it and pass it again, as
// lists() does with its polyline and polygon.
Symbol::Item graphics(Symbol::Element element) {
  Symbol::Item item;
  item.kind = Symbol::ItemKind::Graphics;
  item.elements.push_back(std::move(element));
  return item;
}

Symbol::Element element(Symbol::ElementKind kind) {
  Symbol::Element e;
  e.kind = kind;
  return e;
}

// Texts that need escapes, that are not ASCII, or that are empty.
const std::vector<std::string> &trickyTexts() {
  // The text with a NUL is given its length, 12, because a plain literal would end at the NUL. The
  // byte order mark and "bom" are separate literals since the b would otherwise be read as one
  // more hex digit of the escape before it.
  static const std::vector<std::string> texts = {
      "",
      "plain",
      "quote \" inside",
      "back\\slash and /slash",
      "\b\f\n\r\t",
      std::string("nul \0 inside", 12),
      "\x01\x02\x1e\x1f",
      "delete \x7f stays",
      "\xc3\xa9t\xc3\xa9",         // two-byte sequences
      "\xe2\x82\xac 20",           // three bytes
      "\xf0\x9d\x84\x9e clef",     // four bytes
      "\xe6\x97\xa5\xe6\x9c\xac",  // CJK
      "\xef\xbb\xbf"
      "bom",                    // a byte order mark inside a text
      "\xf4\x8f\xbf\xbf last",  // the last code point
      "mixed \"\xc3\xa9\"\n\\\x01\xe2\x82\xac",
  };
  return texts;
}

// Doubles at the edges of each layout the number writer chooses, and their negatives.
const std::vector<double> &trickyNumbers() {
  // numbers() picks entries by index, such as all[19] for the largest double and all[17] for the
  // smallest, so an insertion or a new order changes the kept file for that case.
  // 9007199254740993.0 is 2^53 + 1, which a double cannot hold, so it is stored as
  // 9007199254740992.
  static const std::vector<double> numbers = {
      0.0,
      -0.0,
      1.0,
      0.1,
      1.0 / 3.0,
      2.0 / 3.0,
      0.30000000000000004,
      1e-4,
      1.5e-5,
      123456789012345.0,
      1234567890123456.0,
      1e15,
      1e16,
      1e21,
      1e22,
      1e100,
      9007199254740993.0,
      5e-324,
      2.2250738585072014e-308,
      1.7976931348623157e308,
      25.0 / 3.0,
      4.2,
      2.08,
      -2.5,
      -1e-100,
      -1.7976931348623157e308,
  };
  return numbers;
}

// Every text in every text field.
Symbol texts() {
  Symbol s;
  s.coordText = "inch \"\xc3\xa9\"\t";
  s.registrationName = "1[4] \\ \xe2\x82\xac";
  const std::vector<std::string> &all = trickyTexts();
  for (std::size_t i = 0; i < all.size(); ++i) {
    // The value is taken from the other end of the list: with 15 texts, i = 0 pairs the empty name
    // with the last text as value.
    Symbol::Property p = property(all[i], all[all.size() - 1 - i]);
    // The shift by 3 wraps round, so i = 13 takes text 1. Each text still reaches the font field
    // exactly once, next to a different name; the shift by 5 below does the same for text
    // elements.
    p.attr.font = all[(i + 3) % all.size()];
    s.properties.push_back(p);
    Symbol::Item item = pin(all[i], static_cast<double>(i), 0.0);
    item.properties.push_back(property("PIN", all[i]));
    s.items.push_back(item);
    Symbol::Element text = element(Symbol::ElementKind::Text);
    text.text = all[i];
    text.attr.font = all[(i + 5) % all.size()];
    s.items.push_back(graphics(text));
  }
  return s;
}

// Every number in every number field, integers at their limits.
Symbol numbers() {
  Symbol s;
  const std::vector<double> &all = trickyNumbers();
  // The single fields cannot go through the whole list, so they get picked entries: here 1/3, then
  // 0.1, the largest double and the smallest one.
  s.coordValue = all[4];
  s.unitsPerGrid = all[3];
  // A single-precision 0.1, which is not the same number as the double 0.1 one line up.
  s.gridReal1 = 0.1f;
  s.gridReal2 = all[19];
  s.gridReal3 = all[17];
  s.gridInts[0] = std::numeric_limits<std::int32_t>::min();
  s.gridInts[1] = std::numeric_limits<std::int32_t>::max();
  s.gridInts[2] = -1;
  s.gridInts[3] = 0;
  s.gridInts[4] = 1;
  // Negative zero and -1e-100: the sign must survive on a zero and on a tiny value.
  s.origin = ddp__point{all[1], all[24]};
  s.dotStyle = std::numeric_limits<std::int32_t>::min();
  s.dotRadius = all[10];
  s.dotsOnRips = std::numeric_limits<std::int32_t>::max();
  s.registrationFlag = -7;
  for (std::size_t i = 0; i < all.size(); ++i) {
    const double a = all[i];
    // b runs one entry ahead of a, and c seven entries ahead with its sign turned. Both wrap at
    // the end of the 26 numbers: for i = 25, b is entry 0 and c is minus entry 6. Each number thus
    // takes each of the three roles once.
    const double b = all[(i + 1) % all.size()];
    const double c = -all[(i + 7) % all.size()];
    Symbol::Property p = property("N" + std::to_string(i), "v");
    // Even entries get the largest value and odd ones the smallest, so both limits pass through
    // the same field. The rotation below does this for 16 bits.
    p.code =
        i % 2 ? std::numeric_limits<std::int32_t>::min() : std::numeric_limits<std::int32_t>::max();
    p.hidden = -static_cast<std::int32_t>(i);
    // The largest product is 25 * 1000003 = 25000075, well inside 32 bits.
    p.flag1 = static_cast<std::int32_t>(i) * 1000003;
    p.fixed = 2;
    p.flag2 = -1;
    p.attr.rotation =
        i % 2 ? std::numeric_limits<std::int16_t>::min() : std::numeric_limits<std::int16_t>::max();
    // The negation is done in int, since i is unsigned and negating it directly would wrap; the
    // result, from 0 down to -25, then fits 16 bits.
    p.attr.justification = static_cast<std::int16_t>(-static_cast<int>(i));
    p.attr.height = a;
    p.attr.at = ddp__point{b, c};
    p.attr.extent[0] = a;
    // For the entry 0.0 this gives -0.0, and the reverse for the entry -0.0.
    p.attr.extent[1] = -a;
    p.attr.extent[2] = b;
    p.attr.extent[3] = c;
    p.attr.color = -static_cast<std::int32_t>(i) - 1;
    p.attr.mirrored = 1;
    p.attr.textFlag = std::numeric_limits<std::int32_t>::min();
    s.properties.push_back(p);

    Symbol::Element arc = element(Symbol::ElementKind::Arc);
    arc.points = {{a, b}, {b, c}, {c, a}};
    arc.center = ddp__point{-a, -b};
    arc.width = static_cast<std::int32_t>(i);
    arc.style = -1;
    arc.color = std::numeric_limits<std::int32_t>::max();
    s.items.push_back(graphics(arc));
    Symbol::Element circle = element(Symbol::ElementKind::Circle);
    circle.center = ddp__point{c, b};
    circle.radius = a;
    circle.attr1 = std::numeric_limits<std::int32_t>::min();
    circle.attr2 = -2;
    s.items.push_back(graphics(circle));
    Symbol::Element rectangle = element(Symbol::ElementKind::Rectangle);
    rectangle.corners[0] = a;
    rectangle.corners[1] = b;
    rectangle.corners[2] = c;
    rectangle.corners[3] = -a;
    s.items.push_back(graphics(rectangle));
    s.items.push_back(pin("P" + std::to_string(i), a, c));
  }
  return s;
}

// Empty lists in every place, every kind of item and element, and a file extent.
Symbol lists() {
  Symbol s;
  // Among the cases of the table, this is the one that sets a file extent.
  s.hasExtent = true;
  s.extent[0] = -1.5;
  s.extent[1] = -2.0;
  s.extent[2] = 30.25;
  s.extent[3] = 40.0;
  s.items.push_back(pin("P1", 1.0, 2.0));  // no properties: on one line
  Symbol::Item empty;
  empty.kind = Symbol::ItemKind::Graphics;  // neither properties nor elements
  s.items.push_back(empty);
  // Copied before anything is added to it, so this item has a property and still an empty element
  // list.
  Symbol::Item onlyProperties = empty;
  onlyProperties.properties.push_back(property("DEVICE", "D"));
  s.items.push_back(onlyProperties);
  Symbol::Element polyline = element(Symbol::ElementKind::Polyline);
  s.items.push_back(graphics(polyline));  // no points
  // graphics() took a copy above, so adding a point here leaves the item without points as it was.
  polyline.points = {{0.0, 0.0}};
  polyline.aux = 7;
  s.items.push_back(graphics(polyline));
  Symbol::Element polygon = element(Symbol::ElementKind::Polygon);
  s.items.push_back(graphics(polygon));
  polygon.points = {{0.0, 0.0}, {4.0, 0.0}, {4.0, 4.0}, {0.0, 4.0}};
  polygon.aux = 9;
  polygon.attr1 = 1;
  polygon.attr2 = 2;
  s.items.push_back(graphics(polygon));
  Symbol::Element line = element(Symbol::ElementKind::Line);
  line.from = ddp__point{0.5, 0.25};
  line.to = ddp__point{-0.5, 3.0};
  s.items.push_back(graphics(line));
  Symbol::Element dot = element(Symbol::ElementKind::Dot);
  dot.at = ddp__point{7.0, 8.0};
  s.items.push_back(graphics(dot));
  Symbol::Element other = element(Symbol::ElementKind::Other);
  // An element of kind Other carries its type as a number, and so does the item of kind Other
  // further down.
  other.type = 150;
  s.items.push_back(graphics(other));
  Symbol::Item several;
  several.kind = Symbol::ItemKind::Graphics;
  // Several elements in one item bring in the separators between elements, which the items with a
  // single element do not reach. The second property has an empty value.
  several.elements = {line, dot, other, polygon};
  several.properties = {property("A", "1"), property("B", "")};
  s.items.push_back(several);
  Symbol::Item otherItem;
  otherItem.kind = Symbol::ItemKind::Other;
  otherItem.type = 7;
  s.items.push_back(otherItem);
  Symbol::Item withProperties = pin("P2", -1.0, -2.0);
  withProperties.properties = {property("PIN", "A"), property("PINTYPE", "IN")};
  s.items.push_back(withProperties);
  return s;
}

// Larger than any block the writer holds at once: several hundred pins, each with properties
// whose texts need escapes.
Symbol large() {
  Symbol s;
  s.coordText = "inch";
  s.unitsPerGrid = 1.0;
  // Two properties on the symbol itself, ahead of 100 pins with two properties apiece.
  s.properties = {property("COMP", "74X00"), property("REF", "U?")};
  const std::vector<std::string> &all = trickyTexts();
  for (int i = 0; i < 100; ++i) {
    // Sums of halves, quarters and eighths: the same doubles whatever precision the arithmetic
    // is carried out in (the 32-bit build's x87 rounds twice).
    Symbol::Item item = pin("P" + std::to_string(i + 1), i * 0.25, -i * 0.375);
    // The tricky texts come round every 15 pins, so they fall at different distances from the
    // start of the file. Pin 16, for example, is named "A16plain".
    Symbol::Property name =
        property("PIN", "A" + std::to_string(i) + all[static_cast<std::size_t>(i) % all.size()]);
    name.attr.height = 0.8;
    name.attr.at = ddp__point{i * 0.25 + 0.125, -i * 0.375 + 0.0625};
    name.attr.font = "ARIEL";
    name.fixed = 2;
    item.properties.push_back(name);
    // Every third pin, starting with i = 0, gets "IXO" and the others "IN".
    Symbol::Property type = property("PINTYPE", i % 3 ? "IN" : "IXO");
    type.hidden = 1;
    // Must follow the lines that fill name.attr, as it copies the height, place and font set
    // there.
    type.attr = name.attr;
    item.properties.push_back(type);
    s.items.push_back(item);
    // True for i = 0, 8 and so on up to 96: 13 polylines of 40 points, which put long runs of
    // numbers between the pins' texts.
    if (i % 8 == 0) {
      Symbol::Element polyline = element(Symbol::ElementKind::Polyline);
      // Steps of 1/8 and 1/16 are exact in binary too: for i = 8 the last point is (4.875,
      // 10.4375).
      for (int p = 0; p < 40; ++p) polyline.points.push_back(ddp__point{p * 0.125, i + p * 0.0625});
      s.items.push_back(graphics(polyline));
    }
  }
  return s;
}

// The name labels the trace, selects the kept file and is passed to the parser; make builds a new
// symbol on every call.
struct Case {
  const char *name;
  std::function<Symbol()> make;
};

const std::vector<Case> &cases() {
  static const std::vector<Case> all = {
      {"empty", [] { return Symbol(); }},
      {"texts", texts},
      {"numbers", numbers},
      {"lists", lists},
      {"large", large},
  };
  return all;
}

// Compares text with the kept file; on a difference the text is left in the scratch directory.
void expectKept(const std::string &name, const std::string &text) {
  const fs::path file = kept(name);
  ASSERT_TRUE(fs::exists(file)) << file;
  const std::string want = test_support::readFile(file.string());
  if (text == want) return;
  const fs::path written = scratch() / (name + ".sym.json");
  std::ofstream(written, std::ios::binary) << text;
  std::size_t at = 0;
  while (at < text.size() && at < want.size() && text[at] == want[at]) ++at;
  ADD_FAILURE() << name << ": differs from " << file << " at byte " << at << "; written to "
                << written;
}

TEST(DdpSymbolFormat, GivesTheKeptBytesForEveryCase) {
  for (const Case &c : cases()) {
    SCOPED_TRACE(c.name);
    expectKept(c.name, DdpSimSymbolFile::format(c.make()));
  }
}

// What the writer reads back is what it was given: the texts byte for byte, the numbers bit for
// bit.
// A text as it reads back from a file where each NUL was written as U+0001 instead.
std::string withoutNul(std::string text) {
  for (char &c : text)
    if (c == '\0') c = '\x01';
  return text;
}

std::string replacedAll(std::string text, const std::string &from, const std::string &to) {
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
  return text;
}

TEST(DdpSymbolFormat, ReadsBackTheTrickyValues) {
  for (const Case &c : cases()) {
    SCOPED_TRACE(c.name);
    const Symbol made = c.make();
    std::string text = DdpSimSymbolFile::format(made);
    if (text.find("\\u0000") != std::string::npos) {
      // A NUL is written as its escape, and refused where it stands when read: the library hands
      // its texts out as C strings. The rest reads back with the NULs as another control.
      try {
        DdpSimSymbolFile::parse(text, c.name);
        ADD_FAILURE() << "a text holding a NUL was read";
      } catch (const DdpSimError &error) {
        EXPECT_NE(std::string(error.what()).find("a NUL character at byte"), std::string::npos) << error.what();
      }
      text = replacedAll(text, "\\u0000", "\\u0001");
    }
    const Symbol back = DdpSimSymbolFile::parse(text, c.name);
    EXPECT_EQ(DdpSimSymbolFile::format(back), text);
    ASSERT_EQ(back.properties.size(), made.properties.size());
    for (std::size_t i = 0; i < made.properties.size(); ++i) {
      EXPECT_EQ(back.properties[i].name, withoutNul(made.properties[i].name));
      EXPECT_EQ(back.properties[i].value, withoutNul(made.properties[i].value));
      EXPECT_EQ(back.properties[i].attr.font, withoutNul(made.properties[i].attr.font));
      EXPECT_EQ(std::signbit(back.properties[i].attr.height),
                std::signbit(made.properties[i].attr.height));
      EXPECT_EQ(back.properties[i].attr.height, made.properties[i].attr.height);
    }
  }
}

// Every number is written as the JSON library dumps it, which is how the file has always written
// numbers: grid steps, integers up to 2^53, short decimals and arbitrary bit patterns, each more
// than once and in an order that makes the writer both find and replace numbers it knows.
TEST(DdpSymbolFormat, NumbersAreTheJsonLibrarysDigits) {
  std::vector<double> values;
  // Steps of 7/25 = 0.28, from -1200.0 up to 1199.88.
  for (int i = -30000; i <= 30000; i += 7) values.push_back(i / 25.0);
  // A fixed seed gives the same numbers on every run, so a failure can be repeated. It must not be
  // zero: the shifts and XORs below turn a zero state into zero for ever.
  std::uint64_t state = 0x2545f4914f6cdd1dull;
  const auto next = [&state] {
    state ^= state << 13;
    state ^= state >> 7;
    state ^= state << 17;
    return state;
  };
  for (int i = 0; i < 20000; ++i) {
    const std::uint64_t bits = next();
    double value;
    // Copying the bytes is the defined way to read 64 bits as a double; a pointer cast would break
    // the aliasing rules.
    std::memcpy(&value, &bits, sizeof value);
    // Random bits can spell an infinity or a NaN, which format() refuses, and one of them would
    // make the whole test throw.
    if (std::isfinite(value)) values.push_back(value);
    // Dropping 11 of the 64 bits leaves 53, so the conversion to double is exact.
    values.push_back(static_cast<double>(next() >> 11));  // integers below 2^53
    // The shift leaves 44 bits, so these are values with up to three decimals, at most
    // 17592186044.415.
    values.push_back(static_cast<double>(static_cast<std::int64_t>(next() >> 20)) / 1000.0);
    values.push_back(-static_cast<double>(next() % 1000000000000000ull));  // around 1e15
  }
  // Taken before the loop that appends, so that the repeats are drawn from the original values and
  // the loop has a fixed end.
  const std::size_t distinct = values.size();
  // Adds about a third as many repeats. The stride picks them out of order: i = 3 takes entry 3 *
  // 7919 = 23757, so a repeat seldom follows soon after its first use.
  for (std::size_t i = 0; i < distinct; i += 3) values.push_back(values[(i * 7919) % distinct]);

  Symbol s;
  Symbol::Element polyline = element(Symbol::ElementKind::Polyline);
  // The expected line is built by hand in the writer's own layout, spaces included, and only the
  // digits come from the JSON library. A change to the layout of a polyline has to be made here
  // too.
  std::string want = "{\"kind\": \"polyline\", \"points\": [";
  // Two values make a point, and the bound i + 1 drops the last value when their number is odd.
  for (std::size_t i = 0; i + 1 < values.size(); i += 2) {
    polyline.points.push_back(ddp__point{values[i], values[i + 1]});
    want += (i > 0 ? ", [" : "[") + nlohmann::json(values[i]).dump() + ", " +
            nlohmann::json(values[i + 1]).dump() + "]";
  }
  // The remaining fields are zero because the element keeps its defaults.
  want += "], \"aux\": 0, \"width\": 0, \"style\": 0, \"color\": 0}";
  s.items.push_back(graphics(polyline));
  const std::string text = DdpSimSymbolFile::format(s);
  const std::size_t at = text.find("{\"kind\": \"polyline\"");
  ASSERT_NE(at, std::string::npos);
  // The polyline stands on one line of the file, so the text up to the next line end is the whole
  // element. As the only element it has no comma after it, which the comparison relies on.
  const std::string got = text.substr(at, text.find('\n', at) - at);
  // Compared by hand because the strings hold tens of thousands of numbers; a failed EXPECT_EQ
  // would print them whole.
  if (got != want) {
    std::size_t i = 0;
    while (i < got.size() && i < want.size() && got[i] == want[i]) ++i;
    // Starts the excerpt 40 bytes before the difference: for i = 1000 it shows bytes 960 to 1039.
    // Near the start it begins at 0, as the unsigned subtraction would wrap round.
    const std::size_t from = i < 40 ? 0 : i - 40;
    FAIL() << "differs at byte " << i << ": wrote ..." << got.substr(from, 80)
           << "... the library dumps ..." << want.substr(from, 80);
  }
}

// Folds the status and the message into one string, so a single comparison checks both. A symbol
// that is accepted gives "written", which matches none of the expected messages, and an exception
// of another type passes through and fails the test.
std::string failure(const Symbol &symbol) {
  try {
    DdpSimSymbolFile::format(symbol);
  } catch (const DdpSimError &error) {
    return std::to_string(error.status()) + " " + error.what();
  }
  return "written";
}

TEST(DdpSymbolFormat, RefusesWhatCannotBeWrittenWithTheCause) {
  // The number message is complete, while the text message below is only a beginning, to which
  // each case adds the JSON library's own wording.
  const std::string number =
      std::to_string(kDdpSimCannotWrite) + " a coordinate or size is not a finite number";
  const std::string text = std::to_string(kDdpSimCannotWrite) + " a text cannot be written: ";
  struct Refused {
    const char *what;
    std::function<void(Symbol &)> spoil;
    std::string message;
  };
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  // The index in a message is that of the byte at which decoding fails, not the start of the
  // sequence. For the surrogate, x is byte 0, \xed is a valid lead at 1 and \xa0 is refused at 2.
  // A sequence cut off by the end of the text has no such byte, so its message names the last byte
  // instead.
  const std::vector<Refused> refused = {
      {"not a number in a point", [&](Symbol &s) { s.items[0].at.y = nan; }, number},
      {"infinite height", [&](Symbol &s) { s.properties[0].attr.height = -inf; }, number},
      {"infinite grid real", [&](Symbol &s) { s.gridReal1 = static_cast<float>(inf); }, number},
      {"stray byte", [](Symbol &s) { s.properties[0].value = "a\xff"; },
       text + "[json.exception.type_error.316] invalid UTF-8 byte at index 1: 0xFF"},
      {"cut sequence", [](Symbol &s) { s.items[0].handle = "\xe2\x82"; },
       text + "[json.exception.type_error.316] incomplete UTF-8 string; last byte: 0x82"},
      {"overlong slash", [](Symbol &s) { s.coordText = "\xc0\xaf"; },
       text + "[json.exception.type_error.316] invalid UTF-8 byte at index 0: 0xC0"},
      {"surrogate", [](Symbol &s) { s.registrationName = "x\xed\xa0\x80"; },
       text + "[json.exception.type_error.316] invalid UTF-8 byte at index 2: 0xA0"},
      {"past the last code point",
       [](Symbol &s) { s.properties[0].attr.font = "\xf4\x90\x80\x80"; },
       text + "[json.exception.type_error.316] invalid UTF-8 byte at index 1: 0x90"},
      {"lone continuation", [](Symbol &s) { s.properties[0].name = "\x80"; },
       text + "[json.exception.type_error.316] invalid UTF-8 byte at index 0: 0x80"},
      // A bad text early and a bad number late: the number is told.
      {"both",
       [&](Symbol &s) {
         // Sets both faults in one symbol; the expected message shows that the number takes
         // precedence over the text.
         s.coordText = "\xff";
         s.items[0].at.x = inf;
       },
       number},
  };
  for (const Refused &r : refused) {
    SCOPED_TRACE(r.what);
    // Built anew for each case, so one case's damage does not reach the next. Its first item is
    // the pin that the cases spoil through items[0].
    Symbol s = lists();
    // lists() gives the symbol itself no properties, and the cases that write to properties[0]
    // need one to be there.
    s.properties.push_back(property("COMP", "74X00"));
    r.spoil(s);
    EXPECT_EQ(failure(s), r.message);
  }
}

}  // namespace

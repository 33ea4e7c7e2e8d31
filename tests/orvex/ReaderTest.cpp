// The symbol reader over small components of the stand-in library: enumeration, record contents,
// status conversion and the capacities of the records.
#include <gtest/gtest.h>

#include <cstring>
#include <ostream>
#include <string>

#include "DdpSimTest.h"
#include "KxMessage.h"
#include "KxStatus.h"
#include "OrvexReader.h"
#include "ParserRecorder.h"
#include "ReaderScratch.h"

namespace {

using Rec = OrvexDatatype;

// The reader gives kinds as the vendor's integers; the tests name them.
constexpr int kindOf(Rec::RefType type) { return static_cast<int>(type); }
// Overloading on the two enum types means other enums do not compile here, while the result is a
// plain int that compares directly with what getDDPRefType and getSymbolGraphicsType return.
constexpr int kindOf(Rec::GraphicType type) { return static_cast<int>(type); }

// ORVEX_TEST_DATA has to expand to something std::string can be built from; the tests append
// "/order", "/walk" and so on to reach one component directory.
const std::string kComponents = std::string(ORVEX_TEST_DATA) + "/components";

// Takes the simulated library from the base fixture: the tests use its sim member to count library
// calls and to inject failures.
class ReaderTest : public DdpSimTest {};

// Turns the end of the list into the text "<null>", because building a std::string from a null
// pointer is undefined. It also copies the name, so the result does not depend on how long the
// reader keeps its buffer.
std::string nextName(OrvexReader &reader, KxStatus &status) {
  const char *name = reader.getNextSymbol(&status);
  return name != nullptr ? name : "<null>";
}

// Follows the listing through its end and a restart, checking by call counts when symbols are
// opened and quit.
TEST_F(ReaderTest, ListsOpensAndQuitsSymbolsInOrder) {
  KxString path((kComponents + "/order").c_str());
  OrvexReader reader(&path);
  ASSERT_TRUE(reader.isDDPInitialized());
  KxStatus status;
  ASSERT_TRUE(reader.initSymbolIter(&status));
  EXPECT_EQ(nextName(reader, status), "0_Z");
  EXPECT_EQ(sim.calls("ddp__quit_symbol"), 0);  // nothing open before the first
  EXPECT_EQ(nextName(reader, status), "1_Y");
  EXPECT_EQ(nextName(reader, status), "2_X");
  EXPECT_EQ(nextName(reader, status), "<null>");
  // Asking again past the end must stay at the end; the open count of 3 below shows that neither
  // extra call opened anything.
  EXPECT_EQ(nextName(reader, status), "<null>");
  EXPECT_EQ(sim.calls("ddp__open_symbol"), 3);
  // A symbol is quit when the scan moves on to another: 0_Z when 1_Y is opened, 1_Y when 2_X is
  // opened. Reaching the end does not quit 2_X, hence two quits for three opens.
  EXPECT_EQ(sim.calls("ddp__quit_symbol"), 2);

  // After the flush the same names come again without a new listing.
  EXPECT_TRUE(reader.flushSymbolIter(&status));
  EXPECT_EQ(nextName(reader, status), "0_Z");
  EXPECT_EQ(sim.calls("ddp__get_symbols_under_component"), 1);
  EXPECT_TRUE(status.isSuccess(1));
  // Running off the end of the list is normal and must leave no message behind.
  EXPECT_EQ(status.getMessageCount(), 0);
}

TEST_F(ReaderTest, EmptyAndMissingComponents) {
  KxStatus status;
  KxString empty((kComponents + "/empty").c_str());
  OrvexReader emptyReader(&empty);
  EXPECT_TRUE(emptyReader.initSymbolIter(&status));
  EXPECT_EQ(emptyReader.getNextSymbol(&status), nullptr);

  // A listing that fails is reported: a missing component is not one without symbols.
  KxString missing((kComponents + "/no-such-component").c_str());
  OrvexReader missingReader(&missing);
  // The same status object served the empty component above, so the single message counted below
  // also proves that the empty listing added none.
  EXPECT_FALSE(missingReader.initSymbolIter(&status));
  EXPECT_FALSE(status.isSuccess(1));
  EXPECT_EQ(status.getMessageCount(), 1);
}

// Walks one symbol from start to end in file order. The scans deliver a reference that tells the
// kind, and the get...Info calls take no reference: they describe the item the scan delivered
// last, so each read must come before the next step of its scan.
TEST_F(ReaderTest, RecordsCarryEveryFieldOfTheSymbol) {
  KxString path((kComponents + "/walk").c_str());
  OrvexReader reader(&path);
  KxStatus status;
  ASSERT_TRUE(reader.initSymbolIter(&status));
  ASSERT_EQ(nextName(reader, status), "body");
  ASSERT_TRUE(reader.initSymbolEntityIter(&status));

  const Rec::MgcDDPExtentT extent = reader.getSymbolExtent();
  EXPECT_EQ(extent.x1, -10.0);
  EXPECT_EQ(extent.y1, -20.0);
  EXPECT_EQ(extent.x2, 30.0);
  EXPECT_EQ(extent.y2, 40.0);
  EXPECT_EQ(reader.getSymbolOrigin().x, 5.0);
  EXPECT_EQ(reader.getSymbolOrigin().y, -5.0);

  const Rec::MgcDDPGridInfoT grid = reader.getSymbolGridInfo(&status);
  // The expected numbers here and below have exact binary forms, such as 1.5, 0.25 and 1.25, so
  // plain equality works without a tolerance, even for a float field.
  EXPECT_EQ(grid.gridReal1, 1.5f);
  EXPECT_EQ(grid.gridReal2, 2.5);
  EXPECT_EQ(grid.gridReal3, 3.5);
  EXPECT_EQ(grid.gridInt1, 1);
  EXPECT_EQ(grid.gridInt5, 5);
  const Rec::MgcDDPCoordInfoT coord = reader.getSymbolCoordInfo(&status);
  EXPECT_STREQ(coord.coordText, "inch");
  EXPECT_EQ(coord.coordValue, 0.5);
  EXPECT_EQ(coord.unitsPerGrid, 10.0);

  ASSERT_TRUE(reader.initSymbolPropIter(&status));
  ASSERT_NE(reader.getNextSymbolPropRef(&status), nullptr);
  const Rec::MgcDDPPropertyInfo comp = reader.getSymbolPropInfo(&status);
  EXPECT_STREQ(comp.name, "COMP");
  EXPECT_STREQ(comp.value, "74X00");
  EXPECT_EQ(comp.propCode, 7);
  EXPECT_EQ(comp.rotation, 1);
  EXPECT_EQ(comp.justification, 4);
  EXPECT_EQ(comp.charHeight, 1.25);
  EXPECT_EQ(comp.x, 2.0);
  EXPECT_EQ(comp.y, 3.0);
  EXPECT_STREQ(comp.fontName, "stroke");
  EXPECT_EQ(comp.extent[0], 1.0);
  EXPECT_EQ(comp.extent[3], 4.0);
  EXPECT_EQ(comp.color, 5);
  EXPECT_EQ(comp.mirrored, 1);
  EXPECT_EQ(comp.attrFlag, 9);
  EXPECT_EQ(comp.hidden, 1);
  EXPECT_EQ(comp.propFlag1, 11);
  EXPECT_EQ(comp.fixed, 2);
  EXPECT_EQ(comp.propFlag2, 12);

  // Items: P1, P2, an item of type 7, then the two graphics holders.
  Rec::MgcDDPReference *item = reader.getNextSymbolEntityRef(&status);
  ASSERT_NE(item, nullptr);
  ASSERT_EQ(reader.getDDPRefType(*item), kindOf(Rec::RefType::Pin));
  const Rec::MgcDDPPinInfo pin = reader.getPinInfo(&status);
  EXPECT_STREQ(pin.handle, "P1");
  EXPECT_EQ(pin.x, 0.0);
  EXPECT_EQ(pin.y, 10.0);
  // The pin's own property scan runs inside the item scan and must not disturb it: the item scan
  // goes on with P2 afterwards.
  ASSERT_TRUE(reader.initPinPropIter(&status));
  // Both scans deliver the address of the one reference record.
  EXPECT_EQ(reader.getNextPinPropRef(&status), item);
  EXPECT_STREQ(reader.getPinPropInfo(&status).value, "A");

  // P2 is stepped over without being read, which shows that an item's details need not be fetched
  // before moving on.
  ASSERT_NE(reader.getNextSymbolEntityRef(&status), nullptr);
  item = reader.getNextSymbolEntityRef(&status);
  ASSERT_NE(item, nullptr);
  // A kind neither a pin nor graphics: passed on as the vendor gave it.
  EXPECT_EQ(reader.getDDPRefType(*item), 7);
  item = reader.getNextSymbolEntityRef(&status);
  ASSERT_NE(item, nullptr);
  ASSERT_EQ(reader.getDDPRefType(*item), kindOf(Rec::RefType::Graphics));
  // A graphics holder is one item of the outer scan; its elements come from this inner scan, which
  // has to be started again for each holder.
  ASSERT_TRUE(reader.initSymbolGraphicsIter(&status));

  Rec::MgcDDPGfxReference *graphic = reader.getNextSymbolGraphicsRef(&status);
  ASSERT_NE(graphic, nullptr);
  ASSERT_EQ(reader.getSymbolGraphicsType(*graphic), kindOf(Rec::GraphicType::Arc));
  const Rec::MgcDDPArcInfo arc = reader.getArcInfo(&status);
  EXPECT_EQ(arc.x1, 1.0);
  EXPECT_EQ(arc.y3, 6.0);
  EXPECT_EQ(arc.centerX, 7.0);
  EXPECT_EQ(arc.centerY, 8.0);
  // Line style, width and colour are not part of the arc, line or polyline record. They are
  // fetched separately and belong to the graphic just read, so this call follows getArcInfo.
  EXPECT_EQ(reader.getAttributes().lineStyle, 2);

  ASSERT_EQ(reader.getSymbolGraphicsType(*reader.getNextSymbolGraphicsRef(&status)),
            kindOf(Rec::GraphicType::Line));
  Rec::MgcDDPLocationT from{};
  Rec::MgcDDPLocationT to{};
  // Both end points come back through the two location arguments, which start zeroed so that a
  // value left unfilled would show up in the check of to.x.
  reader.getLineInfo(&status, from, to);
  EXPECT_EQ(to.x, 10.0);
  EXPECT_EQ(reader.getAttributes().lineWidth, 2);
  EXPECT_EQ(reader.getAttributes().color, 4);

  ASSERT_EQ(reader.getSymbolGraphicsType(*reader.getNextSymbolGraphicsRef(&status)),
            kindOf(Rec::GraphicType::PolyLine));
  const Rec::MgcDDPPointInfo polyline = reader.getPolyLineInfo(&status);
  EXPECT_EQ(polyline.numPoints, 3);
  EXPECT_EQ(polyline.auxValue, 42);
  EXPECT_EQ(polyline.points[1].x, 1.0);
  EXPECT_EQ(polyline.points[2].y, 0.0);
  EXPECT_EQ(reader.getAttributes().lineStyle, 5);

  // A graphic of a kind the reader does not know: passed on as the vendor gave it.
  ASSERT_EQ(reader.getSymbolGraphicsType(*reader.getNextSymbolGraphicsRef(&status)), 109);
  // The graphic of kind 109 was not read, and the scan still moves on to the polygon after it.
  ASSERT_EQ(reader.getSymbolGraphicsType(*reader.getNextSymbolGraphicsRef(&status)),
            kindOf(Rec::GraphicType::Polygon));
  const Rec::MgcDDPPointInfo polygon = reader.getPolygonInfo(&status);
  EXPECT_EQ(polygon.numPoints, 3);
  EXPECT_EQ(polygon.auxValue, 7);
  // Closed shapes have their own attribute record with the two extra fill values, read here after
  // the polygon's points.
  const Rec::MgcDDPPolygonInfo closed = reader.getPolygonAttributes();
  EXPECT_EQ(closed.lineStyle, 999);
  EXPECT_EQ(closed.polyAttr1, 21);
  EXPECT_EQ(closed.polyAttr2, 22);
  // Null ends the inner scan for this holder only; the outer scan continues below with the second
  // holder.
  EXPECT_EQ(reader.getNextSymbolGraphicsRef(&status), nullptr);

  item = reader.getNextSymbolEntityRef(&status);
  ASSERT_NE(item, nullptr);
  ASSERT_EQ(reader.getDDPRefType(*item), kindOf(Rec::RefType::Graphics));
  ASSERT_TRUE(reader.initSymbolGraphicsIter(&status));
  ASSERT_EQ(reader.getSymbolGraphicsType(*reader.getNextSymbolGraphicsRef(&status)),
            kindOf(Rec::GraphicType::Rectangle));
  // Unlike the polygon and the circle, the rectangle brings its style, colour and fill values in
  // its own record, so no separate attribute call is needed.
  const Rec::MgcDDPRectInfo rect = reader.getRectangleInfo(&status);
  EXPECT_EQ(rect.lineStyle, 1);
  EXPECT_EQ(rect.color, 7);
  EXPECT_EQ(rect.polyAttr2, 32);
  EXPECT_EQ(rect.x1, 1.0);
  EXPECT_EQ(rect.y2, 4.0);

  ASSERT_EQ(reader.getSymbolGraphicsType(*reader.getNextSymbolGraphicsRef(&status)),
            kindOf(Rec::GraphicType::Text));
  const Rec::MgcDDPTextInfo text = reader.getTextInfo(&status);
  EXPECT_STREQ(text.text, "&");
  EXPECT_EQ(text.rotation, 2);
  EXPECT_EQ(text.justification, 8);
  EXPECT_EQ(text.charHeight, 2.0);
  EXPECT_EQ(text.x, 6.0);
  EXPECT_STREQ(text.fontName, "std");
  EXPECT_EQ(text.extent[2], 7.0);
  EXPECT_EQ(text.attrFlag, 3);

  ASSERT_EQ(reader.getSymbolGraphicsType(*reader.getNextSymbolGraphicsRef(&status)),
            kindOf(Rec::GraphicType::Dot));
  Rec::MgcDDPDotInfoT dot{};
  // The position is the return value, while style and radius go into the second argument.
  const Rec::MgcDDPLocationT at = reader.getDotInfo(&status, dot);
  EXPECT_EQ(at.x, 9.0);
  EXPECT_EQ(dot.style, 1);
  EXPECT_EQ(dot.radius, 0.25);
  EXPECT_EQ(dot.dotsOnRips, 1);

  ASSERT_EQ(reader.getSymbolGraphicsType(*reader.getNextSymbolGraphicsRef(&status)),
            kindOf(Rec::GraphicType::Circle));
  const Rec::MgcDDPCircleInfo circle = reader.getCircleInfo(&status);
  EXPECT_EQ(circle.centerX, 15.0);
  EXPECT_EQ(circle.radius, 2.5);
  // The circle shares the attribute call with the polygon, so 41 rather than the polygon's 21
  // shows that the record was refreshed.
  EXPECT_EQ(reader.getPolygonAttributes().polyAttr1, 41);
  EXPECT_EQ(reader.getPolygonAttributes().lineStyle, 3);

  // Covers the whole walk: neither the item of type 7 nor the graphic of kind 109 may have turned
  // the status into a failure.
  EXPECT_TRUE(status.isSuccess(1)) << status.getMessageText().c_str();
}

// One status code for the simulated library to return, and whether the reader is expected to turn
// it into a message.
struct StatusCase {
  int injected;
  bool reported;
};

// Googletest finds this by argument-dependent lookup, so it must stay in the namespace of
// StatusCase. It makes a failing case show its code in hex, such as 79500181, instead of the raw
// bytes of the struct.
void PrintTo(const StatusCase &c, std::ostream *os) { *os << std::hex << c.injected; }

class ReaderStatusTest : public ReaderTest, public ::testing::WithParamInterface<StatusCase> {};

TEST_P(ReaderStatusTest, DdpStatusBecomesMessage376) {
  KxString path((kComponents + "/walk").c_str());
  OrvexReader reader(&path);
  KxStatus status;
  ASSERT_TRUE(reader.initSymbolIter(&status));
  ASSERT_NE(reader.getNextSymbol(&status), nullptr);
  // Armed after the symbol is open, right before the one call it concerns.
  sim.fail("ddp__get_grid_info", GetParam().injected, 1);
  // The returned record is ignored, as the status alone is under test.
  reader.getSymbolGridInfo(&status);
  if (!GetParam().reported) {
    EXPECT_TRUE(status.isSuccess(1));
    EXPECT_EQ(status.getMessageCount(), 0);
    return;
  }
  EXPECT_FALSE(status.isSuccess(1));
  ASSERT_EQ(status.getMessageCount(), 1);
  const KxMessage *message = status.getMessage(0);
  EXPECT_EQ(message->getGroup(), "qlx");
  EXPECT_EQ(message->getNumber(), "376");
  // The whole text travels in argument 0; the remaining arguments are null rather than empty
  // strings.
  ASSERT_NE(message->getArg(0), nullptr);
  EXPECT_EQ(message->getArg(1), nullptr);
  EXPECT_EQ(message->getArg(2), nullptr);
  const std::string text = message->getArg(0)->c_str();
  // Ample room: the fixed text and eight hex digits make 53 characters plus the terminator.
  char prefix[80];
  std::snprintf(prefix, sizeof prefix, "ERROR Bad status %x from ddp__get_grid_info :: ",
                static_cast<unsigned int>(GetParam().injected));
  // Searching backwards from position 0 can match only at the start, so this is a starts-with
  // test.
  EXPECT_EQ(text.rfind(prefix, 0), 0u) << text;
  // The extra 1 stands for the closing newline, so a message of just the prefix and a newline
  // would fail.
  EXPECT_GT(text.size(), std::strlen(prefix) + 1) << "the library's own text follows";
  EXPECT_EQ(text.back(), '\n');
}

// The first code must pass silently; the very next value and a higher one must both be reported.
INSTANTIATE_TEST_SUITE_P(Codes, ReaderStatusTest,
                         ::testing::Values(StatusCase{0x79500180, false},
                                           StatusCase{0x79500181, true},
                                           StatusCase{0x795001ff, true}));

// Puts texts at, just over and far over the limit: a name of 1023 characters, a text of 1024, and
// a value and font of 100000.
TEST_F(ReaderTest, TextsAreCutTo1023Characters) {
  const std::string dir = reader_scratch::freshDir("long-texts");
  const std::string value(100000, 'v');
  const std::string name(1023, 'n');
  const std::string text(1024, 't');
  // The strings are pasted into the JSON unescaped, which works because they consist of plain
  // letters.
  reader_scratch::writeFile(
      dir + "/long.sym.json",
      reader_scratch::symbolFile(
          "{ \"graphics\": { \"elements\": [ { \"kind\": \"text\", \"text\": \"" + text +
              "\", \"font\": \"" + value + "\" } ] } }",
          "{ \"name\": \"" + name + "\", \"value\": \"" + value + "\" }"));
  KxString path(dir.c_str());
  OrvexReader reader(&path);
  KxStatus status;
  ASSERT_TRUE(reader.initSymbolIter(&status));
  ASSERT_NE(reader.getNextSymbol(&status), nullptr);
  reader.initSymbolEntityIter(&status);
  ASSERT_TRUE(reader.initSymbolPropIter(&status));
  ASSERT_NE(reader.getNextSymbolPropRef(&status), nullptr);
  const Rec::MgcDDPPropertyInfo property = reader.getSymbolPropInfo(&status);
  // Building the string stops at the terminator, so equality also proves that the full-length name
  // is terminated in the right place.
  EXPECT_EQ(std::string(property.name), name);  // 1023 fits
  EXPECT_EQ(std::string(property.value), value.substr(0, 1023));

  ASSERT_NE(reader.getNextSymbolEntityRef(&status), nullptr);
  ASSERT_TRUE(reader.initSymbolGraphicsIter(&status));
  ASSERT_NE(reader.getNextSymbolGraphicsRef(&status), nullptr);
  const Rec::MgcDDPTextInfo info = reader.getTextInfo(&status);
  EXPECT_EQ(std::string(info.text), text.substr(0, 1023));
  EXPECT_EQ(std::string(info.fontName), value.substr(0, 1023));
  // Cutting is a warning: the status still counts as success although it holds messages.
  EXPECT_TRUE(status.isSuccess(1));
  // The value and the text are cut with a warning each; the font is read where there is no status.
  ASSERT_EQ(status.getMessageCount(), 2);
  for (int i = 0; i < 2; ++i) EXPECT_EQ(status.getMessage(i)->getNumber(), "383");
}

// Tests both sides of the limit with real files, s0 to s4999 first and then one more.
TEST_F(ReaderTest, MoreThan5000SymbolsCannotBeListed) {
  const std::string dir = reader_scratch::freshDir("many-symbols");
  // A symbol without items or properties is enough, since only the number of files matters.
  const std::string symbol = reader_scratch::symbolFile("");
  for (int i = 0; i < 5000; ++i) {
    reader_scratch::writeFile(dir + "/s" + std::to_string(i) + ".sym.json", symbol);
  }
  KxString path(dir.c_str());
  {
    // 5000 fit: every one is listed and opened.
    OrvexReader reader(&path);
    KxStatus status;
    ASSERT_TRUE(reader.initSymbolIter(&status));
    int listed = 0;
    while (reader.getNextSymbol(&status) != nullptr) ++listed;
    EXPECT_EQ(listed, 5000);
    EXPECT_TRUE(status.isSuccess(1));
  }
  // Names count from zero, so s5000 is the 5001st symbol.
  reader_scratch::writeFile(dir + "/s5000.sym.json", symbol);
  OrvexReader reader(&path);
  KxStatus status;
  // Over the limit the listing is refused as a whole instead of being shortened to the first 5000.
  EXPECT_FALSE(reader.initSymbolIter(&status));
  EXPECT_EQ(status.getMessageCount(), 1) << "the refused listing is reported";

  ParserRecorder parser(dir, "many");
  KxStatus parserStatus;
  parser.read(&parserStatus);
  EXPECT_FALSE(parserStatus.isSuccess(1));
  // Comparing the entire log shows that the parser announced the cell and then delivered nothing
  // more, not even a partial set of symbols.
  EXPECT_EQ(parser.log, (std::vector<std::string>{"cell many"}));
}

}  // namespace

// The export of host cells through OrvexWriterVisitor on the stand-ins: units and anchors,
// skipped symbols, names and registration, pins and pin types, the map file, refusals, and a
// failure in the middle of an export.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DdpSimControls.h"
#include "DdpSimTest.h"
#include "KxArrayOb.h"
#include "KxMessage.h"
#include "KxStatus.h"
#include "TqGraphic.h"
#include "TqLibDMPI.h"
#include "TqPoint2D.h"
#include "TqPortBundled.h"
#include "TqPortReference.h"
#include "WriterTestSupport.h"

namespace {

using namespace writer_support;

using test_support::messagesWithArgs;

class ExportTest : public DdpSimTest {
 protected:
  void SetUp() override {
    DdpSimTest::SetUp();
    ASSERT_EQ(TqGraphic::getGridSize(), 25);
  }

  TqLibDMPI dmpi;
  // Members are constructed in declaration order, so dmpi has to stay above host, which receives
  // it here.
  HostBuilder host{dmpi};
};

// Host units over the grid step of 25; the upper two justification rows of symbol properties and
// texts are raised by their height (or half of it), pin properties stay where they are.
TEST_F(ExportTest, CoordinatesAreHostUnitsOverTheGridAndTextsGetTheirAnchorBack) {
  host.cell("c");
  host.symbol("sym_1");
  // Divided by 25, the line runs from (2, 4) to (6, 4).
  host.line(50, 100, 150, 100);
  // The three texts share one place and a height of 75, which is 3 grid steps, so only the
  // justification moves them: 6 stays at y 4, 0 rises by 3 to 7, and 4 rises by 1.5 to 5.5.
  host.text("bottom", 50, 100, 75, 6);
  host.text("top", 50, 100, 75, 0);
  host.text("middle", 50, 100, 75, 4);
  // At y 50 and height 25, COMP in the top row goes from 2 to 3, while REF in the bottom row stays
  // at 2.
  host.symbolDisplayProperty("COMP", "74X00", 0, 50, 25, 1);
  host.symbolDisplayProperty("REF", "U?", 0, 50, 25, 7);
  host.port("A", 100, 50, "INPUT");
  host.portProperty("X", "1");
  const std::string out = scratchDir("units");
  KxStatus status;
  runExport(dmpi, out, "c", "c", status);
  ASSERT_TRUE(status.isSuccess(1)) << status.getMessageText().c_str();

  const json symbol = readJson(out + "/c/sym_1.sym.json");
  const json &items = symbol["items"];
  // One line, three texts and one pin, in the order they were added; the indexes below depend on
  // it.
  ASSERT_EQ(items.size(), 5u);
  EXPECT_EQ(items[0]["graphics"]["elements"][0]["points"], json::parse("[[2, 4], [6, 4]]"));
  const double expectedY[] = {4.0, 7.0, 5.5};
  for (int i = 0; i < 3; ++i) {
    const json &text = items[1 + i]["graphics"]["elements"][0];
    EXPECT_EQ(text["height"], 3.0) << text.dump();
    EXPECT_EQ(text["at"], json::array({2.0, expectedY[i]})) << text.dump();
  }
  // Symbol properties sit on the line, the last one drawn.
  const json &props = items[0]["graphics"]["properties"];
  EXPECT_EQ(propertyNamed(props, "COMP")["at"], json::parse("[0, 3]"));
  EXPECT_EQ(propertyNamed(props, "REF")["at"], json::parse("[0, 2]"));
  EXPECT_EQ(propertyNamed(props, "COMP")["height"], 1.0);

  const json &pin = items[4]["pin"];
  EXPECT_EQ(pin["at"], json::parse("[4, 2]"));
  const json name = propertyNamed(pin["properties"], "PIN");
  // The pin name is placed in absolute coordinates, 0.2 and 0.08 from the pin at (4, 2). The
  // position of X does not include the pin's own.
  EXPECT_EQ(name["at"], json::parse("[4.2, 2.08]"));
  EXPECT_EQ(name["height"], 0.8);
  EXPECT_EQ(propertyNamed(pin["properties"], "X")["at"], json::parse("[0.04, 0.08]"));
  EXPECT_EQ(symbol["origin"], json::parse("[0, 0]"));
  EXPECT_EQ(symbol["coord"]["units_per_grid"], 1.0);
}

TEST_F(ExportTest, CommentAndFixedSizeSymbolsAreSkippedAndNamesComeFromTheVendorName) {
  host.cell("c");
  host.symbol("sym_1");
  host.symbolProperty("COMMENT_BODY", "true");
  host.symbol("sym_2");
  host.symbolProperty("BODY_TYPE", "Comment");
  host.symbol("sym_3");
  host.symbolProperty("HAS_FIXED_SIZE", "");
  host.symbol("sym_4");
  host.symbolProperty("KTR_MENTOR_SYM_NAME", "");
  host.symbolProperty("P", "on the symbol");
  host.symbol("sym_5");
  host.line(0, 0, 25, 0);
  host.symbolProperty("KTR_MENTOR_SYM_NAME", "nand");
  host.symbolProperty("KTR_MENTOR_SYM_XLATE_X", "-25");
  host.symbolProperty("KTR_MENTOR_SYM_XLATE_Y", "0");
  host.symbolProperty("KTR_MENTOR_SYM_ORIGX", "3");
  host.symbolProperty("KTR_MENTOR_SYM_ORIGY", "4");
  host.symbolProperty("COMMENT_BODY", "FALSE");
  const std::string out = scratchDir("skipped");
  KxStatus status;
  runExport(dmpi, out, "c", "no such part", status);
  ASSERT_TRUE(status.isSuccess(1)) << status.getMessageText().c_str();
  // Each symbol left out is named, with why; without a map file no line went with it.
  EXPECT_EQ(messagesWithArgs(status),
            (std::vector<std::string>{"405 sym_1|it is a comment body (COMMENT_BODY TRUE)|0",
                                      "405 sym_2|it is a comment body (BODY_TYPE COMMENT)|0",
                                      "405 sym_3|it has the property HAS_FIXED_SIZE|0"}));

  EXPECT_EQ(namesIn(out + "/c"), (std::vector<std::string>{"nand.sym.json", "sym_4.sym.json"}));
  const json plain = readJson(out + "/c/sym_4.sym.json");
  // Without lines the symbol keeps its property itself; KTR_MENTOR_SYM_NAME is never copied.
  ASSERT_EQ(plain["properties"].size(), 1u);
  EXPECT_EQ(plain["properties"][0]["name"], "P");
  // No part: no map file, no registration name, every symbol starts a run.
  EXPECT_EQ(plain["registration"], json::parse(R"({"name": "", "flag": 1})"));

  const json nand = readJson(out + "/c/nand.sym.json");
  std::vector<std::string> names;
  for (const json &p : nand["items"][0]["graphics"]["properties"]) names.push_back(p["name"]);
  EXPECT_EQ(names, (std::vector<std::string>{"KTR_MENTOR_SYM_ORIGX", "KTR_MENTOR_SYM_ORIGY",
                                             "COMMENT_BODY"}));
  EXPECT_EQ(nand["registration"]["flag"], 1);
}

// A symbol left out with mapped pins: the map file names none of its ports, so the export
// imports again; a function of only its ports gets no SYMBOL line, one shared with a written
// symbol keeps that symbol's lines.
TEST_F(ExportTest, ALeftOutSymbolTakesTheMapLinesOfItsPortsWithIt) {
  host.cell("c");
  host.symbol("sym_1");
  host.symbolProperty("KTR_MENTOR_SYM_NAME", "body");
  host.port("A", 0, 0, "INPUT");
  host.symbol("sym_2");
  host.symbolProperty("KTR_MENTOR_SYM_NAME", "frame");
  host.symbolProperty("HAS_FIXED_SIZE", "1");
  host.port("F", 0, 0, "INPUT");
  host.port("G<0..1>", 0, 25, "INPUT");
  host.part("c");
  host.portMap(0, "A", "1");
  host.portMap(1, "F", "2");
  host.portMap(1, "G<1>", "3");
  host.portMap(2, "A", "4");
  host.portMap(2, "G<0..1>", "5");
  host.global("VCC", "6");
  const std::string out = scratchDir("leftout");
  KxStatus status;
  runExport(dmpi, out, "c", "c", status);
  ASSERT_TRUE(status.isSuccess(1)) << status.getMessageText().c_str();
  EXPECT_EQ(messagesWithArgs(status),
            std::vector<std::string>{"405 frame (sym_2)|it has the property HAS_FIXED_SIZE|3"});
  EXPECT_EQ(namesIn(out + "/c"), (std::vector<std::string>{"body.sym.json", "c.map"}));
  EXPECT_EQ(readFile(out + "/c/c.map"),
            "SYMBOL 1 0\n"
            " PIN \"A\" \"1\"\n"
            "SYMBOL 3 0\n"
            " PIN \"A\" \"4\"\n"
            "POWER \"VCC\" \"6\"\n");

  TqLibDMPI again;
  KxStatus imported;
  runImport(again, out + "/c", "c", "LIB", imported);
  EXPECT_TRUE(imported.isSuccess(1)) << imported.getMessageText().c_str();
  EXPECT_TRUE(again.getStatus()->isSuccess(1)) << again.getStatus()->getMessageText().c_str();
}

// A text's mirroring is the host's to keep: it is written as the host holds it.
TEST_F(ExportTest, ATextIsWrittenMirroredAsTheHostHoldsIt) {
  host.cell("c");
  host.symbol("sym_1");
  for (bool mirrored : {true, false}) {
    dmpi.addText(mirrored ? "mirrored" : "plain", 0, 0, 0, 0, 25, 25, 0.0, 25, -1, 0, 6, 4, nullptr,
                 mirrored, nullptr);
  }
  const std::string out = scratchDir("mirrored");
  KxStatus status;
  runExport(dmpi, out, "c", "c", status);
  ASSERT_TRUE(status.isSuccess(1)) << status.getMessageText().c_str();
  const json items = readJson(out + "/c/sym_1.sym.json")["items"];
  ASSERT_EQ(items.size(), 2u);
  EXPECT_EQ(items[0]["graphics"]["elements"][0]["mirrored"], 1);
  EXPECT_EQ(items[1]["graphics"]["elements"][0].value("mirrored", 0), 0);
}

TEST(ExportPinNames, ScalarAndBusNamesAreRewrittenForTheVendor) {
  struct Case {
    const char *host;
    bool bus;
    const char *vendor;
  };
  const Case cases[] = {
      {"A<3>", false, "A(3)"},        {"RESET_N", false, "_RESET"}, {"~CS", false, "_CS"},
      {"A..B", false, "A..B"},        {"DATA<0..15>", true, "DATA(0:15)"},
      {"EN_N", true, "_EN"},          {"~EN", true, "_EN"},  // the host's mark, as on scalars
      // Blanks and "/" are the vendor's too: what the import made of them comes back.
      {"X Y/Z", false, "X Y/Z"},      {"A B/C<0..1>", true, "A B/C(0:1)"},
  };
  for (const Case &c : cases) {
    KxString name;
    if (c.bus) {
      TqPortBundled port(c.host);
      name = OrvexWriterVisitor::getBusPinName(port);
    } else {
      TqPortReference port(c.host);
      name = OrvexWriterVisitor::getScalarPinName(port);
    }
    EXPECT_STREQ(name.c_str(), c.vendor) << c.host;
  }
}

TEST(ExportPinTypes, TableGivesVendorAndHostTexts) {
  const char *mentor = nullptr;
  const char *hostType = nullptr;
  ASSERT_TRUE(OrvexWriterVisitor::getPinTypeRow(3, mentor, hostType));
  EXPECT_STREQ(mentor, "IXO");
  EXPECT_STREQ(hostType, "BIDIR");
  // Different rows may hold the same texts: 14 repeats those of 3. The vendor text alone does not
  // tell the host type either, since row 10 is IN for a POWER pin.
  ASSERT_TRUE(OrvexWriterVisitor::getPinTypeRow(14, mentor, hostType));
  EXPECT_STREQ(mentor, "IXO");
  EXPECT_STREQ(hostType, "BIDIR");
  ASSERT_TRUE(OrvexWriterVisitor::getPinTypeRow(10, mentor, hostType));
  EXPECT_STREQ(mentor, "IN");
  EXPECT_STREQ(hostType, "POWER");
  // Numbers outside the table are reported by the return value; a pin with such a type is still
  // exported, as ODD shows in the next test.
  EXPECT_FALSE(OrvexWriterVisitor::getPinTypeRow(15, mentor, hostType));
  EXPECT_FALSE(OrvexWriterVisitor::getPinTypeRow(-1, mentor, hostType));
}

TEST_F(ExportTest, PinsCarryNameOwnPropertiesAndPinTypes) {
  host.cell("c");
  host.symbol("sym_1");
  host.port("BI", 0, 0, "BIDIR");
  host.port("PASS", 25, 0, "PASSIVE");
  TqPort *odd = host.port("ODD", 50, 0, "INPUT");
  host.portProperty("X", "1");
  // Type 15 has no row in the table, so this pin gets neither PINTYPE nor KTR_MENTOR_SYM_PORT_TYPE
  // and keeps just its name and X.
  odd->setPinType(15);
  TqPort *imported = host.port("RESET_N", 75, 0, "INPUT", 3);
  // This pin already carries the three properties that the export generates, as a pin from an
  // import would.
  host.portProperty("PIN", "_RESET");
  host.portProperty("KTR_MENTOR_SYM_PORT_TYPE", "FOO");
  host.portProperty("PINTYPE", "IN");
  ASSERT_NE(imported, nullptr);
  host.port("D<0..3>", 100, 0, "OUTPUT", 3);
  const std::string out = scratchDir("pins");
  KxStatus status;
  runExport(dmpi, out, "c", "c", status);
  ASSERT_TRUE(status.isSuccess(1)) << status.getMessageText().c_str();

  const json symbol = readJson(out + "/c/sym_1.sym.json");
  const json &items = symbol["items"];
  ASSERT_EQ(items.size(), 5u);
  auto pinProps = [&](int i) { return items[i]["pin"]["properties"]; };
  auto names = [](const json &props) {
    std::vector<std::string> list;
    for (const json &p : props) list.push_back(p["name"].get<std::string>() + "=" + p["value"].get<std::string>());
    return list;
  };
  EXPECT_EQ(names(pinProps(0)), (std::vector<std::string>{"PIN=BI", "PINTYPE=IXO",
                                                          "KTR_MENTOR_SYM_PORT_TYPE=BIDIR"}));
  // A PASSIVE port is written with the same pair as a BIDIR one.
  EXPECT_EQ(names(pinProps(1)), (std::vector<std::string>{"PIN=PASS", "PINTYPE=IXO",
                                                          "KTR_MENTOR_SYM_PORT_TYPE=BIDIR"}));
  EXPECT_EQ(names(pinProps(2)), (std::vector<std::string>{"PIN=ODD", "X=1"}));
  // Each property appears once, in the order the pin held them. The stale "FOO" is replaced by the
  // port's own type, INPUT.
  EXPECT_EQ(names(pinProps(3)),
            (std::vector<std::string>{"PIN=_RESET", "KTR_MENTOR_SYM_PORT_TYPE=INPUT", "PINTYPE=IN"}));
  EXPECT_EQ(names(pinProps(4)), (std::vector<std::string>{"PIN=D(0:3)", "PINTYPE=OUT",
                                                          "KTR_MENTOR_SYM_PORT_TYPE=OUTPUT"}));

  // Kept by value, because pinProps returns a copy of the array that is gone at the end of the
  // statement.
  const json pin = propertyNamed(pinProps(0), "PIN");
  // The pin name is visible, while the generated type properties checked below are hidden.
  EXPECT_EQ(pin["hidden"], 0);
  EXPECT_EQ(pin["fixed"], 2);
  EXPECT_EQ(pin["text_flag"], 1);
  EXPECT_EQ(pin["font"], "ARIEL");
  for (const char *generated : {"PINTYPE", "KTR_MENTOR_SYM_PORT_TYPE"}) {
    const json scalar = propertyNamed(pinProps(3), generated);
    EXPECT_EQ(scalar["hidden"], 1) << generated;
    EXPECT_EQ(scalar["fixed"], 1) << generated;
    EXPECT_EQ(scalar["text_flag"], 0) << generated;
    // The generated properties have justification 2 on a scalar pin and 3 on a bus pin, although
    // both ports were created with the same last argument.
    EXPECT_EQ(scalar["justification"], 2) << generated;
    EXPECT_EQ(propertyNamed(pinProps(4), generated)["justification"], 3) << generated;
  }
}

// The map file: SYMBOL and PIN lines per function, groups, buses, low-asserted names, then the
// global pins once; registration names by function group.
TEST_F(ExportTest, MapFileAndRegistrationFollowThePart) {
  host.cell("A/B");
  host.symbol("sym_1");
  host.line(0, 0, 25, 0);
  host.port("A", 0, 0, "INPUT");
  host.port("RESET_N", 0, 25, "INPUT");
  host.symbol("sym_2");
  host.port("D<0..7>", 0, 0, "INPUT");
  host.port("B", 0, 25, "INPUT");
  host.symbol("sym_3");
  host.part("P/Q");
  host.portMap(0, "A", "1", "1");
  host.portMap(0, "RESET_N", "2", "2x");
  host.portMap(1, "A", "4", "x");
  host.portMap(2, "D<0..7>", "12");
  host.portMap(2, "B", "13");
  host.global("VCC", "14");
  host.global("GND", "7");
  host.global("$NC", "9");

  const std::string out = scratchDir("map");
  KxStatus status;
  KxString outputDir(out.c_str()), library("LIB"), cell("A/B"), part("P/Q");
  OrvexWriterVisitor visitor(&outputDir, &library, &cell, &part, &dmpi, &status);
  const std::string expected =
      "SYMBOL 1 0\n"
      " PIN \"A\" \"1\" 1\n"
      " PIN \"_RESET\" \"2\" 2\n"
      "SYMBOL 2 0\n"
      " PIN \"A\" \"4\" 0\n"
      "SYMBOL 3 0\n"
      " PIN \"D(0:7)\" \"12\"\n"
      " PIN \"B\" \"13\"\n"
      "POWER \"VCC\" \"14\"\n"
      "POWER \"GND\" \"7\"\n"
      "NC NC \"9\"\n";
  // A second write gives the same file, not every global pin twice.
  for (int round = 0; round < 2; ++round) {
    visitor.write(&status);
    ASSERT_TRUE(status.isSuccess(1)) << status.getMessageText().c_str();
    EXPECT_EQ(readFile(out + "/A_B/P_Q.map"), expected) << "write " << round + 1;
    // Pin groups the file cannot hold as they stand are said once a file, by the first.
    EXPECT_EQ(messagesWithArgs(status).size(), static_cast<std::size_t>(round + 1));
    EXPECT_EQ(messagesWithArgs(status).back(), "411 " + out + "/A_B/P_Q.map|2x|RESET_N");
  }
  EXPECT_EQ(namesIn(out), std::vector<std::string>{"A_B"});
  EXPECT_EQ(namesIn(out + "/A_B"), (std::vector<std::string>{"P_Q.map", "sym_1.sym.json",
                                                             "sym_2.sym.json", "sym_3.sym.json"}));
  EXPECT_EQ(readJson(out + "/A_B/sym_1.sym.json")["registration"],
            json::parse(R"({"name": "1[2]", "flag": 1})"));
  EXPECT_EQ(readJson(out + "/A_B/sym_2.sym.json")["registration"],
            json::parse(R"({"name": "2[1]", "flag": 1})"));
  EXPECT_EQ(readJson(out + "/A_B/sym_3.sym.json")["registration"],
            json::parse(R"({"name": "", "flag": 1})"));
}

// Map lines and signals are written by the rules of the pins, so that the import reads back the
// names it made: bits of a bus whose name ends in "*N", signals with "*" and a bit, package pins
// as they are.
TEST_F(ExportTest, MapLinesAndSignalsAreWrittenAsTheImportReadsThem) {
  host.cell("c");
  host.symbol("sym_1");
  host.port("G_STAR_N<0..1>", 0, 0, "OUTPUT");
  host.port("A_STAR_N_N", 0, 25, "INPUT");
  host.part("c");
  host.portMap(0, "G_STAR_N<0>", "1");
  host.portMap(0, "G_STAR_N<1>", "~2");
  host.portMap(0, "A_STAR_N_N", "3");
  host.global("_STAR_VPP", "4");
  host.global("GND<1>", "5");
  host.global("VDD_N", "6");
  const std::string out = scratchDir("map_names");
  KxStatus status;
  runExport(dmpi, out, "c", "c", status);
  ASSERT_TRUE(status.isSuccess(1)) << status.getMessageText().c_str();
  EXPECT_TRUE(messageNumbers(status).empty()) << status.getMessageText().c_str();
  EXPECT_EQ(readFile(out + "/c/c.map"),
            "SYMBOL 1 0\n"
            " PIN \"G*N(0)\" \"1\"\n"
            " PIN \"G*N(1)\" \"~2\"\n"
            " PIN \"_A*N\" \"3\"\n"
            "POWER \"*VPP\" \"4\"\n"
            "POWER \"GND(1)\" \"5\"\n"
            "POWER \"_VDD\" \"6\"\n");
}

// A port whose name the host does not show is written with a hidden name property, its own
// "PIN" property (the import's) too, which takes the first one's place.
TEST_F(ExportTest, AHiddenPortNameIsWrittenHidden) {
  host.cell("c");
  host.symbol("sym_1");
  host.port("SHOWN", 0, 0, "INPUT");
  host.port("HIDDEN", 0, 25, "INPUT")->getDisplayAttr()->setNameVisible(false);
  host.port("IMPORTED", 0, 50, "INPUT")->getDisplayAttr()->setNameVisible(false);
  host.portProperty("PIN", "IMPORTED");
  const std::string out = scratchDir("hidden_name");
  KxStatus status;
  runExport(dmpi, out, "c", "c", status);
  ASSERT_TRUE(status.isSuccess(1)) << status.getMessageText().c_str();
  const json symbol = readJson(out + "/c/sym_1.sym.json");
  const json &items = symbol["items"];
  ASSERT_EQ(items.size(), 3u);
  const int hidden[] = {0, 1, 1};
  for (int i = 0; i < 3; ++i) {
    const json &properties = items[i]["pin"]["properties"];
    for (const json &p : properties) {
      if (p["name"] == "PIN") {
        EXPECT_EQ(p["hidden"], hidden[i]) << properties.dump();
      }
    }
  }
}

// A quad gate imported from the examples: four functions over its one symbol are one function
// group, so the symbol file registers it as "1[4]", with the flag of a run's first symbol.
TEST_F(ExportTest, QuadGateExampleIsRegisteredAsOneSymbolOfFour) {
  KxStatus status;
  runImport(dmpi, std::string(ORVEX_TEST_DATA) + "/../../examples/74x00", "74x00", "LIB", status);
  ASSERT_TRUE(status.isSuccess(1)) << status.getMessageText().c_str();
  const std::string out = scratchDir("quad_gate");
  runExport(dmpi, out, "74x00", "74x00", status);
  ASSERT_TRUE(status.isSuccess(1)) << status.getMessageText().c_str();

  EXPECT_EQ(namesIn(out + "/74x00"), (std::vector<std::string>{"74x00.map", "nand2.sym.json"}));
  EXPECT_EQ(readJson(out + "/74x00/nand2.sym.json")["registration"],
            json::parse(R"({"name": "1[4]", "flag": 1})"));
  const std::string map = readFile(out + "/74x00/74x00.map");
  for (const char *line : {"SYMBOL 1 0\n", "SYMBOL 2 0\n", "SYMBOL 3 0\n", "SYMBOL 4 0\n"}) {
    EXPECT_NE(map.find(line), std::string::npos) << line << map;
  }
}

// What a record cannot hold is cut to it, with a warning that leaves the export successful.
TEST_F(ExportTest, LongPointListsAndTextsAreCutWithWarnings) {
  host.cell("c");
  host.symbol("sym_1");
  KxArrayOb points(true, false, false);
  // One point more than the 4000 a record holds, so exactly the last one is dropped.
  for (int i = 0; i < 4001; ++i) points.setAt(i, new TqPoint2D(i, i % 3));
  dmpi.addPolygon(&points, 0, 1, 0, 4, nullptr, false, nullptr);
  const std::string longText(1500, 'x');
  host.text(longText.c_str(), 0, 0, 25, 6);
  const std::string out = scratchDir("capacity");
  KxStatus status;
  runExport(dmpi, out, "c", "c", status);
  EXPECT_TRUE(status.isSuccess(1)) << status.getMessageText().c_str();
  // The warnings come in the order of the items: first the point list, then the text, which is cut
  // from 1500 characters to 1023.
  EXPECT_EQ(messageNumbers(status), (std::vector<std::string>{"378", "383"}));
  const json symbol = readJson(out + "/c/sym_1.sym.json");
  EXPECT_EQ(symbol["items"][0]["graphics"]["elements"][0]["points"].size(), 4000u);
  EXPECT_EQ(symbol["items"][1]["graphics"]["elements"][0]["text"], std::string(1023, 'x'));
}

struct RefusalCase {
  const char *label;
  const char *cell;
  const char *part;
  const char *number;
  const char *heldPart = nullptr;  // the part the cell holds, when not the part asked for
};

// ExportTest already derives from ::testing::Test, so the parameter comes from WithParamInterface;
// TestWithParam would bring in a second Test base.
class ExportRefusal : public ExportTest, public ::testing::WithParamInterface<RefusalCase> {};

// A name that would leave the output directory, or a cell that is not there: a message, the
// failure mark and nothing written. (381, a host grid step of 0 or less, has no case: the host
// refuses such a step, TqGraphic::setGridSize, so the export never meets one.)
TEST_P(ExportRefusal, RefusedExportWritesNothing) {
  const RefusalCase &c = GetParam();
  host.cell("good");
  host.symbol("sym_1");
  host.part("good");
  if (std::string(c.cell) != "" && std::string(c.cell) != "missing") {
    host.cell(c.cell);
    host.symbol("sym_1");
    host.line(0, 0, 25, 0);
    host.part(c.heldPart != nullptr ? c.heldPart : c.part);
  }
  const std::string out = scratchDir(std::string("refused_") + c.label);
  KxStatus status;
  runExport(dmpi, out, c.cell, c.part, status);
  EXPECT_FALSE(status.isSuccess(1));
  EXPECT_EQ(messageNumbers(status), std::vector<std::string>{c.number});
  EXPECT_TRUE(namesIn(out).empty());
  EXPECT_FALSE(std::filesystem::exists(out + "/../sym_1.sym.json"));
}

// The label becomes part of the test's name and of its scratch directory, so it has to be unique
// and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Names, ExportRefusal,
    ::testing::Values(RefusalCase{"dotdot_cell", "..", "p", "382"},
                      RefusalCase{"dot_cell", ".", "p", "382"},
                      RefusalCase{"empty_cell", "", "p", "382"},
                      RefusalCase{"backslash_cell", "a\\b", "p", "382"},
                      RefusalCase{"dotdot_part", "c", "..", "382"},
                      RefusalCase{"backslash_part", "c", "x\\y", "382"},
                      // Refused whether or not the cell holds a part of that name.
                      RefusalCase{"empty_part", "c", "", "382", "c"},
                      RefusalCase{"dotdot_part_not_held", "c", "..", "382", "c"},
                      RefusalCase{"dot_part_not_held", "c", ".", "382", "c"},
                      RefusalCase{"missing_cell", "missing", "p", "380"}),
    [](const ::testing::TestParamInfo<RefusalCase> &param) { return std::string(param.param.label); });

// A failure while closing the second symbol stops the export: the first symbol is written, the
// second and third keep the files of the export before.
TEST_F(ExportTest, FailureAtTheSecondCloseKeepsEarlierFiles) {
  host.cell("c");
  for (const char *name : {"sym_1", "sym_2", "sym_3"}) {
    host.symbol(name);
    host.line(0, 0, 25, 0);
  }
  const std::string out = scratchDir("second_close");
  KxStatus first;
  runExport(dmpi, out, "c", "c", first);
  ASSERT_TRUE(first.isSuccess(1)) << first.getMessageText().c_str();
  const std::string before2 = readFile(out + "/c/sym_2.sym.json");
  const std::string before3 = readFile(out + "/c/sym_3.sym.json");
  for (const char *name : {"sym_1", "sym_2", "sym_3"}) {
    host.select(name);
    host.symbolProperty("NEW", name);
  }

  const int closed = sim.calls("ddp__close_symbol");
  sim.fail("ddp__close_symbol", 0x79500109, 2);
  KxStatus second;
  runExport(dmpi, out, "c", "c", second);
  EXPECT_FALSE(second.isSuccess(1));
  EXPECT_EQ(messageNumbers(second), std::vector<std::string>{"376"});
  EXPECT_EQ(sim.calls("ddp__close_symbol"), closed + 2);
  EXPECT_EQ(readJson(out + "/c/sym_1.sym.json")["items"][0]["graphics"]["properties"][0]["value"],
            "sym_1");
  EXPECT_EQ(readFile(out + "/c/sym_2.sym.json"), before2);
  EXPECT_EQ(readFile(out + "/c/sym_3.sym.json"), before3);
  EXPECT_EQ(namesIn(out + "/c"),
            (std::vector<std::string>{"sym_1.sym.json", "sym_2.sym.json", "sym_3.sym.json"}));
}

// What a write put in place is what its writes reported: after a whole write the map file and
// every symbol; after a close that failed, the map file written first and the symbols before it.
TEST_F(ExportTest, TheVisitorRecordsWhatItsWritesPutInPlace) {
  host.cell("c");
  for (const char *name : {"sym_1", "sym_2", "sym_3"}) {
    host.symbol(name);
    host.line(0, 0, 25, 0);
  }
  host.part("c");
  host.global("VCC", "14");
  const std::string out = scratchDir("written");
  KxString outputDir(out.c_str()), library("LIB"), cell("c"), part("c");
  const auto names = [](const OrvexWriterVisitor &visitor) {
    std::vector<std::string> written;
    for (const KxString &symbol : visitor.getSymbolsWritten()) written.push_back(symbol.c_str());
    return written;
  };

  KxStatus whole;
  OrvexWriterVisitor first(&outputDir, &library, &cell, &part, &dmpi, &whole);
  first.write(&whole);
  ASSERT_TRUE(whole.isSuccess(1)) << whole.getMessageText().c_str();
  EXPECT_EQ(std::string(first.getMapFileWritten().c_str()), out + "/c/c.map");
  EXPECT_EQ(names(first), (std::vector<std::string>{"sym_1", "sym_2", "sym_3"}));

  sim.fail("ddp__close_symbol", 0x79500109, 2);
  KxStatus failed;
  OrvexWriterVisitor second(&outputDir, &library, &cell, &part, &dmpi, &failed);
  second.write(&failed);
  EXPECT_FALSE(failed.isSuccess(1));
  EXPECT_EQ(std::string(second.getMapFileWritten().c_str()), out + "/c/c.map");
  EXPECT_EQ(names(second), std::vector<std::string>{"sym_1"});
}

}  // namespace

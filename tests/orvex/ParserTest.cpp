// The parser driver: callback order over a component, the symbol selection, the continuation
// after vendor failures, the capacities, and the dispatch of map file lines.
#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#if !defined(_WIN32)
#include <sys/stat.h>
#endif

#include "DdpSimTest.h"
#include "KxMessage.h"
#include "KxMessageSink.h"
#include "KxStatus.h"
#include "OrvexParser.h"
#include "ParserRecorder.h"
#include "ReaderScratch.h"

namespace {

using Log = std::vector<std::string>;

// Runs the driver over small components and map files and compares the callbacks it makes, and the
// messages it leaves in the status, with expected lists. A test picks or writes its input, may
// first tell the simulated library which call is to fail, then calls read on a ParserRecorder and
// checks its log and records. Two tests use the plain driver instead, and look at what its base
// callbacks show through TraceSink. The parameterised suites build their expectation from a table
// row, so a new failure or limit is a new row.
const std::string kComponents = std::string(ORVEX_TEST_DATA) + "/components";
const std::string kWalk = kComponents + "/walk";

// The lines the driver's base callbacks show on the host's message sink.
class TraceSink : public KxMessageSink {
 public:
  // Installing hands back the sink that was active, which the destructor puts back. The lines
  // vector is declared before previous and is thus already constructed when this object becomes
  // reachable as a sink. Nested sinks have to end in reverse order, or an ended one could be
  // installed again.
  TraceSink() : previous(KxMessageSink::install(this)) {}
  ~TraceSink() override { KxMessageSink::install(previous); }
  // A copy would run the destructor's restore a second time.
  TraceSink(const TraceSink &) = delete;
  TraceSink &operator=(const TraceSink &) = delete;

  void show(const KxMessage &message) override {
    // Other messages are dropped, so a test compares the trace alone.
    if (message.getGroup() == "qlx" && message.getNumber() == "418") {
      lines.push_back(message.getText().c_str());
    }
  }

  std::vector<std::string> lines;

 private:
  KxMessageSink *previous;
};

// The full walk over the one symbol of the walk component. The third pin comes after the graphics,
// so the order checked is that of the items and not one grouped by kind. The failure tests start
// from this list and edit it.
const Log kWalkSymbol = {"cell walk", "symbol sym_1 body",
                         "setup",     "extent",
                         "origin",    "prop",
                         "prop",      "prop",
                         "pin/2",     "pin/0",
                         "arc",       "line",
                         "polyline",  "polygon",
                         "rect",      "text",
                         "dot",       "circle",
                         "pin/1",     "end"};
const Log kWalkMap = {"mapstart", "mapsymbol", "mappin", "mappin",
                      "mappower", "mappower",  "mapend"};

// The first list is taken by value and extended, which leaves the shared constants unchanged.
Log join(Log a, const Log &b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// Gives these tests their own suite name; sim, the handle to the simulated library, comes from the
// base.
class ParserTest : public DdpSimTest {};

// The one test here that calls init, read and close in turn and checks that each returns the
// status it was given. The others call read alone.
TEST_F(ParserTest, CallbacksFollowTheSymbolThenTheMapFile) {
  ParserRecorder parser(kWalk, "walk");
  KxStatus status;
  EXPECT_EQ(parser.init(&status), &status);
  EXPECT_EQ(parser.read(&status), &status);
  EXPECT_EQ(parser.close(&status), &status);
  EXPECT_TRUE(status.isSuccess(1)) << status.getMessageText().c_str();
  EXPECT_EQ(parser.log, join(kWalkSymbol, kWalkMap));

  // Symbol properties, then those of the graphics holder; pins with and without properties.
  ASSERT_EQ(parser.symbolProps.size(), 3u);
  EXPECT_STREQ(parser.symbolProps[0].name, "COMP");
  EXPECT_STREQ(parser.symbolProps[1].name, "REFDES");
  EXPECT_STREQ(parser.symbolProps[2].name, "BODY");
  ASSERT_EQ(parser.pins.size(), 3u);
  EXPECT_STREQ(parser.pins[0].handle, "P1");
  EXPECT_STREQ(parser.pinProps[0][1].name, "PINTYPE");
  EXPECT_STREQ(parser.pinProps[0][1].value, "IN");
  EXPECT_STREQ(parser.pins[1].handle, "P2");
  EXPECT_TRUE(parser.pinProps[1].empty());
  EXPECT_STREQ(parser.pinProps[2][0].value, "Y");
  EXPECT_EQ(parser.mapLines[1], "mappin  PIN \"A\" \"1\" 1");
  // An item of no known type and a graphic of none are skipped, and counted for the symbol's end.
  EXPECT_EQ(parser.skipped, (std::vector<std::pair<int, int>>{{2, 7}}));
}

// The selection is written as 2_X before 0_Z, yet 0_Z comes first, as in the component. Labels
// count the selected symbols and not their positions: 2_X is sym_2 here, but sym_3 when nothing is
// selected.
TEST_F(ParserTest, SelectionKeepsComponentOrderAndSkipsOthers) {
  ParserRecorder parser(kComponents + "/order", "order", "", "2_X,0_Z");
  KxStatus status;
  parser.read(&status);
  EXPECT_TRUE(status.isSuccess(1));
  const Log symbol = {"setup", "extent", "origin", "prop", "pin/1", "end"};
  EXPECT_EQ(parser.log, join(join(Log{"cell order", "symbol sym_1 0_Z"}, symbol),
                             join(Log{"symbol sym_2 2_X"}, symbol)));
  EXPECT_EQ(sim.calls("ddp__open_symbol"), 3);  // the skipped one is opened all the same
}

TEST_F(ParserTest, WithoutSelectionEverySymbolIsLabelledInOrder) {
  ParserRecorder parser(kComponents + "/order", "order");
  KxStatus status;
  parser.read(&status);
  Log symbols;
  for (const std::string &entry : parser.log) {
    // Searching backwards from position 0 can match only at the start, which makes this a prefix
    // test.
    if (entry.rfind("symbol ", 0) == 0) symbols.push_back(entry);
  }
  EXPECT_EQ(symbols, (Log{"symbol sym_1 0_Z", "symbol sym_2 1_Y", "symbol sym_3 2_X"}));
}

// Uses OrvexParser itself, since the recorder replaces the callbacks under test. Only the cell and
// the selected symbol leave a trace; the blank that ends the symbol's text is part of what is
// expected.
TEST_F(ParserTest, BaseCallbacksTraceToTheMessageSinkAndPrintNothing) {
  KxString container((kComponents + "/order").c_str());
  KxString cell("order");
  KxString selection("1_Y");
  OrvexParser parser(&container, &cell, nullptr, &selection);
  KxStatus status;
  TraceSink trace;
  ::testing::internal::CaptureStdout();
  parser.read(&status);
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
  EXPECT_EQ(trace.lines,
            Log({"Name of Cell: order", "Name of Symbol: sym_1, Mentor Symbol Name: 1_Y "}));
}

// With neither a container nor a map path there is nothing to read, and the status must say so.
// The cell is still named before that.
TEST_F(ParserTest, NoContainerAndNoMapFileOnlyNamesTheCell) {
  KxString empty;
  KxString cell("lonely");
  OrvexParser parser(&empty, &cell, nullptr, nullptr);
  KxStatus status;
  TraceSink trace;
  ::testing::internal::CaptureStdout();
  parser.read(&status);
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
  EXPECT_EQ(trace.lines, Log({"Name of Cell: lonely"}));
  EXPECT_FALSE(status.isSuccess(1));
}

// A failure injected into one entry point: the label of message 376 and how the walk goes on.
struct FailureCase {
  // The entry point that is made to fail can differ from the label in the message:
  // ddp__get_item_extent is reported as ddp__diagram_extent.
  const char *entry;
  // Counts calls from 1. For ddp__setup_property_scan, 1 costs the symbol its properties, while 2
  // hits the first pin and turns its "pin/2" into "pin/0".
  int nth;
  const char *label;
  bool cutShort;  // the symbol ends right after processSymbol
  std::vector<std::pair<std::string, std::string>> replaced;  // first such token, "" removes it
};

// GoogleTest finds this by argument lookup and prints the case as, say, "ddp__get_pin_info #2"
// instead of the bytes of the struct.
void PrintTo(const FailureCase &c, std::ostream *os) { *os << c.entry << " #" << c.nth; }

class ParserFailureTest : public ParserTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(ParserFailureTest, FailureIsReportedAndTheWalkGoesOn) {
  const FailureCase &c = GetParam();
  // Has to be set before read, which is when the driver makes its library calls.
  sim.fail(c.entry, 0x79500181, c.nth);
  ParserRecorder parser(kWalk, "walk");
  KxStatus status;
  parser.read(&status);

  EXPECT_FALSE(status.isSuccess(1));
  const std::vector<std::string> reports = messageArgs(status, "376");
  // More than one report is allowed; only the first has to name the injected failure.
  ASSERT_FALSE(reports.empty());
  const std::string prefix = std::string("ERROR Bad status 79500181 from ") + c.label + " :: ";
  // Compares the start only, leaving the text after " :: " open.
  EXPECT_EQ(reports[0].rfind(prefix, 0), 0u) << reports[0];

  Log expected;
  // Such a symbol gets no "end" either, but the map file is still read, as the final comparison
  // adds kWalkMap in both branches.
  if (c.cutShort) {
    expected = {"cell walk", "symbol sym_1 body"};
  } else {
    expected = kWalkSymbol;
    // Each change edits the first match that is left, so three entries of "prop" with an empty
    // replacement remove the three properties one after the other.
    for (const auto &change : c.replaced) {
      for (auto it = expected.begin(); it != expected.end(); ++it) {
        if (*it != change.first) continue;
        if (change.second.empty()) {
          expected.erase(it);
        } else {
          *it = change.second;
        }
        // Needed after the erase, which invalidates the iterator, and it limits a change to one
        // token.
        break;
      }
    }
  }
  EXPECT_EQ(parser.log, join(expected, kWalkMap));
}

// Rows that are not cut short and have no replacements expect the full walk: the record's callback
// is still made although its query failed. A failed graphics scan drops the tokens from arc to
// polygon but keeps rect to circle.
INSTANTIATE_TEST_SUITE_P(
    Stages, ParserFailureTest,
    ::testing::Values(
        FailureCase{"ddp__open_symbol", 1, "ddp__open_symbol", true, {}},
        FailureCase{"ddp__get_item_extent", 1, "ddp__diagram_extent", true, {}},
        FailureCase{"ddp__setup_area_scan", 1, "ddp__setup_area_scan", true, {}},
        FailureCase{"ddp__get_symbol_origin", 1, "ddp__get_symbol_origin", true, {}},
        FailureCase{"ddp__get_grid_info", 1, "ddp__get_grid_info", false, {}},
        FailureCase{"ddp__get_coord_info", 1, "ddp__get_coord_info", false, {}},
        FailureCase{"ddp__setup_property_scan",
                    1,
                    "ddp__setup_property_scan",
                    false,
                    {{"prop", ""}, {"prop", ""}, {"prop", ""}}},
        FailureCase{"ddp__get_property_info", 1, "ddp__get_property_info", false, {}},
        FailureCase{"ddp__get_pin_info", 1, "ddp__get_pin_info", false, {}},
        FailureCase{
            "ddp__setup_property_scan", 2, "ddp__setup_property_scan", false, {{"pin/2", "pin/0"}}},
        FailureCase{"ddp__get_property_info", 4, "ddp__get_property_info", false, {}},
        FailureCase{"ddp__setup_graphics_scan",
                    1,
                    "ddp__setup_graphics_scan",
                    false,
                    {{"arc", ""}, {"line", ""}, {"polyline", ""}, {"polygon", ""}}},
        FailureCase{"ddp__get_arc_info", 1, "ddp__get_arc_info", false, {}},
        FailureCase{"ddp__get_line_info", 1, "ddp__get_line_info", false, {}},
        FailureCase{"ddp__get_polyline_info", 1, "ddp__get_polyline_info", false, {}},
        FailureCase{"ddp__get_polygon_info", 1, "ddp__get_polygon_info", false, {}},
        FailureCase{"ddp__get_rectangle_info", 1, "ddp__get_rectangle_info", false, {}},
        FailureCase{"ddp__get_text_info", 1, "ddp__get_text_info", false, {}},
        FailureCase{"ddp__get_dot_info", 1, "ddp__get_dot_info", false, {}},
        FailureCase{"ddp__get_dot_setup", 1, "ddp__get_dot_setup", false, {}},
        FailureCase{"ddp__get_circle_info", 1, "ddp__get_circle_info", false, {}}));

// The failure is in the first symbol, which is nevertheless walked to its end. The second and
// third are then only named, with neither contents nor an "end".
TEST_F(ParserTest, AfterAFailureLaterSymbolsAreCutShort) {
  sim.fail("ddp__get_grid_info", 0x79500181, 1);
  ParserRecorder parser(kComponents + "/order", "order");
  KxStatus status;
  parser.read(&status);
  EXPECT_EQ(parser.log, (Log{"cell order", "symbol sym_1 0_Z", "setup", "extent", "origin", "prop",
                             "pin/1", "end", "symbol sym_2 1_Y", "symbol sym_3 2_X"}));
}

// Only the first call of ddp__quit_symbol fails. By then sym_1 has been walked in full, while
// sym_2 and sym_3 are only named. Exactly one report is allowed, so the symbols cut short must not
// add their own.
TEST_F(ParserTest, QuitFailureOfTheSecondSymbolIsReported) {
  sim.fail("ddp__quit_symbol", 0x79500181, 1);
  ParserRecorder parser(kComponents + "/order", "order");
  KxStatus status;
  parser.read(&status);
  const std::vector<std::string> reports = messageArgs(status, "376");
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0].rfind("ERROR Bad status 79500181 from ddp__quit_symbol :: ", 0), 0u);
  EXPECT_EQ(parser.log, (Log{"cell order", "symbol sym_1 0_Z", "setup", "extent", "origin", "prop",
                             "pin/1", "end", "symbol sym_2 1_Y", "symbol sym_3 2_X"}));
}

// Differs from the failing cases in the last digit of the status alone, 79500180 against 79500181,
// and must leave no message and the full walk.
TEST_F(ParserTest, InformationStatusAddsNothing) {
  sim.fail("ddp__get_grid_info", 0x79500180, 1);
  ParserRecorder parser(kWalk, "walk");
  KxStatus status;
  parser.read(&status);
  EXPECT_TRUE(status.isSuccess(1));
  EXPECT_EQ(status.getMessageCount(), 0);
  EXPECT_EQ(parser.log, join(kWalkSymbol, kWalkMap));
}

// Capacities: a longer point list or property list keeps what fits, with a warning and without
// the failure mark; the pin after it is still read.
struct CapacityCase {
  // Used in three ways: as the graphic's kind in the written file, as part of the scratch
  // directory's name, and in the entry point expected in a failure report. The value "pin" selects
  // the property limit instead of the point limit.
  const char *kind;
  int given;
  int kept;
  const char *warning;  // message number, or null
  bool fails;           // then the record holds what the library left: not checked
};

void PrintTo(const CapacityCase &c, std::ostream *os) { *os << c.kind << " of " << c.given; }

class ParserCapacityTest : public ParserTest, public ::testing::WithParamInterface<CapacityCase> {};

TEST_P(ParserCapacityTest, KeepsWhatFits) {
  const CapacityCase &c = GetParam();
  // Kind and count are both in the name, so that no two rows write into the same directory.
  const std::string dir =
      reader_scratch::freshDir(std::string("capacity-") + c.kind + "-" + std::to_string(c.given));
  std::string first;
  if (std::string(c.kind) == "pin") {
    first = reader_scratch::pinWithProps("P1", c.given);
  } else {
    first = std::string("{ \"graphics\": { \"elements\": [ { \"kind\": \"") + c.kind +
            "\", \"points\": " + reader_scratch::points(c.given) + " } ] } }";
  }
  // The item under test comes first and the pin P2 after it, which lets the checks see that the
  // walk went on past the limit.
  reader_scratch::writeFile(
      dir + "/big.sym.json",
      reader_scratch::symbolFile(first + ", " + reader_scratch::pinWithProps("P2", 1)));
  ParserRecorder parser(dir, "big");
  KxStatus status;
  parser.read(&status);

  EXPECT_EQ(status.isSuccess(1), !c.fails) << status.getMessageText().c_str();
  // No map file is written next to the symbol, so the symbol's end is the last token.
  ASSERT_EQ(parser.log.back(), "end");
  // Wrapping the expected name in a std::string compares the text and not two addresses.
  ASSERT_EQ(parser.pins.back().handle, std::string("P2"));
  // A list of 8001 points fails in the library call, whereas 8000 is still cut to 4000 with a
  // warning. Even after the failure P2 must have been read, as checked just above.
  if (c.fails) {
    const std::vector<std::string> reports = messageArgs(status, "376");
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_NE(reports[0].find(std::string("from ddp__get_") + c.kind + "_info"), std::string::npos);
    return;
  }
  if (std::string(c.kind) == "pin") {
    ASSERT_EQ(parser.pinProps.size(), 2u);
    ASSERT_EQ(static_cast<int>(parser.pinProps[0].size()), c.kept);
    // The last property kept shows that the front of the list survives: of 1029 properties named
    // from P0, 1028 stay and the last is P1027.
    EXPECT_STREQ(parser.pinProps[0][static_cast<size_t>(c.kept) - 1].name,
                 ("P" + std::to_string(c.kept - 1)).c_str());
  } else {
    ASSERT_EQ(parser.pointLists.size(), 1u);
    const OrvexDatatype::MgcDDPPointInfo &points = parser.pointLists[0];
    ASSERT_EQ(points.numPoints, c.kept);
    if (c.kept > 0) {
      // The test points have their index as x, so with 4000 of 4001 kept the last x is 3999.
      EXPECT_EQ(points.points[c.kept - 1].x, static_cast<double>(c.kept - 1));
    }
  }
  // A list exactly at the limit, 4000 points or 1028 properties, must give neither warning; one
  // more gives its warning once.
  if (c.warning != nullptr) {
    EXPECT_EQ(messageArgs(status, c.warning).size(), 1u);
  } else {
    EXPECT_TRUE(messageArgs(status, "378").empty());
    EXPECT_TRUE(messageArgs(status, "379").empty());
  }
}

// The rows sit on both sides of each limit and well beyond it.
INSTANTIATE_TEST_SUITE_P(Limits, ParserCapacityTest,
                         ::testing::Values(CapacityCase{"polyline", 4000, 4000, nullptr, false},
                                           CapacityCase{"polyline", 4001, 4000, "378", false},
                                           CapacityCase{"polygon", 8000, 4000, "378", false},
                                           CapacityCase{"polyline", 8001, 0, nullptr, true},
                                           CapacityCase{"polygon", 100000, 0, nullptr, true},
                                           CapacityCase{"pin", 1028, 1028, nullptr, false},
                                           CapacityCase{"pin", 1029, 1028, "379", false},
                                           CapacityCase{"pin", 5000, 1028, "379", false}));

// Map files: every line of a file of edge cases, with either line end.
const Log kEdgeLines = {"mapsymbol symbol 3",
                        "mapsymbol SYMBOL 0",
                        "mapsymbol SYMBOL x",
                        "mapsymbol SYMBOL",
                        "mappin PIN A 1",
                        "mappin PIN \"A B\" \"1\"",
                        "mappower NC nc \"7\"",
                        "mappower POWER NC \"7\"",
                        "mappower NC VCC \"7\"",
                        "mappin pin \"B\" \"2\"",
                        "mappin Pin \"C\" \"3\"",
                        "mappinset PINSET 1 2",
                        "mappower power \"GND\" \"7\"",
                        "mapsymbol SYMBOL 4"};

// Keywords match in any case, as "symbol" and "Pin" show, and the line keeps its own spelling.
// PINSET has its own callback and is not taken for PIN, while NC goes the way of POWER. Lines with
// missing or odd fields, such as a bare "SYMBOL", are handed over too.
TEST_F(ParserTest, MapLinesAreDispatchedByTheirFirstField) {
  const std::string lf = reader_scratch::readFile(kComponents + "/maps/edge.map");
  ASSERT_FALSE(lf.empty());
  std::string crlf;
  for (char c : lf) {
    // Turns each line end into a carriage return and line feed. Both files must give the same
    // lines, so the carriage return may not reach a callback.
    if (c == '\n') crlf += '\r';
    crlf += c;
  }
  const std::string dir = reader_scratch::freshDir("map-crlf");
  reader_scratch::writeFile(dir + "/edge.map", crlf);

  for (const std::string &path : {kComponents + "/maps/edge.map", dir + "/edge.map"}) {
    SCOPED_TRACE(path);
    // No container: the explicit path is read as it is.
    ParserRecorder parser("", "edge", path);
    KxStatus status;
    parser.read(&status);
    EXPECT_TRUE(status.isSuccess(1));
    EXPECT_EQ(parser.mapLines, kEdgeLines);
    // Guards the index below; a map with at least one line gives the cell, the start, the line and
    // the end.
    ASSERT_GE(parser.log.size(), 3u);
    EXPECT_EQ(parser.log[1], "mapstart");
    EXPECT_EQ(parser.log.back(), "mapend");
  }
}

// A map file written by hand with tabs: each tab is a blank, for the keyword and every field.
TEST_F(ParserTest, TabsInAMapLineAreBlanks) {
  const std::string dir = reader_scratch::freshDir("map-tabs");
  // Each tab becomes exactly one blank and runs are not merged: tab, blank, tab before PIN arrive
  // as three blanks, which follow the one the recorder puts after its token. The line that starts
  // with # gives no callback.
  reader_scratch::writeFile(
      dir + "/tabs.map",
      "SYMBOL\t1\t0\n\tPIN\t\"A\"\t\"1\"\n\t \tPIN \tB\t2\t3\nPOWER\tVCC\t\"7\"\n"
      "#\tcomment\nNC\tNC\t8\n");
  ParserRecorder parser("", "tabs", dir + "/tabs.map");
  KxStatus status;
  parser.read(&status);
  EXPECT_TRUE(status.isSuccess(1));
  EXPECT_EQ(parser.mapLines,
            (std::vector<std::string>{"mapsymbol SYMBOL 1 0", "mappin  PIN \"A\" \"1\"",
                                      "mappin    PIN  B 2 3", "mappower POWER VCC \"7\"",
                                      "mappower NC NC 8"}));
}

// The map path is not given, so the file is found as the cell's name plus .map in the container.
// An empty file differs from a missing one, for which the start and end are not called.
TEST_F(ParserTest, MapFileWithoutLinesStillStartsAndEnds) {
  const std::string dir = reader_scratch::freshDir("map-empty");
  reader_scratch::writeFile(dir + "/blank.map", "");
  ParserRecorder parser(dir, "blank");
  KxStatus status;
  parser.read(&status);
  EXPECT_TRUE(status.isSuccess(1));
  EXPECT_EQ(parser.log, (Log{"cell blank", "mapstart", "mapend"}));
}

// A map file looked up by the cell's name is optional, so its absence leaves the status untouched.
// A path given by the caller is not, as the last test of the suite shows.
TEST_F(ParserTest, MissingMapFileWithAContainerIsSkippedSilently) {
  ParserRecorder parser(kComponents + "/empty", "empty");
  KxStatus status;
  parser.read(&status);
  EXPECT_TRUE(status.isSuccess(1));
  EXPECT_EQ(status.getMessageCount(), 0);
  EXPECT_EQ(parser.log, (Log{"cell empty"}));
}

// The messages of a status with the given number, each as its three arguments.
std::vector<std::vector<std::string>> messagesNumbered(const KxStatus &status, const char *number) {
  std::vector<std::vector<std::string>> found;
  for (int i = 0; i < status.getMessageCount(); ++i) {
    const KxMessage *message = status.getMessage(i);
    // Matches by number alone, without the group check that messageArgs makes.
    if (!message->getNumber().equals(number)) continue;
    std::vector<std::string> args;
    for (int a = 0; a < 3; ++a) {
      const KxString *arg = message->getArg(a);
      // Fills a missing argument with an empty text, so that each entry has three and can be
      // compared as a whole.
      args.push_back(arg != nullptr ? arg->c_str() : "");
    }
    found.push_back(args);
  }
  return found;
}

// Fields past those a line of its kind holds are read past: said once per kind and file, at the
// first such line; the lines are handed over whole all the same, each with its number.
TEST_F(ParserTest, ExtraFieldsAreToldOncePerKindAtTheFirstLine) {
  const std::string dir = reader_scratch::freshDir("map-extra");
  reader_scratch::writeFile(dir + "/extra.map",
                            "SYMBOL 1 0\n PIN \"A\" \"1\" 1\n PIN \"B\" \"2\" 1 x\n"
                            " PIN \"C\" \"3\" 1 y z\nPOWER \"VCC\" \"4\"\n"
                            "NC NC \"5\" 6\nPOWER GND 7 8\nPIN \"D E\" \"8\" 2\n");
  // Runs once with the path given and once with the file found in the container. Both must report
  // the same path, and each run has a new parser and status, so the message is due again.
  for (const std::string &container : {std::string(), dir}) {
    SCOPED_TRACE(container.empty() ? "explicit path" : "container");
    ParserRecorder parser(container, "extra", container.empty() ? dir + "/extra.map" : "");
    KxStatus status;
    parser.read(&status);
    EXPECT_TRUE(status.isSuccess(1)) << status.getMessageText().c_str();
    const std::string path = dir + "/extra.map";
    EXPECT_EQ(
        messagesNumbered(status, "410"),
        (std::vector<std::vector<std::string>>{{path, "3", "PIN"}, {path, "6", "POWER or NC"}}));
    EXPECT_EQ(parser.mapLines.size(), 8u);
    EXPECT_EQ(parser.mapLineNumbers, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8}));
  }
}

// Something by the map file's name that is no file to read: the read fails and says why, and no
// map callback is made (a directory would otherwise read as a file of no lines).
TEST_F(ParserTest, AMapFileThatIsNoRegularFileFailsTheRead) {
  const std::string dir = reader_scratch::freshDir("map-directory");
  // The name matches the cell used below, so the directory is also found when no map path is
  // given.
  std::filesystem::create_directories(dir + "/cell.map");
  struct Case {
    const char *what;
    std::string container;
    std::string map;
  };
  // The three ways to reach the same path must give the same message, whose third argument stays
  // empty.
  const Case cases[] = {{"by the cell's name", dir, ""},
                        {"given with the container", dir, dir + "/cell.map"},
                        {"given alone", "", dir + "/cell.map"}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    ParserRecorder parser(c.container, "cell", c.map);
    KxStatus status;
    parser.read(&status);
    EXPECT_FALSE(status.isSuccess(1));
    EXPECT_EQ(
        messagesNumbered(status, "412"),
        (std::vector<std::vector<std::string>>{{dir + "/cell.map", "it is a directory", ""}}));
    EXPECT_EQ(parser.log, (Log{"cell cell"}));
  }
#if !defined(_WIN32)
  // A pipe would block the read until someone writes to it.
  const std::string pipeDir = reader_scratch::freshDir("map-fifo");
  // Fails if the name already exists, so it relies on a scratch directory without a cell.map.
  // Owner read and write rights leave the file's type as the reason for the refusal.
  ASSERT_EQ(mkfifo((pipeDir + "/cell.map").c_str(), 0600), 0);
  ParserRecorder parser(pipeDir, "cell");
  KxStatus status;
  parser.read(&status);
  EXPECT_FALSE(status.isSuccess(1));
  EXPECT_EQ(messagesNumbered(status, "412"),
            (std::vector<std::vector<std::string>>{
                {pipeDir + "/cell.map", "it is not a regular file", ""}}));
  EXPECT_EQ(parser.log, (Log{"cell cell"}));
#endif
}

// The start callback must wait until the file is open, so the log holds the cell alone.
TEST_F(ParserTest, ExplicitMapPathThatCannotBeOpenedFailsWithoutCallbacks) {
  ParserRecorder parser("", "gone", kComponents + "/maps/no-such.map");
  KxStatus status;
  parser.read(&status);
  EXPECT_FALSE(status.isSuccess(1));
  EXPECT_EQ(parser.log, (Log{"cell gone"}));
}

}  // namespace

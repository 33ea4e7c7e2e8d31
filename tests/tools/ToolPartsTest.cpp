// The tool's own pieces in process: the comparison of two cells, the SVG picture and the message
// sink.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "CatalogJob.h"
#include "ComponentImport.h"
#include "KxMessage.h"
#include "KxStatus.h"
#include "KxString.h"
#include "LibraryDiff.h"
#include "LibraryDirectory.h"
#include "LibraryStore.h"
#include "MapLineFields.h"
#include "OrvexUtils.h"
#include "SvgRenderer.h"
#include "ToolError.h"
#include "ToolMessageSink.h"
#include "ToolPaths.h"

using nlohmann::json;

namespace {

json cell() {
  return json::parse(R"({
    "name": "C", "properties": [],
    "symbols": [ {
      "name": "sym_1",
      "properties": [ { "name": "KTR_MENTOR_SYM_NAME", "value": "body" },
                      { "name": "KTR_MENTOR_SYM_XLATE_X", "value": "25" },
                      { "name": "REF", "value": "U<1>",
                        "display": { "at": [0, 100], "height": 12, "justification": 6,
                                     "visible": true } },
                      { "name": "SECRET", "value": "hidden-value",
                        "display": { "at": [0, 0], "visible": false } } ],
      "graphics": [ { "kind": "line", "points": [0, 0, 100, 0] },
                    { "kind": "arc", "points": [[0, 0], [50, 50], [100, 0]] },
                    { "kind": "arc", "center": [50, 50], "radii": [10, 10], "angles": [0, 360] },
                    { "kind": "rectangle", "corners": [0, 0, 100, 80], "filled": true } ],
      "ports": [ { "name": "A", "kind": "scalar", "pin_type": 1, "hot_spot": [-25, 50],
                   "connect": [-25, 50], "name_at": [-20, 55], "name_visible": true },
                 { "name": "D<0..7>", "kind": "bus", "hot_spot": [125, 50],
                   "connect": [125, 50], "name_at": [120, 55], "name_visible": false } ] } ],
    "parts": [ { "name": "C", "port_maps": [ { "port": "A", "pin": "1", "pin_type": 1 } ] } ]
  })");
}

TEST(LibraryDiffTest, MatchesByNameAndLeavesOutTheIgnoredProperties) {
  LibraryDiff diff;
  diff.ignoreProperty("KTR_MENTOR_SYM_XLATE_X");
  const json first = cell();
  EXPECT_TRUE(diff.compare(first, first).empty());

  json second = cell();
  second["symbols"][0]["properties"][1]["value"] = "0";
  // Reordered ports are still the same ports.
  std::swap(second["symbols"][0]["ports"][0], second["symbols"][0]["ports"][1]);
  EXPECT_TRUE(diff.compare(first, second).empty());

  second["symbols"][0]["ports"][1]["pin_type"] = 3;
  second["symbols"][0]["graphics"][0]["points"][2] = 75;
  second["parts"][0]["port_maps"][0]["pin"] = "2";
  const std::vector<std::string> lines = diff.compare(first, second);
  const std::vector<std::string> expected = {
      "/parts/C/port_maps/A=1: only in the first",
      "/parts/C/port_maps/A=2: only in the second",
      "/symbols/sym_1/graphics/0/points: [0,0,100,0] -> [0,0,75,0]",
      "/symbols/sym_1/ports/A/pin_type: 1 -> 3",
  };
  EXPECT_EQ(lines, expected);
  // 3 and 3.0 are one coordinate.
  json real = cell();
  real["symbols"][0]["graphics"][0]["points"][2] = 100.0;
  EXPECT_TRUE(diff.compare(first, real).empty());
}

TEST(LibraryDiffTest, KnownRoundTripChangesAreNotDifferences) {
  LibraryDiff diff;
  diff.ignoreKeyIn("ports", "box");
  diff.treatAsSame("pin_type", 14, 3);
  json first = cell();
  json second = cell();
  first["symbols"][0]["ports"][0]["pin_type"] = 14;
  second["symbols"][0]["ports"][0]["pin_type"] = 3;
  first["symbols"][0]["ports"][0]["box"] = {1, 2, 3, 4};
  // Two properties of one name: the later one is what the other side keeps.
  first["symbols"][0]["properties"].push_back({{"name", "REF"}, {"value", "U9"}});
  second["symbols"][0]["properties"][2] = {{"name", "REF"}, {"value", "U9"}};
  EXPECT_TRUE(diff.compare(first, second).empty());
  // A box elsewhere still counts.
  second["symbols"][0]["graphics"][3]["corners"] = {0, 0, 100, 90};
  EXPECT_EQ(diff.compare(first, second),
            std::vector<std::string>{"/symbols/sym_1/graphics/3/corners: [0,0,100,80] -> [0,0,100,90]"});
}

TEST(LibraryDiffTest, APinSpellingAndEmptyBoxesAreNoDifference) {
  LibraryDiff diff;
  diff.ignorePropertyValueIn("ports", "PIN");
  diff.treatEmptyBoxesAsSame("box");
  json first = cell();
  json second = cell();
  first["symbols"][0]["ports"][1]["properties"] = json::parse(
      R"([{"name": "PIN", "value": "D[0:7]", "display": {"at": [1, 2], "box": [-25, -25, -25, -25]}}])");
  second["symbols"][0]["ports"][1]["properties"] = json::parse(
      R"j([{"name": "PIN", "value": "D(0:7)", "display": {"at": [1, 2], "box": [0, 0, 0, 0]}}])j");
  EXPECT_TRUE(diff.compare(first, second).empty());
  // The display of the name still counts, and so does a box with an area, and a PIN elsewhere.
  second["symbols"][0]["ports"][1]["properties"][0]["display"] =
      json::parse(R"({"at": [1, 3], "box": [0, 0, 5, 5]})");
  second["symbols"][0]["properties"].push_back({{"name", "PIN"}, {"value", "x"}});
  EXPECT_EQ(diff.compare(first, second),
            (std::vector<std::string>{
                "/symbols/sym_1/ports/D<0..7>/properties/PIN/display/at: [1,2] -> [1,3]",
                "/symbols/sym_1/ports/D<0..7>/properties/PIN/display/box: [-25,-25,-25,-25] -> [0,0,5,5]",
                "/symbols/sym_1/properties/PIN: only in the second"}));
}

TEST(SvgRendererTest, DrawsGraphicsPinsAndVisiblePropertiesOnly) {
  const std::string svg = SvgRenderer().render(cell(), "");
  for (const char *shown : {"<line ", "<path d=\"M ", "<ellipse ", "<rect class=\"filled\"",
                            "<rect class=\"hot\"", "<rect class=\"bus\"", ">A</text>",
                            ">U&lt;1&gt;</text>", "C / sym_1 (body)"}) {
    EXPECT_NE(svg.find(shown), std::string::npos) << shown;
  }
  EXPECT_EQ(svg.find("hidden-value"), std::string::npos);
  // A name that is not shown is still the pin's tooltip.
  EXPECT_EQ(svg.find(">D&lt;0..7&gt;</text>"), std::string::npos);
  EXPECT_NE(svg.find("<title>D&lt;0..7&gt;</title>"), std::string::npos);
}

// Each pin carries the package pins the cell's parts map it to, once each in map order; a bus
// carries those of its bits, and a pin no map names carries none.
TEST(SvgRendererTest, PinsShowThePackagePinsTheirPortsMapTo) {
  json mapped = cell();
  mapped["parts"] = json::parse(R"([
    { "name": "C", "port_maps": [ { "port": "A", "pin": "1" }, { "port": "D<0>", "pin": "3" },
                                  { "port": "A", "pin": "1" }, { "port": "D<1>", "pin": "4" } ] },
    { "name": "C2", "port_maps": [ { "port": "A", "pin": "7<" } ] } ])");
  const std::string svg = SvgRenderer().render(mapped, "");
  // Outside the body: A, drawn without a pin line on the left, ends at its hot spot; the bus on
  // the right starts at its own.
  EXPECT_NE(svg.find("text-anchor=\"end\">1,7&lt;</text>"), std::string::npos) << svg;
  EXPECT_NE(svg.find("text-anchor=\"start\">3,4</text>"), std::string::npos) << svg;
  mapped["parts"] = json::array();
  EXPECT_EQ(SvgRenderer().render(mapped, "").find("class=\"pnum\""), std::string::npos);
}

// A symbol serving four functions says so in its title, the power and no-connect pins stand
// under the panel, and a panel is wide enough for the texts in it.
TEST(SvgRendererTest, FunctionsPowerPinsAndTextsFitThePanel) {
  json quad = cell();
  quad["parts"] = json::parse(R"([{ "name": "C",
    "port_maps": [ { "symbol_index": 0, "port": "A", "pin": "1" },
                   { "symbol_index": 1, "port": "A", "pin": "4" },
                   { "symbol_index": 2, "port": "A", "pin": "10" },
                   { "symbol_index": 3, "port": "A", "pin": "13" } ],
    "global_port_maps": [ { "signal": "VCC", "pin": "14" }, { "signal": "$NC", "pin": "7" },
                          { "signal": "$NC", "pin": "8" } ] }])");
  const std::string svg = SvgRenderer().render(quad, "");
  EXPECT_NE(svg.find(">C / sym_1 (body) \u00d74</text>"), std::string::npos) << svg;
  EXPECT_NE(svg.find("class=\"global\""), std::string::npos);
  EXPECT_NE(svg.find(">VCC 14 \u00b7 NC 7, 8</text>"), std::string::npos) << svg;

  // A long visible property is made room for: the panel keeps its size, so the body is drawn
  // smaller beside it.
  const auto bodyWidth = [](const std::string &picture) {
    const std::size_t body = picture.find("<rect class=\"filled\"");
    const std::size_t at = picture.find("width=\"", body) + 7;
    return std::stod(picture.substr(at, picture.find('"', at) - at));
  };
  json wide = cell();
  wide["symbols"][0]["properties"][2]["value"] = std::string(60, 'W');
  EXPECT_LT(bodyWidth(SvgRenderer().render(wide, "")), bodyWidth(SvgRenderer().render(cell(), "")));
}

// Symbol properties stand on the baseline the import moved their anchors to; a pin's name is
// still placed by its justification's row.
TEST(SvgRendererTest, SymbolTextsAreNotShiftedFromTheirBaseline) {
  json top = cell();
  top["symbols"][0]["properties"][2]["display"]["justification"] = 0;
  top["symbols"][0]["ports"][0]["justification"] = 0;
  const std::string svg = SvgRenderer().render(top, "");
  const std::size_t ref = svg.find(">U&lt;1&gt;</text>");
  ASSERT_NE(ref, std::string::npos);
  const std::string refText = svg.substr(svg.rfind("<text", ref), ref - svg.rfind("<text", ref));
  EXPECT_NE(refText.find("dy=\"0\""), std::string::npos) << refText;
  const std::size_t name = svg.find(">A</text>");
  const std::string nameText = svg.substr(svg.rfind("<text", name), name - svg.rfind("<text", name));
  EXPECT_EQ(nameText.find("dy=\"0\""), std::string::npos) << nameText;
}

TEST(SvgRendererTest, TheArcThroughThreePointsBulgesThroughItsMiddlePoint) {
  // Host y grows upward: the middle point (50, 50) is above the chord, so on screen the arc
  // from the left end to the right end turns clockwise (sweep 1) over the smaller side.
  const std::string svg = SvgRenderer().render(cell(), "body");
  const std::size_t arc = svg.find("<path d=\"M ");
  ASSERT_NE(arc, std::string::npos);
  const std::string path = svg.substr(arc, svg.find('"', arc + 9) - arc);
  EXPECT_NE(path.find(" 0 0 1 "), std::string::npos) << path;
}

TEST(SvgRendererTest, AnUnknownSymbolOrAnEmptyCellIsAToolError) {
  EXPECT_THROW(SvgRenderer().render(cell(), "nope"), ToolError);
  EXPECT_THROW(SvgRenderer().render(json::parse(R"({"name": "E", "symbols": []})"), ""),
               ToolError);
}

TEST(ToolPathsTest, NamesOfPaths) {
  EXPECT_EQ(ToolPaths::getBaseName("a/b/74x00/"), "74x00");
  EXPECT_EQ(ToolPaths::getBaseName("C:\\lib\\74x00"), "74x00");
  EXPECT_EQ(ToolPaths::getStem("libs/my.lib.json"), "my.lib");
  EXPECT_EQ(ToolPaths::getStem("libs/.hidden"), ".hidden");
  EXPECT_EQ(CatalogJob::quoteCsv("plain"), "plain");
  EXPECT_EQ(CatalogJob::quoteCsv("a,b"), "\"a,b\"");
  EXPECT_EQ(CatalogJob::quoteCsv("say \"x\""), "\"say \"\"x\"\"\"");
}

// A directory holding component directories stands for them in byte order of their names; one
// holding a symbol or map file of its own, or nothing at all, is one component.
TEST(LibraryDirectoryTest, ALibraryStandsForItsComponentsInByteOrder) {
  namespace fs = std::filesystem;
  const std::string root = ToolPaths::makeTemporaryDir("orvex-library-dir");
  const auto touch = [](const std::string &path) { std::ofstream(path) << "{}"; };
  for (const char *name : {"b", "C", "a_1", "a", "empty"}) fs::create_directories(root + "/lib/" + name);
  touch(root + "/lib/a/a.sym.json");
  touch(root + "/lib/notes.txt");
  fs::create_directories(root + "/mapped/sub");
  touch(root + "/mapped/mapped.map");

  EXPECT_TRUE(LibraryDirectory::isLibrary(root + "/lib"));
  EXPECT_EQ(LibraryDirectory::expand(root + "/lib/"),
            (std::vector<std::string>{root + "/lib/C", root + "/lib/a", root + "/lib/a_1",
                                      root + "/lib/b", root + "/lib/empty"}));
  EXPECT_EQ(LibraryDirectory::expand(root + "/mapped"), std::vector<std::string>{root + "/mapped"});
  EXPECT_EQ(LibraryDirectory::expand(root + "/lib/empty"),
            std::vector<std::string>{root + "/lib/empty"});
  EXPECT_EQ(LibraryDirectory::expandAll({root + "/lib/a", root + "/mapped"}),
            (std::vector<std::string>{root + "/lib/a", root + "/mapped"}));
  try {
    LibraryDirectory::expand(root + "/missing");
    ADD_FAILURE() << "a missing directory was listed";
  } catch (const ToolError &error) {
    EXPECT_EQ(std::string(error.what()),
              "cannot read " + root + "/missing: no such file or directory");
  }
  fs::remove_all(root);
}

std::vector<std::string> linesOf(const std::string &text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Past 100 messages of one group and number the rest are counted, each once, and summed up in
// one line; other numbers keep their own 100.
TEST(ToolMessageSinkTest, ShowsAHundredOfANumberAndSumsUpTheRest) {
  ToolMessageSink sink;
  testing::internal::CaptureStderr();
  for (int i = 0; i < 250; ++i) {
    sink.show(KxMessage("tqdm", "105", "C", ("P" + std::to_string(i)).c_str()));
    // A repeat is neither shown again nor counted.
    sink.show(KxMessage("tqdm", "105", "C", "P0"));
  }
  sink.show(KxMessage("tqdm", "104", "A"));
  sink.show(KxMessage("tqdm", "104", "A", ""));  // an empty argument is not an absent one
  sink.showCounted();
  sink.showCounted();  // summed up once
  const std::vector<std::string> lines = linesOf(testing::internal::GetCapturedStderr());

  ASSERT_EQ(lines.size(), 103u);
  for (int i = 0; i < 100; ++i) {
    EXPECT_EQ(lines[static_cast<std::size_t>(i)].rfind("tqdm 105: ", 0), 0u) << lines[i];
    EXPECT_NE(lines[static_cast<std::size_t>(i)].find("P" + std::to_string(i)), std::string::npos);
  }
  EXPECT_EQ(lines[100].rfind("tqdm 104: ", 0), 0u);
  EXPECT_EQ(lines[101].rfind("tqdm 104: ", 0), 0u);
  EXPECT_EQ(lines[102], "... and 150 more tqdm 105");
  EXPECT_EQ(sink.getShownCount(), 252);
  EXPECT_TRUE(sink.hasShown("tqdm", "105"));
  EXPECT_TRUE(sink.hasShown("tqdm", "104"));
  EXPECT_FALSE(sink.hasShown("tqdm", "10"));
  EXPECT_FALSE(sink.hasShown("tqdm1", "05"));
}

TEST(ToolMessageSinkTest, CountsAreGroupedInThousands) {
  const std::pair<long long, const char *> cases[] = {
      {0, "0"}, {999, "999"}, {1000, "1,000"}, {39900, "39,900"}, {1234567, "1,234,567"}};
  for (const auto &c : cases) EXPECT_EQ(ToolMessageSink::groupThousands(c.first), c.second);
}

// The host names the library gives the tool for vendor names are the ones its import makes: of
// every pin's PIN value, every PIN line's port and every POWER line's signal, over a component
// of the spellings the host holds alike.
TEST(HostNamesTest, AreTheNamesTheImportMakes) {
  const std::string dir = std::string(ORVEX_TEST_DATA) + "/tools/spellings";
  LibraryStore store("");
  store.createInMemory("names");
  KxStatus status;
  ASSERT_TRUE(
      ComponentImport::importComponent(store.getDmpi(), "names", dir, "spellings", "", status));
  const json imported = store.dumpCell("spellings");

  std::set<std::string> ports;
  int pins = 0;
  for (const json &port : imported["symbols"][0]["ports"]) {
    ports.insert(port["name"].get<std::string>());
    for (const json &property : port["properties"]) {
      if (property["name"] != "PIN") continue;
      ++pins;
      const std::string vendor = property["value"].get<std::string>();
      EXPECT_EQ(OrvexUtils::getHostPinName(KxString(vendor.c_str())).c_str(), port["name"])
          << vendor;
    }
  }
  EXPECT_EQ(pins, 7);
  std::set<std::string> mapped;
  for (const json &map : imported["parts"][0]["port_maps"])
    mapped.insert(map["port"].get<std::string>());
  std::set<std::string> signals;
  for (const json &map : imported["parts"][0]["global_port_maps"]) {
    signals.insert(map["signal"].get<std::string>());
  }
  std::istringstream lines(ToolPaths::readFile(dir + "/spellings.map"));
  int portLines = 0;
  int signalLines = 0;
  for (std::string line; std::getline(lines, line);) {
    const MapLineFields fields(line);
    const KxString vendor(fields.field(2).c_str());
    if (fields.field(1) == "PIN") {
      ++portLines;
      EXPECT_EQ(mapped.count(OrvexUtils::getHostMapPortName(vendor).c_str()), 1u) << line;
    } else if (fields.field(1) == "POWER" || fields.field(1) == "NC") {
      ++signalLines;
      EXPECT_EQ(signals.count(OrvexUtils::getHostSignalName(vendor).c_str()), 1u) << line;
    }
  }
  EXPECT_EQ(portLines, 7);
  EXPECT_EQ(signalLines, 3);
}

}  // namespace

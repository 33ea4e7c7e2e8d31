// orvex list and orvex info driven as a user would, over the examples and small components of
// their own: what they show, that their JSON says what their text says, and their refusals.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "KxStatus.h"
#include "KxString.h"
#include "ToolTest.h"
#include "TqCell.h"
#include "TqFunction.h"
#include "TqLibDMPI.h"
#include "TqLibrary.h"
#include "TqLibraryFile.h"
#include "TqPartElectrical.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

const std::string kExamples = std::string(ORVEX_TEST_DATA) + "/../../examples";
// The order is relied on in two places. importAll imports in it, which fixes the order of the
// lines list prints, and the info test over the whole directory matches record i to name i, so the
// names must stay in byte order: "74x00" before "74x374", digits before letters.
const char *const kExampleNames[] = {"74x00", "74x374", "hdr2x20", "lm358"};

using test_support::writeFile;

// A symbol file with one pin per name, each of the given vendor pin type.
std::string symbolWithPins(const std::vector<std::string> &pins, const char *type = "IN") {
  // Pins are numbered from 1, and the number serves as both handle and height: for {"A", "B"}, A
  // gets handle P1 at [-1, 1] and B gets P2 at [-1, 2]. Names and type are pasted in unescaped, so
  // a quote or backslash in one would break the JSON.
  std::string items;
  int n = 0;
  for (const std::string &pin : pins) {
    ++n;
    items += std::string(items.empty() ? "" : ",") + R"({"pin": {"handle": "P)" +
             std::to_string(n) + R"(", "at": [-1, )" + std::to_string(n) +
             R"(], "properties": [{"name": "PIN", "value": ")" + pin +
             R"("}, {"name": "PINTYPE", "value": ")" + type + R"("}]}})";
  }
  return R"({"format": "ddp-symbol", "version": 1, "items": [)" + items + "]}";
}

// A coordinate as the text shows it: shortest form, no trailing zeros.
std::string coordinate(const json &value) {
  std::ostringstream text;
  // The stream's default format drops trailing zeros, so -1.0 comes out as "-1" and 2.5 stays
  // "2.5". The default six digits would round longer values; fifteen is what a double holds
  // faithfully in decimal.
  text.precision(15);
  text << value.get<double>();
  return text.str();
}

// Compares whole lines, leading spaces included. A plain substring search would let "pin 1" pass
// on a line that says "pin 10", or accept a line with more behind it.
bool hasLine(const std::string &text, const std::string &line) {
  for (const std::string &each : ToolProcess::linesOf(text)) {
    if (each == line) return true;
  }
  return false;
}

// Mirrors the way list prints a group of items: commas without spaces, and "-" for none, as in
// "parts -" for the bare component.
std::string joined(const std::vector<std::string> &items) {
  if (items.empty()) return "-";
  std::string text;
  for (const std::string &item : items) text += (text.empty() ? "" : ",") + item;
  return text;
}

// Fixture for both commands. Its helpers write components under the scratch paths and return the
// directory, ready to be passed to import or info; the library tests get theirs from importAll.
class ListInfoJobTest : public ToolTest {
 protected:
  ListInfoJobTest() : ToolTest("list-info") {}

  void SetUp() override {
    ToolTest::SetUp();
    copyExamples();
  }

  std::string example(const char *name) const { return examples + "/" + name; }

  // Two symbols, the second used by two functions: the registration names are not the order of
  // the symbols alone.
  std::string writePair() const {
    const std::string dir = path("own/pair");
    writeFile(dir + "/a.sym.json", symbolWithPins({"X"}));
    writeFile(dir + "/b.sym.json", symbolWithPins({"Y"}, "OUT"));
    // Pin X is mapped in one function and pin Y in two, so the listing is expected to end in
    // sym_1=1[1],sym_2=2[2]: the number in brackets agrees with how many functions use the symbol,
    // one for a and two for b.
    writeFile(dir + "/pair.map",
              "SYMBOL 1 0\n PIN \"X\" \"1\"\nSYMBOL 2 0\n PIN \"Y\" \"2\"\nSYMBOL 3 0\n"
              " PIN \"Y\" \"3\"\n");
    return dir;
  }
  // No map file: no part, so no registration.
  std::string writeBare() const {
    const std::string dir = path("own/bare");
    writeFile(dir + "/a.sym.json", symbolWithPins({"X"}));
    return dir;
  }

  // Every example, the pair and the bare component imported into one library, a file or a
  // database by its name.
  std::string importAll(const std::string &fileName = "lib.json") const {
    // The arguments go in the order examples, pair, bare, and the expected listings depend on it,
    // since cells are listed as imported and not sorted by name.
    std::vector<std::string> args = {"import"};
    for (const char *name : kExampleNames) args.push_back(example(name));
    args.push_back(writePair());
    args.push_back(writeBare());
    const std::string library = path(fileName);
    args.insert(args.end(), {"--library", library});
    const ToolRun run = orvex(args);
    // ASSERT_EQ cannot be used in a function that returns a value, because it leaves with a bare
    // return. After a failed import the path is still handed back, and the caller goes on to its
    // own checks.
    EXPECT_EQ(run.code, 0) << run.err;
    return library;
  }
};

// The listings of a library file and of a library database of the same cells: the same text.
class ListFormsTest : public ListInfoJobTest, public ::testing::WithParamInterface<const char *> {};

// The parameter is the file's extension, so the library is lib.json in one run and lib.db in the
// other. Everything expected below is the same for both, down to the library name "lib"; only the
// path in the summary differs.
TEST_P(ListFormsTest, ListShowsEveryCellWithItsSymbolsPinsPartsAndRegistration) {
  const std::string library = importAll(std::string("lib") + GetParam());
  const ToolRun run = orvex({"list", "--library", library});
  ASSERT_EQ(run.code, 0) << run.err;
  EXPECT_EQ(
      run.out,
      "74x00  symbols sym_1=nand2  pins 3  parts 74x00  registration sym_1=1[4]\n"
      "74x374  symbols sym_1=reg8  pins 4  parts 74x374  registration sym_1=1[1]\n"
      "hdr2x20  symbols sym_1=conn40  pins 40  parts hdr2x20  registration sym_1=1[1]\n"
      "lm358  symbols sym_1=opamp  pins 3  parts lm358  registration sym_1=1[2]\n"
      "pair  symbols sym_1=a,sym_2=b  pins 2  parts pair  registration sym_1=1[1],sym_2=2[2]\n"
      "bare  symbols sym_1=a  pins 1  parts -  registration -\n");
  // The totals are the sums of the lines above: symbols 1+1+1+1+2+1 = 7, pins 3+4+40+3+2+1 = 53,
  // and 5 parts for 6 cells because bare has none. The summary goes to standard error, which
  // leaves standard output to the listing alone.
  EXPECT_EQ(run.err,
            "orvex list: 6 cells, 7 symbols, 53 pins, 5 parts, 0 messages; library \"lib\" in " +
                library + "\n");
}

// Checks list against a second command instead of fixed text: each cell is exported, and the
// registration name in every written symbol file must equal the one list gave for that symbol.
TEST_P(ListFormsTest, ListedRegistrationsAreTheOnesTheExportWrites) {
  const std::string library = importAll(std::string("lib") + GetParam());
  const ToolRun listed = orvex({"list", "--library", library, "--format", "json"});
  ASSERT_EQ(listed.code, 0) << listed.err;
  const json document = json::parse(listed.out);
  ASSERT_EQ(document["records"].size(), 6u);
  for (const json &cell : document["records"]) {
    const std::string name = cell["cell"];
    SCOPED_TRACE(name);
    // Keyed by the symbol's name in the library, such as sym_1. The exported file is named after
    // vendor_name, such as a.sym.json, so the loop below needs both names of a symbol to join the
    // two sides.
    std::map<std::string, std::string> registrations;
    for (const json &registration : cell["registration"]) {
      registrations[registration["symbol"]] = registration["name"];
    }
    const ToolRun exported =
        orvex({"export", "--library", library, "--cell", name, "--out", path("out")});
    ASSERT_EQ(exported.code, 0) << exported.err;
    for (const json &symbol : cell["symbols"]) {
      std::ifstream file(
          path("out/" + name + "/" + symbol["vendor_name"].get<std::string>() + ".sym.json"));
      // A file the export failed to write ends here too: parsing an unopened stream throws, and
      // the test fails.
      const json written = json::parse(file);
      const std::string host = symbol["name"];
      // A symbol without a registration, as in bare, is expected to have none in its file either.
      // The defaults in value() turn a missing object or a missing name into "", so absence on
      // both sides compares equal.
      const std::string expected = registrations.count(host) ? registrations[host] : "";
      EXPECT_EQ(written.value("registration", json::object()).value("name", ""), expected) << host;
    }
  }
}

TEST_P(ListFormsTest, ListJsonSaysWhatTheTextSays) {
  const std::string library = importAll(std::string("lib") + GetParam());
  const ToolRun text = orvex({"list", "--library", library});
  const ToolRun asJson = orvex({"list", "--library", library, "--format", "json"});
  ASSERT_EQ(text.code, 0) << text.err;
  ASSERT_EQ(asJson.code, 0) << asJson.err;
  // The summary line is the same whichever format is asked for; --format changes only what goes to
  // standard output.
  EXPECT_EQ(asJson.err, text.err);
  const json document = json::parse(asJson.out);
  EXPECT_EQ(document["job"], "list");
  // The text listing is built anew from the JSON records alone and then compared as a whole, so a
  // value, a cell or an order that differs between the two formats shows up in one check.
  std::string rebuilt;
  for (const json &cell : document["records"]) {
    std::vector<std::string> symbols;
    long pins = 0;
    for (const json &symbol : cell["symbols"]) {
      symbols.push_back(symbol["name"].get<std::string>() + "=" +
                        symbol["vendor_name"].get<std::string>());
      pins += symbol["pins"].get<long>();
    }
    // The cell's own pin count must be the sum over its symbols; for pair that is 1 + 1 = 2.
    EXPECT_EQ(cell["pins"].get<long>(), pins);
    std::vector<std::string> registered;
    for (const json &registration : cell["registration"]) {
      registered.push_back(registration["symbol"].get<std::string>() + "=" +
                           registration["name"].get<std::string>());
    }
    // registration_part is null exactly for a cell without parts.
    EXPECT_EQ(cell["registration_part"].is_null(), cell["parts"].empty());
    rebuilt += cell["cell"].get<std::string>() + "  symbols " + joined(symbols) + "  pins " +
               std::to_string(pins) + "  parts " +
               joined(cell["parts"].get<std::vector<std::string>>()) + "  registration " +
               joined(registered) + "\n";
  }
  EXPECT_EQ(rebuilt, text.out);
}

TEST_F(ListInfoJobTest, InfoShowsTheBusPinsAndMapLinesOfTheRegister) {
  const std::string component = example("74x374");
  const ToolRun text = orvex({"info", component});
  ASSERT_EQ(text.code, 0) << text.err;
  // A bus counts as one pin but needs a port map for each bit: D(0:7) and Q(0:7) give 8 + 8, the
  // two single pins one each, which makes 18 port maps for 4 pins.
  EXPECT_EQ(text.err, "orvex info: 1 component, 1 symbol, 4 pins, 18 port maps, 0 messages\n");
  // The braced list needs one element type for the loop to deduce, so plain literals are wrapped
  // in std::string to match the concatenated lines.
  for (const std::string &line : {
           "component 74x374: " + component + ", 1 symbol",
           std::string("  symbol sym_1=reg8: reg8.sym.json, 4 pins"),
           std::string("    pin D(0:7): type IN, at -1 10, handle P1"),
           std::string("    pin Q(0:7): type OUT, port type TS, at 7 10, handle P2"),
           std::string("    pin _OE: type IN, at -1 4, handle P4"),
           "  map file " + component +
               "/74x374.map: 1 function, 18 port maps, 2 power pins, "
               "0 no-connect pins",
           std::string("    function 1: 18 port maps"),
           std::string("    port D(0): pin 3, function 1"),
           std::string("    port Q(7): pin 19, function 1"),
           std::string("    port _OE: pin 1, function 1"),
           std::string("    power VCC: pin 20"),
           std::string("    power GND: pin 10"),
       }) {
    EXPECT_TRUE(hasLine(text.out, line)) << line << "\n" << text.out;
  }

  const ToolRun asJson = orvex({"info", component, "--format", "json"});
  ASSERT_EQ(asJson.code, 0) << asJson.err;
  const json document = json::parse(asJson.out);
  EXPECT_EQ(document["job"], "info");
  ASSERT_EQ(document["records"].size(), 1u);
  const json &record = document["records"][0];
  EXPECT_EQ(record["component"], component);
  EXPECT_EQ(record["cell"], "74x374");
  EXPECT_EQ(record["map_file"], component + "/74x374.map");
  const json &pins = record["symbols"][0]["pins"];
  ASSERT_EQ(pins.size(), 4u);
  // Where the text leaves out the "port type" phrase, the JSON still has the key, with null.
  // Numbers compare by value, so -1 and -1.0 would be equal here.
  EXPECT_EQ(pins[0], json::parse(R"J({"name": "D(0:7)", "handle": "P1", "type": "IN",
                                     "port_type": null, "x": -1.0, "y": 10.0})J"));
  // Three-state outputs: the host type overrides the vendor's OUT.
  EXPECT_EQ(pins[1], json::parse(R"J({"name": "Q(0:7)", "handle": "P2", "type": "OUT",
                                     "port_type": "TS", "x": 7.0, "y": 10.0})J"));
  EXPECT_EQ(record["functions"], json::parse(R"J([{"number": 1, "port_maps": 18}])J"));
  ASSERT_EQ(record["port_maps"].size(), 18u);
  // Pin numbers are strings, not integers, and group is null when the map line names none.
  EXPECT_EQ(record["port_maps"][8],
            json::parse(R"J({"function": 1, "port": "Q(0)", "pin": "2", "group": null})J"));
  EXPECT_EQ(record["power"],
            json::parse(R"J([{"signal": "VCC", "pin": "20"}, {"signal": "GND", "pin": "10"}])J"));
  EXPECT_EQ(record["no_connect"], json::array());
}

TEST_F(ListInfoJobTest, InfoJsonSaysWhatTheTextSaysForEveryExample) {
  // A library directory stands for its components, in byte order of their names.
  const ToolRun text = orvex({"info", scratch + "/examples"});
  const ToolRun asJson = orvex({"info", scratch + "/examples", "--format", "json"});
  ASSERT_EQ(text.code, 0) << text.err;
  ASSERT_EQ(asJson.code, 0) << asJson.err;
  EXPECT_EQ(asJson.err, text.err);
  const json records = json::parse(asJson.out)["records"];
  ASSERT_EQ(records.size(), 4u);
  // Counts the lines the records account for: two for each component (its heading and its map file
  // line), then one for each function, port map, supply, no-connect, pinset, symbol and pin. For
  // 74x374 that is 2 + 1 + 18 + 2 + 1 + 4 = 28, before any pinsets. Comparing this with the real
  // count catches extra lines, which the hasLine checks cannot.
  std::size_t lines = 0;
  for (std::size_t i = 0; i < records.size(); ++i) {
    const json &record = records[i];
    EXPECT_EQ(record["cell"], kExampleNames[i]);
    lines += 2 + record["functions"].size() + record["port_maps"].size() + record["power"].size() +
             record["no_connect"].size() + record["pinsets"].size();
    for (const json &symbol : record["symbols"]) {
      ++lines;
      for (const json &pin : symbol["pins"]) {
        ++lines;
        std::string line = "    pin " + pin["name"].get<std::string>() + ": type " +
                           pin["type"].get<std::string>();
        if (!pin["port_type"].is_null())
          line += ", port type " + pin["port_type"].get<std::string>();
        line += ", at " + coordinate(pin["x"]) + " " + coordinate(pin["y"]) + ", handle " +
                pin["handle"].get<std::string>();
        EXPECT_TRUE(hasLine(text.out, line)) << line;
      }
    }
    // Reading function as an int throws on null, so this loop also requires that each port map of
    // the examples belongs to a function.
    for (const json &portMap : record["port_maps"]) {
      std::string line = "    port " + portMap["port"].get<std::string>() + ": pin " +
                         portMap["pin"].get<std::string>() + ", function " +
                         std::to_string(portMap["function"].get<int>());
      if (!portMap["group"].is_null()) line += ", group " + portMap["group"].get<std::string>();
      EXPECT_TRUE(hasLine(text.out, line)) << line;
    }
    for (const json &power : record["power"]) {
      const std::string line = "    power " + power["signal"].get<std::string>() + ": pin " +
                               power["pin"].get<std::string>();
      EXPECT_TRUE(hasLine(text.out, line)) << line;
    }
    for (const json &pin : record["no_connect"]) {
      EXPECT_TRUE(hasLine(text.out, "    no-connect: pin " + pin.get<std::string>()));
    }
  }
  // Nothing in the text that the records do not hold.
  EXPECT_EQ(ToolProcess::linesOf(text.out).size(), lines) << text.out;
  // The quad gate's 14 pins: supplies on 14 and 7, none left unconnected.
  EXPECT_EQ(records[0]["power"],
            json::parse(R"J([{"signal": "VCC", "pin": "14"}, {"signal": "GND", "pin": "7"}])J"));
  // The gate's 12 port maps and 2 supplies already use up all 14 pins.
  EXPECT_EQ(records[0]["no_connect"], json::array());
}

TEST_F(ListInfoJobTest, InfoCountsFunctionsAsTheImportDoes) {
  // Lower-case keywords, SYMBOL 0 and SYMBOL without a number, a pin group, NC in both forms, a
  // comment and a PINSET line.
  const std::string dir = path("own/edges");
  writeFile(dir + "/e.sym.json", symbolWithPins({"A", "B"}));
  const std::string map =
      "symbol 0\n"
      " PIN \"A\" \"1\" 7x\n"
      "SYMBOL\n"
      " pin \"B\" \"2\"\n"
      "SYMBOL 5 0\n"
      " PIN \"A\" \"3\"\n"
      "# PIN \"B\" \"0\"\n"
      "SYMBOL 0\n"
      "POWER \"nc\" \"4\"\n"
      "NC NC \"5\"\n"
      "POWER \"VCC\" \"6\"\n"
      "PINSET \"x\" \"y\"\n";
  writeFile(dir + "/edges.map", map);
  const ToolRun run = orvex({"info", dir, "--format", "json"});
  ASSERT_EQ(run.code, 0) << run.err;
  const json record = json::parse(run.out)["records"][0];
  // The leading "symbol 0" becomes function 1, and the pin under the unnumbered SYMBOL is counted
  // there too, hence two port maps. SYMBOL 5 keeps its number, and the SYMBOL 0 after it becomes
  // 6, which is shown although no PIN line follows it.
  EXPECT_EQ(record["functions"], json::parse(R"J([{"number": 1, "port_maps": 2},
      {"number": 5, "port_maps": 1}, {"number": 6, "port_maps": 0}])J"));
  // The word after the pin number becomes the group, "7x". The line behind # leaves no trace, so
  // no port map has pin "0".
  EXPECT_EQ(record["port_maps"], json::parse(R"J([
      {"function": 1, "port": "A", "pin": "1", "group": "7x"},
      {"function": 1, "port": "B", "pin": "2", "group": null},
      {"function": 5, "port": "A", "pin": "3", "group": null}])J"));
  EXPECT_EQ(record["power"], json::parse(R"J([{"signal": "VCC", "pin": "6"}])J"));
  // POWER with the signal "nc", in lower case, counts as a no-connect and not as a supply, which
  // is why only VCC is left in power above.
  EXPECT_EQ(record["no_connect"], json::parse(R"J(["4", "5"])J"));
  EXPECT_EQ(record["pinsets"], json::parse(R"J(["PINSET \"x\" \"y\""])J"));
  // The text shows both forms of a no-connect line alike.
  const ToolRun text = orvex({"info", dir});
  ASSERT_EQ(text.code, 0) << text.err;
  for (const char *line : {"    no-connect: pin 4", "    no-connect: pin 5"}) {
    EXPECT_TRUE(hasLine(text.out, line)) << line << "\n" << text.out;
  }

  // The import makes the same functions of the same port maps.
  const std::string library = path("edges.json");
  const ToolRun imported = orvex({"import", dir, "--library", library});
  ASSERT_EQ(imported.code, 0) << imported.err;
  TqLibDMPI dmpi;
  KxStatus status;
  KxString name;
  TqLibraryFile::load(dmpi, library.c_str(), &status, &name);
  ASSERT_TRUE(status.isSuccess(1));
  TqPartElectrical *part = dmpi.findLibrary("edges")->findCell("edges")->findPart("edges");
  ASSERT_NE(part, nullptr);
  // Function number to port map count, as found in the imported part; here 1 to 2 and 5 to 1.
  std::map<int, long> made;
  for (int f = 0; f < part->getFunctionCount(); ++f) {
    made[part->getFunctionAt(f)->getIndex()] = part->getFunctionAt(f)->getPortMapCount();
  }
  std::map<int, long> shown;
  for (const json &function : record["functions"]) {
    // Functions without port maps are left out before comparing: info shows the empty function 6,
    // while the imported part has no such function.
    if (function["port_maps"].get<long>() > 0) shown[function["number"]] = function["port_maps"];
  }
  EXPECT_EQ(made, shown);
  // Pins 4, 5 and 6: the two no-connects and VCC together.
  EXPECT_EQ(part->getGlobalPortMapCount(), 3);
}

TEST_F(ListInfoJobTest, InfoShowsWhatTheImportLeavesOut) {
  // A PIN line before any SYMBOL line, and a pin without a PIN property.
  const std::string dir = path("own/loose");
  // The second property is the source of the port type, POWER, which stands beside the vendor's
  // OUT without replacing it.
  writeFile(dir + "/l.sym.json",
            R"({"format": "ddp-symbol", "version": 1, "items": [
                 {"pin": {"handle": "P9", "at": [2, 3], "properties": [
                   {"name": "PINTYPE", "value": "OUT"},
                   {"name": "KTR_MENTOR_SYM_PORT_TYPE", "value": "POWER"}]}}]})");
  writeFile(dir + "/loose.map", "PIN \"A\" \"1\"\n");
  const ToolRun text = orvex({"info", dir});
  ASSERT_EQ(text.code, 0) << text.err;
  EXPECT_TRUE(hasLine(text.out,
                      "    pin (no PIN property: not imported): type OUT, port type "
                      "POWER, at 2 3, handle P9"))
      << text.out;
  EXPECT_TRUE(hasLine(text.out, "    port A: pin 1, function none (before any SYMBOL line)"))
      << text.out;
  const ToolRun asJson = orvex({"info", dir, "--format", "json"});
  const json record = json::parse(asJson.out)["records"][0];
  EXPECT_EQ(record["symbols"][0]["pins"][0],
            json::parse(R"J({"name": null, "handle": "P9", "type": "OUT", "port_type": "POWER",
                            "x": 2.0, "y": 3.0})J"));
  // The stray PIN line is still reported, but it creates no function: its own function is null and
  // the list of functions stays empty.
  EXPECT_TRUE(record["port_maps"][0]["function"].is_null());
  EXPECT_TRUE(record["functions"].empty());
}

TEST_F(ListInfoJobTest, InfoOfAComponentThatCannotBeReadShowsTheOthersAndFails) {
  const std::string broken = path("own/broken");
  // The JSON breaks off inside the items array, so the directory is found but its symbol file
  // cannot be parsed.
  writeFile(broken + "/x.sym.json", "{\"format\": \"ddp-symbol\", \"version\": 1, \"items\": [");
  const ToolRun run = orvex({"info", example("74x00"), broken, "--format", "json"});
  // Code 1 means that part of the input was shown. Arguments that are refused outright give 2, as
  // the next test checks.
  EXPECT_EQ(run.code, 1);
  const json records = json::parse(run.out)["records"];
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0]["cell"], "74x00");
  EXPECT_NE(run.err.find("x.sym.json"), std::string::npos) << run.err;
  // Components counts both that were asked for, while symbols, pins and port maps come from 74x00
  // alone. The text stops before the number of messages, which this test leaves open.
  EXPECT_NE(run.err.find("orvex info: 2 components, 1 symbol, 3 pins, 12 port maps, "),
            std::string::npos)
      << run.err;
  EXPECT_NE(run.err.find("; 1 could not be read, not shown\n"), std::string::npos) << run.err;
}

TEST_F(ListInfoJobTest, UnreadableInputExitsWithTwoAndItsReason) {
  const std::string library = path("lib.json");
  // The library has to exist, so that the cases with a wrong --name or --format fail for that
  // reason and not for a missing file.
  ASSERT_EQ(orvex({"import", example("74x00"), "--library", library}).code, 0);
  const std::string missing = path("missing.json");
  const std::string file = example("74x00") + "/nand2.sym.json";
  struct Case {
    std::vector<std::string> args;
    std::string message;  // the whole of standard error; empty: only the reason's word
    const char *word;
  };
  // The first five cases state the whole message; the last three leave it empty and give only a
  // word that the reason must contain.
  const Case cases[] = {
      {{"list", "--library", missing}, "orvex: cannot read " + missing + ": no such file\n", ""},
      {{"list", "--library", scratch}, "orvex: cannot read " + scratch + ": is a directory\n", ""},
      {{"info", path("nowhere")},
       "orvex: cannot read " + path("nowhere") + ": no such directory\n",
       ""},
      {{"info", file}, "orvex: cannot read " + file + ": not a directory\n", ""},
      {{"info", example("74x00"), file}, "orvex: cannot read " + file + ": not a directory\n", ""},
      {{"list", "--library", library, "--name", "other"}, "", "\"other\""},
      {{"list", "--library", library, "--format", "yaml"}, "", "--format"},
      {{"info", example("74x00"), "--format", "xml"}, "", "--format"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(commandLine(c.args));
    const ToolRun run = orvex(c.args);
    EXPECT_EQ(run.code, 2);
    // Holds also for the case that names a good component before the bad path: nothing of 74x00 is
    // shown, unlike a component whose directory is there but whose symbol file cannot be parsed.
    EXPECT_EQ(run.out, "");
    if (!c.message.empty()) {
      EXPECT_EQ(run.err, c.message);
    } else {
      // Without a full message to compare, the refusal must still be a single line, so no usage
      // text or second error may follow it.
      EXPECT_EQ(ToolProcess::linesOf(run.err).size(), 1u) << run.err;
      EXPECT_NE(run.err.find(c.word), std::string::npos) << run.err;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(BothForms, ListFormsTest, ::testing::Values(".json", ".db"),
                         [](const ::testing::TestParamInfo<const char *> &form) {
                           // Skips the dot, giving "json" and "db", because GoogleTest allows only
                           // letters, digits and underscores in the name of a parameterized test.
                           return std::string(form.param + 1);
                         });

}  // namespace

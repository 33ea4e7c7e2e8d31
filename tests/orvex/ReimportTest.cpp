// Components off the beaten track: each is imported, exported and imported again, and must come
// back as the same cell, its symbol files and map file agreeing with each other; the cells the
// export cannot write are refused with a message before anything is written.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "DdpSimControls.h"
#include "DdpSimTest.h"
#include "KxMessage.h"
#include "KxStatus.h"
#include "TqCell.h"
#include "TqDisplayAttrSymbolPort.h"
#include "TqLibDMPI.h"
#include "TqLibrary.h"
#include "TqLibraryFile.h"
#include "TqPartElectrical.h"
#include "TqPort.h"
#include "TqPortMap.h"
#include "TqProperty.h"
#include "TqSymbol.h"
#include "WriterTestSupport.h"

namespace {

using namespace writer_support;

const std::string kReimport = std::string(ORVEX_TEST_DATA) + "/reimport";

std::vector<std::string> messagesOf(const KxStatus &status) {
  std::vector<std::string> texts;
  for (int i = 0; i < status.getMessageCount(); ++i)
    texts.push_back(status.getMessage(i)->getText().c_str());
  return texts;
}

// The pin names of every symbol file of a component, and the port names of its map's PIN lines.
std::set<std::string> exportedPinNames(const std::string &component) {
  std::set<std::string> names;
  for (const std::string &file : namesIn(component)) {
    if (file.size() < 9 || file.substr(file.size() - 9) != ".sym.json") continue;
    const json symbol = readJson(component + "/" + file);
    for (const json &item : symbol["items"])
      if (item.contains("pin"))
        names.insert(propertyNamed(item["pin"]["properties"], "PIN")["value"].get<std::string>());
  }
  return names;
}

std::set<std::string> mapPortNames(const std::string &mapFile) {
  std::set<std::string> names;
  const std::regex pinLine(R"(^ ?PIN "([^"]*)\(?)");
  std::istringstream lines(readFile(mapFile));
  for (std::string line; std::getline(lines, line);) {
    std::smatch match;
    if (!std::regex_search(line, match, pinLine)) continue;
    // A bit of a bus is mapped by its bus's pin: D(3) belongs to D(0:7).
    names.insert(match[1].str());
  }
  return names;
}

// Whether every map line's port is a pin of the symbols, a bus bit by its bus's base name.
::testing::AssertionResult mapMeetsSymbols(const std::string &component, const std::string &map) {
  const std::set<std::string> pins = exportedPinNames(component);
  std::set<std::string> bases;
  for (const std::string &pin : pins) bases.insert(pin.substr(0, pin.find('(')));
  for (const std::string &port : mapPortNames(map)) {
    if (pins.count(port) || bases.count(port.substr(0, port.find('(')))) continue;
    return ::testing::AssertionFailure() << "map line port " << port << " is no pin of the symbols";
  }
  return ::testing::AssertionSuccess();
}

struct Component {
  const char *label;
  std::vector<std::string> warnings;  // message numbers of the first import, in order
};

std::ostream &operator<<(std::ostream &out, const Component &c) { return out << c.label; }

class Reimport : public DdpSimTest, public ::testing::WithParamInterface<Component> {};

TEST_P(Reimport, ExportImportsAgainAsTheSameCell) {
  const Component &c = GetParam();
  const std::string out = scratchDir(std::string("reimport_") + c.label);

  TqLibDMPI first;
  KxStatus imported;
  runImport(first, kReimport + "/" + c.label, c.label, "LIB", imported);
  EXPECT_TRUE(imported.isSuccess(1)) << imported.getMessageText().c_str();
  EXPECT_EQ(messageNumbers(imported), c.warnings) << imported.getMessageText().c_str();
  ASSERT_TRUE(first.getStatus()->isSuccess(1)) << first.getStatus()->getMessageText().c_str();
  // Whatever was cut or refused on the way in, the library can be saved.
  KxStatus saved;
  TqLibraryFile::save(first, "LIB", (out + "/first.json").c_str(), &saved);
  ASSERT_TRUE(saved.isSuccess(1)) << saved.getMessageText().c_str();

  KxStatus exported;
  runExport(first, out, c.label, c.label, exported);
  ASSERT_TRUE(exported.isSuccess(1)) << exported.getMessageText().c_str();
  // What the first import cut or refused is told there, once: the export says nothing, not even
  // a 400 (every name the import made has a vendor spelling that comes back as it).
  EXPECT_EQ(messageNumbers(exported), std::vector<std::string>{})
      << exported.getMessageText().c_str();
  const std::string component = out + "/" + c.label;
  const std::string map = component + "/" + c.label + ".map";
  if (std::filesystem::exists(map)) {
    EXPECT_TRUE(mapMeetsSymbols(component, map));
  }

  TqLibDMPI second;
  KxStatus again;
  runImport(second, component, c.label, "LIB", again);
  EXPECT_TRUE(again.isSuccess(1)) << again.getMessageText().c_str();
  EXPECT_EQ(messageNumbers(again), std::vector<std::string>{}) << again.getMessageText().c_str();
  EXPECT_TRUE(second.getStatus()->isSuccess(1)) << second.getStatus()->getMessageText().c_str();
  EXPECT_EQ(comparable(second, c.label, true), comparable(first, c.label, true));
}

INSTANTIATE_TEST_SUITE_P(Fixtures, Reimport,
                         ::testing::Values(Component{"names", {}},
                                           Component{"longtext", {"383", "383"}},
                                           Component{"badmap", {"385", "385"}},
                                           Component{"steps", {"386"}}, Component{"far", {"387"}},
                                           Component{"underscores", {}}, Component{"backnames", {}},
                                           Component{"marks", {}}, Component{"colons", {}},
                                           // What the host cannot hold is told and gone; a
                                           // mirrored text comes back mirrored.
                                           Component{"drops", {"408", "407", "406", "410", "409"}}),
                         [](const ::testing::TestParamInfo<Component> &param) {
                           return std::string(param.param.label);
                         });

// The single cases: the stand-in symbol library loaded and a data model to work in.
class ReimportCase : public DdpSimTest {
 protected:
  TqLibDMPI dmpi;
  KxStatus status;
};

// Names the host spells its own way come back in the vendor's form, on the symbol and in the
// map file alike, and the pin types of low-asserted buses survive.
TEST_F(ReimportCase, VendorFormsComeBackOnSymbolAndMap) {
  const std::string out = scratchDir("reimport_names_forms");
  runImport(dmpi, kReimport + "/names", "names", "LIB", status);
  runExport(dmpi, out, "names", "names", status);
  ASSERT_TRUE(status.isSuccess(1)) << status.getMessageText().c_str();

  EXPECT_EQ(exportedPinNames(out + "/names"),
            (std::set<std::string>{"_RD", "_RESET", "CLK*", "_EN(0:3)", "_OE(0:1)", "A"}));
  EXPECT_EQ(readFile(out + "/names/names.map"),
            "SYMBOL 1 0\n"
            " PIN \"_RD\" \"1\"\n"
            " PIN \"_RESET\" \"2\"\n"
            " PIN \"CLK*\" \"3\"\n"
            " PIN \"_EN(0:3)\" \"4\"\n"
            " PIN \"_OE(0)\" \"5\"\n"
            " PIN \"_OE(1)\" \"6\"\n"
            " PIN \"A\" \"7\"\n"
            "POWER \"_GND\" \"8\"\n"
            "POWER \"VCC\" \"9\"\n"
            "NC NC \"10\"\n");

  // The bus and its bits are mapped onto the bus port, with the bus's pin type.
  TqCell *cell = dmpi.findLibrary("LIB")->findCell("names");
  TqSymbol *symbol = cell->getSymbolAt(0);
  TqPort *enable = symbol->findPort("EN<0..3>_N");
  ASSERT_NE(enable, nullptr);
  EXPECT_TRUE(enable->isKindOf("TqPortBundled"));
  TqPartElectrical *part = cell->findPart("names");
  ASSERT_NE(part, nullptr);
  int busMaps = 0;
  for (int i = 0; i < part->getPortMapCount(); ++i) {
    TqPortMap *portMap = part->getPortMapAt(i);
    if (portMap->isGlobal()) continue;
    if (portMap->isKindOf("TqPortMapBundled")) ++busMaps;
  }
  EXPECT_GE(busMaps, 1);
}

// A port renamed in the host is exported under its new name on the symbol as in the map file,
// whatever its "PIN" property still says.
TEST_F(ReimportCase, ARenamedPortKeepsItsNewName) {
  const std::string out = scratchDir("reimport_renamed");
  HostBuilder host(dmpi);
  host.cell("renamed");
  host.symbol("sym_1");
  host.port("NEW", 0, 0, "INPUT");
  host.portProperty("PIN", "OLD");
  host.part("renamed");
  host.portMap(0, "NEW", "1");
  runExport(dmpi, out, "renamed", "renamed", status);
  ASSERT_TRUE(status.isSuccess(1)) << status.getMessageText().c_str();
  EXPECT_EQ(exportedPinNames(out + "/renamed"), (std::set<std::string>{"NEW"}));

  TqLibDMPI again;
  runImport(again, out + "/renamed", "renamed", "LIB", status);
  EXPECT_TRUE(status.isSuccess(1)) << status.getMessageText().c_str();
  EXPECT_TRUE(again.getStatus()->isSuccess(1)) << again.getStatus()->getMessageText().c_str();
  EXPECT_NE(again.findLibrary("LIB")->findCell("renamed")->getSymbolAt(0)->findPort("NEW"),
            nullptr);
}

// What the import cuts or leaves out, and where it says so.
TEST_F(ReimportCase, CutsAndRefusalsNameWhatTheyLeftOut) {
  {
    runImport(dmpi, kReimport + "/longtext", "longtext", "LIB", status);
    TqSymbol *symbol = dmpi.findLibrary("LIB")->findCell("longtext")->getSymbolAt(0);
    EXPECT_EQ(std::string(symbol->getProperty("NOTE")->getValue()->c_str()),
              std::string(1022, 'a'));
  }
  {
    KxStatus mapStatus;
    runImport(dmpi, kReimport + "/badmap", "badmap", "LIB", mapStatus);
    const std::vector<std::string> messages = messagesOf(mapStatus);
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_NE(messages[0].find("Line 3 of the map file " + kReimport + "/badmap/badmap.map"),
              std::string::npos)
        << messages[0];
    EXPECT_NE(messages[1].find("Line 4 of"), std::string::npos) << messages[1];
    // The good lines around them are mapped.
    TqPartElectrical *part = dmpi.findLibrary("LIB")->findCell("badmap")->findPart("badmap");
    ASSERT_NE(part, nullptr);
    EXPECT_EQ(part->getPortMapCount(), 2);
  }
}

// A vendor symbol the export leaves out (it has the fixed-size property) takes the map lines of
// its ports with it and says so, so that what the export wrote imports again.
TEST_F(ReimportCase, AFixedSizeSymbolIsLeftOutWithItsMapLines) {
  const std::string out = scratchDir("reimport_fixedsize");
  runImport(dmpi, kReimport + "/fixedsize", "fixedsize", "LIB", status);
  ASSERT_TRUE(status.isSuccess(1)) << status.getMessageText().c_str();
  KxStatus exported;
  runExport(dmpi, out, "fixedsize", "fixedsize", exported);
  ASSERT_TRUE(exported.isSuccess(1)) << exported.getMessageText().c_str();
  ASSERT_EQ(messageNumbers(exported), (std::vector<std::string>{"405"}));
  const std::string message = messagesOf(exported)[0];
  for (const char *named : {"frame", "HAS_FIXED_SIZE", "left out with it: 1."})
    EXPECT_NE(message.find(named), std::string::npos) << message;
  const std::string component = out + "/fixedsize";
  EXPECT_EQ(namesIn(component), (std::vector<std::string>{"body.sym.json", "fixedsize.map"}));
  EXPECT_TRUE(mapMeetsSymbols(component, component + "/fixedsize.map"));

  TqLibDMPI again;
  KxStatus imported;
  runImport(again, component, "fixedsize", "LIB", imported);
  EXPECT_TRUE(imported.isSuccess(1)) << imported.getMessageText().c_str();
  ASSERT_TRUE(again.getStatus()->isSuccess(1)) << again.getStatus()->getMessageText().c_str();
  TqCell *cell = again.findLibrary("LIB")->findCell("fixedsize");
  ASSERT_EQ(cell->getSymbolCount(), 1);
  TqPartElectrical *part = cell->findPart("fixedsize");
  ASSERT_NE(part, nullptr);
  ASSERT_EQ(part->getPortMapCount(), 1);
  EXPECT_STREQ(part->getPortMapAt(0)->getPortName()->c_str(), "A");
  EXPECT_EQ(part->getGlobalPortMapCount(), 1);
}

// A symbol without a positive step is read at one unit per step, whatever symbol came before.
TEST_F(ReimportCase, ASymbolWithoutAStepGetsTheDefaultScale) {
  runImport(dmpi, kReimport + "/steps", "steps", "LIB", status);
  TqCell *cell = dmpi.findLibrary("LIB")->findCell("steps");
  ASSERT_EQ(cell->getSymbolCount(), 3);
  // Each symbol has one pin at (2, 3) in its own units: a is at half a unit per step.
  const int expected[][2] = {{100, 150}, {50, 75}, {50, 75}};
  for (int i = 0; i < 3; ++i) {
    const TqPoint2D *hot = cell->getSymbolAt(i)->getPortAt(0)->getDisplayAttr()->getHotSpot();
    EXPECT_EQ(hot->getX(), expected[i][0]) << i;
    EXPECT_EQ(hot->getY(), expected[i][1]) << i;
  }
  ASSERT_EQ(messagesOf(status).size(), 1u);
  EXPECT_NE(messagesOf(status)[0].find("The symbol b "), std::string::npos)
      << messagesOf(status)[0];
}

// Cells the vendor cannot hold as they are: refused before anything is written, or written as
// the nearest thing the vendor can hold, with a warning.
TEST_F(ReimportCase, TwoSymbolsOfOneVendorNameAreRefused) {
  const std::string out = scratchDir("reimport_shared_name");
  HostBuilder host(dmpi);
  host.cell("twice");
  host.symbol("sym_1");
  host.symbolProperty("KTR_MENTOR_SYM_NAME", "body");
  host.port("A", 0, 0, "INPUT");
  host.symbol("sym_2");
  host.symbolProperty("KTR_MENTOR_SYM_NAME", "body");
  host.port("B", 0, 0, "INPUT");
  host.part("twice");
  host.portMap(0, "A", "1");
  runExport(dmpi, out, "twice", "twice", status);
  EXPECT_FALSE(status.isSuccess(1));
  ASSERT_EQ(messageNumbers(status), (std::vector<std::string>{"388"}));
  const std::string message = messagesOf(status)[0];
  for (const char *named : {"sym_1", "sym_2", "body"})
    EXPECT_NE(message.find(named), std::string::npos) << message;
  EXPECT_FALSE(std::filesystem::exists(out + "/twice")) << "nothing is written";
}

// Host names that would come back from the vendor as one name, and map-line names no field can
// hold: refused with the names and their place, before anything is written.
TEST_F(ReimportCase, NamesTheVendorCannotGiveBackAreRefused) {
  const struct {
    const char *label;
    void (*build)(HostBuilder &);
    const char *number;
    std::vector<std::string> named;
  } cases[] = {
      {"two pins of one symbol",
       [](HostBuilder &host) {
         host.symbol("sym_1");
         host.port("~RD", 0, 0, "INPUT");
         host.port("RD_N", 0, 25, "INPUT");
       },
       "401",
       {"~RD", "RD_N", "sym_1"}},
      {"two map lines of one part",
       [](HostBuilder &host) {
         host.symbol("sym_1");
         host.port("~EN", 0, 0, "INPUT");
         host.symbol("sym_2");
         host.port("EN_N", 0, 0, "INPUT");
         host.part("cell");
         host.portMap(0, "~EN", "1");
         host.portMap(1, "EN_N", "2");
       },
       "401",
       {"~EN", "EN_N", "cell"}},
      {"two signals",
       [](HostBuilder &host) {
         host.symbol("sym_1");
         host.port("A", 0, 0, "INPUT");
         host.part("cell");
         host.portMap(0, "A", "1");
         host.global("~GND", "7");
         host.global("GND_N", "8");
       },
       "401",
       {"~GND", "GND_N", "cell"}},
      {"a blank in a package pin",
       [](HostBuilder &host) {
         host.symbol("sym_1");
         host.port("A", 0, 0, "INPUT");
         host.part("cell");
         host.portMap(0, "A", "1 2");
       },
       "402",
       {"\"1 2\"", "cell"}},
      {"a blank in a mapped port",
       [](HostBuilder &host) {
         host.symbol("sym_1");
         host.port("A B", 0, 0, "INPUT");
         host.part("cell");
         host.portMap(0, "A B", "1");
       },
       "402",
       {"\"A B\"", "cell"}},
      {"a quote in a signal",
       [](HostBuilder &host) {
         host.symbol("sym_1");
         host.port("A", 0, 0, "INPUT");
         host.part("cell");
         host.portMap(0, "A", "1");
         host.global("V\"CC", "14");
       },
       "402",
       {"V\"CC", "cell"}},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.label);
    TqLibDMPI model;
    HostBuilder host(model);
    host.cell("cell");
    c.build(host);
    KxStatus refused;
    const std::string out = scratchDir("reimport_refused_names");
    runExport(model, out, "cell", "cell", refused);
    EXPECT_FALSE(refused.isSuccess(1));
    ASSERT_EQ(messageNumbers(refused), (std::vector<std::string>{c.number}));
    const std::string message = messagesOf(refused)[0];
    for (const std::string &named : c.named)
      EXPECT_NE(message.find(named), std::string::npos) << message;
    EXPECT_FALSE(std::filesystem::exists(out + "/cell")) << "nothing is written";
  }
}

// A host name the import never makes is written as the nearest vendor name, with one warning
// naming what it comes back as; the pin and its map line still meet.
TEST_F(ReimportCase, ANameThatComesBackAsAnotherIsToldOnce) {
  const std::string out = scratchDir("reimport_told");
  HostBuilder host(dmpi);
  host.cell("told");
  host.symbol("sym_1");
  host.port("~RD", 0, 0, "INPUT");
  host.part("told");
  host.portMap(0, "~RD", "1");
  runExport(dmpi, out, "told", "told", status);
  ASSERT_TRUE(status.isSuccess(1)) << status.getMessageText().c_str();
  ASSERT_EQ(messageNumbers(status), (std::vector<std::string>{"400"}));
  const std::string message = messagesOf(status)[0];
  for (const char *named : {"~RD", "_RD", "RD_N"})
    EXPECT_NE(message.find(named), std::string::npos) << message;
  EXPECT_TRUE(mapMeetsSymbols(out + "/told", out + "/told/told.map"));

  TqLibDMPI again;
  KxStatus reimported;
  runImport(again, out + "/told", "told", "LIB", reimported);
  EXPECT_TRUE(reimported.isSuccess(1)) << reimported.getMessageText().c_str();
  EXPECT_TRUE(again.getStatus()->isSuccess(1)) << again.getStatus()->getMessageText().c_str();
  EXPECT_NE(again.findLibrary("LIB")->findCell("told")->getSymbolAt(0)->findPort("RD_N"), nullptr);
}

TEST_F(ReimportCase, AFullEllipseIsWrittenAsAClosedPolygon) {
  const std::string out = scratchDir("reimport_ellipse");
  HostBuilder host(dmpi);
  host.cell("oval");
  host.symbol("sym_1");
  dmpi.addArc(100, 50, 100, 50, 0.0, 360.0, 0, 4, nullptr, false, nullptr);
  runExport(dmpi, out, "oval", "oval", status);
  ASSERT_TRUE(status.isSuccess(1)) << status.getMessageText().c_str();
  EXPECT_EQ(messageNumbers(status), (std::vector<std::string>{"389"}));

  const json items = readJson(out + "/oval/sym_1.sym.json")["items"];
  ASSERT_EQ(items.size(), 1u);
  const json element = items[0]["graphics"]["elements"][0];
  ASSERT_EQ(element["kind"], "polygon");
  // Every corner lies on the ellipse (centre (4, 2), radii 4 and 2 in grid units of 25).
  ASSERT_GE(element["points"].size(), 16u);
  double left = 1e9, right = -1e9;
  for (const json &point : element["points"]) {
    const double dx = (point[0].get<double>() - 4.0) / 4.0;
    const double dy = (point[1].get<double>() - 2.0) / 2.0;
    EXPECT_NEAR(dx * dx + dy * dy, 1.0, 1e-9);
    left = std::min(left, point[0].get<double>());
    right = std::max(right, point[0].get<double>());
  }
  EXPECT_NEAR(left, 0.0, 1e-9);
  EXPECT_NEAR(right, 8.0, 1e-9);
}

}  // namespace

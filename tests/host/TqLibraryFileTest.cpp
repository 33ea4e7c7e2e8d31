// The host library file: save and load give an equal library, saves are byte-identical, and a
// malformed file is a clear error that leaves the file and the model alone.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <memory>
#include <string>
#include <vector>

#include "KxArrayOb.h"
#include "KxListOb.h"
#include "KxMessage.h"
#include "KxPoint.h"
#include "KxStatus.h"
#include "KxStringPair.h"
#include "KxWriteFaults.h"
#include "QuietMessageSink.h"
#include "TestSupport.h"
#include "TqCell.h"
#include "TqLibDMPI.h"
#include "TqLibrary.h"
#include "TqLibraryFile.h"
#include "TqLibraryStore.h"
#include "TqPartElectrical.h"
#include "TqPoint2D.h"
#include "TqPort.h"
#include "TqPortBundled.h"
#include "TqPortMapBundled.h"
#include "TqPortMapEnd.h"
#include "TqSymbol.h"
#include "TqSymbolRevision.h"

namespace {

using test_support::readFile;
using test_support::writeFile;

// Each test works on a file named after itself, so tests run side by side in separate processes do
// not overwrite each other's file. The tests build their models with fill or by hand and compare
// them through their dumps or saved bytes.
class LibraryFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    path = std::string(ORVEX_BUILD_DIR) + "/dm_" + name + ".json";
    // An interrupted earlier run may have left the file behind. The result is ignored, since a
    // file that is not there is the normal case.
    std::remove(path.c_str());
  }
  void TearDown() override { std::remove(path.c_str()); }

  // A library with one of everything the model keeps.
  static void fill(TqLibDMPI &dm) {
    // The results are not checked here; the tests that use the content would show a failed step.
    // The order matters, because an add goes to the context set last. The names LIB, 74X00 and
    // sym_1 are relied on by the tests below, and the part is left as the current context.
    dm.addLibrary("LIB");
    dm.setObjContext(1, "LIB");
    dm.addProperty("OWNER", "lab", nullptr, true);
    dm.addCell("74X00", nullptr);
    dm.setObjContext(2, "74X00");
    dm.addSymbol("sym_1", false, false, nullptr, 0);
    dm.setObjContext(3, "sym_1");
    // The quotes need escaping in JSON and the accented letter is outside ASCII, so saving and
    // loading must carry both unchanged.
    dm.addProperty("KTR_MENTOR_SYM_NAME", "nand \"2\"\u00e9", nullptr, true);
    dm.addDisplayProp("REF", "U?", 1, 2, 3, 4, 5, 6, false, 7, 8, 1, false, 3, 4, nullptr);
    dm.addLine(0, 0, 50, 0, 1, 2, 3, 4, nullptr, false, nullptr, 0);
    dm.addArc(0, 0, 10, 10, 20, 0, 1, 0, 0, 4, nullptr, false, nullptr);
    dm.addArc(5, 5, 3, 3, 0.0, 360.0, 2, 4, nullptr, true, nullptr);
    KxArrayOb points(true);
    points.setAt(0, new KxPoint(1, 2));
    points.setAt(1, new KxPoint(3, 4));
    points.setAt(2, new KxPoint(5, 6));
    dm.addPolyLine(&points, 0, 0, 0, 4, nullptr, false, nullptr);
    KxArrayOb corners(true);
    corners.setAt(0, new TqPoint2D(0, 0));
    corners.setAt(1, new TqPoint2D(10, 0));
    dm.addPolygon(&corners, 0, 1, 0, 4, nullptr, true, nullptr);
    dm.addRect(-25, -25, 75, 100, 0, 0, 2, 4, nullptr, false, nullptr);
    dm.addText("note", 0, 0, 40, 10, 0, 0, 1.0, 10, 4, 5, 6, 4, nullptr, false, nullptr);
    dm.addSymbolPort("A", false, true, false, -25, 0, -25, 0, -20, 5, false, false, 0, 0, 0, 0,
                     false, 10, 3, 0, 4, nullptr, 0, "INPUT", nullptr);
    // Properties go to the context set last, so the port must be current for PIN to land on A and
    // not on the symbol.
    dm.setObjContext(4, "A");
    dm.addDisplayProp("PIN", "A", 0, 0, 0, 0, -20, 5, false, 10, 3, 0, true, 0, 4, nullptr);
    dm.setObjContext(3, "sym_1");
    dm.addSymbolPort("D<0..7>", false, true, false, 100, 0, 100, 0, 90, 5, false, false, 0, 0, 0, 0,
                     false, 10, 5, 0, 4, nullptr, 0, "BIDIR", nullptr);
    dm.getCurrentSymbol()->getRevision()->setRevision(1);
    dm.setObjContext(2, "74X00");
    dm.addPartElec("74X00", nullptr, 0);
    // Level 5 is the part, so PART_NAME and the port maps below go to it.
    dm.setObjContext(5, "74X00");
    dm.addProperty("PART_NAME", "74X00", nullptr, true);
    // Made with true, the list owns the pair allocated for it, unlike pins below.
    KxListOb group(true);
    group.add(new KxStringPair("PIN_GROUP", "1"));
    dm.addPortMap(0, "A", "1", 1, false, false, true, 0, &group, nullptr, 0, nullptr);
    // Symbol index 1 is used although the cell has one symbol: the index names a slot of the part,
    // not a position in the cell's symbol list.
    dm.addPortMap(1, "D<0..7>", "2", 3, false, false, true, 0, nullptr, nullptr, 0, nullptr);
    KxString pin("14");
    // Made with false, because pin is a local variable and the list must not delete it.
    KxListOb pins(false);
    pins.add(&pin);
    dm.addGlobalPortMap("VCC", &pins, 64, 1, nullptr, 0, false);
  }

  std::string path;
  QuietMessageSink sink{QuietMessageSink::Log::Kept};
};

// A save says where each cell stands in its file; a later save given those places copies the
// cells' bytes under empty cells of their names, in another order and beside a cell of its own
// model, and writes the file one save of all those cells writes.
TEST_F(LibraryFileTest, CellsAtTheirPlacesInASavedFileSaveAsTheCellsThemselves) {
  TqLibDMPI full;
  fill(full);
  ASSERT_TRUE(full.setObjContext(1, "LIB"));
  // The quotes make the name in the model differ from its escaped text in the file; the places are
  // looked up by the name as the model has it.
  ASSERT_TRUE(full.addCell("EMPTY \"quoted\"", nullptr));
  KxStatus status;
  TqLibraryFile::CellPlaces places;
  // Given the address of the places, save fills in where each cell's bytes begin and how many
  // there are.
  TqLibraryFile::save(full, "LIB", path.c_str(), &status, &places);
  ASSERT_TRUE(status.isSuccess(1)) << status.getMessageText().c_str();
  ASSERT_EQ(places.size(), 2u);
  const std::string saved = readFile(path);
  const TqLibraryFile::CellPlace &empty = places["EMPTY \"quoted\""];
  // A cell's place holds its object, from its opening brace to its closing one.
  EXPECT_EQ(saved.substr(empty.offset, empty.size),
            "{\n      \"name\": \"EMPTY \\\"quoted\\\"\",\n      \"temporary\": false,\n"
            "      \"original\": \"\",\n      \"properties\": [],\n      \"symbols\": [],\n"
            "      \"parts\": []\n    }");
  // The path has to be set before the places can be used, as the later save opens that file to
  // copy the bytes.
  for (auto &place : places) place.second.path = path;

  // The same library, its cells in the other order: once whole, once copied from their places.
  TqLibDMPI reordered;
  fill(reordered);
  TqLibrary *library = reordered.findLibrary("LIB");
  library->addCell(new TqCell("EMPTY \"quoted\""));
  // Taking 74X00 out and giving it back appends it, so the order becomes the empty cell first and
  // 74X00 second.
  library->replaceCell(library->takeCell("74X00"));
  const std::string whole = TqLibraryFile::dump(*library).c_str();

  TqLibDMPI spliced;
  ASSERT_TRUE(spliced.addLibrary("LIB"));
  ASSERT_TRUE(spliced.setObjContext(1, "LIB"));
  // Places cover cells only, so the library's own property must be in the model for the file to
  // match.
  spliced.addProperty("OWNER", "lab", nullptr, true);
  TqLibrary *target = spliced.findLibrary("LIB");
  target->addCell(new TqCell("EMPTY \"quoted\""));
  // This cell stays empty in the model: it supplies the name and the position, while its content
  // comes from the bytes at its place. Without its place it would be saved as an empty cell.
  target->addCell(new TqCell("74X00"));
  const std::string splicedPath = path + ".spliced";
  // Passed as an object instead of by address, the places are read, not filled. The result must
  // equal the dump of the reordered library, although the cell texts came from another file.
  TqLibraryFile::save(spliced, "LIB", splicedPath.c_str(), &status, places);
  ASSERT_TRUE(status.isSuccess(1)) << status.getMessageText().c_str();
  EXPECT_EQ(readFile(splicedPath), whole);

  // A place its file no longer holds fails the save, naming the file; the earlier file stays.
  places["74X00"].path = path + ".gone";
  // A new status keeps this failure apart from the successful save before it. The target already
  // holds the good file, so comparing it afterwards shows that a refused save does not touch it.
  KxStatus refused;
  TqLibraryFile::save(spliced, "LIB", splicedPath.c_str(), &refused, places);
  EXPECT_FALSE(refused.isSuccess(1));
  EXPECT_TRUE(refused.getMessageText().contains((path + ".gone").c_str()))
      << refused.getMessageText().c_str();
  EXPECT_EQ(readFile(splicedPath), whole);

  // So does a place past the end of its file.
  places["74X00"].path = path;
  // Two bytes before the end there is far less left than the size of 74X00, so the copy runs out
  // of data. The path was put right first, so that the length is the only fault left.
  places["74X00"].offset = saved.size() - 2;
  KxStatus cut;
  TqLibraryFile::save(spliced, "LIB", splicedPath.c_str(), &cut, places);
  EXPECT_FALSE(cut.isSuccess(1));
  EXPECT_TRUE(
      cut.getMessageText().contains(("cannot read " + path + ": the file is shorter").c_str()))
      << cut.getMessageText().c_str();
  EXPECT_EQ(readFile(splicedPath), whole);
  // TearDown removes path alone, so this second file is removed here.
  std::remove(splicedPath.c_str());
}

TEST_F(LibraryFileTest, SaveAndLoadGiveAnEqualLibraryAndSavesAreByteIdentical) {
  TqLibDMPI original;
  fill(original);
  KxStatus status;
  TqLibraryFile::save(original, "LIB", path.c_str(), &status);
  ASSERT_TRUE(status.isSuccess(1)) << status.getMessageText().c_str();
  // Kept as the reference for the last line of the test, where the loaded library is saved again
  // over the same path.
  const std::string first = readFile(path);
  EXPECT_NE(first.find("\n  \"name\": \"LIB\""), std::string::npos) << "pretty-printed";
  // The needle ends with the comma and the line break, so it fails if the two numbers are spread
  // over several lines.
  EXPECT_NE(first.find("\"hot_spot\": [-25, 0],\n"), std::string::npos) << "a point on one line";
  EXPECT_NE(first.find("\"corners\": [-25, -25, 75, 100],\n"), std::string::npos);
  EXPECT_NE(first.find("\n            {\"name\": \"REF\", \"value\": \"U?\", \"display\": {\"at\": "
                       "[5, 6], \"box\": [1, 2, 3, 4], \"height\": 7, \"justification\": 8, "
                       "\"rotation\": 1, \"color\": 3, \"visible\": false}}\n"),
            std::string::npos)
      << "a property on one line";
  EXPECT_NE(first.find("{\"symbol_index\": 0, \"port\": \"A\", \"pin\": \"1\", \"pin_type\": 1, "
                       "\"swappable\": false, \"physical\": true, \"flags\": 0, \"properties\": "
                       "[{\"name\": \"PIN_GROUP\", \"value\": \"1\"}]}"),
            std::string::npos)
      << "a port map on one line, its properties with it";

  TqLibDMPI loaded;
  KxString name;
  TqLibraryFile::load(loaded, path.c_str(), &status, &name);
  ASSERT_TRUE(status.isSuccess(1)) << status.getMessageText().c_str();
  EXPECT_STREQ(name.c_str(), "LIB");
  ASSERT_NE(loaded.findLibrary("LIB"), nullptr);
  EXPECT_TRUE(TqLibraryFile::isEqual(*original.findLibrary("LIB"), *loaded.findLibrary("LIB")));

  // What derives from the port maps comes back too.
  TqPartElectrical *part = loaded.findLibrary("LIB")->findCell("74X00")->findPart("74X00");
  ASSERT_NE(part, nullptr);
  // fill sets neither number itself. They come from the two port maps, at symbol indexes 0 and 1,
  // and from the one PIN_GROUP property, so a load that rebuilt the maps without their effects
  // would fail here.
  EXPECT_EQ(part->getFunctionCount(), 2);
  EXPECT_EQ(part->getFunctionGroupCount(), 1);

  TqLibraryFile::save(loaded, "LIB", path.c_str(), &status);
  ASSERT_TRUE(status.isSuccess(1));
  // Equal bytes after load and save mean that nothing written to the file was lost, changed or
  // reordered on the way through the model.
  EXPECT_EQ(readFile(path), first);
}

// A low-asserted bus and its port maps come back as a bus and bus port maps: the loaded port
// has its base and range again, and a bit of it still lands on it.
TEST_F(LibraryFileTest, ALowAssertedBusStaysABusThroughSaveAndLoad) {
  TqLibDMPI original;
  original.addLibrary("LIB");
  original.setObjContext(1, "LIB");
  original.addCell("C", nullptr);
  original.setObjContext(2, "C");
  original.addSymbol("sym_1", false, false, nullptr, 0);
  original.setObjContext(3, "sym_1");
  // Both names have the base EN and the range 0..3, so the suffix alone tells the two ports apart.
  for (const char *name : {"EN<0..3>_N", "EN<0..3>"}) {
    ASSERT_NE(original.addSymbolPort(name, false, true, false, 0, 0, 0, 0, 0, 0, false, false, 0, 0,
                                     0, 0, false, 10, 0, 0, 4, nullptr, 0, "OE", nullptr),
              nullptr);
  }
  original.setObjContext(2, "C");
  original.addPartElec("C", nullptr, 0);
  original.setObjContext(5, "C");
  // One map for the whole low-asserted bus, one for a single bit of it and one for a bit of the
  // plain bus. The single bits are accepted although no port has those names.
  for (const char *name : {"EN<0..3>_N", "EN<1>_N", "EN<2>"}) {
    ASSERT_TRUE(
        original.addPortMap(0, name, "5", 6, false, false, true, 0, nullptr, nullptr, 0, nullptr));
  }
  KxStatus status;
  TqLibraryFile::save(original, "LIB", path.c_str(), &status);
  ASSERT_TRUE(status.isSuccess(1)) << status.getMessageText().c_str();
  const std::string saved = readFile(path);
  // The needle spans two lines, so it also fixes that the kind directly follows the name.
  EXPECT_NE(saved.find("\"name\": \"EN<0..3>_N\",\n              \"kind\": \"bus\""),
            std::string::npos)
      << saved;

  TqLibDMPI loaded;
  // Null is accepted for the name when the caller does not want it.
  TqLibraryFile::load(loaded, path.c_str(), &status, nullptr);
  ASSERT_TRUE(status.isSuccess(1)) << status.getMessageText().c_str();
  EXPECT_TRUE(TqLibraryFile::isEqual(*original.findLibrary("LIB"), *loaded.findLibrary("LIB")));
  const TqCell *cell = loaded.findLibrary("LIB")->findCell("C");
  const TqSymbol *symbol = cell->findSymbol("sym_1");
  TqPort *port = symbol->findPort("EN<0..3>_N");
  ASSERT_NE(port, nullptr);
  ASSERT_TRUE(port->isKindOf("TqPortBundled"));
  const auto *bus = static_cast<const TqPortBundled *>(port);
  EXPECT_STREQ(bus->getBaseName()->c_str(), "EN");
  EXPECT_EQ(bus->getFirstIndex(), 0);
  EXPECT_EQ(bus->getLastIndex(), 3);
  // A bit belongs to the port whose range and suffix both fit: EN<1>_N leads to EN<0..3>_N, and
  // EN<2> to EN<0..3>. Matching on base and range alone could return either.
  EXPECT_EQ(symbol->findPortHolding("EN<1>_N"), port);
  EXPECT_EQ(symbol->findPortHolding("EN<2>"), symbol->findPort("EN<0..3>"));

  const TqPartElectrical *part = cell->findPart("C");
  ASSERT_EQ(part->getPortMapCount(), 3);
  // The map naming a whole bus comes back as the bundled kind, and the map of one bit further down
  // as the reference kind. This check must come before the cast.
  ASSERT_TRUE(part->getPortMapAt(0)->isKindOf("TqPortMapBundled"));
  const auto *busMap = static_cast<const TqPortMapBundled *>(part->getPortMapAt(0));
  EXPECT_STREQ(busMap->getPortEnd()->getName()->c_str(), "EN<0..3>_N");
  // 6 is the id of the "OE" type, as given to addPortMap above.
  EXPECT_EQ(busMap->getPortEnd()->getPinType()->getTypeId(0), 6);
  EXPECT_TRUE(part->getPortMapAt(1)->isKindOf("TqPortMapReference"));
  EXPECT_STREQ(part->getPortMapAt(1)->getPortName()->c_str(), "EN<1>_N");
}

// Files saved with every number of a point or box, every member of a property or a port map, on
// a line of its own load as they did.
TEST_F(LibraryFileTest, AFileWithANumberPerLineLoadsTheSameLibrary) {
  TqLibDMPI original;
  fill(original);
  KxStatus status;
  TqLibraryFile::save(original, "LIB", path.c_str(), &status);
  ASSERT_TRUE(status.isSuccess(1)) << status.getMessageText().c_str();
  const std::string compact = readFile(path);
  // ordered_json keeps the keys in file order, and dump(2) puts each array element and member on
  // its own line. The text differs from the saved one in its layout alone.
  std::string spread = nlohmann::ordered_json::parse(compact).dump(2) + "\n";
  // Proves that the layout really changed. If the short form were still there, the load below
  // would show nothing new.
  ASSERT_EQ(spread.find("[-25, 0]"), std::string::npos);
  writeFile(path, spread);

  TqLibDMPI loaded;
  TqLibraryFile::load(loaded, path.c_str(), &status, nullptr);
  ASSERT_TRUE(status.isSuccess(1)) << status.getMessageText().c_str();
  EXPECT_TRUE(TqLibraryFile::isEqual(*original.findLibrary("LIB"), *loaded.findLibrary("LIB")));
  TqLibraryFile::save(loaded, "LIB", path.c_str(), &status);
  // The layout read does not carry over: the next save writes the usual form again, byte for byte.
  EXPECT_EQ(readFile(path), compact);
}

TEST_F(LibraryFileTest, ADifferenceShowsInTheCanonicalForm) {
  TqLibDMPI a, b;
  fill(a);
  fill(b);
  EXPECT_TRUE(TqLibraryFile::isEqual(*a.findLibrary("LIB"), *b.findLibrary("LIB")));
  // fill leaves the part as the context, so the way down to the symbol is set again before the
  // line is added.
  b.setObjContext(1, "LIB");
  b.setObjContext(2, "74X00");
  b.setObjContext(3, "sym_1");
  // One extra line is the whole difference between the two models.
  b.addLine(0, 0, 1, 1, 0, 0, 0, 4, nullptr, false, nullptr, 0);
  EXPECT_FALSE(TqLibraryFile::isEqual(*a.findLibrary("LIB"), *b.findLibrary("LIB")));
}

TEST_F(LibraryFileTest, ACellDumpIsItsEntryInTheLibraryDump) {
  TqLibDMPI dm;
  fill(dm);
  dm.setObjContext(1, "LIB");
  dm.addCell("74X04", nullptr);
  dm.setObjContext(2, "74X04");
  dm.addSymbol("inv", false, false, nullptr, 0);
  const TqLibrary &library = *dm.findLibrary("LIB");
  const std::string whole = TqLibraryFile::dump(library).c_str();
  // The search starts at the cell array, so the library's own properties in front of it cannot
  // match.
  std::size_t from = whole.find("\"cells\": [");
  ASSERT_NE(from, std::string::npos);
  for (int c = 0; c < library.getCellCount(); ++c) {
    // Each cell stands in the library text indented by four, its lines ending with "," between.
    std::string indented;
    std::istringstream lines(TqLibraryFile::dumpCell(*library.getCellAt(c)).c_str());
    // getline drops the line break, so it is put back in front together with the four spaces: a
    // line "{" becomes a line break, four spaces and "{". The comma between cells is not part of
    // the needle.
    for (std::string line; std::getline(lines, line);) indented += "\n    " + line;
    const std::size_t at = whole.find(indented, from);
    ASSERT_NE(at, std::string::npos) << library.getCellAt(c)->getName()->c_str();
    // Moving past the match makes the next cell be searched behind it, so the cells must also
    // stand in library order.
    from = at + indented.size();
  }
}

TEST_F(LibraryFileTest, MalformedFilesAreErrorsWithFileAndPositionAndChangeNothing) {
  const struct {
    const char *text;
    const char *position;
  } cases[] = {
      {"{\n  \"format\": \"host-library\",\n  \"version\": 1,\n  \"name\": \"X\" oops\n}\n",
       "line 4"},
      {"{\"format\": \"host-library\", \"version\": 1, \"name\": \"X\", \"cells\": [{\"name\": "
       "5}]}",
       "/cells/0/name"},
      {"{\"format\": \"host-library\", \"version\": 1, \"name\": \"X\", \"colour\": 1}", "/colour"},
      {"{\"format\": \"host-library\", \"version\": 2, \"name\": \"X\"}", "/version"},
      {"", "line 1"},
      {"{\"format\": \"host-library\", \"version\": 1,\n \"name\": \"X\", \"cells\": 1E999}",
       "line 2"},
      {"{\"format\": \"host-library\", \"version\": 1, \"name\": \"X\", \"cells\": [{\"name\": "
       "\"C\", \"parts\": [{\"name\": \"C\", \"port_maps\": [{\"symbol_index\": 2147483647, "
       "\"port\": \"A\", \"pin\": \"1\"}]}]}]}",
       "/cells/0/parts/0/port_maps/0/symbol_index"},
      // A file with several faults is refused for the one a reading of its whole tree meets
      // first: its syntax, then the top level, the library's properties, the cells in order.
      {"{\"format\": \"host-library\", \"version\": 1, \"name\": \"X\", \"cells\": [{\"name\": "
       "5}],\n"
       "\"properties\": oops}",
       "line 2"},
      {"{\"cells\": [{\"name\": 5}], \"format\": \"host-library\", \"version\": 2, \"name\": "
       "\"X\"}",
       "/version"},
      {"{\"cells\": [{\"name\": \"A\"}, 7, {\"name\": 5}], \"format\": \"host-library\", "
       "\"version\": 1, \"name\": \"X\", \"properties\": [{\"name\": 1}]}",
       "/properties/0/name"},
      {"{\"format\": \"host-library\", \"version\": 1, \"name\": \"X\", \"cells\": [{\"name\": "
       "\"A\"}, 7, {\"name\": 5}]}",
       "/cells/1: an object is expected"},
      {"{\"format\": \"host-library\", \"version\": 1, \"name\": \"X\", \"cells\": [{\"name\": "
       "\"A\"}, {\"name\": \"A\"}]}",
       "/cells/1/name: a cell \"A\" exists already"},
      {"{\"format\": \"host-library\", \"version\": 1, \"name\": \"X\", \"cells\": {\"A\": {}}}",
       "/cells: an array is expected"},
      // A text the model would keep only up to a NUL.
      {"{\"format\": \"host-library\", \"version\": 1, \"name\": \"X\", \"cells\": [{\"name\": "
       "\"74X\\u000000\"}]}",
       "/cells/0/name: a NUL character at byte 4 of the text"},
      {"{\"format\": \"host-library\", \"version\": 1, \"name\": \"X\", \"cells\": [{\"name\": "
       "\"A\", \"symbols\": [{\"name\": \"s\", \"properties\": [{\"name\": \"P\", \"value\": "
       "\"/lib\\u0000/x\"}]}]}]}",
       "/cells/0/symbols/0/properties/0/value: a NUL character at byte 5 of the text"},
  };
  for (const auto &each : cases) {
    // A new model for each case, so a change made by one load cannot hide in the next comparison.
    TqLibDMPI dm;
    fill(dm);
    const std::string before = TqLibraryFile::dump(*dm.findLibrary("LIB")).c_str();
    writeFile(path, each.text);
    KxStatus status;
    TqLibraryFile::load(dm, path.c_str(), &status);
    EXPECT_FALSE(status.isSuccess(1)) << each.text;
    const std::string message = status.getMessageText().c_str();
    // Both the file and the position must be in the message, so that a user can find the place to
    // correct.
    EXPECT_NE(message.find(path), std::string::npos) << message;
    EXPECT_NE(message.find(each.position), std::string::npos) << message;
    EXPECT_EQ(readFile(path), each.text) << "the file is left untouched";
    // The files whose name is readable are called X, while the model holds LIB. A load that added
    // its library before it met the fault would raise this count to 2.
    EXPECT_EQ(dm.getLibraryCount(), 1);
    EXPECT_EQ(std::string(TqLibraryFile::dump(*dm.findLibrary("LIB")).c_str()), before);
  }
}

// A file that contradicts itself would load and then export with data dropped: it is refused like
// any malformed file, at the place of the offending value.
TEST_F(LibraryFileTest, AFileTheModelCannotHoldIsRefusedAtItsPlace) {
  using Json = nlohmann::ordered_json;
  // A valid file from which each case makes one faulty one. It already holds two things that look
  // wrong but are allowed: symbol index 3 in a cell with one symbol, and a map of D<2..5>, a part
  // of the bus D<0..7>. The cell OTHER is there for its port Z, which a part of C must not be able
  // to use.
  const Json base = Json::parse(R"({"format": "host-library", "version": 1, "name": "LIB",
    "cells": [
      {"name": "C",
       "symbols": [{"name": "sym_1", "ports": [{"name": "A", "pin_type": 1},
                                               {"name": "D<0..7>", "kind": "bus", "pin_type": 3}]}],
       "parts": [{"name": "C",
                  "port_maps": [{"symbol_index": 0, "port": "A", "pin": "1", "pin_type": 1},
                                {"symbol_index": 3, "port": "D<2..5>", "pin": "2", "pin_type": 3}],
                  "global_port_maps": [{"signal": "VCC", "pin": "14", "pin_type": 10}]}]},
      {"name": "OTHER", "symbols": [{"name": "s", "ports": [{"name": "Z"}]}]}]})");
  {
    // The unchanged text must load first; otherwise the refusals below could come from the base
    // and not from the change.
    writeFile(path, base.dump());
    TqLibDMPI dm;
    KxStatus status;
    TqLibraryFile::load(dm, path.c_str(), &status);
    ASSERT_TRUE(status.isSuccess(1))
        << "the unchanged file loads: " << status.getMessageText().c_str();
  }
  const char *const heldPort = R"(no symbol of cell "C" holds the port)";
  const char *const hostPinType = "a pin type of 0 to 14 is expected";
  const char *const globalPinType = "a pin type of 10 (POWER), 11 (GROUND) or 12 (NC) is expected";
  // pointer and place differ in two ways. Appending with "-" puts the second port A at index 2, so
  // the fault is reported at ports/2/name. Removing the symbols is reported at the first port map,
  // which then has no port to refer to. D<8> lies outside 0..7, D<6..9> lies partly outside, and
  // A<0> asks for a bit of a scalar port.
  const struct {
    const char *pointer;  // where the change goes; "-" appends
    const char *value;    // JSON, or null to remove the member
    const char *place;
    const char *reason;
  } cases[] = {
      // Port maps: the port must be one a symbol of the part's own cell holds.
      {"/cells/0/parts/0/port_maps/0/port", R"("Z")", "/cells/0/parts/0/port_maps/0/port",
       heldPort},
      {"/cells/0/parts/0/port_maps/1/port", R"("D<8>")", "/cells/0/parts/0/port_maps/1/port",
       heldPort},
      {"/cells/0/parts/0/port_maps/1/port", R"("D<6..9>")", "/cells/0/parts/0/port_maps/1/port",
       heldPort},
      {"/cells/0/parts/0/port_maps/0/port", R"("A<0>")", "/cells/0/parts/0/port_maps/0/port",
       heldPort},
      {"/cells/0/symbols", nullptr, "/cells/0/parts/0/port_maps/0/port", heldPort},
      // Pin types the host has no id for.
      {"/cells/0/symbols/0/ports/0/pin_type", "15", "/cells/0/symbols/0/ports/0/pin_type",
       hostPinType},
      {"/cells/0/symbols/0/ports/1/pin_type", "-1", "/cells/0/symbols/0/ports/1/pin_type",
       hostPinType},
      {"/cells/0/parts/0/port_maps/1/pin_type", "15", "/cells/0/parts/0/port_maps/1/pin_type",
       hostPinType},
      // Global port maps: power, ground or no connect, of a named signal.
      {"/cells/0/parts/0/global_port_maps/0/pin_type", "15",
       "/cells/0/parts/0/global_port_maps/0/pin_type", hostPinType},
      {"/cells/0/parts/0/global_port_maps/0/pin_type", "1",
       "/cells/0/parts/0/global_port_maps/0/pin_type", globalPinType},
      {"/cells/0/parts/0/global_port_maps/0/signal", R"("")",
       "/cells/0/parts/0/global_port_maps/0/signal", "the signal name is empty"},
      // Two ports of one name in one symbol.
      {"/cells/0/symbols/0/ports/-", R"({"name": "A"})", "/cells/0/symbols/0/ports/2/name",
       R"(a port "A" exists already)"},
  };
  for (const auto &each : cases) {
    Json changed = base;
    if (each.value == nullptr) {
      // erase works on the object that holds the member, so the pointer is split: for
      // /cells/0/symbols the parent is /cells/0 and the key is "symbols".
      const Json::json_pointer at(each.pointer);
      changed[at.parent_pointer()].erase(at.back());
    } else {
      // On a value that is not const, operator[] with a pointer gives access to the place for
      // assignment, and "-" adds an element to the end of the array.
      changed[Json::json_pointer(each.pointer)] = Json::parse(each.value);
    }
    const std::string text = changed.dump(2);
    writeFile(path, text);
    TqLibDMPI dm;
    // fill's library is called LIB like the one in the file, so a load that dropped the old
    // library before checking the new one would show in the dump.
    fill(dm);
    const std::string before = TqLibraryFile::dump(*dm.findLibrary("LIB")).c_str();
    KxStatus status;
    // The marker shows that a failed load does not write to the caller's name.
    KxString name("unset");
    TqLibraryFile::load(dm, path.c_str(), &status, &name);
    SCOPED_TRACE(std::string(each.pointer) + " = " + (each.value ? each.value : "(removed)"));
    ASSERT_FALSE(status.isSuccess(1));
    const std::string message = status.getMessageText().c_str();
    // The whole sentence is compared, so the file, the place and the reason must come together and
    // in this order.
    EXPECT_NE(message.find("Malformed host library file " + path + " at " + each.place + ": " +
                           each.reason),
              std::string::npos)
        << message;
    EXPECT_EQ(readFile(path), text) << "the file is left untouched";
    EXPECT_STREQ(name.c_str(), "unset");
    ASSERT_EQ(dm.getLibraryCount(), 1);
    EXPECT_EQ(std::string(TqLibraryFile::dump(*dm.findLibrary("LIB")).c_str()), before)
        << "the library of the same name is not replaced";
  }
}

// What the model holds saves to a file that loads again: maps of scalar ports, of bus bits and
// sub-ranges, slots past the last symbol (a quad gate over one symbol), a port only a later symbol
// holds, every host pin type, and global maps of power, ground and no connect.
TEST_F(LibraryFileTest, EverySavedKindOfPortMapLoadsAgain) {
  TqLibDMPI original;
  original.addLibrary("LIB");
  original.setObjContext(TqLibDMPI::ContextLibrary, "LIB");
  original.addCell("C", nullptr);
  original.setObjContext(TqLibDMPI::ContextCell, "C");
  // The position in this table is the pin type id: "INPUT" is 1 and "PASSIVE" is 14. The ports
  // below are added by name and their maps by number, so the order must not change.
  const char *const pinTypes[] = {"UNSPEC",   "INPUT",  "OUTPUT",   "BIDIR",  "OC",
                                  "OC_BIDIR", "OE",     "OE_BIDIR", "TS",     "TS_BIDIR",
                                  "POWER",    "GROUND", "NC",       "ANALOG", "PASSIVE"};
  original.addSymbol("sym_1", false, false, nullptr, 0);
  original.setObjContext(TqLibDMPI::ContextSymbol, "sym_1");
  for (int id = 0; id < 15; ++id) {
    ASSERT_NE(original.addSymbolPort(("P" + std::to_string(id)).c_str(), false, true, false, 0,
                                     25 * id, 0, 25 * id, 0, 0, false, false, 0, 0, 0, 0, false, 10,
                                     0, 0, 4, nullptr, 0, pinTypes[id], nullptr),
              nullptr);
  }
  ASSERT_NE(original.addSymbolPort("D<7..0>", false, true, false, 50, 0, 50, 0, 0, 0, false, false,
                                   0, 0, 0, 0, false, 10, 0, 0, 4, nullptr, 0, "BIDIR", nullptr),
            nullptr);
  original.setObjContext(TqLibDMPI::ContextCell, "C");
  original.addSymbol("sym_2", false, false, nullptr, 0);
  original.setObjContext(TqLibDMPI::ContextSymbol, "sym_2");
  // Added to sym_2 alone, so a check that looked no further than the first symbol would refuse its
  // map when the file is loaded.
  ASSERT_NE(original.addSymbolPort("ONLY2", false, true, false, 0, 0, 0, 0, 0, 0, false, false, 0,
                                   0, 0, 0, false, 10, 0, 0, 4, nullptr, 0, "OUTPUT", nullptr),
            nullptr);
  original.setObjContext(TqLibDMPI::ContextCell, "C");
  original.addPartElec("C", nullptr, 0);
  original.setObjContext(TqLibDMPI::ContextPart, "C");
  // Four slots in a cell with two symbols: the slot number may go beyond the symbols.
  for (int slot = 0; slot < 4; ++slot) {
    for (int id = 0; id < 15; ++id) {
      // Ids stay below 15, so steps of 20 keep the pins apart: slot 2 with id 3 gives pin 43.
      const std::string pin = std::to_string(slot * 20 + id);
      ASSERT_TRUE(original.addPortMap(slot, ("P" + std::to_string(id)).c_str(), pin.c_str(), id,
                                      false, false, true, 0, nullptr, nullptr, 0, nullptr));
    }
  }
  // The port is D<7..0>, so D<2..5> runs in the opposite direction and must still be found in it.
  // ONLY2 is an output while its map says 3, so the pin type of a map need not be the one of its
  // port.
  for (const char *port : {"D<3>", "D<2..5>", "D<7..0>", "ONLY2"}) {
    ASSERT_TRUE(
        original.addPortMap(1, port, port, 3, false, true, false, 0, nullptr, nullptr, 0, nullptr));
  }
  // The three signals stand for power, ground and no connect, the pin types a global map may have.
  for (const char *signal : {"VCC", "GND", "$NC"}) {
    KxString pin("99");
    KxListOb pins(false);
    pins.add(&pin);
    ASSERT_TRUE(original.addGlobalPortMap(signal, &pins, 64, 1, nullptr, 0, false));
  }
  // Several calls above are made without checking their result; a refused add would have left its
  // message here.
  ASSERT_TRUE(original.getStatus()->isSuccess(1)) << original.getStatus()->getMessageText().c_str();

  KxStatus status;
  TqLibraryFile::save(original, "LIB", path.c_str(), &status);
  ASSERT_TRUE(status.isSuccess(1)) << status.getMessageText().c_str();
  TqLibDMPI loaded;
  TqLibraryFile::load(loaded, path.c_str(), &status);
  ASSERT_TRUE(status.isSuccess(1)) << status.getMessageText().c_str();
  EXPECT_TRUE(TqLibraryFile::isEqual(*original.findLibrary("LIB"), *loaded.findLibrary("LIB")));
}

// Files an import saved (the fuzzer's seeds: a quad gate, a dual amplifier, a part with bus bits
// and low-asserted names) load.
TEST_F(LibraryFileTest, LibrariesSavedByAnImportLoad) {
  for (const char *seed : {"74x00", "lm358", "dual"}) {
    const std::string file =
        std::string(ORVEX_TEST_DATA) + "/../../fuzz/corpus/library_file/" + seed + ".json";
    TqLibDMPI dm;
    KxStatus status;
    KxString name;
    TqLibraryFile::load(dm, file.c_str(), &status, &name);
    EXPECT_TRUE(status.isSuccess(1)) << status.getMessageText().c_str();
    // The library inside each seed has the name of its file, so one string serves for both.
    EXPECT_STREQ(name.c_str(), seed);
  }
}

// Every library saved here, put into a database cell by cell: each cell loads back equal, and the
// database's dump is the library file's save byte for byte. A cell put again keeps its place.
TEST_F(LibraryFileTest, EveryLibraryRoundTripsThroughTheDatabaseAndDumpsAsItsFile) {
  // Held by pointer, so a growing vector moves pointers and not the models themselves.
  std::vector<std::unique_ptr<TqLibDMPI>> models;
  models.push_back(std::make_unique<TqLibDMPI>());
  fill(*models.back());
  ASSERT_TRUE(models.back()->setObjContext(1, "LIB"));
  // A cell without content and with quotes in its name puts the empty case and the escaping to the
  // database as well.
  ASSERT_TRUE(models.back()->addCell("EMPTY \"quoted\"", nullptr));
  for (const char *seed : {"74x00", "lm358", "dual", "minimal"}) {
    const std::string file =
        std::string(ORVEX_TEST_DATA) + "/../../fuzz/corpus/library_file/" + seed + ".json";
    models.push_back(std::make_unique<TqLibDMPI>());
    KxStatus status;
    TqLibraryFile::load(*models.back(), file.c_str(), &status);
    ASSERT_TRUE(status.isSuccess(1)) << seed << ": " << status.getMessageText().c_str();
  }
  for (std::size_t m = 0; m < models.size(); ++m) {
    TqLibDMPI &model = *models[m];
    // Each model was given one library, so index 0 is the one to test.
    const TqLibrary &library = *model.getLibraryAt(0);
    SCOPED_TRACE(library.getName()->c_str());
    const std::string db = path + ".db";
    // The database starts new for each model; cells left from an earlier one would appear in the
    // dump.
    std::remove(db.c_str());
    KxStatus status;
    TqLibraryFile::save(model, library.getName()->c_str(), path.c_str(), &status);
    ASSERT_TRUE(status.isSuccess(1)) << status.getMessageText().c_str();
    {
      // The inner block ends the writing store before another one opens the same database for
      // reading.
      TqLibraryStore store;
      ASSERT_TRUE(store.openForWriting(db, true, library.getName()->c_str(), &status));
      // The writes stand between beginWrite and commit. The properties come first and then the
      // cells in library order, which is the order the dump is expected to give.
      ASSERT_EQ(store.beginWrite(false, nullptr, &status), TqLibraryStore::Begin::Begun)
          << status.getMessageText().c_str();
      ASSERT_TRUE(store.setProperties(library, &status)) << status.getMessageText().c_str();
      for (int c = 0; c < library.getCellCount(); ++c) {
        ASSERT_TRUE(store.putCell(*library.getCellAt(c), "", "", &status));
      }
      // A library may be without cells, and then there is none to put again. Where there are
      // several, a first cell that moved to the end on its second put would change the order of
      // the dump and fail the comparison with the file.
      if (library.getCellCount() > 0) {
        ASSERT_TRUE(store.putCell(*library.getCellAt(0), "", "", &status));
      }
      ASSERT_TRUE(store.commit(&status)) << status.getMessageText().c_str();
    }
    TqLibraryStore store;
    ASSERT_TRUE(store.openForReading(db, &status)) << status.getMessageText().c_str();
    std::string dumped;
    // dump hands over the text in pieces. The comma operator lets the lambda append a piece and
    // then return true.
    ASSERT_TRUE(store.dump([&dumped](const std::string &piece) { return dumped += piece, true; },
                           &status));
    EXPECT_EQ(dumped, readFile(path));
    // The cells are loaded by name into a library of their own, so the comparison does not touch
    // the model they came from.
    TqLibrary loaded(library.getName()->c_str());
    for (int c = 0; c < library.getCellCount(); ++c) {
      const TqCell &cell = *library.getCellAt(c);
      bool found = false;
      ASSERT_TRUE(store.loadCell(cell.getName()->c_str(), loaded, found, &status));
      // The return value tells whether the reading worked, found whether the database has the
      // cell. Both are needed before findCell's result can be used.
      ASSERT_TRUE(found);
      EXPECT_EQ(std::string(TqLibraryFile::dumpCell(*loaded.findCell(cell.getName()->c_str())).c_str()),
                std::string(TqLibraryFile::dumpCell(cell).c_str()));
    }
    std::remove(db.c_str());
  }
}

// The database's writes pass the host's file faults: a disk that fills up during a commit is
// reported with the database's path, and the database holds what the last commit left.
TEST_F(LibraryFileTest, AFullDiskAtADatabaseCommitIsReportedAndChangesNothing) {
  TqLibDMPI model;
  fill(model);
  const TqLibrary &library = *model.findLibrary("LIB");
  const std::string db = path + ".db";
  std::remove(db.c_str());
  KxStatus status;
  // Writes the first cell as one committed change. Each step is reached only if the one before it
  // succeeded, and the message of the step that failed ends up in the given status.
  const auto putAll = [&](TqLibraryStore &store, KxStatus &into) {
    if (store.beginWrite(false, nullptr, &into) != TqLibraryStore::Begin::Begun) return false;
    return store.putCell(*library.getCellAt(0), "", "", &into) && store.commit(&into);
  };
  {
    TqLibraryStore store;
    ASSERT_TRUE(store.openForWriting(db, true, "LIB", &status));
    ASSERT_TRUE(putAll(store, status)) << status.getMessageText().c_str();
  }
  // Opens a store of its own at each call, so it shows what is in the database and not what a
  // writer still holds. The word "unreadable" stands for a failed opening and must not become the
  // reference, which the check below prevents.
  const auto dumped = [&db] {
    TqLibraryStore store;
    KxStatus read;
    std::string text;
    if (!store.openForReading(db, &read)) return std::string("unreadable");
    store.dump([&text](const std::string &piece) { return text += piece, true; }, &read);
    return text;
  };
  const std::string before = dumped();
  ASSERT_NE(before, "unreadable");
  for (const KxWriteFaults::Fault fault : {KxWriteFaults::DiskFull, KxWriteFaults::FsyncFails}) {
    KxStatus failed;
    {
      TqLibraryStore store;
      // The database exists by now, so it is opened with false and without a name, unlike the
      // first time.
      ASSERT_TRUE(store.openForWriting(db, false, "", &failed));
      ASSERT_EQ(store.beginWrite(false, nullptr, &failed), TqLibraryStore::Begin::Begun);
      // The removal is the change that must not survive. If the failed commit let it through,
      // 74X00 would be absent from the later dump.
      ASSERT_TRUE(store.removeCell("74X00", &failed));
      // Set directly before the commit, so that opening, beginning and removing run undisturbed.
      // The fault is not tied to this store, so it is reset right after; otherwise it could hit
      // later writes.
      KxWriteFaults::inject(fault, 1);
      EXPECT_FALSE(store.commit(&failed));
      KxWriteFaults::reset();
    }
    const std::string text = failed.getMessageText().c_str();
    EXPECT_NE(text.find("Cannot write the host library database " + db), std::string::npos) << text;
    // The cause is compared for the full disk alone; for the failed fsync the test asks for the
    // path and the general message.
    if (fault == KxWriteFaults::DiskFull) {
      EXPECT_NE(text.find("database or disk is full"), std::string::npos) << text;
    }
    // Comparing inside EXPECT_TRUE keeps both complete dumps out of the output when the test
    // fails.
    EXPECT_TRUE(dumped() == before);
  }
  std::remove(db.c_str());
}

// A hand-written global port map may leave its pin type out: it gets the one its signal implies.
TEST_F(LibraryFileTest, AGlobalPortMapWithoutAPinTypeGetsItsSignals) {
  // VCC implies 10 (POWER), AGND 11 (GROUND) and $NC 12 (NC). AGND shows that more than the exact
  // name GND counts as ground.
  writeFile(path, R"({"format": "host-library", "version": 1, "name": "LIB", "cells": [
    {"name": "C", "parts": [{"name": "C", "global_port_maps": [
      {"signal": "VCC", "pin": "1"}, {"signal": "AGND", "pin": "2"},
      {"signal": "$NC", "pin": "3"}]}]}]})");
  TqLibDMPI dm;
  KxStatus status;
  TqLibraryFile::load(dm, path.c_str(), &status);
  ASSERT_TRUE(status.isSuccess(1)) << status.getMessageText().c_str();
  // The dump writes the implied type out, so a file saved from this model would state it.
  const std::string dumped = TqLibraryFile::dump(*dm.findLibrary("LIB")).c_str();
  for (const char *saved : {R"("signal": "VCC", "pin": "1", "pin_type": 10)",
                            R"("signal": "AGND", "pin": "2", "pin_type": 11)",
                            R"("signal": "$NC", "pin": "3", "pin_type": 12)"}) {
    EXPECT_NE(dumped.find(saved), std::string::npos) << saved << "\n" << dumped;
  }
}

// Cells are read as the parser finishes each; a file whose keys come in another order, or that
// names "cells" twice (the last holds, as in its tree), loads as a reading of the whole tree does.
TEST_F(LibraryFileTest, CellsLoadWhereverTheyStandInTheFile) {
  // In the first case the cells come before the format, version and name, so they are read before
  // the header can be checked. In the second the cell A of the first array must not remain beside
  // C and D, although it had been parsed already. An empty array gives a library without cells and
  // no error.
  const struct {
    const char *text;
    const char *cells;
  } cases[] = {
      {"{\"cells\": [{\"name\": \"B\"}, {\"name\": \"A\"}], \"name\": \"X\", \"version\": 1, "
       "\"format\": \"host-library\"}",
       "B A"},
      {"{\"format\": \"host-library\", \"version\": 1, \"name\": \"X\", \"cells\": [{\"name\": "
       "\"A\"}], \"properties\": [{\"name\": \"P\", \"value\": \"v\"}], \"cells\": [{\"name\": "
       "\"C\"}, {\"name\": \"D\"}]}",
       "C D"},
      {"{\"format\": \"host-library\", \"version\": 1, \"name\": \"X\", \"cells\": []}", ""},
  };
  for (const auto &each : cases) {
    TqLibDMPI dm;
    writeFile(path, each.text);
    KxStatus status;
    KxString name;
    TqLibraryFile::load(dm, path.c_str(), &status, &name);
    ASSERT_TRUE(status.isSuccess(1)) << status.getMessageText().c_str();
    EXPECT_STREQ(name.c_str(), "X");
    const TqLibrary *library = dm.findLibrary("X");
    ASSERT_NE(library, nullptr);
    // The names are joined in library order, so a wrong order fails as well as a missing or extra
    // cell.
    std::string cells;
    for (int c = 0; c < library->getCellCount(); ++c) {
      cells += (c > 0 ? " " : "") + std::string(library->getCellAt(c)->getName()->c_str());
    }
    EXPECT_EQ(cells, each.cells) << each.text;
  }
}

TEST_F(LibraryFileTest, LoadReplacesTheLibraryOfTheSameName) {
  TqLibDMPI dm;
  fill(dm);
  KxStatus status;
  TqLibraryFile::save(dm, "LIB", path.c_str(), &status);
  dm.setObjContext(1, "LIB");
  // Added after the save, so the file does not have it. Its absence after the load shows that the
  // library was replaced and not merged with the old one.
  dm.addCell("EXTRA", nullptr);
  TqLibraryFile::load(dm, path.c_str(), &status);
  ASSERT_TRUE(status.isSuccess(1));
  EXPECT_EQ(dm.getLibraryCount(), 1);
  EXPECT_EQ(dm.findLibrary("LIB")->findCell("EXTRA"), nullptr);
  // After a load like this, the caller has to set its contexts again before it adds anything.
  EXPECT_EQ(dm.getCurrentLibrary(), nullptr) << "contexts into the old library are cleared";
}

TEST_F(LibraryFileTest, SaveFailuresAreReportedAndLeaveTheEarlierFile) {
  TqLibDMPI dm;
  fill(dm);
  KxStatus status;
  // The model has no library of this name, so there is nothing to write and the save must fail.
  TqLibraryFile::save(dm, "NOPE", path.c_str(), &status);
  EXPECT_FALSE(status.isSuccess(1));
  // Clears the first failure, so that the next false result can come only from the next save.
  status.reset();
  writeFile(path, "earlier");
  // The directory does not exist, and the save is expected to report that instead of creating it.
  const std::string inMissingDir = std::string(ORVEX_BUILD_DIR) + "/no/such/dir/lib.json";
  TqLibraryFile::save(dm, "LIB", inMissingDir.c_str(), &status);
  EXPECT_FALSE(status.isSuccess(1));
  EXPECT_NE(std::string(status.getMessageText().c_str()).find(inMissingDir), std::string::npos);
  EXPECT_EQ(readFile(path), "earlier");
}

// An 8-bit text that is not UTF-8 cannot go into the file, but dumps and comparisons still work.
TEST_F(LibraryFileTest, ATextThatIsNotUtf8IsRefusedBySaveAndDumpedAsItsBytes) {
  TqLibDMPI dm;
  fill(dm);
  ASSERT_TRUE(dm.setObjContext(TqLibDMPI::ContextLibrary, "LIB"));
  // The literal is split after the escape because F is a hexadecimal digit: written together,
  // \xb5F would be read as one escape. The byte b5 on its own is not valid UTF-8.
  ASSERT_TRUE(dm.addProperty("LATIN1",
                             "\xb5"
                             "F \"q\"",
                             nullptr, true));
  writeFile(path, "earlier");
  KxStatus status;
  TqLibraryFile::save(dm, "LIB", path.c_str(), &status);
  EXPECT_FALSE(status.isSuccess(1));
  // The refusal must come before the target is opened for replacement, or the earlier content
  // would be lost.
  EXPECT_EQ(readFile(path), "earlier");

  const std::string dumped = TqLibraryFile::dump(*dm.findLibrary("LIB")).c_str();
  // In the dump the byte stands as it is, while the quotes around q are still escaped.
  EXPECT_NE(dumped.find("\"\xb5"
                        "F \\\"q\\\"\""),
            std::string::npos);
  TqLibDMPI other;
  fill(other);
  // The models differ by the LATIN1 property alone, so the comparison has to get past the invalid
  // byte and give false without failing on it.
  EXPECT_FALSE(TqLibraryFile::isEqual(*dm.findLibrary("LIB"), *other.findLibrary("LIB")));
}

}  // namespace

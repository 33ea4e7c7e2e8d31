// Round trips between the import and the export over fixture components: a second export of what
// the first export imports gives the same files, byte for byte; an import of an export gives the
// same host objects, apart from what the export writes afresh (docs/export.md).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DdpSimControls.h"
#include "DdpSimTest.h"
#include "KxStatus.h"
#include "TqCell.h"
#include "TqDisplayAttrSymbolPort.h"
#include "TqLibDMPI.h"
#include "TqLibrary.h"
#include "TqLibraryFile.h"
#include "TqPort.h"
#include "TqProperty.h"
#include "TqSymbol.h"
#include "WriterTestSupport.h"

namespace {

using namespace writer_support;

struct Component {
  const char *label;
  std::string directory;  // holds the symbols and <cell>.map
  const char *cell;
};

std::ostream &operator<<(std::ostream &out, const Component &c) { return out << c.label; }

const std::string kExport = std::string(ORVEX_TEST_DATA) + "/export";
const std::string kExamples = std::string(ORVEX_TEST_DATA) + "/../../examples";

class RoundTrip : public DdpSimTest, public ::testing::WithParamInterface<Component> {};

TEST_P(RoundTrip, ExportImportExportGivesTheSameFiles) {
  const Component &c = GetParam();
  const std::string root = scratchDir(std::string("roundtrip_files_") + c.label);
  const std::string first = root + "/first";
  const std::string second = root + "/second";
  std::filesystem::create_directories(first);
  std::filesystem::create_directories(second);

  TqLibDMPI imported;
  KxStatus status;
  runImport(imported, c.directory, c.cell, "LIB", status);
  runExport(imported, first, c.cell, c.cell, status);
  TqLibDMPI again;
  runImport(again, first + "/" + c.cell, c.cell, "LIB", status);
  runExport(again, second, c.cell, c.cell, status);
  ASSERT_TRUE(status.isSuccess(1)) << status.getMessageText().c_str();
  ASSERT_TRUE(imported.getStatus()->isSuccess(1)) << imported.getStatus()->getMessageText().c_str();

  const std::vector<std::string> files = namesIn(first + "/" + c.cell);
  ASSERT_GE(files.size(), 2u);
  EXPECT_EQ(namesIn(second + "/" + c.cell), files);
  for (const std::string &file : files) {
    EXPECT_EQ(readFile(second + "/" + c.cell + "/" + file), readFile(first + "/" + c.cell + "/" + file))
        << file;
  }
}

TEST_P(RoundTrip, ImportExportImportGivesTheSameHostObjects) {
  const Component &c = GetParam();
  const std::string out = scratchDir(std::string("roundtrip_host_") + c.label);

  TqLibDMPI first;
  KxStatus status;
  runImport(first, c.directory, c.cell, "LIB", status);
  runExport(first, out, c.cell, c.cell, status);
  TqLibDMPI second;
  runImport(second, out + "/" + c.cell, c.cell, "LIB", status);
  ASSERT_TRUE(status.isSuccess(1)) << status.getMessageText().c_str();

  const std::string before = comparable(first, c.cell);
  const std::string after = comparable(second, c.cell);
  EXPECT_EQ(after, before);
  if (after != before) {
    std::ofstream(out + "/before.json") << before;
    std::ofstream(out + "/after.json") << after;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Fixtures, RoundTrip,
    ::testing::Values(Component{"gates", kExport + "/gates", "gates"},
                      Component{"x74x00", kExamples + "/74x00", "74x00"},
                      Component{"x74x374", kExamples + "/74x374", "74x374"},
                      Component{"hdr2x20", kExamples + "/hdr2x20", "hdr2x20"},
                      Component{"lm358", kExamples + "/lm358", "lm358"}),
    [](const ::testing::TestParamInfo<Component> &param) { return std::string(param.param.label); });

// The import moves texts of the upper rows down by their height; the export puts them back, so a
// text keeps its place (within a host unit) and the XLATE move is not applied twice.
TEST(RoundTripAnchors, TextsAndOriginAreWhereTheImportLeftThem) {
  DdpSimControls sim;
  ASSERT_TRUE(sim.loaded());
  const std::string out = scratchDir("roundtrip_anchor");
  TqLibDMPI first;
  KxStatus status;
  runImport(first, kExport + "/gates", "gates", "LIB", status);
  runExport(first, out, "gates", "gates", status);
  ASSERT_TRUE(status.isSuccess(1)) << status.getMessageText().c_str();
  const json symbol = readJson(out + "/gates/and2.sym.json");
  EXPECT_EQ(symbol["origin"], json::parse("[0, 0]"));
  // COMP was at (0, 3.5), top left, height 0.6, in a symbol whose origin was (1, 1).
  json comp;
  for (const json &item : symbol["items"])
    if (item.contains("graphics") && !propertyNamed(item["graphics"].value("properties", json::array()), "COMP").is_null())
      comp = propertyNamed(item["graphics"]["properties"], "COMP");
  ASSERT_FALSE(comp.is_null());
  EXPECT_NEAR(comp["at"][0].get<double>(), -1.0, 1e-9);
  EXPECT_NEAR(comp["at"][1].get<double>(), 2.5, 1.0 / 25);
  // COMP had no box; the move to the origin shifts the empty box, which comes back empty.
  EXPECT_EQ(comp["extent"], json::parse("[0, 0, 0, 0]"));
}

}  // namespace

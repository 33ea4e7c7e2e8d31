// The bundled examples imported and exported again give, byte for byte, the files kept for them
// under tests/data/export/examples/: what the export wrote before the symbol library formatted its
// files directly. The symbol files and the map file of every example are compared.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DdpSimControls.h"
#include "DdpSimTest.h"
#include "KxStatus.h"
#include "TqLibDMPI.h"
#include "WriterTestSupport.h"

namespace {

using namespace writer_support;

const std::string kExamples = std::string(ORVEX_TEST_DATA) + "/../../examples";
const std::string kKept = std::string(ORVEX_TEST_DATA) + "/export/examples";

class WriterExamples : public DdpSimTest, public ::testing::WithParamInterface<const char *> {};

TEST_P(WriterExamples, ExportGivesTheKeptFiles) {
  const std::string cell = GetParam();
  const std::string out = scratchDir("examples_" + cell);
  TqLibDMPI dmpi;
  KxStatus status;
  runImport(dmpi, kExamples + "/" + cell, cell, "LIB", status);
  ASSERT_TRUE(status.isSuccess(1)) << status.getMessageText().c_str();
  runExport(dmpi, out, cell, cell, status);
  ASSERT_TRUE(status.isSuccess(1)) << status.getMessageText().c_str();

  const std::string kept = kKept + "/" + cell;
  const std::vector<std::string> names = namesIn(kept);
  ASSERT_FALSE(names.empty()) << kept;
  EXPECT_EQ(namesIn(out + "/" + cell), names);
  for (const std::string &name : names) {
    // Left in the scratch directory on a difference, for a diff.
    EXPECT_TRUE(readFile(out + "/" + cell + "/" + name) == readFile(kept + "/" + name))
        << out << "/" << cell << "/" << name << " differs from " << kept << "/" << name;
  }
}

INSTANTIATE_TEST_SUITE_P(Bundled, WriterExamples,
                         ::testing::Values("74x00", "74x374", "hdr2x20", "lm358"));

}  // namespace

// The catalog reader against the stand-in catalog library: the table it fills, the path type,
// the restart of the library per reader, and what survives each failure of a catalog call.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CatalogTestSupport.h"
#include "CfpiSimControls.h"
#include "KxStatus.h"
#include "KxTableEx.h"
#include "OrvexCatalogReader.h"
#include "OrvexCfpiBinding.h"
#include "OrvexParser.h"
#include "QuietMessageSink.h"

namespace {

using catalog_test::catalog;
using catalog_test::kData;
using catalog_test::rows;
using Rows = std::vector<std::string>;

class CatalogReaderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(sim.loaded()) << sim.libraryPath();
    ASSERT_TRUE(sim.hasControls());
    sim.reset();
  }
  void TearDown() override { sim.reset(); }

  // Reads path into table through a reader of its own; returns the reader's final status.
  bool read(const std::string &path, KxTableEx &table, unsigned long type = 0) {
    KxStatus status;
    const unsigned long option = 0;
    OrvexCatalogReader reader(&status, KxString(path.c_str()), type, option);
    EXPECT_TRUE(status.isSuccess(1));
    EXPECT_EQ(reader.readCatalog(&table, &status), &table);
    return status.isSuccess(1);
  }

  CfpiSimControls sim;
  QuietMessageSink sink{QuietMessageSink::Log::StartedEmpty};
};

TEST_F(CatalogReaderTest, EveryEntryGivesOneRowFromRowTwo) {
  KxTableEx table;
  EXPECT_TRUE(read(catalog("paths.json"), table));
  const Rows expected = {
      // Paths resolved through the symbol library; two values joined by one comma.
      "FULL|" + kData + "/comps/full|" + kData + "/comps/full/full.map|U1,U2",
      // No component path: the directory of the map file.
      "MAPONLY|" + kData + "/comps/maponly|" + kData + "/comps/maponly/m.map|X1",
      // COMP whose value is "mgc_comps" is not a component value; no path, no cells.
      "NOPATHS|||",
      // Names are compared case-sensitively.
      "CASE|||",
      // The property the library gives last wins.
      "BOTH|||last",
      // Resolution leaves a path without a variable as it is.
      "PLAIN|/plain//dir/./x/||",
      "NOTHING|||",
  };
  EXPECT_EQ(rows(table), expected);
  EXPECT_EQ(sim.calls("CfPiExit"), 1);
  EXPECT_EQ(catalog_test::shown377("cfpi.dll"), 0);
}

TEST_F(CatalogReaderTest, CatalogWithoutEntriesLeavesTheTableAndEndsTheLibrary) {
  KxTableEx table;
  table.setCellText(0, 0, "mine");
  EXPECT_TRUE(read(catalog("none.json"), table));
  EXPECT_EQ(table.getRowCount(), 1);
  KxString kept;
  table.getCellText(0, 0, kept);
  EXPECT_EQ(kept, "mine");
  EXPECT_EQ(sim.calls("CfPiExit"), 1);
  EXPECT_EQ(sim.calls("CfItrQuit"), 1);
}

TEST_F(CatalogReaderTest, PathTypeZeroIsAskedOfTheLibraryOthersStay) {
  const KxString path(catalog("steps.json").c_str());
  const unsigned long zero = 0;
  const unsigned long seven = 7;
  KxStatus status;
  OrvexCatalogReader asked(&status, path, zero, zero);
  EXPECT_EQ(asked.getPathType(), 1u);
  EXPECT_EQ(sim.calls("CfCatalogGetPathType"), 1);

  OrvexCatalogReader given(&status, path, seven, zero);
  EXPECT_EQ(given.getPathType(), 7u);
  EXPECT_EQ(sim.calls("CfCatalogGetPathType"), 1);
  EXPECT_TRUE(status.isSuccess(1));

  // Passed on unchanged: the library opens only type 1.
  KxTableEx table;
  given.readCatalog(&table, &status);
  EXPECT_TRUE(status.isFailure());
  EXPECT_EQ(table.getRowCount(), 0);
}

TEST_F(CatalogReaderTest, EachReaderStartsTheLibraryAgainWithoutLoadingIt) {
  const unsigned long zero = 0;
  KxStatus status;
  OrvexCatalogReader first(&status, KxString(catalog("steps.json").c_str()), zero, zero);
  ASSERT_TRUE(isMentorCFPILoaded());
  OrvexCatalogReader second(&status, KxString(catalog("steps.json").c_str()), zero, zero);
  EXPECT_TRUE(status.isSuccess(1));
  EXPECT_TRUE(first.isCfpiInitialized());
  EXPECT_TRUE(second.isCfpiInitialized());
  EXPECT_TRUE(second.isDDPLoaded());
  EXPECT_EQ(sim.calls("CfPiInit"), 2);
  EXPECT_EQ(catalog_test::shown377("cfpi.dll"), 0);

  // Copies carry the flags and start nothing.
  OrvexCatalogReader copy(first);
  OrvexCatalogReader assigned = second;
  assigned = copy;
  EXPECT_TRUE(assigned.isCfpiInitialized());
  EXPECT_TRUE(assigned.isDDPLoaded());
  EXPECT_EQ(sim.calls("CfPiInit"), 2);

  KxTableEx table;
  assigned.readCatalog(&table, &status);
  EXPECT_EQ(rows(table), (Rows{"E1|||a,b", "E2|||c"}));
}

TEST_F(CatalogReaderTest, ClassIdentity) {
  const unsigned long zero = 0;
  KxStatus status;
  OrvexCatalogReader reader(&status, KxString(catalog("none.json").c_str()), zero, zero);
  EXPECT_STREQ(reader.getClassName()->c_str(), "OrvexCatalogReader");
  EXPECT_TRUE(reader.isKindOf("OrvexCatalogReader"));
  EXPECT_FALSE(reader.isKindOf("OrvexCatalogReaderX"));
  EXPECT_FALSE(reader.isKindOf("OrvexCatalog"));
}

// One failure of a catalog call, injected at its nth call while steps.json is read.
struct Failure {
  const char *entry;
  int nth;
  Rows survives;
};

class CatalogFailureTest : public CatalogReaderTest,
                           public ::testing::WithParamInterface<Failure> {};

const Rows kAll = {"E1|||a,b", "E2|||c"};

// steps.json: E1 with mgc_comps "a", "b"; E2 with COMP "c".
INSTANTIATE_TEST_SUITE_P(
    EveryCall, CatalogFailureTest,
    ::testing::Values(
        Failure{"CfCatalogOpen", 1, {}},
        // An entry whose key cannot be read stops the reading: the rows before it stay, no later
        // entry takes its row.
        Failure{"CfEntryGetKeyIndexValue", 1, {}},
        Failure{"CfEntryGetKeyIndexValue", 2, {"E1|||a,b"}},
        // The failed entry's row is taken by the next entry; a last one keeps only its key.
        Failure{"CfEntryGetProperties", 1, {"E2|||c"}},
        Failure{"CfEntryGetProperties", 2, {"E1|||a,b", "E2|||"}},
        Failure{"CfPropertyGetName", 1, {"E1|||", "E2|||c"}},
        Failure{"CfPropertyGetValues", 2, {"E1|||a,b", "E2|||"}},
        // One bad value is left out of the joined text.
        Failure{"CfItrNextValue", 1, {"E1|||b", "E2|||c"}},
        Failure{"CfItrNextValue", 2, {"E1|||a", "E2|||c"}},
        Failure{"CfItrNextValue", 4, {"E1|||a,b", "E2|||"}},
        // Releasing: the value, property and entry iterators; reading goes on.
        Failure{"CfItrReset", 1, kAll},
        Failure{"CfItrQuit", 1, kAll},
        Failure{"CfItrQuit", 2, kAll},
        Failure{"CfItrQuit", 5, kAll},
        Failure{"CfPiExit", 1, kAll}),
    [](const ::testing::TestParamInfo<Failure> &p) {
      return std::string(p.param.entry) + "_" + std::to_string(p.param.nth);
    });

TEST_P(CatalogFailureTest, StatusFailsAndTheRestSurvives) {
  const Failure &failure = GetParam();
  const unsigned long zero = 0;
  KxStatus status;
  OrvexCatalogReader reader(&status, KxString(catalog("steps.json").c_str()), zero, zero);
  ASSERT_TRUE(status.isSuccess(1));
  sim.fail(failure.entry, failure.nth);

  KxTableEx table;
  EXPECT_EQ(reader.readCatalog(&table, &status), &table);
  EXPECT_TRUE(status.isFailure());
  EXPECT_GE(status.getMessageCount(), 1) << "every failure names its call";
  EXPECT_NE(std::string(status.getMessageText().c_str()).find(std::string(" from ") + failure.entry + " :: "),
            std::string::npos)
      << status.getMessageText().c_str();
  EXPECT_EQ(rows(table), failure.survives);
  // Every read ends the library, whatever failed.
  EXPECT_EQ(sim.calls("CfPiExit"), 1);
}

// A caller without a status gets the same table and the same end of the library, only no report.
TEST_P(CatalogFailureTest, WithoutAStatusTheSameRowsSurvive) {
  const Failure &failure = GetParam();
  const unsigned long zero = 0;
  OrvexCatalogReader reader(nullptr, KxString(catalog("steps.json").c_str()), zero, zero);
  ASSERT_TRUE(reader.isCfpiInitialized());
  sim.fail(failure.entry, failure.nth);

  KxTableEx table;
  EXPECT_EQ(reader.readCatalog(&table, nullptr), &table);
  EXPECT_EQ(rows(table), failure.survives);
  EXPECT_EQ(sim.calls("CfPiExit"), 1);
}

TEST_F(CatalogReaderTest, EntryWithoutKeyStopsReadingAndKeepsTheRowsBefore) {
  KxTableEx table;
  EXPECT_FALSE(read(catalog("keyless.json"), table));
  EXPECT_EQ(rows(table), (Rows{"K1|||C1"}));
  // The entry scan is still released and the library ended.
  EXPECT_EQ(sim.calls("CfItrQuit"), 3);
  EXPECT_EQ(sim.calls("CfPiExit"), 1);
}

TEST_F(CatalogReaderTest, StartFailureLeavesTheReaderUnstarted) {
  sim.fail("CfPiInit", 1);
  const unsigned long zero = 0;
  KxStatus status;
  OrvexCatalogReader reader(&status, KxString(catalog("steps.json").c_str()), zero, zero);
  EXPECT_TRUE(status.isFailure());
  EXPECT_EQ(status.getMessageCount(), 1) << "the failed start is reported";
  EXPECT_EQ(catalog_test::shown377("cfpi.dll"), 0);
  EXPECT_FALSE(reader.isCfpiInitialized());
  EXPECT_FALSE(reader.isDDPLoaded());
  EXPECT_EQ(reader.getPathType(), 0u);

  // Used anyway, it calls nothing.
  sim.reset();
  KxTableEx table;
  KxStatus readStatus;
  reader.readCatalog(&table, &readStatus);
  EXPECT_TRUE(readStatus.isFailure());
  EXPECT_EQ(sim.calls("CfCatalogOpen"), 0);
  EXPECT_EQ(sim.calls("CfPiExit"), 0);
}

TEST_F(CatalogReaderTest, UnresolvedPathFailsAndKeepsTheCatalogText) {
  KxTableEx table;
  EXPECT_FALSE(read(catalog("unresolved.json"), table));
  EXPECT_EQ(rows(table),
            (Rows{"U|$ORVEX_NO_SUCH_VARIABLE/u|$ORVEX_NO_SUCH_VARIABLE/u/u.map|"}));
}

TEST_F(CatalogReaderTest, ParserReadsOnlyAfterASuccessfulStart) {
  OrvexParser parser;
  const unsigned long zero = 0;
  {
    KxTableEx table;
    KxStatus status;
    EXPECT_EQ(parser.readCatalog(&status, &table, KxString(catalog("steps.json").c_str()), zero,
                                 zero),
              &table);
    EXPECT_TRUE(status.isSuccess(1));
    EXPECT_EQ(rows(table), kAll);
  }
  sim.reset();
  sim.fail("CfPiInit", 1);
  {
    KxTableEx table;
    KxStatus status;
    parser.readCatalog(&status, &table, KxString(catalog("steps.json").c_str()), zero, zero);
    EXPECT_TRUE(status.isFailure());
    EXPECT_EQ(table.getRowCount(), 0);
    EXPECT_EQ(sim.calls("CfCatalogOpen"), 0);
  }
}

}  // namespace

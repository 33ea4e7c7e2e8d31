// The process-wide binding of the catalog library. Each case runs in a process of its own, some
// with an MGC_HOME whose libraries are built to fail.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "CatalogTestSupport.h"
#include "CfpiSimControls.h"
#include "KxStatus.h"
#include "KxTableEx.h"
#include "OrvexCatalogReader.h"
#include "OrvexCfpiBinding.h"
#include "OrvexDdpBinding.h"
#include "OrvexParser.h"
#include "QuietMessageSink.h"
#include "TestSupport.h"

namespace {

using catalog_test::catalog;
using catalog_test::rows;
using catalog_test::shown377;
using test_support::setHome;

class CatalogLoadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    home = CfpiSimControls::homeFromEnvironment();
    ASSERT_FALSE(home.empty());
  }

  // A reader of steps.json; its status's outcome.
  bool construct(OrvexCatalogReader *&reader) {
    KxStatus status;
    const unsigned long zero = 0;
    reader = new OrvexCatalogReader(&status, KxString(catalog("steps.json").c_str()), zero, zero);
    EXPECT_EQ(status.getMessageCount(), 0);
    return status.isSuccess(1);
  }

  // Reads a catalog file through a parser into table; true when the read failed.
  static bool parserReadFails(const char *file, KxTableEx &table) {
    OrvexParser parser;
    KxStatus status;
    const unsigned long zero = 0;
    parser.readCatalog(&status, &table, KxString(catalog(file).c_str()), zero, zero);
    return status.isFailure();
  }

  std::string home;
  QuietMessageSink sink{QuietMessageSink::Log::StartedEmpty};
};

using CatalogLoad = CatalogLoadTest;
using CatalogLoadIncomplete = CatalogLoadTest;
using CatalogLoadDdpFails = CatalogLoadTest;

TEST_F(CatalogLoad, UnsetOrEmptyHomeFailsUntilAHomeIsGiven) {
  for (const char *value : {static_cast<const char *>(nullptr), ""}) {
    setHome(value);
    OrvexCatalogReader *reader = nullptr;
    EXPECT_FALSE(construct(reader));
    EXPECT_FALSE(reader->isCfpiInitialized());
    EXPECT_FALSE(reader->isDDPLoaded());
    delete reader;
  }
  EXPECT_EQ(shown377("cfpi.dll"), 2);
  EXPECT_FALSE(isMentorCFPILoaded());

  // Nothing was loaded, so a later reader with a home loads and starts the library.
  setHome(home.c_str());
  OrvexCatalogReader *reader = nullptr;
  EXPECT_TRUE(construct(reader));
  EXPECT_TRUE(reader->isCfpiInitialized());
  EXPECT_TRUE(reader->isDDPLoaded());
  KxTableEx table;
  KxStatus status;
  reader->readCatalog(&table, &status);
  EXPECT_TRUE(status.isSuccess(1));
  EXPECT_EQ(rows(table).size(), 2u);
  delete reader;
  EXPECT_EQ(shown377("cfpi.dll"), 2);
}

// Homes that exist but hold no lib/cfpi.dll: one without lib/, one whose lib/ holds only the
// symbol library. The load fails with 377 before anything is started or read, also through the
// parser; the counters of the library, loaded apart from the real home, show no call.
TEST_F(CatalogLoad, HomeWithoutTheLibraryFailsWithoutReading) {
  namespace fs = std::filesystem;
  const std::string bare = test_support::scratchDir("catalog_load", "home_without_lib");
  const std::string ddpOnly = test_support::scratchDir("catalog_load", "home_with_ddp_only");
  fs::create_directories(ddpOnly + "/lib");
  fs::copy_file(home + "/lib/mgc_ddp8_9.dll", ddpOnly + "/lib/mgc_ddp8_9.dll");
  ASSERT_FALSE(fs::exists(bare + "/lib/cfpi.dll"));
  ASSERT_FALSE(fs::exists(ddpOnly + "/lib/cfpi.dll"));
  CfpiSimControls sim(home);
  ASSERT_TRUE(sim.hasControls());
  sim.reset();

  for (const std::string &missing : {bare, ddpOnly}) {
    SCOPED_TRACE(missing);
    setHome(missing.c_str());
    OrvexCatalogReader *reader = nullptr;
    EXPECT_FALSE(construct(reader));
    EXPECT_FALSE(reader->isCfpiInitialized());
    EXPECT_FALSE(reader->isDDPLoaded());
    EXPECT_EQ(reader->getPathType(), 0u);
    KxTableEx table;
    table.setCellText(0, 0, "mine");
    KxStatus status;
    EXPECT_EQ(reader->readCatalog(&table, &status), &table);
    EXPECT_TRUE(status.isFailure());
    EXPECT_EQ(status.getMessageCount(), 0);
    EXPECT_EQ(table.getRowCount(), 1);
    delete reader;
  }
  EXPECT_EQ(shown377("cfpi.dll"), 2);

  KxTableEx table;
  EXPECT_TRUE(parserReadFails("steps.json", table));
  EXPECT_EQ(table.getRowCount(), 0);
  EXPECT_EQ(shown377("cfpi.dll"), 3);

  EXPECT_FALSE(isMentorCFPILoaded());
  EXPECT_FALSE(isMentorDDPLoaded());
  for (const char *entry : {"CfPiInit", "CfCatalogGetPathType", "CfCatalogOpen", "CfPiExit"}) {
    EXPECT_EQ(sim.calls(entry), 0) << entry;
  }

  // Nothing was bound: with the real home the next reader loads, starts and reads.
  setHome(home.c_str());
  OrvexCatalogReader *reader = nullptr;
  EXPECT_TRUE(construct(reader));
  KxStatus readStatus;
  reader->readCatalog(&table, &readStatus);
  EXPECT_TRUE(readStatus.isSuccess(1));
  EXPECT_EQ(rows(table).size(), 2u);
  EXPECT_EQ(sim.calls("CfPiInit"), 1);
  EXPECT_EQ(sim.calls("CfCatalogOpen"), 1);
  EXPECT_EQ(shown377("cfpi.dll"), 3);
  delete reader;
}

// "<home>/lib/cfpi.dll" in 260 characters, NUL included: 259 load, 260 are refused.
TEST_F(CatalogLoad, PathBufferHoldsTwoHundredFiftyNineCharacters) {
  const std::string tail = "/lib/cfpi.dll";
  auto padded = [&](std::size_t pathLength) {
    std::string value = home;
    // Extra separators name the same directory.
    while (value.size() + tail.size() < pathLength) value += "/";
    return value;
  };
  ASSERT_LT(home.size() + tail.size(), 259u);

  const std::string tooLong = padded(260);
  setHome(tooLong.c_str());
  OrvexCatalogReader *reader = nullptr;
  EXPECT_FALSE(construct(reader));
  EXPECT_FALSE(reader->isCfpiInitialized());
  EXPECT_EQ(shown377("cfpi.dll"), 1);
  EXPECT_FALSE(isMentorCFPILoaded());
  delete reader;

  // The symbol library's longer name no longer fits beside it: only that binding fails.
  const std::string fits = padded(259);
  setHome(fits.c_str());
  EXPECT_FALSE(construct(reader));
  EXPECT_TRUE(reader->isCfpiInitialized());
  EXPECT_FALSE(reader->isDDPLoaded());
  EXPECT_TRUE(isMentorCFPILoaded());
  EXPECT_EQ(shown377("cfpi.dll"), 1);
  delete reader;
}

// MGC_HOME is read into 1024 characters: 1024 do not fit; 1023 fit, but "<home>/lib/cfpi.dll"
// then does not fit 259. Both are the real home padded with separators, so that only the length
// refuses them, before anything is loaded: a reader with the plain home then loads the library.
TEST_F(CatalogLoad, OverlongHomeIsRefused) {
  for (const std::size_t length : {std::size_t{1024}, std::size_t{1023}}) {
    SCOPED_TRACE(length);
    std::string value = home;
    value.resize(length, '/');
    setHome(value.c_str());
    OrvexCatalogReader *reader = nullptr;
    EXPECT_FALSE(construct(reader));
    EXPECT_FALSE(reader->isCfpiInitialized());
    EXPECT_FALSE(reader->isDDPLoaded());
    EXPECT_FALSE(isMentorCFPILoaded());
    delete reader;
  }
  EXPECT_EQ(shown377("cfpi.dll"), 2);

  setHome(home.c_str());
  OrvexCatalogReader *reader = nullptr;
  EXPECT_TRUE(construct(reader));
  EXPECT_TRUE(reader->isCfpiInitialized());
  EXPECT_TRUE(isMentorCFPILoaded());
  EXPECT_EQ(shown377("cfpi.dll"), 2);
  delete reader;
}

// A library without CfPiGetVersion, which the system never calls: unusable for the process.
TEST_F(CatalogLoadIncomplete, MissingEntryPointFailsEveryReader) {
  CfpiSimControls sim;
  ASSERT_TRUE(sim.loaded());
  ASSERT_EQ(sim.missingEntryPoints(), 1);
  sim.reset();
  for (int i = 0; i < 2; ++i) {
    OrvexCatalogReader *reader = nullptr;
    EXPECT_FALSE(construct(reader));
    EXPECT_FALSE(reader->isCfpiInitialized());
    delete reader;
  }
  EXPECT_TRUE(isMentorCFPILoaded());
  EXPECT_EQ(shown377("cfpi.dll"), 2);
  EXPECT_EQ(sim.calls("CfPiInit"), 0);

  KxTableEx table;
  EXPECT_TRUE(parserReadFails("steps.json", table));
  EXPECT_EQ(table.getRowCount(), 0);
  EXPECT_EQ(sim.calls("CfCatalogOpen"), 0);
}

// A home whose symbol library fails to start: the catalog library is started, paths are only
// normalised, and the parser does not read.
TEST_F(CatalogLoadDdpFails, StartedWithoutSymbolLibrary) {
  CfpiSimControls sim;
  ASSERT_TRUE(sim.loaded());
  sim.reset();
  OrvexCatalogReader *reader = nullptr;
  EXPECT_FALSE(construct(reader));
  EXPECT_TRUE(reader->isCfpiInitialized());
  EXPECT_FALSE(reader->isDDPLoaded());
  EXPECT_EQ(reader->getPathType(), 1u);
  EXPECT_EQ(shown377("cfpi.dll"), 0);

  KxTableEx table;
  EXPECT_TRUE(parserReadFails("paths.json", table));
  EXPECT_EQ(table.getRowCount(), 0);
  EXPECT_EQ(sim.calls("CfCatalogOpen"), 0);

  // Read directly, every path is normalised instead of resolved.
  KxStatus constructed;
  const unsigned long zero = 0;
  OrvexCatalogReader direct(&constructed, KxString(catalog("paths.json").c_str()), zero, zero);
  KxStatus readStatus;
  direct.readCatalog(&table, &readStatus);
  EXPECT_TRUE(readStatus.isSuccess(1));
  const std::vector<std::string> got = rows(table);
  ASSERT_EQ(got.size(), 7u);
  EXPECT_EQ(got[0], "FULL|$ORVEX_CATALOG_DATA/comps/full|$ORVEX_CATALOG_DATA/comps/full/full.map|U1,U2");
  EXPECT_EQ(got[1], "MAPONLY|$ORVEX_CATALOG_DATA/comps/maponly|$ORVEX_CATALOG_DATA/comps/maponly/m.map|X1");
  EXPECT_EQ(got[5], "PLAIN|/plain/dir/x||");
  delete reader;
}

}  // namespace

// Base of the catalog library tests: the library loaded from $MGC_HOME, started, counters cleared;
// stopped again afterwards so that no test sees another's catalogs or armed failures.
#pragma once

#include "CfpiSimControls.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

// A derived SetUp has to call this one before it uses the library. The test framework builds a new
// object for each test, so the members start fresh.
class CfpiFixture : public ::testing::Test {
 protected:
  // Holds copies of the texts, so it can be used after the iterators are released.
  struct Entry {
    bool hasKey = false;
    std::string key;
    std::vector<std::pair<std::string, std::vector<std::string>>> properties;
  };

  void SetUp() override {
    // The order matters: the library and its entry points are checked before anything is called
    // through them.
    ASSERT_TRUE(cfpi.loaded()) << cfpi.libraryPath();
    ASSERT_EQ(cfpi.missingEntryPoints(), 0);
    ASSERT_TRUE(cfpi.hasControls());
    // Done before the start, so that no failure armed earlier can hit it.
    cfpi.reset();
    ASSERT_EQ(cfpi->CfPiInit(0, 0), 1);
  }

  void TearDown() override {
    // Runs even if SetUp gave up early, hence the checks before the call.
    if (!cfpi.loaded() || cfpi->CfPiExit == nullptr) return;
    // A failure that the test armed but never reached would otherwise make the exit fail.
    cfpi.reset();
    EXPECT_NE(cfpi->CfPiExit(0), 0);
  }

  static std::string fixture(const char *name) {
    return std::string(ORVEX_TEST_DATA) + "/cfpi/" + name;
  }

  // Passes path type 1 and asks for reading. Gives null on failure, which the caller has to check.
  CfCatalog *open(const char *name) {
    return cfpi->CfCatalogOpen(fixture(name).c_str(), 1, 0, 0, 1, 0, 0);
  }

  // Everything in the catalog, read as the system reads it, each successful call leaving the error
  // number clear.
  std::vector<Entry> readAll(CfCatalog *catalog) {
    std::vector<Entry> result;
    CfItr *entries = cfpi->CfCatalogGetEntries(catalog, CfpiSimControls::kMatchAll, 0);
    EXPECT_NE(entries, nullptr);
    EXPECT_EQ(cfpi->get_cf_errno(), 0);
    while (CfEntry *entry = cfpi->CfItrNextEntry(entries)) {
      EXPECT_EQ(cfpi->get_cf_errno(), 0);
      Entry read;
      const char *key = cfpi->CfEntryGetKeyIndexValue(entry);
      read.hasKey = key != nullptr;
      // A string must not be built from a null pointer; key stays empty and hasKey tells the
      // difference.
      if (key != nullptr) read.key = key;
      // A missing key is the one failure tolerated here, and it must set the error number.
      EXPECT_EQ(cfpi->get_cf_errno() == 0, read.hasKey);
      CfItr *properties = cfpi->CfEntryGetProperties(entry, CfpiSimControls::kMatchAll, 0);
      EXPECT_EQ(cfpi->get_cf_errno(), 0);
      while (CfProperty *property = cfpi->CfItrNextProperty(properties)) {
        const char *name = cfpi->CfPropertyGetName(property);
        EXPECT_EQ(cfpi->get_cf_errno(), 0);
        std::vector<std::string> values;
        CfItr *valueItr = cfpi->CfPropertyGetValues(property, CfpiSimControls::kMatchAll, 0);
        EXPECT_EQ(cfpi->get_cf_errno(), 0);
        while (const char *value = cfpi->CfItrNextValue(valueItr)) values.push_back(value);
        // A failed step may also give null, so the clear error number proves that the values
        // really ended.
        EXPECT_EQ(cfpi->get_cf_errno(), 0) << "end of the values";
        EXPECT_EQ(cfpi->CfItrQuit(valueItr), 1);
        // Null cannot become a string, so a missing name gets a visible marker.
        read.properties.emplace_back(name != nullptr ? name : "<null>", values);
      }
      EXPECT_EQ(cfpi->CfItrQuit(properties), 1);
      result.push_back(read);
    }
    EXPECT_EQ(cfpi->get_cf_errno(), 0) << "end of the entries";
    EXPECT_EQ(cfpi->CfItrQuit(entries), 1);
    EXPECT_EQ(cfpi->get_cf_errno(), 0);
    return result;
  }

  CfpiSimControls cfpi;
};

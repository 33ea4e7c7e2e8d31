/*
 * Loads the library from homes fixed at build time and checks what each offers: complete ones, one
 * lacking a single entry point, and none at all. Each object is given its home directly, so these
 * tests do without the common fixture.
 */
#include "CfpiSimControls.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace {

std::string homeList() { return ORVEX_CFPI_HOME_LIST; }

TEST(CfpiHomes, EveryHomeHoldsTheWholeLibrary) {
  std::istringstream homes(homeList());
  std::string home;
  int count = 0;
  while (std::getline(homes, home, '|')) {
    SCOPED_TRACE(home);
    ++count;
    CfpiSimControls cfpi(home);
    ASSERT_TRUE(cfpi.loaded());
    EXPECT_EQ(cfpi.missingEntryPoints(), 0);
    EXPECT_TRUE(cfpi.hasControls());
  }
  // Without this, an empty list would pass with no home tried.
  EXPECT_EQ(count, 4);
}

TEST(CfpiHomes, IncompleteHomeLacksOnlyOneName) {
  CfpiSimControls cfpi(ORVEX_CFPI_INCOMPLETE_HOME);
  ASSERT_TRUE(cfpi.loaded()) << cfpi.libraryPath();
  EXPECT_EQ(cfpi.missingEntryPoints(), 1);
  // The macro stands for the member's name; an entry point that was not found is a null pointer.
  EXPECT_EQ(cfpi->ORVEX_CFPI_MISSING_NAME, nullptr);
  EXPECT_TRUE(cfpi.hasControls());
  // The rest still works, and counts the missing one under its own name.
  EXPECT_EQ(cfpi->CfPiInit(0, 0), 1);
  EXPECT_NE(cfpi->CfPiExit(0), 0);
  EXPECT_EQ(cfpi.calls("CfPiInit"), 1);
}

TEST(CfpiHomes, NoHomeLoadsNothing) {
  CfpiSimControls cfpi("");
  EXPECT_FALSE(cfpi.loaded());
  // Minus one rather than zero: there is no library to count calls. The two calls below must
  // simply return.
  EXPECT_EQ(cfpi.calls("CfPiInit"), -1);
  cfpi.fail("CfPiInit", 1);
  cfpi.reset();
}

}  // namespace

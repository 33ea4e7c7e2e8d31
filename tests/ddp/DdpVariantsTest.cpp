// The build variants of the symbol library, each in its own MGC_HOME.
#include "DdpTestSupport.h"

namespace {

// Looks the names up in the loaded module itself, not in the bound table. which keeps the last
// missing name and is left untouched when none is missing, so it is only meaningful when the count
// is above 0.
int missingNames(const DdpSimControls &library, std::string *which) {
  int missing = 0;
  for (int i = 0; i < kDdpEntryPointCount; ++i) {
    if (GetProcAddress(library.module(), kDdpEntryPointNames[i]) == nullptr) {
      ++missing;
      *which = kDdpEntryPointNames[i];
    }
  }
  return missing;
}

TEST(DdpVariants, NormalLibraryBindsAndInitialises) {
  DdpSimControls library(ORVEX_MGC_HOME, "mgc_ddp8_9.dll");
  ASSERT_TRUE(library.loaded()) << library.path();
  std::string which;
  EXPECT_EQ(missingNames(library, &which), 0);
  EXPECT_EQ(library.ddp().ddp__initialize(), 0);
}

TEST(DdpVariants, OneLacksPassedCheck) {
  DdpSimControls library(ORVEX_MGC_HOME_NO_PASSED_CHECK, "mgc_ddp8_9.dll");
  ASSERT_TRUE(library.loaded()) << library.path();
  std::string which;
  // A count of exactly 1 makes which unambiguous, since a later miss would overwrite an earlier
  // one.
  EXPECT_EQ(missingNames(library, &which), 1);
  EXPECT_EQ(which, "ddp__passed_check");
  EXPECT_EQ(library.ddp().ddp__initialize(), 0);
}

TEST(DdpVariants, OneFailsToInitialise) {
  DdpSimControls library(ORVEX_MGC_HOME_INIT_FAILS, "mgc_ddp8_9.dll");
  ASSERT_TRUE(library.loaded()) << library.path();
  std::string which;
  // Binding is complete here, so the failure below comes from the call and not from a missing
  // export.
  EXPECT_EQ(missingNames(library, &which), 0);
  EXPECT_EQ(library.ddp().ddp__initialize(), kDdpSimInitFailed);
  EXPECT_NE(library.statusMessage().find("ddp__initialize"), std::string::npos);
  EXPECT_EQ(library.calls("ddp__initialize"), 1);
}

TEST(DdpVariants, VersionNineOneHasItsOwnFileName) {
  DdpSimControls library(ORVEX_MGC_HOME_9_1, "mgc_ddp9_1.dll");
  ASSERT_TRUE(library.loaded()) << library.path();
  EXPECT_EQ(library.ddp().ddp__initialize(), 0);
  // The same home is tried under the 8_9 name, so a load that ignored the file name would show up
  // here.
  DdpSimControls other(ORVEX_MGC_HOME_9_1, "mgc_ddp8_9.dll");
  EXPECT_FALSE(other.loaded());
}

}  // namespace

#include "CfpiEntryPointTable.h"
#include "DdpEntryPointTable.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <set>
#include <string>

namespace {

// The number of entry points is the lists' own, fixed by the static assertions beside the tables;
// these tests check the shape of the lists whatever their length.

TEST(EntryPointList, DdpNamesAreUniqueAndInBindingOrder) {
  std::set<std::string> names(kDdpEntryPointNames, kDdpEntryPointNames + kDdpEntryPointCount);
  EXPECT_EQ(names.size(), static_cast<std::size_t>(kDdpEntryPointCount));
  EXPECT_STREQ(kDdpEntryPointNames[0], "ddp__initialize");
  EXPECT_STREQ(kDdpEntryPointNames[kDdpEntryPointCount - 1], "istr__compare_to_static");
  // The symbol calls come first, the string calls close the list, nothing else is in it.
  int firstString = kDdpEntryPointCount;
  for (int i = 0; i < kDdpEntryPointCount; ++i) {
    const bool string = std::strncmp(kDdpEntryPointNames[i], "istr__", 6) == 0;
    if (string && firstString == kDdpEntryPointCount) firstString = i;
    if (i < firstString) {
      EXPECT_EQ(std::strncmp(kDdpEntryPointNames[i], "ddp__", 5), 0) << kDdpEntryPointNames[i];
    } else {
      EXPECT_TRUE(string) << kDdpEntryPointNames[i] << " after the first string call";
    }
  }
  EXPECT_GT(firstString, 0);
  EXPECT_LT(firstString, kDdpEntryPointCount);
}

TEST(EntryPointList, TableHasOneSlotPerName) {
  EXPECT_EQ(sizeof(DdpEntryPointTable), sizeof(void (*)()) * kDdpEntryPointCount);
  EXPECT_EQ(sizeof(CfpiEntryPointTable), sizeof(void (*)()) * kCfpiEntryPointCount);
}

TEST(EntryPointList, CfpiNamesAreUniqueAndInBindingOrder) {
  std::set<std::string> names(kCfpiEntryPointNames, kCfpiEntryPointNames + kCfpiEntryPointCount);
  EXPECT_EQ(names.size(), static_cast<std::size_t>(kCfpiEntryPointCount));
  EXPECT_STREQ(kCfpiEntryPointNames[0], "CfCatalogAppendRequiredProperty");
  EXPECT_STREQ(kCfpiEntryPointNames[kCfpiEntryPointCount - 1], "get_cf_errno");
}

}  // namespace

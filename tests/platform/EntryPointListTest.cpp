#include "CfpiEntryPointTable.h"
#include "DdpEntryPointTable.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

namespace {

TEST(EntryPointList, DdpNamesAreUniqueAndInBindingOrder) {
  std::set<std::string> names(kDdpEntryPointNames, kDdpEntryPointNames + kDdpEntryPointCount);
  EXPECT_EQ(names.size(), 169u);
  EXPECT_STREQ(kDdpEntryPointNames[0], "ddp__initialize");
  EXPECT_STREQ(kDdpEntryPointNames[168], "istr__compare_to_static");
  int istr = 0;
  for (const char *name : kDdpEntryPointNames) istr += std::strncmp(name, "istr__", 6) == 0;
  EXPECT_EQ(istr, 16);
}

TEST(EntryPointList, TableHasOneSlotPerName) {
  EXPECT_EQ(sizeof(DdpEntryPointTable), sizeof(void (*)()) * 169);
  EXPECT_EQ(sizeof(CfpiEntryPointTable), sizeof(void (*)()) * 59);
}

TEST(EntryPointList, CfpiNamesAreUniqueAndInBindingOrder) {
  std::set<std::string> names(kCfpiEntryPointNames, kCfpiEntryPointNames + kCfpiEntryPointCount);
  EXPECT_EQ(names.size(), 59u);
  EXPECT_STREQ(kCfpiEntryPointNames[0], "CfCatalogAppendRequiredProperty");
  EXPECT_STREQ(kCfpiEntryPointNames[58], "get_cf_errno");
}

}  // namespace

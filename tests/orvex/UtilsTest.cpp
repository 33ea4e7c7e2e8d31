// Library file names from the configuration tree, and the class identity of the reading classes.
#include <gtest/gtest.h>

#include <string>

#include "KxConfig.h"
#include "OrvexParser.h"
#include "OrvexReader.h"
#include "OrvexToDM.h"
#include "OrvexUtils.h"

namespace {

// Library names are built from a base name and an optional version, and reading objects are asked
// which class they are. The version comes from one configuration node that outlives a single test,
// so the parameterised test clears it before use and its TearDown clears it again.
// ResultMayBeTheBaseName sets nothing itself and counts on that node being absent.
const char *const kVersionNode = "KOBA_CONFIG/MENTOR/VERSION";

struct NameCase {
  const char *version;  // null: no configuration node
  const char *base;
  bool withVersion;
  const char *expected;
};

class UtilsNameTest : public ::testing::TestWithParam<NameCase> {
 protected:
  void TearDown() override { KxConfig::clearAt(kVersionNode); }
};

TEST_P(UtilsNameTest, LibraryFileName) {
  const NameCase &c = GetParam();
  KxConfig::clearAt(kVersionNode);
  if (c.version != nullptr) KxConfig::setValueAt(kVersionNode, c.version);
  // The result starts with other text, so a name appended to it instead of replacing it would fail
  // the comparison.
  KxString result("left over");
  EXPECT_EQ(OrvexUtils::getDllName(c.base, result, c.withVersion), &result);
  EXPECT_EQ(result, c.expected);
}

// Without a node the version is 8_9, so "mgc_ddp" gives "mgc_ddp8_9.dll". The last row shows that
// a configured version has no effect when none is asked for.
INSTANTIATE_TEST_SUITE_P(Names, UtilsNameTest,
                         ::testing::Values(NameCase{nullptr, "mgc_ddp", true, "mgc_ddp8_9.dll"},
                                           NameCase{"9_1", "mgc_ddp", true, "mgc_ddp9_1.dll"},
                                           NameCase{nullptr, "cfpi", false, "cfpi.dll"},
                                           NameCase{"9_1", "cfpi", false, "cfpi.dll"}));

TEST(UtilsTest, ResultMayBeTheBaseName) {
  KxString name("mgc_ddp");
  // Input and output are the same object, so the base has to be read before the result is
  // overwritten.
  OrvexUtils::getDllName(name, name, true);
  EXPECT_EQ(name, "mgc_ddp8_9.dll");
}

// Subclasses that name themselves: a class still answers for its own name.
class RenamedUtils : public OrvexUtils {
 public:
  KxString *getClassName() const override {
    // Created on the first call and never deleted, so the pointer handed out stays valid after the
    // object that was asked is gone.
    static KxString *const name = new KxString("RenamedUtils");
    return name;
  }
};

class RenamedReader : public OrvexReader {
 public:
  KxString *getClassName() const override {
    static KxString *const name = new KxString("RenamedReader");
    return name;
  }
};

class RenamedImporter : public OrvexToDM {
 public:
  KxString *getClassName() const override {
    static KxString *const name = new KxString("RenamedImporter");
    return name;
  }
};

TEST(UtilsTest, ClassNamesAreExactAndOwnedByTheClass) {
  OrvexUtils utils;
  OrvexParser parser;
  EXPECT_EQ(*utils.getClassName(), "OrvexUtils");
  // Compares pointers, not texts: a temporary object must hand out the same string as utils.
  EXPECT_EQ(utils.getClassName(), OrvexUtils().getClassName());
  EXPECT_TRUE(utils.isKindOf("OrvexUtils"));
  // Class names match by exact case.
  EXPECT_FALSE(utils.isKindOf("orvexutils"));
  EXPECT_TRUE(utils.isKindOf("KxObject"));
  EXPECT_EQ(*parser.getClassName(), "OrvexParser");
  EXPECT_TRUE(parser.isKindOf("OrvexParser"));
  EXPECT_TRUE(parser.isKindOf("KxParser"));
  EXPECT_FALSE(parser.isKindOf("OrvexReader"));

  OrvexReader reader;
  EXPECT_EQ(*reader.getClassName(), "OrvexReader");
  EXPECT_TRUE(reader.isKindOf("OrvexReader"));
  EXPECT_FALSE(reader.isKindOf("OrvexReaderX"));
  EXPECT_TRUE(reader.isKindOf("KxObject"));

  RenamedUtils renamedUtils;
  RenamedReader renamedReader;
  RenamedImporter renamedImporter;
  // The overrides replace only the name, so isKindOf cannot rely on getClassName alone: it would
  // then lose the base classes of a renamed object.
  EXPECT_TRUE(renamedUtils.isKindOf("OrvexUtils"));
  EXPECT_TRUE(renamedReader.isKindOf("OrvexReader"));
  EXPECT_TRUE(renamedImporter.isKindOf("OrvexToDM"));
  EXPECT_TRUE(renamedImporter.isKindOf("OrvexParser"));
  // The name is the class's own, one object for every instance and every caller.
  EXPECT_EQ(OrvexToDM().getClassName(), OrvexToDM().getClassName());
  EXPECT_EQ(reader.getClassName(), OrvexReader().getClassName());
}

}  // namespace

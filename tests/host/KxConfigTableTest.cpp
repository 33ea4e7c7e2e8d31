/*
 * Tests the configuration tree, the path lookup over it and the growing text table. Values are
 * stored in the tree by slash-separated paths, and a finder walks from a start node, or from the
 * root when given null, to hand back the node through a reference and the result through an
 * optional status. The tree is static and shared by the whole process, so its tests use a fixture
 * that empties it. The table test needs no such care, as its table is local.
 */
#include <gtest/gtest.h>

#include "KxConfig.h"
#include "KxObjFind.h"
#include "KxStatus.h"
#include "KxTableEx.h"

namespace {

// Clears the tree on both sides of a test, so that neither values left by earlier code nor those
// set here can affect another test.
class KxConfigTest : public testing::Test {
 protected:
  void SetUp() override { KxConfig::clearAll(); }
  void TearDown() override { KxConfig::clearAll(); }
};

}  // namespace

TEST_F(KxConfigTest, AbsentNodeLeavesNodeNull) {
  KxObjFind finder(nullptr);
  // Starts non-null on purpose: the lookup has to reset the caller's pointer when it finds
  // nothing, not merely leave it alone.
  KxConfig *node = KxConfig::getRoot();
  KxStatus scratch;
  EXPECT_EQ(finder.getObj("KOBA_CONFIG/MENTOR/VERSION", node, &scratch, false), &scratch);
  EXPECT_EQ(node, nullptr);
  EXPECT_FALSE(scratch.isSuccess(1));
  EXPECT_EQ(KxConfig::getRoot()->findPath("KOBA_CONFIG"), nullptr) << "a lookup makes nothing";
}

TEST_F(KxConfigTest, SetFindAndClear) {
  KxConfig::setValueAt("KOBA_CONFIG/MENTOR/VERSION", "9_1");
  KxObjFind finder(nullptr);
  KxConfig *node = nullptr;
  KxStatus scratch;
  finder.getObj("KOBA_CONFIG/MENTOR/VERSION", node, &scratch, false);
  ASSERT_NE(node, nullptr);
  EXPECT_STREQ(node->getValue().c_str(), "9_1");
  EXPECT_STREQ(node->getName().c_str(), "VERSION");
  EXPECT_TRUE(scratch.isSuccess(1));

  // Names are exact; doubled separators are skipped.
  EXPECT_EQ(KxConfig::getRoot()->findPath("koba_config/MENTOR/VERSION"), nullptr);
  EXPECT_EQ(KxConfig::getRoot()->findPath("/KOBA_CONFIG//MENTOR/VERSION/"), node);

  // From a start node.
  KxObjFind below(KxConfig::getRoot()->findPath("KOBA_CONFIG"));
  KxConfig *found = nullptr;
  below.getObj("MENTOR/VERSION", found, nullptr, false);
  EXPECT_EQ(found, node);

  EXPECT_TRUE(KxConfig::clearAt("KOBA_CONFIG/MENTOR/VERSION"));
  // The second clear reports false because the node is already gone. Its parent MENTOR stays, as
  // the last check shows.
  EXPECT_FALSE(KxConfig::clearAt("KOBA_CONFIG/MENTOR/VERSION"));
  finder.getObj("KOBA_CONFIG/MENTOR/VERSION", found, nullptr, false);
  EXPECT_EQ(found, nullptr);
  EXPECT_NE(KxConfig::getRoot()->findPath("KOBA_CONFIG/MENTOR"), nullptr);
}

TEST_F(KxConfigTest, GetObjMayCreate) {
  KxObjFind finder(nullptr);
  KxConfig *node = nullptr;
  KxStatus scratch;
  finder.getObj("A/B", node, &scratch, true);
  ASSERT_NE(node, nullptr);
  EXPECT_TRUE(node->getValue().isEmpty());
  EXPECT_TRUE(scratch.isSuccess(1));
  // Two steps up from B is the root, so the missing A was created on the way and hung directly
  // beneath it.
  EXPECT_EQ(node->getParent()->getParent(), KxConfig::getRoot());
}

TEST(KxTableEx, CellsGrowAndReadBack) {
  KxTableEx table;
  EXPECT_EQ(table.getRowCount(), 0);
  ASSERT_TRUE(table.setCellText(2, 1, "74X00"));
  ASSERT_TRUE(table.setCellText(2, 4, KxString("74X00")));
  table.setCellText(3, 3, "/lib/74x00/74x00.map");
  // The counts are the highest index used plus one: row 3 gives 4 rows, column 4 gives 5 columns,
  // although only three cells were set.
  EXPECT_EQ(table.getRowCount(), 4);
  EXPECT_EQ(table.getColumnCount(), 5);

  // Old content shows whether a read clears its output. An unset cell and a cell outside both give
  // empty text; only the return value tells them apart.
  KxString text("stale");
  EXPECT_TRUE(table.getCellText(2, 1, text));
  EXPECT_STREQ(text.c_str(), "74X00");
  EXPECT_TRUE(table.getCellText(3, 1, text)) << "inside the table, never set";
  EXPECT_TRUE(text.isEmpty());
  EXPECT_TRUE(table.getCellText(3, 3, text));
  EXPECT_STREQ(text.c_str(), "/lib/74x00/74x00.map");
  table.setCellText(3, 3, "replaced");
  EXPECT_STREQ(table.getCell(3, 3)->c_str(), "replaced");

  text = "stale";
  EXPECT_FALSE(table.getCellText(9, 0, text));
  EXPECT_TRUE(text.isEmpty());
  EXPECT_FALSE(table.getCellText(0, 9, text));
  EXPECT_FALSE(table.setCellText(-1, 0, "x"));
  EXPECT_EQ(table.getCell(-1, 0), nullptr);
}

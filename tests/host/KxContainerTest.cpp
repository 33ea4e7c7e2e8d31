/*
 * Tests the list, array and hash containers for lookup by value, growth, bounds and ownership. The
 * first constructor flag decides whether a container deletes its elements, and a small class that
 * counts its own destructions makes this visible. Most ownership tests put the container in an
 * inner block, so that the count can be checked again once its destructor has run. Indexes outside
 * a container and null keys are expected to give null or false.
 */
#include <gtest/gtest.h>

#include <string>

#include "KxArrayOb.h"
#include "KxHashTableStr.h"
#include "KxHashTableString.h"
#include "KxListOb.h"
#include "KxListString.h"
#include "KxPoint.h"
#include "KxStringPair.h"

namespace {

// Counts its destructions, to see who deletes what.
class Tracked : public KxObject {
 public:
  // The counter is borrowed and must outlive the object, so the tests declare it first.
  explicit Tracked(int *counter) : destroyed(counter) {}
  ~Tracked() override { ++*destroyed; }

 private:
  int *destroyed;
};

}  // namespace

TEST(KxListOb, FindByEquality) {
  KxListOb list(true, true, false);
  list.add(new KxString("U1"));
  list.add(new KxString("U2"));
  // A separate object with equal text: finding the stored one shows that the comparison is by
  // content and not by address. A miss must also reset position, here from 1 to -1.
  KxString wanted("U2");
  int position = 99;
  KxObject *found = list.find(&wanted, &position);
  ASSERT_NE(found, nullptr);
  EXPECT_NE(found, &wanted);
  EXPECT_EQ(position, 1);
  KxString absent("u2");
  EXPECT_EQ(list.find(&absent, &position), nullptr);
  EXPECT_EQ(position, -1);
  EXPECT_EQ(list.find(&absent), nullptr);

  KxListOb pairs(true, false, false);
  pairs.add(new KxStringPair("PIN_GROUP", "3"));
  KxStringPair same("PIN_GROUP", "3");
  KxStringPair other("PIN_GROUP", "4");
  EXPECT_NE(pairs.find(&same), nullptr);
  EXPECT_EQ(pairs.find(&other), nullptr);
}

TEST(KxListOb, OwnershipFollowsTheFlag) {
  int destroyed = 0;
  {
    KxListOb owning(true, false, false);
    owning.add(new Tracked(&destroyed));
    owning.add(new Tracked(&destroyed));
    owning.add(new Tracked(&destroyed));
    // Three objects end in three ways: one deleted by removeAt, one by the caller after detaching,
    // and the last by the list's destructor, giving 1, 2 and 3.
    EXPECT_TRUE(owning.removeAt(0));
    EXPECT_EQ(destroyed, 1);
    delete owning.detachAt(0);  // detached: the caller's now
    EXPECT_EQ(destroyed, 2);
    EXPECT_EQ(owning.size(), 1);
  }
  EXPECT_EQ(destroyed, 3);

  destroyed = 0;
  // Lives on the stack outside the block, so a list that deleted it would be freeing memory that
  // never came from new.
  Tracked kept(&destroyed);
  {
    KxListOb borrowing(false, false, false);
    borrowing.add(&kept);
    borrowing.clear();
    borrowing.add(&kept);
  }
  EXPECT_EQ(destroyed, 0);
}

TEST(KxListOb, IndexAccessStaysInside) {
  KxListOb list;
  KxString a("a");
  KxString c("c");
  list.add(&a);
  EXPECT_EQ(list.insertAt(0, &c), 0);
  EXPECT_EQ(list.at(0), &c);
  EXPECT_EQ(list.getAt(1), &a);
  EXPECT_EQ(list.at(2), nullptr);
  EXPECT_EQ(list.at(-1), nullptr);
  EXPECT_FALSE(list.removeAt(5));
}

TEST(KxArrayOb, SetAtGrowsAndOwns) {
  int destroyed = 0;
  {
    KxArrayOb points(true, false, false);
    EXPECT_EQ(points.size(), 0);
    ASSERT_TRUE(points.setAt(0, new KxPoint(1, 2)));
    // Setting index 3 in an array of size 1 grows it to 4 and leaves null at indexes 1 and 2.
    ASSERT_TRUE(points.setAt(3, new KxPoint(7, 8)));
    EXPECT_EQ(points.size(), 4);
    EXPECT_EQ(points.getAt(1), nullptr);
    EXPECT_EQ(points.getAt(4), nullptr);
    EXPECT_FALSE(points.setAt(-1, nullptr));
    KxPoint expected(7, 8);
    EXPECT_TRUE(points.getAt(3)->isEqual(&expected));

    points.setAt(1, new Tracked(&destroyed));
    points.setAt(1, new Tracked(&destroyed));  // replaces and deletes the first
    EXPECT_EQ(destroyed, 1);
  }
  EXPECT_EQ(destroyed, 2);
}

TEST(KxHashTableStr, GrowsPastItsHintAndOwnsValues) {
  int destroyed = 0;
  {
    KxHashTableStr table(true, true, false, 50);
    int initialBuckets = table.getBucketCount();
    // 2000 entries against a hint of 50 force the table to add buckets; a key must still be found
    // afterwards.
    for (int i = 0; i < 2000; ++i)
      EXPECT_TRUE(table.insertKey(KxString::formatted("pin%d", i).c_str(), new Tracked(&destroyed)));
    EXPECT_EQ(table.size(), 2000);
    EXPECT_GT(table.getBucketCount(), initialBuckets);
    EXPECT_NE(table.getKey("pin1999"), nullptr);
    EXPECT_EQ(table.getKey("PIN1999"), nullptr);
    EXPECT_EQ(table.getKey(nullptr), nullptr);

    // False means that the key was already there, not that the insert failed: the new value is
    // held and the old one deleted.
    EXPECT_FALSE(table.insertKey("pin0", new Tracked(&destroyed)));  // replaced value deleted
    EXPECT_EQ(destroyed, 1);
    EXPECT_TRUE(table.remove("pin1"));
    EXPECT_EQ(destroyed, 2);
    EXPECT_FALSE(table.remove("pin1"));
  }
  // The replaced value, the removed one and the 1999 still held at destruction add up to 2001.
  EXPECT_EQ(destroyed, 2001);
}

TEST(KxHashTableStr, NonOwningTableLeavesValues) {
  int destroyed = 0;
  Tracked value(&destroyed);
  {
    KxHashTableStr table(false, false, false, 1);
    table.insertKey("a", &value);
    // One value under two keys is possible only without ownership; an owning table would delete it
    // twice.
    table.insertKey("b", &value);
    KxListString keys;
    EXPECT_EQ(table.getKeys(keys), 2);
    EXPECT_STREQ(keys.getString(0)->c_str(), "a");
  }
  EXPECT_EQ(destroyed, 0);
}

TEST(KxHashTableString, KeysToTexts) {
  KxHashTableString names(false, false, false, 1000);
  EXPECT_EQ(names.getKey("sym_1"), nullptr);
  for (int i = 0; i < 3000; ++i)
    names.insertKey(KxString::formatted("sym_%d", i).c_str(),
                    KxString::formatted("%d[1]", i).c_str());
  EXPECT_EQ(names.size(), 3000);
  ASSERT_NE(names.getKey("sym_2999"), nullptr);
  EXPECT_STREQ(names.getKey("sym_2999")->c_str(), "2999[1]");

  std::string value("1[4]");
  EXPECT_FALSE(names.insertKey("sym_1", value.c_str()));
  // Changing the source after the insert shows that the entry does not point into the caller's
  // buffer.
  value = "changed";  // the table holds its own copy
  EXPECT_STREQ(names.getKey("sym_1")->c_str(), "1[4]");
  EXPECT_FALSE(names.insertKey(nullptr, "x"));
}

// The stand-in's string table: handles in order, never reused, ownership, across many strings.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DdpSimError.h"
#include "DdpSimStatus.h"
#include "DdpSimStrings.h"

namespace {

// Turns the throw for a bad handle into a status that EXPECT_EQ can compare; kDdpSimOk means that
// the handle was found.
int statusOf(DdpSimStrings &strings, istr__string handle) {
  try {
    strings.at(handle, "s");
    return kDdpSimOk;
  } catch (const DdpSimError &error) {
    return error.status();
  }
}

TEST(DdpSimStrings, HandlesStayTheirsAcrossThousandsOfStringsAndAreNeverReused) {
  DdpSimStrings strings;
  std::vector<istr__string> handles;
  for (int i = 0; i < 2000; ++i) handles.push_back(strings.create("t" + std::to_string(i)));
  for (std::size_t i = 1; i < handles.size(); ++i) ASSERT_GT(handles[i], handles[i - 1]);
  EXPECT_EQ(strings.size(), 2000u);

  // Every string but every 300th goes: whole runs of handles die, a few keep theirs.
  for (std::size_t i = 0; i < handles.size(); ++i) {
    // The survivors are 0, 300, 600 and so on up to 1800, which makes the 7 strings counted below.
    if (i % 300 != 0) strings.remove(handles[i], "s");
  }
  EXPECT_EQ(strings.size(), 7u);
  for (std::size_t i = 0; i < handles.size(); ++i) {
    SCOPED_TRACE(i);
    if (i % 300 == 0) {
      EXPECT_EQ(strings.at(handles[i], "s"), "t" + std::to_string(i));
    } else {
      EXPECT_FALSE(strings.alive(handles[i]));
      EXPECT_EQ(statusOf(strings, handles[i]), kDdpSimBadHandle);
    }
  }
  // New strings get new handles, the dead ones stay dead.
  const istr__string later = strings.create("later");
  // handles.back() belongs to a removed string, so a table that handed out freed numbers again
  // would fail here.
  EXPECT_GT(later, handles.back());
  EXPECT_FALSE(strings.alive(handles[1]));
  EXPECT_EQ(strings.at(later, "s"), "later");

  // Three kinds of bad handle: zero, the one just past the newest, and one far beyond the table's
  // end.
  for (istr__string bad : {istr__string{0}, later + 1, later + 100000}) {
    EXPECT_FALSE(strings.alive(bad));
    EXPECT_EQ(statusOf(strings, bad), kDdpSimBadHandle);
    EXPECT_THROW(strings.remove(bad, "s"), DdpSimError);
  }
  strings.clear();
  EXPECT_EQ(strings.size(), 0u);
  EXPECT_FALSE(strings.alive(later));
  // Clearing drops the strings but not the count of handles, so an old handle cannot come to mean
  // a new string.
  EXPECT_GT(strings.create(), later);
}

TEST(DdpSimStrings, AStringHasOneOwnerAtMostWhichGoesWithIt) {
  DdpSimStrings strings;
  const istr__string a = strings.create("a");
  // Owner 0 stands for no owner, both for a string not yet claimed and for a dead one.
  EXPECT_EQ(strings.ownerOf(a), 0u);
  EXPECT_TRUE(strings.claim(a, 7));
  EXPECT_FALSE(strings.claim(a, 8)) << "the first owner keeps it";
  EXPECT_EQ(strings.ownerOf(a), 7u);
  strings.remove(a, "s");
  EXPECT_EQ(strings.ownerOf(a), 0u);
  EXPECT_FALSE(strings.claim(a, 8)) << "a dead string has no owner";
}

}  // namespace

// The index of temporaries on its own: what a look-up by prefix answers, when a directory is
// listed again, that it keeps only a few directories, and that threads may share it.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "ScratchFiles.h"
#include "SystemCalls.h"
#include "TemporaryIndex.h"

namespace {

const char kMarker[] = ".orvex-tmp.";

int listings() { return SystemCalls::count(SystemCalls::Call::ListDirectory); }

std::string scratch(const std::string &name) {
  return test_support::scratchDir("common", name) + "/";
}

TEST(TemporaryIndex, AnswersTheNamesOfAPrefixAmongTemporariesOnly) {
  const std::string dir = scratch("index-prefix");
  for (const char *name : {".a.orvex-tmp.1.2", ".a.orvex-tmp.x", ".ab.orvex-tmp.1.2", ".a.orvex",
                           "a", ".a.orvex-tmp.b.orvex-tmp.3.4", ".b.orvex-tmp.1.1"}) {
    test_support::writeFile(dir + name, "x");
  }
  TemporaryIndex index(kMarker);
  const std::vector<std::string> expected = {".a.orvex-tmp.1.2", ".a.orvex-tmp.b.orvex-tmp.3.4",
                                             ".a.orvex-tmp.x"};
  EXPECT_EQ(index.namesStartingWith(dir, ".a.orvex-tmp."), expected);
  EXPECT_TRUE(index.namesStartingWith(dir, ".c.orvex-tmp.").empty());
  index.forget(dir, ".a.orvex-tmp.x");
  EXPECT_EQ(index.namesStartingWith(dir, ".a.orvex-tmp.").size(), 2u);
}

// Listed on the first look-up and again once asked as often as the directory held entries: n
// look-ups of a directory of e entries list it about n / e times, and a name that appears later
// is found by the look-up after the next listing.
TEST(TemporaryIndex, ListsADirectoryAgainAfterAsManyLookUpsAsItHeldEntries) {
  const std::string dir = scratch("index-relist");
  for (int n = 0; n < 48; ++n) test_support::writeFile(dir + "f" + std::to_string(n), "x");
  TemporaryIndex index(kMarker);
  SystemCalls::reset();
  EXPECT_TRUE(index.namesStartingWith(dir, ".t.orvex-tmp.").empty());
  test_support::writeFile(dir + ".t.orvex-tmp.7.1", "x");  // 48 files, "." and ".." were listed
  for (int n = 1; n < 50; ++n) EXPECT_TRUE(index.namesStartingWith(dir, ".t.orvex-tmp.").empty());
  EXPECT_EQ(listings(), 1);
  EXPECT_EQ(index.namesStartingWith(dir, ".t.orvex-tmp.").size(), 1u);
  EXPECT_EQ(listings(), 2);
  for (int n = 0; n < 10 * 51; ++n) index.namesStartingWith(dir, ".t.orvex-tmp.");
  EXPECT_EQ(listings(), 12);
  SystemCalls::reset();
}

TEST(TemporaryIndex, KeepsAFewDirectoriesTheLeastRecentForgottenFirst) {
  const std::string dirA = scratch("index-a"), dirB = scratch("index-b"), dirC = scratch("index-c");
  for (int n = 0; n < 100; ++n) {
    for (const std::string &dir : {dirA, dirB, dirC}) {
      test_support::writeFile(dir + "f" + std::to_string(n), "x");
    }
  }
  TemporaryIndex index(kMarker, 2);
  SystemCalls::reset();
  index.namesStartingWith(dirA, ".x.orvex-tmp.");
  index.namesStartingWith(dirB, ".x.orvex-tmp.");
  index.namesStartingWith(dirA, ".x.orvex-tmp.");
  EXPECT_EQ(listings(), 2);
  index.namesStartingWith(dirC, ".x.orvex-tmp.");  // B goes: A was asked since
  index.namesStartingWith(dirA, ".x.orvex-tmp.");
  EXPECT_EQ(listings(), 3);
  index.namesStartingWith(dirB, ".x.orvex-tmp.");
  EXPECT_EQ(listings(), 4);
  SystemCalls::reset();
}

// Threads asking of a shared directory and of their own, more directories than it keeps, each
// get the answer of a directory that stands still.
TEST(TemporaryIndex, ThreadsShareIt) {
  const std::string shared = scratch("index-threads");
  for (int n = 0; n < 8; ++n) {
    test_support::writeFile(shared + ".t" + std::to_string(n) + kMarker + "1.1", "x");
  }
  std::vector<std::string> own;
  for (int t = 0; t < 4; ++t) own.push_back(scratch("index-threads-" + std::to_string(t)));
  TemporaryIndex index(kMarker, 3);
  std::vector<int> wrong(own.size(), 0);
  std::vector<std::thread> threads;
  for (std::size_t t = 0; t < own.size(); ++t) {
    threads.emplace_back([&, t] {
      for (int n = 0; n < 2000; ++n) {
        const std::string prefix = ".t" + std::to_string(n % 8) + kMarker;
        const bool mine = n % 5 == 0;
        const std::size_t found = index.namesStartingWith(mine ? own[t] : shared, prefix).size();
        if (found != (mine ? 0u : 1u)) ++wrong[t];
      }
    });
  }
  for (std::thread &thread : threads) thread.join();
  EXPECT_EQ(wrong, std::vector<int>(own.size(), 0));
}

}  // namespace

// A run's scratch directories and the directory operations under them: a scratch directory is
// named after its process and removed by a later run only when that process is gone; a tree is
// removed without following its links; a link gives its place to a directory.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "DirectoryFiles.h"
#include "ScratchDirectory.h"
#include "ScratchFiles.h"

#if !defined(_WIN32)
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace fs = std::filesystem;

namespace {

std::string scratch(const std::string &name) {
  return test_support::scratchDir("common-scratch", name);
}

TEST(ScratchDirectory, IsNamedAfterItsProcessAndFreshEachTime) {
  const std::string dir = scratch("fresh");
  std::string first, second, error;
  ASSERT_TRUE(ScratchDirectory::make(dir, "run", first, error)) << error;
  ASSERT_TRUE(ScratchDirectory::make(dir, "run", second, error)) << error;
  EXPECT_NE(first, second);
  const std::string mine = dir + "/run." + std::to_string(ScratchDirectory::currentProcess()) + ".";
  EXPECT_EQ(first.rfind(mine, 0), 0u) << first;
  EXPECT_TRUE(fs::is_directory(first));
  EXPECT_TRUE(fs::is_directory(second));
  // Names taken by anything are passed over, never used.
  std::set<std::string> planted;
  for (int n = 0; n < 50; ++n) {
    if (fs::exists(mine + std::to_string(n))) continue;
    test_support::writeFile(mine + std::to_string(n), "planted");
    planted.insert(mine + std::to_string(n));
  }
  std::string third;
  ASSERT_TRUE(ScratchDirectory::make(dir, "run", third, error)) << error;
  EXPECT_EQ(planted.count(third), 0u) << third;
  EXPECT_TRUE(fs::is_directory(third));
}

TEST(ScratchDirectory, OneThatCannotBeMadeIsNamedWithTheReason) {
  const std::string dir = scratch("unmade");
  test_support::writeFile(dir + "/file", "");
  for (const std::string &parent : {dir + "/missing", dir + "/file"}) {
    std::string made, error;
    EXPECT_FALSE(ScratchDirectory::make(parent, "run", made, error));
    EXPECT_EQ(error.rfind("cannot make the scratch directory " + parent + "/run.", 0), 0u) << error;
    EXPECT_NE(error.find(": "), std::string::npos) << error;
  }
}

#if !defined(_WIN32)
std::set<std::string> namesIn(const std::string &dir) {
  std::set<std::string> names;
  for (const auto &entry : fs::directory_iterator(dir)) {
    names.insert(entry.path().filename().string());
  }
  return names;
}

// The id of a process that ran and is gone (and reaped).
unsigned long goneProcess() {
  const pid_t child = fork();
  if (child == 0) _exit(0);
  int status = 0;
  waitpid(child, &status, 0);
  return static_cast<unsigned long>(child);
}

TEST(ScratchDirectory, OnlyThoseOfProcessesThatAreGoneAreRemoved) {
  const std::string dir = scratch("stale");
  const std::string gone = std::to_string(goneProcess());
  const std::string alive = std::to_string(getppid());
  const std::string own = std::to_string(ScratchDirectory::currentProcess());
  for (const std::string &name : {"run." + gone + ".0", "run." + alive + ".0", "run." + own + ".0",
                                  "other." + gone + ".0", "run." + gone, "run.x" + gone + ".0"}) {
    fs::create_directories(dir + "/" + name + "/inner");
    test_support::writeFile(dir + "/" + name + "/inner/file", "x");
  }
  test_support::writeFile(dir + "/run." + gone + ".1", "a file, not a directory");
  // What a link in a stale directory names is not removed with it.
  fs::create_directories(dir + "/kept");
  test_support::writeFile(dir + "/kept/file", "kept");
  fs::create_directory_symlink(dir + "/kept", dir + "/run." + gone + ".0/link");

  EXPECT_EQ(ScratchDirectory::removeStale(dir, "run"), 1);
  EXPECT_EQ(
      namesIn(dir),
      std::set<std::string>({"run." + alive + ".0", "run." + own + ".0", "other." + gone + ".0",
                             "run." + gone, "run.x" + gone + ".0", "run." + gone + ".1", "kept"}));
  EXPECT_EQ(namesIn(dir + "/kept"), std::set<std::string>({"file"}));
}

TEST(DirectoryFiles, ALinkGivesItsPlaceToADirectoryAndIsMadeAgainOnAFailure) {
  const std::string dir = scratch("link");
  fs::create_directories(dir + "/elsewhere");
  fs::create_directory_symlink(dir + "/elsewhere", dir + "/name");
  fs::create_directories(dir + "/made");
  test_support::writeFile(dir + "/made/file", "new");
  std::string error;
  ASSERT_TRUE(DirectoryFiles::replaceLink(dir + "/made", dir + "/name", error)) << error;
  EXPECT_EQ(DirectoryFiles::kindOf(dir + "/name"), DirectoryFiles::Kind::Directory);
  EXPECT_EQ(namesIn(dir + "/name"), std::set<std::string>({"file"}));
  EXPECT_TRUE(namesIn(dir + "/elsewhere").empty());

  // A directory that is not there cannot take the place: the link stays as it was.
  fs::create_directory_symlink(dir + "/elsewhere", dir + "/again");
  EXPECT_FALSE(DirectoryFiles::replaceLink(dir + "/missing", dir + "/again", error));
  EXPECT_EQ(error.rfind("cannot replace the link " + dir + "/again: ", 0), 0u) << error;
  EXPECT_EQ(DirectoryFiles::kindOf(dir + "/again"), DirectoryFiles::Kind::Link);
  EXPECT_EQ(fs::read_symlink(dir + "/again").generic_string(), dir + "/elsewhere");
}
#endif

}  // namespace

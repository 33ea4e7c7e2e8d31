// What survives a failure: a host library file whose save fails, and one whose saving process is
// killed at random moments, is always either the old or the new file, never a part of one.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <random>
#include <string>

#if defined(_WIN32)
#include <windows.h>
#else
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include "KxStatus.h"
#include "KxString.h"
#include "SweepJobs.h"
#include "TqLibDMPI.h"
#include "TqLibrary.h"
#include "TqLibraryFile.h"

namespace {

namespace fs = std::filesystem;

// Imports the fixture as cells first .. first + count - 1: many cells make a save take a while.
void buildLibrary(TqLibDMPI &dmpi, int count, int first = 0) {
  for (int i = first; i < first + count; ++i) {
    KxString container(sweep::kComponent.c_str());
    KxString cell(("cell" + std::to_string(i)).c_str());
    KxString mapFile((sweep::kComponent + "/sweep.map").c_str());
    KxString target(sweep::kLibrary);
    KxStatus status;
    OrvexToDM importer(&container, &cell, &mapFile, &target, &dmpi, true);
    importer.read(&status);
    ASSERT_TRUE(status.isSuccess(1)) << status.getMessageText().c_str();
  }
}


TEST(LibrarySave, FailedSaveLeavesThePreviousFile) {
  const std::string dir = sweep::scratchDir("failed-save");
  sweep::freshDir(dir);
  const std::string path = dir + "/lib.json";
  TqLibDMPI dmpi;
  buildLibrary(dmpi, 1);
  KxStatus first;
  TqLibraryFile::save(dmpi, sweep::kLibrary, path.c_str(), &first);
  ASSERT_TRUE(first.isSuccess(1));
  const std::string before = sweep::readFile(path);

  buildLibrary(dmpi, 1, 1);
  // A read-only library file is not replaced.
  fs::permissions(path, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                  fs::perm_options::remove);
  KxStatus blocked;
  TqLibraryFile::save(dmpi, sweep::kLibrary, path.c_str(), &blocked);
  EXPECT_FALSE(blocked.isSuccess(1));
  EXPECT_GT(blocked.getMessageCount(), 0);
  EXPECT_EQ(sweep::readFile(path), before);
  fs::permissions(path, fs::perms::owner_write, fs::perm_options::add);

  // A text that cannot be written fails before anything is touched.
  dmpi.setObjContext(TqLibDMPI::ContextLibrary, sweep::kLibrary);
  dmpi.addCell("bad\xff\xfe", nullptr);
  KxStatus malformed;
  TqLibraryFile::save(dmpi, sweep::kLibrary, path.c_str(), &malformed);
  EXPECT_FALSE(malformed.isSuccess(1));
  EXPECT_EQ(sweep::readFile(path), before);
  EXPECT_EQ(sweep::filesUnder(dir).size(), 1u) << "a temporary file was left behind";
}

#if !defined(_WIN32)
std::string dumpOf(TqLibDMPI &dmpi) {
  return TqLibraryFile::dump(*dmpi.findLibrary(sweep::kLibrary)).c_str();
}

TEST(LibrarySave, KilledSaveLeavesTheOldOrTheNewFile) {
  const std::string dir = sweep::scratchDir("killed-save");
  sweep::freshDir(dir);
  const std::string path = dir + "/lib.json";
  TqLibDMPI older;
  buildLibrary(older, 60);
  TqLibDMPI newer;
  buildLibrary(newer, 61);
  const std::string oldText = dumpOf(older);
  const std::string newText = dumpOf(newer);
  ASSERT_NE(oldText, newText);
  KxStatus status;
  TqLibraryFile::save(older, sweep::kLibrary, path.c_str(), &status);
  ASSERT_TRUE(status.isSuccess(1));

  // Kill moments spread over about three saves, as long as a save takes on this machine.
  const auto start = std::chrono::steady_clock::now();
  TqLibraryFile::save(older, sweep::kLibrary, path.c_str(), &status);
  const auto took = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start);
  std::mt19937 random(20240611u);
  std::uniform_int_distribution<long long> pause(0, 3 * took.count() + 1000);
  int oldSeen = 0, newSeen = 0;
  for (int round = 0; round < 20; ++round) {
    const pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
      for (;;) {
        KxStatus again;
        TqLibraryFile::save(newer, sweep::kLibrary, path.c_str(), &again);
        TqLibraryFile::save(older, sweep::kLibrary, path.c_str(), &again);
      }
    }
    usleep(static_cast<useconds_t>(pause(random)));
    kill(child, SIGKILL);
    int childStatus = 0;
    waitpid(child, &childStatus, 0);
    const std::string now = sweep::readFile(path);
    if (now == oldText) {
      ++oldSeen;
    } else if (now == newText) {
      ++newSeen;
    } else {
      ADD_FAILURE() << "round " << round << ": the file is neither version (" << now.size() << " bytes)";
    }
  }
  EXPECT_EQ(oldSeen + newSeen, 20);
  RecordProperty("old", oldSeen);
  RecordProperty("new", newSeen);
}
#else
TEST(LibrarySave, KilledSaveLeavesTheOldOrTheNewFile) {
  GTEST_SKIP() << "needs fork and kill; the save's rename is the same MoveFileEx on Windows";
}
#endif

}  // namespace

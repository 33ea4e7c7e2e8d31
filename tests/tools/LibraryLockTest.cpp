// Two orvex runs on one library file: the second waits for the first, so both imports land, or
// with --no-wait is refused at once and changes nothing.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "FileLock.h"
#include "KxStatus.h"
#include "KxString.h"
#include "TestSupport.h"
#include "ToolTest.h"
#include "TqLibDMPI.h"
#include "TqLibrary.h"
#include "TqLibraryFile.h"

#if !defined(_WIN32)
#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#endif

namespace {

namespace fs = std::filesystem;

class LibraryLockTest : public ToolTest {
 protected:
  LibraryLockTest() : ToolTest("tools-lock") {}

  void SetUp() override {
    ToolTest::SetUp();
    copyExamples();
    for (const char *run : {"a", "b"}) fs::create_directories(scratch + "/run/" + run);
    library = scratch + "/lib.json";
  }

  // One import; run names the directory its output is caught in, one for each of the runs that
  // go at once. No environment is changed, so that runs started together do not meet there.
  ToolRun import(const char *component, const char *run, bool noWait = false) const {
    std::vector<std::string> args{
        "--mgc-home", ORVEX_MGC_HOME, "import", examples + "/" + component, "--library", library};
    if (noWait) args.push_back("--no-wait");
    return ToolProcess::run(ORVEX_TOOL_PATH, args, scratch + "/run/" + run);
  }

  // The cells of the library file, or "unreadable".
  std::vector<std::string> cells() const {
    TqLibDMPI dmpi;
    KxStatus status;
    KxString name;
    TqLibraryFile::load(dmpi, library.c_str(), &status, &name);
    if (!status.isSuccess(1)) return {"unreadable"};
    std::vector<std::string> found;
    const TqLibrary *lib = dmpi.findLibrary(name.c_str());
    for (const char *cell : {"lm358", "74x00", "hdr2x20"}) {
      if (lib && lib->findCell(cell)) found.push_back(cell);
    }
    return found;
  }

  std::string library;
};

TEST_F(LibraryLockTest, TwoImportsIntoOneFileAtOnceBothLand) {
  for (int round = 0; round < 10; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    // Every other round both runs find no file and both would make it.
    std::error_code ignored;
    fs::remove(library, ignored);
    std::vector<std::string> expected{"74x00", "hdr2x20"};
    if (round % 2 == 1) {
      ASSERT_EQ(import("lm358", "a").code, 0);
      expected.insert(expected.begin(), "lm358");
    }
    ToolRun first, second;
    std::thread other([&] { second = import("hdr2x20", "b"); });
    first = import("74x00", "a");
    other.join();
    EXPECT_EQ(first.code, 0) << first.err;
    EXPECT_EQ(second.code, 0) << second.err;
    EXPECT_NE(first.err.find("saved to " + library), std::string::npos) << first.err;
    EXPECT_NE(second.err.find("saved to " + library), std::string::npos) << second.err;
    EXPECT_EQ(cells(), expected);
  }
}

TEST_F(LibraryLockTest, ALibraryFileHeldElsewhereIsWaitedForOrWithNoWaitRefused) {
  ASSERT_EQ(import("lm358", "a").code, 0);
  const std::string before = test_support::readFile(library);
  {
    FileLock held(library);
    ASSERT_EQ(held.tryLock(), FileLock::Result::Locked) << held.error();

    const ToolRun refused = import("74x00", "a", true);
    EXPECT_EQ(refused.code, 2);
    EXPECT_EQ(refused.err, "orvex: " + library + " is in use by another orvex process\n");
    EXPECT_EQ(test_support::readFile(library), before);

    // Without --no-wait the run waits: nothing changes while the lock is held, and the run
    // goes on once it is let go. Standard error is no terminal, so it says nothing of waiting.
    ToolRun waited;
    std::thread waiting([&] { waited = import("74x00", "b"); });
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    EXPECT_EQ(test_support::readFile(library), before);
    held.unlock();
    waiting.join();
    EXPECT_EQ(waited.code, 0) << waited.err;
    EXPECT_EQ(waited.err.find("waiting"), std::string::npos) << waited.err;
  }
  EXPECT_EQ(cells(), (std::vector<std::string>{"lm358", "74x00"}));
  // The lock file a run leaves behind holds no one up.
  EXPECT_TRUE(fs::exists(library + ".lock"));
  EXPECT_EQ(import("hdr2x20", "a", true).code, 0);
  EXPECT_EQ(cells(), (std::vector<std::string>{"lm358", "74x00", "hdr2x20"}));
  // Beside the library file only its lock file: no temporary of the refused run.
  std::vector<std::string> names;
  for (const auto &entry : fs::directory_iterator(scratch)) {
    if (entry.is_regular_file()) names.push_back(entry.path().filename().string());
  }
  EXPECT_EQ(names.size(), 2u);
}

TEST_F(LibraryLockTest, ANewLibraryFileHeldElsewhereIsNotMade) {
  FileLock held(library);
  ASSERT_EQ(held.tryLock(), FileLock::Result::Locked) << held.error();
  const ToolRun refused = import("74x00", "a", true);
  EXPECT_EQ(refused.code, 2);
  EXPECT_NE(refused.err.find("is in use by another orvex process"), std::string::npos)
      << refused.err;
  EXPECT_FALSE(fs::exists(library));
}

#if !defined(_WIN32)
TEST_F(LibraryLockTest, AWaitOnATerminalIsSaidInOneLine) {
  ASSERT_EQ(import("lm358", "a").code, 0);
  FileLock held(library);
  ASSERT_EQ(held.tryLock(), FileLock::Result::Locked) << held.error();
  // Standard error on a pseudo-terminal, read here from its other side.
  const int terminal = posix_openpt(O_RDWR | O_NOCTTY);
  ASSERT_GE(terminal, 0);
  ASSERT_EQ(grantpt(terminal), 0);
  ASSERT_EQ(unlockpt(terminal), 0);
  const std::string side = ptsname(terminal);
  const std::vector<std::string> args{ORVEX_TOOL_PATH, "-q",     "--mgc-home",
                                      ORVEX_MGC_HOME,  "import", scratch + "/examples/74x00",
                                      "--library",     library};
  std::vector<char *> argv;
  for (const std::string &arg : args) argv.push_back(const_cast<char *>(arg.c_str()));
  argv.push_back(nullptr);
  const pid_t child = fork();
  if (child == 0) {
    const int err = open(side.c_str(), O_RDWR | O_NOCTTY);
    const int null = open("/dev/null", O_RDWR);
    dup2(null, 0);
    dup2(null, 1);
    dup2(err, 2);
    execv(argv[0], argv.data());
    _exit(127);
  }
  ASSERT_GT(child, 0);
  // Read until the line is whole; the run goes on only once the lock is let go.
  const std::string line = "orvex: waiting for " + library + ": another orvex holds it";
  std::string shown;
  while (shown.find(line + "\r\n") == std::string::npos) {
    pollfd ready{terminal, POLLIN, 0};
    if (poll(&ready, 1, 30000) <= 0) break;
    char buffer[256];
    const ssize_t got = read(terminal, buffer, sizeof buffer);
    if (got <= 0) break;
    shown.append(buffer, static_cast<std::size_t>(got));
  }
  EXPECT_EQ(shown, line + "\r\n");
  EXPECT_EQ(cells(), std::vector<std::string>{"lm358"});
  held.unlock();
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  close(terminal);
  EXPECT_EQ(cells(), (std::vector<std::string>{"lm358", "74x00"}));
}

TEST_F(LibraryLockTest, ALinkedLibraryFileIsLockedAtTheFileItNames) {
  ASSERT_EQ(import("lm358", "a").code, 0);
  const std::string link = scratch + "/link.json";
  fs::create_symlink(library, link);
  FileLock held(library);
  ASSERT_EQ(held.tryLock(), FileLock::Result::Locked) << held.error();
  const ToolRun refused =
      ToolProcess::run(ORVEX_TOOL_PATH,
                       {"--mgc-home", ORVEX_MGC_HOME, "import", scratch + "/examples/74x00",
                        "--library", link, "--no-wait"},
                       scratch + "/run/a");
  EXPECT_EQ(refused.code, 2);
  EXPECT_EQ(refused.err, "orvex: " + link + " is in use by another orvex process\n");
  EXPECT_EQ(cells(), std::vector<std::string>{"lm358"});
}
#endif

}  // namespace

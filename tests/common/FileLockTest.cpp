// The file lock between processes: another process holding it makes tryLock busy and lock wait,
// a holder that dies frees it, and the lock file is made safely and left in place.
#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "FileLock.h"
#include "ScratchFiles.h"
#include "SystemCalls.h"
#include "SystemError.h"

#if defined(_WIN32)
#include <windows.h>
#else
#include <signal.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace {

namespace fs = std::filesystem;

const char kHolderPath[] = "ORVEX_LOCK_HOLDER";
const char kHolderMs[] = "ORVEX_LOCK_HOLDER_MS";

void touch(const std::string &path) { std::ofstream(path, std::ios::binary) << "x"; }

// Started as a holder (this test program run again with the variables set), the process locks
// the file before any test runs, says so with "<file>.ready", and holds the lock until killed,
// or for the given milliseconds, then says "<file>.released" and leaves with the lock held: its
// end alone frees it.
struct HolderMode {
  HolderMode() {
    const char *path = std::getenv(kHolderPath);
    if (path == nullptr || *path == '\0') return;
    const char *ms = std::getenv(kHolderMs);
    const long hold = ms ? std::atol(ms) : 0;
    static FileLock lock(path);
    if (lock.lock() != FileLock::Result::Locked) std::_Exit(3);
    touch(std::string(path) + ".ready");
    if (hold <= 0) {
      for (;;) std::this_thread::sleep_for(std::chrono::seconds(1));
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(hold));
    touch(std::string(path) + ".released");
    std::_Exit(0);
  }
} holderMode;

bool waitFor(const std::string &path) {
  for (int i = 0; i < 1200; ++i) {
    if (fs::exists(path)) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return false;
}

// Another process holding the lock on path.
class Holder {
 public:
  Holder(const std::string &path, long holdMs) {
#if defined(_WIN32)
    char self[MAX_PATH] = {0};
    GetModuleFileNameA(nullptr, self, MAX_PATH);
    SetEnvironmentVariableA(kHolderPath, path.c_str());
    SetEnvironmentVariableA(kHolderMs, std::to_string(holdMs).c_str());
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    std::string line = std::string("\"") + self + "\"";
    std::vector<char> command(line.begin(), line.end());
    command.push_back('\0');
    started = CreateProcessA(self, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                             &startup, &process) != 0;
    SetEnvironmentVariableA(kHolderPath, nullptr);
    SetEnvironmentVariableA(kHolderMs, nullptr);
#else
    const std::string ms = std::to_string(holdMs);
    child = fork();
    if (child == 0) {
      setenv(kHolderPath, path.c_str(), 1);
      setenv(kHolderMs, ms.c_str(), 1);
      execl("/proc/self/exe", "holder", static_cast<char *>(nullptr));
      _exit(127);
    }
    started = child > 0;
#endif
    ready = started && waitFor(path + ".ready");
  }

  ~Holder() {
    kill();
    finish();
  }

  bool isReady() const { return ready; }

  void kill() {
#if defined(_WIN32)
    if (started) TerminateProcess(process.hProcess, 9);
#else
    if (started) ::kill(child, SIGKILL);
#endif
  }

  // Waits for the holder's end; its exit code.
  int finish() {
    if (!started) return -1;
    started = false;
#if defined(_WIN32)
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD code = 0;
    GetExitCodeProcess(process.hProcess, &code);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return static_cast<int>(code);
#else
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
#endif
  }

 private:
  bool started = false;
  bool ready = false;
#if defined(_WIN32)
  PROCESS_INFORMATION process{};
#else
  pid_t child = -1;
#endif
};

class FileLockTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto *info = ::testing::UnitTest::GetInstance()->current_test_info();
    scratch = test_support::scratchDir("common-lock", info->name());
    file = scratch + "/lib.json";
  }

  std::string scratch;
  std::string file;
};

TEST_F(FileLockTest, AnotherProcessHoldingItMakesTryLockBusyUntilItDies) {
  Holder holder(file, 0);
  ASSERT_TRUE(holder.isReady());
  FileLock lock(file);
  EXPECT_EQ(lock.getLockPath(), file + ".lock");
  EXPECT_EQ(lock.tryLock(), FileLock::Result::Busy);
  EXPECT_FALSE(lock.isLocked());
  EXPECT_EQ(lock.error(), "");
  // Killed, never unlocking: the system frees what it held.
  holder.kill();
  holder.finish();
  EXPECT_EQ(lock.tryLock(), FileLock::Result::Locked) << lock.error();
  EXPECT_TRUE(lock.isLocked());
}

TEST_F(FileLockTest, LockWaitsUntilTheHolderIsGone) {
  Holder holder(file, 500);
  ASSERT_TRUE(holder.isReady());
  FileLock lock(file);
  ASSERT_EQ(lock.lock(), FileLock::Result::Locked) << lock.error();
  // Taken only after the holder said it was letting go.
  EXPECT_TRUE(fs::exists(file + ".released"));
  EXPECT_EQ(holder.finish(), 0);
}

TEST_F(FileLockTest, AHolderInThisProcessExcludesTooAndUnlockingFreesIt) {
  FileLock first(file);
  ASSERT_EQ(first.tryLock(), FileLock::Result::Locked) << first.error();
  EXPECT_EQ(first.tryLock(), FileLock::Result::Locked);  // already held: no change
  {
    FileLock second(file);
    EXPECT_EQ(second.tryLock(), FileLock::Result::Busy);
    first.unlock();
    EXPECT_FALSE(first.isLocked());
    EXPECT_EQ(second.tryLock(), FileLock::Result::Locked);
  }
  // The one that held it is gone: its destructor let go.
  EXPECT_EQ(first.tryLock(), FileLock::Result::Locked);
  first.unlock();
  // The lock file stays: removing it would let a waiter lock a file no one else looks at.
  EXPECT_TRUE(fs::is_regular_file(file + ".lock"));
  EXPECT_EQ(fs::file_size(file + ".lock"), 0u);
  EXPECT_FALSE(fs::exists(file));  // only the lock file is made, never the file locked
}

TEST_F(FileLockTest, WhatCannotBeLockedFailsWithTheLockFileAndTheReason) {
  const std::string missing = scratch + "/nowhere/lib.json";
  const std::string directory = scratch + "/dir.json";
  fs::create_directories(directory + ".lock");
  struct Case {
    const char *what;
    std::string path;
    const char *reason;  // empty: any
  };
  std::vector<Case> cases = {
      {"missing directory", missing, ""},
      {"directory at the lock file's name", directory, ""},
  };
#if !defined(_WIN32)
  // A link planted at the lock file's name is never followed to its target.
  const std::string linked = scratch + "/linked.json";
  fs::create_symlink(scratch + "/victim", linked + ".lock");
  cases.push_back({"link at the lock file's name", linked, "Too many levels of symbolic links"});
  // A fifo there would hang an open that waits for a writer.
  const std::string fifo = scratch + "/fifo.json";
  ASSERT_EQ(mkfifo((fifo + ".lock").c_str(), 0600), 0);
  cases.push_back({"fifo at the lock file's name", fifo, "it is a FIFO, not a regular file"});
  // A device of the test's own (a null device): refused before it is opened.
  const std::string device = scratch + "/device.json";
  if (mknod((device + ".lock").c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0) {
    cases.push_back(
        {"device at the lock file's name", device, "it is a character device, not a regular file"});
  }
#endif
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    FileLock lock(c.path);
    EXPECT_EQ(lock.tryLock(), FileLock::Result::Failed);
    EXPECT_EQ(lock.lock(), FileLock::Result::Failed);
    EXPECT_FALSE(lock.isLocked());
    EXPECT_NE(lock.error().find(c.path + ".lock: "), std::string::npos) << lock.error();
    EXPECT_NE(lock.error().find(c.reason), std::string::npos) << lock.error();
  }
  EXPECT_FALSE(fs::exists(scratch + "/victim"));
}

// The lock opens its file through the common unit's system calls: their failure is the lock's,
// with the system's reason, and a later try takes the lock.
TEST_F(FileLockTest, AFailingOpenOfTheLockFileSaysWhy) {
#if defined(_WIN32)
  const int tooMany = ERROR_TOO_MANY_OPEN_FILES;
#else
  const int tooMany = EMFILE;
#endif
  FileLock lock(file);
  SystemCalls::reset();
  SystemCalls::inject(SystemCalls::Call::Open, 1, tooMany);
  EXPECT_EQ(lock.tryLock(), FileLock::Result::Failed);
  SystemCalls::reset();
  EXPECT_EQ(lock.error(),
            "cannot open the lock file " + file + ".lock: " + SystemError::reasonOf(tooMany));
  EXPECT_FALSE(lock.isLocked());
  EXPECT_EQ(lock.tryLock(), FileLock::Result::Locked);
}

#if !defined(_WIN32)
TEST_F(FileLockTest, TheLockFileTakesItsModeFromTheUmaskAndAReadOnlyOneStillLocks) {
  const mode_t saved = umask(027);
  {
    FileLock lock(file);
    ASSERT_EQ(lock.tryLock(), FileLock::Result::Locked) << lock.error();
  }
  umask(saved);
  struct stat info;
  ASSERT_EQ(stat((file + ".lock").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0640u);

  // Made by another user who left it read-only to the others.
  ASSERT_EQ(chmod((file + ".lock").c_str(), 0444), 0);
  FileLock lock(file);
  EXPECT_EQ(lock.tryLock(), FileLock::Result::Locked) << lock.error();
  FileLock second(file);
  EXPECT_EQ(second.tryLock(), FileLock::Result::Busy);
}
#endif

}  // namespace

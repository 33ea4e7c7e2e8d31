// The system calls' layer: an armed fault answers as the failing system call would, and leaves
// the system as that call leaves it.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "ScratchFiles.h"
#include "SystemCalls.h"

#if !defined(_WIN32)
#include <fcntl.h>
#include <unistd.h>
#endif

namespace fs = std::filesystem;

namespace {

std::string scratch(const std::string &name) { return test_support::scratchDir("common", name); }

class SystemCallsTest : public ::testing::Test {
 protected:
  void SetUp() override { SystemCalls::reset(); }
  void TearDown() override { SystemCalls::reset(); }
};

#if !defined(_WIN32)

using test_support::readFile;

// The short write takes half and the write after it fails; a failing close still closes; a
// failing rename and a failing unlink leave both names as they were; each fault fires once.
TEST_F(SystemCallsTest, AFailingCallLeavesWhatTheRealFailureLeaves) {
  const std::string dir = scratch("layer");
  const std::string path = dir + "/file";
  const int fd = SystemCalls::open(path.c_str(), O_CREAT | O_WRONLY | O_CLOEXEC, 0600);
  ASSERT_GE(fd, 0);
  SystemCalls::injectShortWrite(1, EFBIG);
  EXPECT_EQ(SystemCalls::write(fd, "abcdef", 6), 3);
  errno = 0;
  EXPECT_EQ(SystemCalls::write(fd, "def", 3), -1);
  EXPECT_EQ(errno, EFBIG);
  EXPECT_EQ(SystemCalls::write(fd, "def", 3), 3);

  SystemCalls::inject(SystemCalls::Call::Close, 1, EIO);
  errno = 0;
  EXPECT_EQ(SystemCalls::close(fd), -1);
  EXPECT_EQ(errno, EIO);
  EXPECT_EQ(fcntl(fd, F_GETFD), -1) << "the descriptor was left open";
  EXPECT_EQ(readFile(path), "abcdef");

  SystemCalls::inject(SystemCalls::Call::Rename, 1, EACCES);
  EXPECT_EQ(SystemCalls::rename(path.c_str(), (dir + "/other").c_str()), -1);
  EXPECT_EQ(errno, EACCES);
  SystemCalls::inject(SystemCalls::Call::Unlink, 1, EBUSY);
  EXPECT_FALSE(SystemCalls::removeFile(path.c_str()));
  EXPECT_EQ(errno, EBUSY);
  EXPECT_TRUE(fs::exists(path));
  EXPECT_FALSE(fs::exists(dir + "/other"));
  EXPECT_TRUE(SystemCalls::removeFile(path.c_str()));
  EXPECT_FALSE(fs::exists(path));
}

#endif

// Directories: made private, removed only when empty, and a failing call changes nothing.
TEST_F(SystemCallsTest, DirectoriesAreMadeAndRemovedThroughTheLayer) {
#if defined(_WIN32)
  const int denied = ERROR_ACCESS_DENIED;
  const auto lastCode = [] { return static_cast<int>(GetLastError()); };
#else
  const int denied = EACCES;
  const auto lastCode = [] { return errno; };
#endif
  const std::string dir = scratch("layer-dirs") + "/made";
  SystemCalls::inject(SystemCalls::Call::MakeDirectory, 1, denied);
  EXPECT_FALSE(SystemCalls::makePrivateDirectory(dir.c_str()));
  EXPECT_EQ(lastCode(), denied);
  EXPECT_FALSE(fs::exists(dir));
  ASSERT_TRUE(SystemCalls::makePrivateDirectory(dir.c_str()));
  EXPECT_FALSE(SystemCalls::makePrivateDirectory(dir.c_str())) << "made over what is there";
#if !defined(_WIN32)
  EXPECT_EQ(fs::status(dir).permissions() & fs::perms::all, fs::perms::owner_all);
#endif
  std::ofstream(dir + "/kept", std::ios::binary) << "x";
  EXPECT_FALSE(SystemCalls::removeEmptyDirectory(dir.c_str()));
  EXPECT_TRUE(SystemCalls::removeFile((dir + "/kept").c_str()));
  SystemCalls::inject(SystemCalls::Call::RemoveDirectory, 1, denied);
  EXPECT_FALSE(SystemCalls::removeEmptyDirectory(dir.c_str()));
  EXPECT_EQ(lastCode(), denied);
  EXPECT_TRUE(fs::exists(dir));
  EXPECT_TRUE(SystemCalls::removeEmptyDirectory(dir.c_str()));
  EXPECT_FALSE(fs::exists(dir));
}

// A failed read of a stdio file answers a short count and is told apart from the file's end.
TEST_F(SystemCallsTest, AFailingReadIsNotTheEndOfTheFile) {
  const std::string dir = scratch("layer-read");
  const std::string path = dir + "/file";
  std::ofstream(path, std::ios::binary) << "content";
  std::FILE *file = SystemCalls::openForReading(path.c_str());
  ASSERT_NE(file, nullptr);
  char buffer[16];
  SystemCalls::inject(SystemCalls::Call::Read, 1, EIO);
  errno = 0;
  EXPECT_EQ(SystemCalls::read(buffer, sizeof buffer, file), 0u);
  EXPECT_EQ(errno, EIO);
  EXPECT_TRUE(SystemCalls::readFailed(file));
  EXPECT_EQ(SystemCalls::closeReading(file), 0);

  file = SystemCalls::openForReading(path.c_str());
  ASSERT_NE(file, nullptr);
  EXPECT_EQ(SystemCalls::read(buffer, sizeof buffer, file), 7u);
  EXPECT_FALSE(SystemCalls::readFailed(file));
  EXPECT_EQ(SystemCalls::closeReading(file), 0);

  SystemCalls::inject(SystemCalls::Call::OpenForReading, 1, EMFILE);
  EXPECT_EQ(SystemCalls::openForReading(path.c_str()), nullptr);
  EXPECT_EQ(errno, EMFILE);
  EXPECT_EQ(SystemCalls::count(SystemCalls::Call::OpenForReading), 3);
}

}  // namespace

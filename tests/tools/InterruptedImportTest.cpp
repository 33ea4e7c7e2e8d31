// An import killed at any moment leaves its library file as it was before the import or as the
// import made it, never a part of either; what a killed save leaves beside it never takes its place.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#if !defined(_WIN32)
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include "KxStatus.h"
#include "KxString.h"
#include "TqLibDMPI.h"
#include "TqLibraryFile.h"
#include "TestSupport.h"

namespace {

namespace fs = std::filesystem;

#if !defined(_WIN32)
using test_support::readFile;

void copyBytes(const std::string &from, const std::string &to) {
  fs::copy_file(from, to, fs::copy_options::overwrite_existing);
}

// Starts the tool with its output thrown away; the argument vector is made before the fork.
pid_t start(const std::vector<std::string> &args) {
  std::vector<char *> argv;
  for (const std::string &arg : args) argv.push_back(const_cast<char *>(arg.c_str()));
  argv.push_back(nullptr);
  const pid_t child = fork();
  if (child == 0) {
    const int null = open("/dev/null", O_RDWR);
    dup2(null, 0);
    dup2(null, 1);
    dup2(null, 2);
    execv(argv[0], argv.data());
    _exit(127);
  }
  return child;
}

int finish(pid_t child) {
  int status = 0;
  return waitpid(child, &status, 0) == child ? status : -1;
}

TEST(InterruptedImport, KilledImportLeavesTheOldOrTheNewLibraryFile) {
  const std::string scratch =
      (fs::path(ORVEX_BUILD_DIR) / "scratch" / "tools" / "interrupted-import").generic_string();
  std::error_code ignored;
  fs::remove_all(scratch, ignored);
  fs::create_directories(scratch + "/run");
  fs::copy(ORVEX_SOURCE_EXAMPLES, scratch + "/examples", fs::copy_options::recursive);
  const std::string examples = scratch + "/examples/";
  // The library file lies alone in its directory, so that whatever a killed run leaves shows.
  const std::string library = scratch + "/run/lib.json";
  const std::string oldFile = scratch + "/old.json";
  auto import = [&](std::vector<std::string> components) {
    std::vector<std::string> args{ORVEX_TOOL_PATH, "-q", "--mgc-home", ORVEX_MGC_HOME, "import"};
    for (const std::string &name : components) args.push_back(examples + name);
    args.insert(args.end(), {"--library", library});
    return args;
  };
  const std::vector<std::string> earlier = import({"lm358", "74x00"});
  const std::vector<std::string> later = import({"74x00", "lm358", "74x374", "hdr2x20"});

  // The earlier import makes the old file; the later one, uninterrupted, the new one and the
  // length of a run (the median of three).
  const int made = finish(start(earlier));
  ASSERT_TRUE(WIFEXITED(made) && WEXITSTATUS(made) == 0);
  copyBytes(library, oldFile);
  const std::string oldText = readFile(oldFile);
  std::string newText;
  std::vector<long long> lengths;
  for (int run = 0; run < 3; ++run) {
    copyBytes(oldFile, library);
    const auto begin = std::chrono::steady_clock::now();
    const int done = finish(start(later));
    lengths.push_back(std::chrono::duration_cast<std::chrono::microseconds>(
                          std::chrono::steady_clock::now() - begin)
                          .count());
    ASSERT_TRUE(WIFEXITED(done) && WEXITSTATUS(done) == 0);
    const std::string text = readFile(library);
    if (run == 0) newText = text;
    ASSERT_EQ(text, newText) << "the uninterrupted import is not the same every time";
  }
  ASSERT_NE(oldText, newText);
  std::sort(lengths.begin(), lengths.end());
  const long long length = lengths[1];

  // Kill moments evenly spread from the start to a little past the measured length. Files left
  // by killed saves stay in the directory for the later rounds.
  const int rounds = 40;
  int oldSeen = 0, newSeen = 0, leftBehind = 0;
  std::set<std::string> killed;  // what the temporary file names of the killed runs begin with
  for (int round = 0; round < rounds; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    copyBytes(oldFile, library);
    const pid_t child = start(later);
    ASSERT_GT(child, 0);
    usleep(static_cast<useconds_t>(length * 6 / 5 * round / (rounds - 1)));
    kill(child, SIGKILL);
    const int status = finish(child);
    const bool finished = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    EXPECT_TRUE(finished || (WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)) << status;
    const std::string ours = ".lib.json.orvex-tmp." + std::to_string(child) + ".";
    killed.insert(ours);

    const std::string now = readFile(library);
    if (now == oldText) {
      EXPECT_FALSE(finished) << "a finished import left the old file";
      ++oldSeen;
    } else if (now == newText) {
      ++newSeen;
    } else {
      ADD_FAILURE() << "the library file is neither version (" << now.size() << " bytes)";
    }
    TqLibDMPI dmpi;
    KxStatus loaded;
    KxString name;
    TqLibraryFile::load(dmpi, library.c_str(), &loaded, &name);
    EXPECT_TRUE(loaded.isSuccess(1)) << loaded.getMessageText().c_str();
    EXPECT_STREQ(name.c_str(), "lib");
    // Beside it only what a killed save was writing: a beginning of the new file.
    for (const auto &entry : fs::directory_iterator(scratch + "/run")) {
      const std::string file = entry.path().filename().generic_string();
      // The lock file is never removed: it stays beside the library file by design.
      if (file == "lib.json" || file == "lib.json.lock") continue;
      leftBehind += file.rfind(ours, 0) == 0;
      EXPECT_EQ(killed.count(file.substr(0, file.rfind('.') + 1)), 1u) << file;
      const std::string left = readFile(entry.path().generic_string());
      EXPECT_EQ(newText.compare(0, left.size(), left), 0) << file << " is no beginning of the new file";
    }
  }
  EXPECT_EQ(oldSeen + newSeen, rounds);
  // Which outcomes were seen depends on the machine's timing: recorded, not required.
  RecordProperty("run_microseconds", static_cast<int>(length));
  RecordProperty("old", oldSeen);
  RecordProperty("new", newSeen);
  RecordProperty("left_behind", leftBehind);
  if (oldSeen == 0 || newSeen == 0) {
    std::printf("note: over %d kills the old file was seen %d times, the new one %d times\n",
                rounds, oldSeen, newSeen);
  }
}
#else
TEST(InterruptedImport, KilledImportLeavesTheOldOrTheNewLibraryFile) {
  GTEST_SKIP() << "needs fork and kill; the save's rename is the same MoveFileEx on Windows";
}
#endif

}  // namespace

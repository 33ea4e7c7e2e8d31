// An import killed at any moment leaves its library file as it was before the import or as the
// import made it, never a part of either; what a killed save leaves beside it never takes its place.
// A killed import --jobs ends its workers with it and leaves no scratch directory that a later run
// does not remove.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#if !defined(_WIN32)
#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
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

// Starts the tool with its output thrown away (or into output), with TMPDIR set when tmp is
// given, and the signals a test sends at their defaults; the argument vector is made before the
// fork.
pid_t start(const std::vector<std::string> &args, const std::string &tmp = "",
            const std::string &output = "", long fileLimit = 0) {
  std::vector<char *> argv;
  for (const std::string &arg : args) argv.push_back(const_cast<char *>(arg.c_str()));
  argv.push_back(nullptr);
  const pid_t child = fork();
  if (child == 0) {
    for (int number : {SIGTERM, SIGHUP, SIGINT}) signal(number, SIG_DFL);
    if (!tmp.empty()) setenv("TMPDIR", tmp.c_str(), 1);
    const int null = open("/dev/null", O_RDWR);
    const int out = output.empty() ? null : open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fileLimit > 0) {
      // A write past the limit fails instead of ending the tool.
      signal(SIGXFSZ, SIG_IGN);
      const struct rlimit limit = {static_cast<rlim_t>(fileLimit), static_cast<rlim_t>(fileLimit)};
      setrlimit(RLIMIT_FSIZE, &limit);
    }
    dup2(null, 0);
    dup2(out, 1);
    dup2(out, 2);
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
  const std::string scratch = test_support::scratchDir("tools", "interrupted-import");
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

using test_support::namesIn;

#if defined(__linux__)
// count components of lm358's symbol and map, c0, c1, ..., and the FIFO hold beside them: a tool
// run with DDPSIM_HOLD naming it waits at its first symbol until the FIFO is written and closed,
// so every worker of --jobs is caught reading.
void makeWaitingComponents(const std::string &dir, int count) {
  fs::create_directories(dir);
  for (int i = 0; i < count; ++i) {
    const std::string component = dir + "/c" + std::to_string(i);
    fs::create_directories(component);
    copyBytes(std::string(ORVEX_SOURCE_EXAMPLES) + "/lm358/opamp.sym.json",
              component + "/opamp.sym.json");
    copyBytes(std::string(ORVEX_SOURCE_EXAMPLES) + "/lm358/lm358.map",
              component + "/c" + std::to_string(i) + ".map");
  }
  ASSERT_EQ(mkfifo((dir + ".hold").c_str(), 0644), 0);
}

// The processes whose command line holds text: the workers of a run, which name their plan
// under the run's TMPDIR. An ended process not yet reaped has none.
std::vector<pid_t> processesNaming(const std::string &text) {
  std::vector<pid_t> found;
  DIR *proc = opendir("/proc");
  if (proc == nullptr) return found;
  while (const dirent *entry = readdir(proc)) {
    const std::string name = entry->d_name;
    if (name.find_first_not_of("0123456789") != std::string::npos) continue;
    std::string line = readFile("/proc/" + name + "/cmdline");
    std::replace(line.begin(), line.end(), '\0', ' ');
    if (line.find(text) != std::string::npos) found.push_back(static_cast<pid_t>(std::stol(name)));
  }
  closedir(proc);
  return found;
}

// Waits up to seconds for processesNaming(text) to have count processes; what it has then.
std::vector<pid_t> awaitProcesses(const std::string &text, std::size_t count, double seconds) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  std::vector<pid_t> found = processesNaming(text);
  while (found.size() != count && std::chrono::steady_clock::now() < end) {
    usleep(10000);
    found = processesNaming(text);
  }
  return found;
}

// The parent of --jobs 4 killed while its four workers wait: no worker runs on, SIGTERM, SIGHUP
// and SIGINT leave no scratch directory, SIGKILL's is removed by the next run, which leaves
// nothing of its own.
TEST(InterruptedImport, WorkersEndWithTheirKilledParentAndTheNextRunLeavesNothing) {
  const std::string scratch = test_support::scratchDir("tools", "killed-jobs");
  makeWaitingComponents(scratch + "/waiting", 8);
  const std::string examples = ORVEX_SOURCE_EXAMPLES;
  for (const int number : {SIGKILL, SIGTERM, SIGHUP, SIGINT}) {
    SCOPED_TRACE(std::string("signal ") + strsignal(number));
    const std::string tmp = scratch + "/tmp-" + std::to_string(number);
    fs::create_directories(tmp);
    const std::string library = scratch + "/lib-" + std::to_string(number) + ".json";
    setenv("DDPSIM_HOLD", (scratch + "/waiting.hold").c_str(), 1);
    const pid_t parent = start({ORVEX_TOOL_PATH, "-q", "--mgc-home", ORVEX_MGC_HOME, "import",
                                scratch + "/waiting", "--library", library, "--jobs", "4"},
                               tmp);
    unsetenv("DDPSIM_HOLD");
    ASSERT_GT(parent, 0);
    const std::string workerMark = tmp + "/orvex-import-jobs.";
    const std::vector<pid_t> workers = awaitProcesses(workerMark, 4, 20);
    EXPECT_EQ(workers.size(), 4u) << "the workers did not all start and wait";
    kill(parent, number);
    const int status = finish(parent);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == number) << status;

    const std::vector<pid_t> left = awaitProcesses(workerMark, 0, 5);
    EXPECT_TRUE(left.empty()) << left.size() << " workers run on after their parent";
    for (pid_t worker : left) kill(worker, SIGKILL);
    EXPECT_FALSE(fs::exists(library));

    const std::vector<std::string> kept = namesIn(tmp);
    if (number == SIGKILL) {
      // Nothing can remove it on the way out; its name says whose it is.
      const std::string mine = "orvex-import-jobs." + std::to_string(parent) + ".";
      EXPECT_EQ(kept.size(), 1u);
      for (const std::string &name : kept) EXPECT_EQ(name.rfind(mine, 0), 0u) << name;
    } else {
      EXPECT_TRUE(kept.empty()) << kept.front();
    }

    const int next = finish(start({ORVEX_TOOL_PATH, "-q", "--mgc-home", ORVEX_MGC_HOME, "import",
                                   examples + "/74x00", examples + "/lm358", "--library",
                                   scratch + "/next.json", "--jobs", "2"},
                                  tmp));
    EXPECT_TRUE(WIFEXITED(next) && WEXITSTATUS(next) == 0) << next;
    const std::vector<std::string> after = namesIn(tmp);
    EXPECT_TRUE(after.empty()) << after.front();
  }
}
#endif

// A scratch directory that cannot be made is named with the reason; one whose files cannot be
// written (a file-size limit smaller than a worker's library) gives the worker's file and
// reason, and how the worker ended.
TEST(InterruptedImport, AScratchDirectoryThatCannotBeUsedIsNamedWithItsReason) {
  const std::string scratch = test_support::scratchDir("tools", "unusable-scratch");
  fs::create_directories(scratch + "/tmp");
  const std::string examples = ORVEX_SOURCE_EXAMPLES;
  const std::vector<std::string> args{ORVEX_TOOL_PATH, "-q", "--mgc-home", ORVEX_MGC_HOME,
                                      "import", examples + "/74x00", examples + "/lm358",
                                      "--library", scratch + "/lib.json", "--jobs", "2"};
  const std::string output = scratch + "/output.txt";

  const std::string missing = scratch + "/missing";
  const int unmade = finish(start(args, missing, output));
  EXPECT_TRUE(WIFEXITED(unmade) && WEXITSTATUS(unmade) == 2) << unmade;
  const std::string said = readFile(output);
  EXPECT_NE(said.find("orvex: cannot make the scratch directory " + missing +
                      "/orvex-import-jobs."),
            std::string::npos)
      << said;
  EXPECT_NE(said.find(": " + std::string(strerror(ENOENT)) + "\n"), std::string::npos) << said;

  const int limited = finish(start(args, scratch + "/tmp", output, 2048));
  EXPECT_TRUE(WIFEXITED(limited) && WEXITSTATUS(limited) != 0) << limited;
  const std::string told = readFile(output);
  EXPECT_NE(told.find("/worker-0.library.json: " + std::string(strerror(EFBIG))), std::string::npos)
      << told;
  EXPECT_NE(told.find("orvex: the worker for components 1 to 1 ended without its results " +
                      scratch + "/tmp/orvex-import-jobs."),
            std::string::npos)
      << told;
  EXPECT_NE(told.find("it exited with code 1"), std::string::npos) << told;
  EXPECT_TRUE(namesIn(scratch + "/tmp").empty());
  EXPECT_FALSE(fs::exists(scratch + "/lib.json"));
}
#else
TEST(InterruptedImport, KilledImportLeavesTheOldOrTheNewLibraryFile) {
  GTEST_SKIP() << "needs fork and kill; the save's rename is the same MoveFileEx on Windows";
}
TEST(InterruptedImport, AScratchDirectoryThatCannotBeUsedIsNamedWithItsReason) {
  GTEST_SKIP() << "needs fork, TMPDIR and a file-size limit";
}
#endif
#if !defined(__linux__)
TEST(InterruptedImport, WorkersEndWithTheirKilledParentAndTheNextRunLeavesNothing) {
  GTEST_SKIP() << "needs signals and /proc; on Windows a job object ends the workers";
}
#endif

}  // namespace

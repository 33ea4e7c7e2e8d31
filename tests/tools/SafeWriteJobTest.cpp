// What the tool's jobs leave on disk when a write cannot be made or was tampered with: the map file
// under a file-size limit or read-only, links planted at every name a job writes, two exports at
// once, and the host library file's mode, link and the temporaries of killed runs.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "ToolProcess.h"

#if !defined(_WIN32)
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace fs = std::filesystem;

namespace {

const std::string kExamples = std::string(ORVEX_TEST_DATA) + "/../../examples";

std::set<std::string> namesIn(const std::string &dir) {
  std::set<std::string> names;
  for (const auto &entry : fs::directory_iterator(dir)) names.insert(entry.path().filename().string());
  return names;
}

class SafeWriteJobTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto *info = ::testing::UnitTest::GetInstance()->current_test_info();
    scratch = (fs::path(ORVEX_BUILD_DIR) / "scratch" / "tools-safe" / info->name()).generic_string();
    std::error_code ignored;
    fs::remove_all(scratch, ignored);
    fs::create_directories(scratch + "/run");
    fs::copy(kExamples + "/74x00", scratch + "/74x00", fs::copy_options::recursive);
    fs::copy(kExamples + "/lm358", scratch + "/lm358", fs::copy_options::recursive);
  }

  ToolRun orvex(const std::vector<std::string> &args) const {
    return ToolProcess::run(ORVEX_TOOL_PATH, args, scratch + "/run");
  }
  std::string path(const std::string &name) const { return scratch + "/" + name; }

  // A library holding 74x00, exported once to out/: the earlier component and map file.
  void exportOnce() {
    ASSERT_EQ(orvex({"-q", "import", path("74x00"), "--library", path("lib.json")}).code, 0);
    ASSERT_EQ(orvex({"-q", "export", "--library", path("lib.json"), "--cell", "74x00", "--out", path("out")}).code, 0);
    map = path("out/74x00/74x00.map");
    earlierMap = ToolProcess::readText(map);
    ASSERT_FALSE(earlierMap.empty());
  }

  std::vector<std::string> exportArgs() const {
    return {"export", "--library", path("lib.json"), "--cell", "74x00", "--out", path("out")};
  }

  std::string scratch;
  std::string map;
  std::string earlierMap;
};

TEST_F(SafeWriteJobTest, ReadOnlyMapFileIsReportedAndKept) {
  exportOnce();
  fs::permissions(map, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  const ToolRun run = orvex(exportArgs());
  fs::permissions(map, fs::perms::owner_write, fs::perm_options::add);
  EXPECT_EQ(run.code, 1);
  EXPECT_NE(run.err.find("qlx 390: The map file " + map + " cannot be written: "), std::string::npos) << run.err;
  EXPECT_NE(run.err.find("the export failed"), std::string::npos) << run.err;
  EXPECT_EQ(run.err.find("map file " + map + "\n"), std::string::npos) << "the summary names a stale map file";
  EXPECT_NE(run.err.find(", map file " + map + " not written\n"), std::string::npos) << run.err;
  EXPECT_EQ(ToolProcess::readText(map), earlierMap);
  EXPECT_EQ(namesIn(path("out/74x00")), std::set<std::string>({"74x00.map", "nand2.sym.json"}));
}

#if !defined(_WIN32)

// The tool started in a child that waits at a gate, so that the parent knows its process id (the
// temporaries' names carry it) before it writes anything. fileLimit > 0 caps every file's size,
// with SIGXFSZ ignored so that a write past it fails instead of killing the tool. Its standard
// output and error come through one pipe, which no file-size limit cuts.
class GatedRun {
 public:
  explicit GatedRun(const std::vector<std::string> &args, long fileLimit = 0) {
    int gate[2];
    int output[2];
    if (pipe(gate) != 0) return;
    if (pipe(output) != 0) return;
    pid = fork();
    if (pid == 0) {
      ::close(gate[1]);
      ::close(output[0]);
      char go;
      if (::read(gate[0], &go, 1) != 1) _exit(126);
      if (fileLimit > 0) {
        signal(SIGXFSZ, SIG_IGN);
        const struct rlimit limit = {static_cast<rlim_t>(fileLimit), static_cast<rlim_t>(fileLimit)};
        setrlimit(RLIMIT_FSIZE, &limit);
      }
      dup2(output[1], 1);
      dup2(output[1], 2);
      std::vector<char *> argv{const_cast<char *>(ORVEX_TOOL_PATH)};
      for (const std::string &arg : args) argv.push_back(const_cast<char *>(arg.c_str()));
      argv.push_back(nullptr);
      execv(ORVEX_TOOL_PATH, argv.data());
      _exit(127);
    }
    ::close(gate[0]);
    ::close(output[1]);
    gateFd = gate[1];
    outputFd = output[0];
  }

  void go() {
    if (gateFd < 0) return;
    (void)!::write(gateFd, "g", 1);
    ::close(gateFd);
    gateFd = -1;
  }

  // The exit code, and standard output and error together in err.
  ToolRun finish() {
    go();
    ToolRun result;
    char buffer[4096];
    ssize_t length;
    while (outputFd >= 0 && (length = ::read(outputFd, buffer, sizeof buffer)) > 0) {
      result.err.append(buffer, static_cast<std::size_t>(length));
    }
    if (outputFd >= 0) ::close(outputFd);
    outputFd = -1;
    int status = 0;
    if (pid > 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status)) result.code = WEXITSTATUS(status);
    return result;
  }

  pid_t pid = -1;

 private:
  int gateFd = -1;
  int outputFd = -1;
};

// Links to victim at the first temporaries a process pid would make for target.
void plantAtTemporaries(const std::string &target, pid_t pid, const std::string &victim) {
  const fs::path t(target);
  for (int counter = 0; counter < 12; ++counter) {
    fs::create_symlink(victim, t.parent_path() / ("." + t.filename().string() + ".orvex-tmp." +
                                                 std::to_string(pid) + "." + std::to_string(counter)));
  }
}

TEST_F(SafeWriteJobTest, MapFileUnderAFileSizeLimitIsReportedAndKept) {
  exportOnce();
  const std::string symbol = ToolProcess::readText(path("out/74x00/nand2.sym.json"));
  // Smaller than the map file: no file of the export can be written whole.
  GatedRun run(exportArgs(), 100);
  const ToolRun result = run.finish();
  EXPECT_EQ(result.code, 1) << result.err;
  EXPECT_NE(result.err.find("qlx 390: The map file " + map + " cannot be written: File too large"),
            std::string::npos)
      << result.err;
  EXPECT_NE(result.err.find("the export failed"), std::string::npos) << result.err;
  EXPECT_EQ(ToolProcess::readText(map), earlierMap);
  EXPECT_EQ(ToolProcess::readText(path("out/74x00/nand2.sym.json")), symbol);
  EXPECT_EQ(namesIn(path("out/74x00")), std::set<std::string>({"74x00.map", "nand2.sym.json"}));
  EXPECT_NE(result.err.find("cell \"74x00\": 0 symbol files of 1 symbol,"), std::string::npos)
      << result.err;
  EXPECT_NE(result.err.find(", map file " + map + " not written\n"), std::string::npos)
      << result.err;
}

// A save that fails still ends the run with its summary, which says the file was not saved.
TEST_F(SafeWriteJobTest, AFailedSaveIsSaidInTheSummary) {
  GatedRun run({"import", path("74x00"), path("lm358"), "--library", path("lib.json")}, 100);
  const ToolRun result = run.finish();
  EXPECT_EQ(result.code, 1) << result.err;
  EXPECT_NE(result.err.find("tqdm 112: Cannot write the host library file " + path("lib.json") +
                            ": File too large\n"),
            std::string::npos)
      << result.err;
  const std::string summary = "orvex import: 2 components, 2 symbols, ";
  ASSERT_NE(result.err.find(summary), std::string::npos) << result.err;
  EXPECT_NE(result.err.find("; the library could not be saved, library file " + path("lib.json") +
                                " left as it was\n",
                            result.err.find(summary)),
            std::string::npos)
      << result.err;
  EXPECT_FALSE(fs::exists(path("lib.json")));
}

TEST_F(SafeWriteJobTest, LinksPlantedAtEveryNameAJobWritesAreNotFollowed) {
  exportOnce();
  const std::string victim = path("victim.txt");
  std::ofstream(victim) << "precious";
  struct Case {
    const char *what;
    std::vector<std::string> args;
    std::vector<std::string> targets;  // the files the job writes
  };
  const std::vector<Case> cases = {
      {"import", {"import", path("lm358"), "--library", path("lib.json")}, {path("lib.json")}},
      {"export", exportArgs(), {map, path("out/74x00/nand2.sym.json")}},
      {"render", {"render", "--library", path("lib.json"), "--cell", "74x00", "--out", path("a.svg")},
       {path("a.svg")}},
      {"report", {"report", path("74x00"), "--out", path("r.txt")}, {path("r.txt")}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    GatedRun run(c.args);
    for (const std::string &target : c.targets) plantAtTemporaries(target, run.pid, victim);
    const ToolRun result = run.finish();
    EXPECT_EQ(result.code, 0) << result.err;
    EXPECT_EQ(ToolProcess::readText(victim), "precious");
    for (const std::string &target : c.targets) EXPECT_FALSE(fs::is_symlink(target)) << target;
  }

  // A link at an existing map file's name is replaced by the new map file, its target untouched.
  fs::remove(map);
  fs::create_symlink(victim, map);
  const ToolRun linked = orvex(exportArgs());
  EXPECT_EQ(linked.code, 0) << linked.err;
  EXPECT_EQ(ToolProcess::readText(victim), "precious");
  EXPECT_FALSE(fs::is_symlink(map));
  EXPECT_EQ(ToolProcess::readText(map), earlierMap);
}

TEST_F(SafeWriteJobTest, TwoExportsOfOneCellAtOnceDoNotCollide) {
  exportOnce();
  const std::string symbol = ToolProcess::readText(path("out/74x00/nand2.sym.json"));
  for (int round = 0; round < 8; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    GatedRun first(exportArgs());
    GatedRun second(exportArgs());
    first.go();
    second.go();
    const ToolRun a = first.finish();
    const ToolRun b = second.finish();
    EXPECT_EQ(a.code, 0) << a.err;
    EXPECT_EQ(b.code, 0) << b.err;
    EXPECT_EQ(ToolProcess::readText(map), earlierMap);
    EXPECT_EQ(ToolProcess::readText(path("out/74x00/nand2.sym.json")), symbol);
    EXPECT_EQ(namesIn(path("out/74x00")), std::set<std::string>({"74x00.map", "nand2.sym.json"}));
  }
}

TEST_F(SafeWriteJobTest, LibraryFileKeepsItsModeAndItsLink) {
  ASSERT_EQ(orvex({"-q", "import", path("74x00"), "--library", path("lib.json")}).code, 0);
  chmod(path("lib.json").c_str(), 0600);
  ASSERT_EQ(orvex({"-q", "import", path("lm358"), "--library", path("lib.json")}).code, 0);
  struct stat info;
  ASSERT_EQ(stat(path("lib.json").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0600u);

  // The library kept elsewhere behind a link: the link stays, its target gets the new cell.
  fs::create_directories(path("store"));
  fs::rename(path("lib.json"), path("store/real.json"));
  fs::create_symlink("store/real.json", path("lib.json"));
  fs::copy(kExamples + "/hdr2x20", path("hdr2x20"), fs::copy_options::recursive);
  const ToolRun run = orvex({"import", path("hdr2x20"), "--library", path("lib.json")});
  ASSERT_EQ(run.code, 0) << run.err;
  EXPECT_TRUE(fs::is_symlink(path("lib.json")));
  EXPECT_NE(ToolProcess::readText(path("store/real.json")).find("\"hdr2x20\""), std::string::npos);
  ASSERT_EQ(stat(path("store/real.json").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0600u);
}

TEST_F(SafeWriteJobTest, TemporariesOfAKilledSaveAreRemovedByTheNextSave) {
  ASSERT_EQ(orvex({"-q", "import", path("74x00"), "--library", path("lib.json")}).code, 0);
  // A save killed before its rename: the import stopped at its gate never runs, so its
  // temporary is planted as the killed run would have left it.
  GatedRun killed({"import", path("lm358"), "--library", path("lib.json")});
  const pid_t dead = killed.pid;
  kill(dead, SIGKILL);
  killed.finish();
  const std::string stale = ".lib.json.orvex-tmp." + std::to_string(dead) + ".0";
  std::ofstream(path(stale)) << "{ \"format\": \"host-library\", ";
  // One of a process that still runs (this test) stays.
  const std::string live = ".lib.json.orvex-tmp." + std::to_string(getpid()) + ".7";
  std::ofstream(path(live)) << "in progress";

  ASSERT_EQ(orvex({"-q", "import", path("lm358"), "--library", path("lib.json")}).code, 0);
  const std::set<std::string> names = namesIn(scratch);
  EXPECT_EQ(names.count(stale), 0u);
  EXPECT_EQ(names.count(live), 1u);
}

#endif

}  // namespace

// What the tool's jobs leave on disk when a write cannot be made or was tampered with: the map file
// under a file-size limit or read-only, links planted at every name a job writes, two exports at
// once, and the host library file's mode, link and the temporaries of killed runs.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "ToolTest.h"

#if !defined(_WIN32)
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace fs = std::filesystem;

namespace {

const std::string kExamples = std::string(ORVEX_TEST_DATA) + "/../../examples";

using test_support::namesIn;

class SafeWriteJobTest : public ToolTest {
 protected:
  SafeWriteJobTest() : ToolTest("tools-safe") {}

  void SetUp() override {
    ToolTest::SetUp();
    fs::copy(kExamples + "/74x00", scratch + "/74x00", fs::copy_options::recursive);
    fs::copy(kExamples + "/lm358", scratch + "/lm358", fs::copy_options::recursive);
  }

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
  EXPECT_EQ(namesIn(path("out/74x00")), std::vector<std::string>({"74x00.map", "nand2.sym.json"}));
}

// The summary counts what the writes put in place, whatever the file times say: a file system
// that keeps whole seconds (MinGW's) shows no change between two exports within one second.
TEST_F(SafeWriteJobTest, ExportingACellTwiceInARowCountsWhatEachWrote) {
  ASSERT_EQ(orvex({"-q", "import", path("74x00"), "--library", path("lib.json")}).code, 0);
  const std::string written = "orvex export: cell \"74x00\": 1 symbol file of 1 symbol, 3 pins, "
                              "8 graphics, 0 messages; component written to " + path("out/74x00") +
                              ", map file " + path("out/74x00/74x00.map") + "\n";
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    const ToolRun run = orvex(exportArgs());
    EXPECT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(run.err, written);
  }
}

// A failed export over an earlier one names what it did write, not what kept its time: the map
// file written before the symbol failed is not "not written".
TEST_F(SafeWriteJobTest, AFailedExportOverEarlierFilesCountsWhatItWrote) {
  exportOnce();
  const std::string symbol = path("out/74x00/nand2.sym.json");
  fs::remove(symbol);
  fs::create_directory(symbol);
  const ToolRun run = orvex(exportArgs());
  EXPECT_EQ(run.code, 1) << run.err;
  EXPECT_NE(run.err.find("orvex export: cell \"74x00\": 0 symbol files of 1 symbol, "),
            std::string::npos)
      << run.err;
  EXPECT_NE(run.err.find("; the export failed, " + path("out/74x00") + " partly written\n"),
            std::string::npos)
      << run.err;
  EXPECT_EQ(run.err.find("not written"), std::string::npos) << run.err;
  EXPECT_EQ(ToolProcess::readText(map), earlierMap);
}

#if !defined(_WIN32)

// How the child leaves SIGXFSZ for the tool: ignored beforehand, or at its default, which kills
// a process that writes past its file-size limit unless the process ignores it itself.
enum class FileSizeSignal { Ignored, Default };

// The tool started in a child that waits at a gate, so that the parent knows its process id (the
// temporaries' names carry it) before it writes anything. fileLimit > 0 caps every file's size.
// Its standard output and error come through one pipe, which no file-size limit cuts.
class GatedRun {
 public:
  explicit GatedRun(const std::vector<std::string> &args, long fileLimit = 0,
                    FileSizeSignal fileSizeSignal = FileSizeSignal::Ignored) {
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
        signal(SIGXFSZ, fileSizeSignal == FileSizeSignal::Ignored ? SIG_IGN : SIG_DFL);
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
    if (pid > 0 && waitpid(pid, &status, 0) == pid) {
      if (WIFEXITED(status)) result.code = WEXITSTATUS(status);
      if (WIFSIGNALED(status))
        result.err += "\n(killed by signal " + std::to_string(WTERMSIG(status)) + ")";
    }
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

// A device of the test's own in the scratch folder, never one of the machine's: a null device is
// 1,3, a full one 1,7. False when this user may not make devices.
bool makeDevice(const std::string &path, unsigned minor) {
  return mknod(path.c_str(), S_IFCHR | 0666, makedev(1, minor)) == 0;
}

bool isCharacterDevice(const std::string &path) {
  struct stat info;
  return lstat(path.c_str(), &info) == 0 && S_ISCHR(info.st_mode);
}

// Temporaries of the safe write anywhere under dir.
std::vector<std::string> temporariesUnder(const std::string &dir) {
  std::vector<std::string> found;
  for (const auto &entry : fs::recursive_directory_iterator(dir)) {
    if (entry.path().filename().string().find(".orvex-tmp.") != std::string::npos) {
      found.push_back(entry.path().string());
    }
  }
  return found;
}

TEST_F(SafeWriteJobTest, OutputsThatAreNoFilesAreWrittenAsTheyAre) {
  exportOnce();
  if (!makeDevice(path("null"), 3) || !makeDevice(path("full"), 7)) {
    GTEST_SKIP() << "mknod is not permitted here";
  }
  ASSERT_EQ(mkfifo(path("fifo").c_str(), 0600), 0);
  struct Case {
    const char *what;
    std::vector<std::string> args;  // -o and the output follow
    std::string fullDisk;           // what a full device gives, with the path
  };
  const std::string full = path("full");
  const std::vector<Case> cases = {
      {"report",
       {"report", path("74x00")},
       "qlx 391: The report file " + full + " cannot be written: No space left on device"},
      {"catalog",
       {"catalog", kExamples + "/examples.catalog.json"},
       "orvex: cannot write " + full + ": No space left on device"},
      {"render",
       {"render", "--library", path("lib.json"), "--cell", "74x00"},
       "orvex: cannot write " + full + ": No space left on device"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    const auto with = [&c](const std::string &out) {
      std::vector<std::string> args = c.args;
      args.push_back("-o");
      args.push_back(out);
      return args;
    };
    const ToolRun shown = orvex(with("-"));
    ASSERT_EQ(shown.code, 0) << shown.err;
    ASSERT_FALSE(shown.out.empty());

    const ToolRun nulled = orvex(with(path("null")));
    EXPECT_EQ(nulled.code, 0) << nulled.err;
    EXPECT_TRUE(isCharacterDevice(path("null")));

    const ToolRun filled = orvex(with(full));
    EXPECT_EQ(filled.code, 1) << filled.err;
    EXPECT_NE(filled.err.find(c.fullDisk), std::string::npos) << filled.err;
    EXPECT_TRUE(isCharacterDevice(full));

    // A FIFO's reader gets what standard output gets.
    std::string read;
    std::thread reader([&read, this] { read = ToolProcess::readText(path("fifo")); });
    const ToolRun piped = orvex(with(path("fifo")));
    // A run that never opened the FIFO leaves the reader waiting: a writer of our own frees it.
    const int release = ::open(path("fifo").c_str(), O_WRONLY | O_NONBLOCK);
    if (release >= 0) ::close(release);
    reader.join();
    EXPECT_EQ(piped.code, 0) << piped.err;
    EXPECT_EQ(read, shown.out);
    EXPECT_FALSE(fs::is_regular_file(path("fifo")));
  }

  // The map file of an export on a device: written there, or failed as a full disk.
  fs::remove(map);
  ASSERT_TRUE(makeDevice(map, 7));
  const ToolRun filled = orvex(exportArgs());
  EXPECT_EQ(filled.code, 1) << filled.err;
  EXPECT_NE(filled.err.find("qlx 390: The map file " + map +
                            " cannot be written: No space left on device"),
            std::string::npos)
      << filled.err;
  EXPECT_TRUE(isCharacterDevice(map));
  fs::remove(map);
  ASSERT_TRUE(makeDevice(map, 3));
  const ToolRun nulled = orvex(exportArgs());
  EXPECT_EQ(nulled.code, 0) << nulled.err;
  EXPECT_TRUE(isCharacterDevice(map));
  EXPECT_EQ(temporariesUnder(scratch), std::vector<std::string>());
}

TEST_F(SafeWriteJobTest, TheLibraryFileAndItsLockMustBeRegularFiles) {
  ASSERT_EQ(orvex({"-q", "import", path("74x00"), "--library", path("lib.json")}).code, 0);
  if (!makeDevice(path("null.json"), 3)) GTEST_SKIP() << "mknod is not permitted here";
  ASSERT_EQ(mkfifo(path("fifo.json").c_str(), 0600), 0);
  for (const char *name : {"null.json", "fifo.json"}) {
    const std::string library = path(name);
    const std::string kind = std::string(name) == "null.json" ? "a character device" : "a FIFO";
    struct Case {
      std::vector<std::string> args;
      std::string message;
    };
    const std::vector<Case> cases = {
        {{"import", path("lm358"), "--library", library},
         "orvex: the library file " + library + " is " + kind + ", not a regular file\n"},
        {{"list", "--library", library},
         "orvex: cannot read " + library + ": is " + kind + ", not a regular file\n"},
        {{"render", "--library", library, "--cell", "74x00", "--out", path("a.svg")},
         "orvex: cannot read " + library + ": is " + kind + ", not a regular file\n"},
        {{"export", "--library", library, "--cell", "74x00", "--out", path("out")},
         "orvex: cannot read " + library + ": is " + kind + ", not a regular file\n"},
    };
    for (const Case &c : cases) {
      SCOPED_TRACE(c.args.front() + " " + name);
      const ToolRun run = orvex(c.args);
      EXPECT_EQ(run.code, 2);
      EXPECT_EQ(run.err, c.message);
      EXPECT_FALSE(fs::exists(library + ".lock"));
      EXPECT_FALSE(fs::exists(path("a.svg")));
      EXPECT_FALSE(fs::exists(path("out")));
    }
  }
  EXPECT_TRUE(isCharacterDevice(path("null.json")));

  // A device at the lock file's name is refused with the lock file's path; the library stays.
  const std::string before = ToolProcess::readText(path("lib.json"));
  fs::remove(path("lib.json.lock"));
  ASSERT_TRUE(makeDevice(path("lib.json.lock"), 3));
  const ToolRun locked = orvex({"import", path("lm358"), "--library", path("lib.json")});
  EXPECT_EQ(locked.code, 2);
  EXPECT_NE(
      locked.err.find(path("lib.json.lock") + ": it is a character device, not a regular file"),
      std::string::npos)
      << locked.err;
  EXPECT_EQ(ToolProcess::readText(path("lib.json")), before);
  EXPECT_TRUE(isCharacterDevice(path("lib.json.lock")));
  EXPECT_EQ(temporariesUnder(scratch), std::vector<std::string>());
}

// Each job's output that cannot be written ends in exit 1 with the reason, its earlier file whole
// and no temporary left; its input that cannot be used ends in exit 2, the one for a job that ran
// and failed in 1; nothing is changed either way. The file-size limit is met with SIGXFSZ at its
// default: the tool itself must keep the signal from ending it.
TEST_F(SafeWriteJobTest, EveryJobFailsAWriteWithOneAndABadInputWithTwo) {
  exportOnce();
  ASSERT_EQ(
      orvex({"-q", "render", "--library", path("lib.json"), "--all", "--out", path("gallery")})
          .code,
      0);
  std::ofstream(path("r.txt")) << "an earlier report\n";
  std::ofstream(path("c.csv")) << "an,earlier,table\n";
  std::ofstream(path("a.svg")) << "<svg>an earlier picture</svg>\n";
  std::ofstream(path("d.json")) << "{\"an\": \"earlier dump\"}\n";
  fs::copy(path("74x00"), path("broken"), fs::copy_options::recursive);
  std::ofstream(path("broken/nand2.sym.json")) << "{ \"format\": \"ddp-symbol\", ";
  std::ofstream(path("bad.catalog.json")) << "{ \"entries\": [ ";
  const std::string catalog = kExamples + "/examples.catalog.json";

  struct Job {
    const char *what;
    std::vector<std::string> args;
    std::string output;  // the file written, or for a directory the one file that must stay
  };
  const std::vector<Job> jobs = {
      {"report", {"report", path("74x00"), "-o", path("r.txt")}, path("r.txt")},
      {"catalog", {"catalog", catalog, "-o", path("c.csv")}, path("c.csv")},
      {"render",
       {"render", "--library", path("lib.json"), "--cell", "74x00", "-o", path("a.svg")},
       path("a.svg")},
      {"render --all",
       {"render", "--library", path("lib.json"), "--all", "-o", path("gallery")},
       path("gallery/74x00.svg")},
      {"dump", {"dump", "--library", path("lib.json"), "-o", path("d.json")}, path("d.json")},
      {"export", exportArgs(), map},
      {"import", {"import", path("lm358"), "--library", path("lib.json")}, path("lib.json")},
  };
  enum class Fault { FileSizeLimit, ReadOnlyFile, ReadOnlyDirectory, FullDevice };
  const std::vector<std::pair<Fault, const char *>> faults = {
      {Fault::FileSizeLimit, "File too large"},
      {Fault::ReadOnlyFile, "ermission denied"},
      {Fault::ReadOnlyDirectory, "ermission denied"},
      {Fault::FullDevice, "No space left on device"},
  };
  const bool devices = makeDevice(path("probe-device"), 3);
  for (const Job &job : jobs) {
    for (const auto &fault : faults) {
      SCOPED_TRACE(std::string(job.what) + ", fault " +
                   std::to_string(static_cast<int>(fault.first)));
      const std::string earlier = ToolProcess::readText(job.output);
      ASSERT_FALSE(earlier.empty());
      const std::string directory = fs::path(job.output).parent_path().string();
      ToolRun run;
      if (fault.first == Fault::FileSizeLimit) {
        GatedRun gated(job.args, 100, FileSizeSignal::Default);
        run = gated.finish();
      } else if (fault.first == Fault::ReadOnlyFile) {
        chmod(job.output.c_str(), 0444);
        run = orvex(job.args);
        chmod(job.output.c_str(), 0644);
      } else if (fault.first == Fault::ReadOnlyDirectory) {
        chmod(directory.c_str(), 0555);
        // The superuser writes into a read-only directory all the same.
        const bool protects = access(directory.c_str(), W_OK) != 0;
        if (protects) run = orvex(job.args);
        chmod(directory.c_str(), 0755);
        if (!protects) continue;
      } else {
        // A library file is never a device (refused before anything is written, above).
        if (!devices || std::string(job.what) == "import") continue;
        fs::rename(job.output, job.output + ".kept");
        ASSERT_TRUE(makeDevice(job.output, 7));
        run = orvex(job.args);
        EXPECT_TRUE(isCharacterDevice(job.output));
        fs::remove(job.output);
        fs::rename(job.output + ".kept", job.output);
      }
      EXPECT_EQ(run.code, 1) << run.err;
      EXPECT_NE(run.err.find(fault.second), std::string::npos) << run.err;
      EXPECT_NE(run.err.find(job.output), std::string::npos) << run.err;
      EXPECT_EQ(ToolProcess::readText(job.output), earlier);
      EXPECT_EQ(temporariesUnder(scratch), std::vector<std::string>());
    }
  }

  struct Input {
    const char *what;
    std::vector<std::string> args;
    int code;
  };
  const std::vector<Input> inputs = {
      {"report of a missing component", {"report", path("none"), "-o", path("r.txt")}, 2},
      {"report into a missing directory", {"report", path("74x00"), "-o", path("none/r.txt")}, 2},
      {"report of a malformed symbol file", {"report", path("broken"), "-o", path("r.txt")}, 1},
      {"catalog of a missing file", {"catalog", path("none.json"), "-o", path("c.csv")}, 2},
      {"malformed catalog", {"catalog", path("bad.catalog.json"), "-o", path("c.csv")}, 1},
      {"render of a missing cell",
       {"render", "--library", path("lib.json"), "--cell", "none", "-o", path("a.svg")},
       2},
      {"render --all from a missing library",
       {"render", "--library", path("none.json"), "--all", "-o", path("gallery")},
       2},
      {"export of a missing cell",
       {"export", "--library", path("lib.json"), "--cell", "none", "--out", path("out")},
       2},
      {"import of a missing component", {"import", path("none"), "--library", path("lib.json")}, 2},
      {"import of a malformed symbol file",
       {"import", path("broken"), "--library", path("lib.json")},
       1},
  };
  std::vector<std::string> kept;
  for (const Job &job : jobs) kept.push_back(ToolProcess::readText(job.output));
  for (const Input &input : inputs) {
    SCOPED_TRACE(input.what);
    const ToolRun run = orvex(input.args);
    EXPECT_EQ(run.code, input.code) << run.err;
    for (std::size_t i = 0; i < jobs.size(); ++i) {
      EXPECT_EQ(ToolProcess::readText(jobs[i].output), kept[i]) << jobs[i].output;
    }
  }
  EXPECT_EQ(temporariesUnder(scratch), std::vector<std::string>());
}

// A job that fails leaves the file at its output as it was, whatever failed: the report of a
// symbol file the library refuses or of a vendor library that cannot be loaded, as the library's
// own report call does, the catalog's table, a picture, the export's map file.
TEST_F(SafeWriteJobTest, AFailedJobLeavesTheEarlierFileAsItWas) {
  exportOnce();
  std::ofstream(path("r.txt")) << "an earlier report\n";
  std::ofstream(path("c.csv")) << "an,earlier,table\n";
  fs::copy(path("74x00"), path("broken"), fs::copy_options::recursive);
  std::ofstream(path("broken/nand2.sym.json")) << "{ \"format\": \"ddp-symbol\", ";
  std::ofstream(path("bad.catalog.json")) << "{ \"entries\": [ ";
  // A vendor home whose libraries cannot be loaded.
  fs::create_directories(path("home/lib"));
  std::ofstream(path("home/lib/mgc_ddp8_9.dll")) << "not a library";
  std::ofstream(path("home/lib/cfpi.dll")) << "not a library";
  struct Case {
    const char *what;
    std::vector<std::string> args;
    std::string output;
  };
  const std::vector<Case> cases = {
      {"report of a malformed symbol file",
       {"report", path("broken"), "-o", path("r.txt")},
       path("r.txt")},
      {"report without its vendor library",
       {"--mgc-home", path("home"), "report", path("74x00"), "-o", path("r.txt")},
       path("r.txt")},
      {"catalog that cannot be read",
       {"catalog", path("bad.catalog.json"), "-o", path("c.csv")},
       path("c.csv")},
      {"catalog without its vendor library",
       {"--mgc-home", path("home"), "catalog", kExamples + "/examples.catalog.json", "-o",
        path("c.csv")},
       path("c.csv")},
      {"export without its vendor library",
       {"--mgc-home", path("home"), "export", "--library", path("lib.json"), "--cell", "74x00",
        "--out", path("out")},
       map},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    const std::string before = ToolProcess::readText(c.output);
    const ToolRun run = orvex(c.args);
    EXPECT_EQ(run.code, 1) << run.err;
    EXPECT_EQ(ToolProcess::readText(c.output), before);
    EXPECT_EQ(temporariesUnder(scratch), std::vector<std::string>());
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
  EXPECT_EQ(namesIn(path("out/74x00")), std::vector<std::string>({"74x00.map", "nand2.sym.json"}));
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
    EXPECT_EQ(namesIn(path("out/74x00")),
              std::vector<std::string>({"74x00.map", "nand2.sym.json"}));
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
  const std::vector<std::string> names = namesIn(scratch);
  EXPECT_EQ(std::count(names.begin(), names.end(), stale), 0);
  EXPECT_EQ(std::count(names.begin(), names.end(), live), 1);
}

#endif

}  // namespace

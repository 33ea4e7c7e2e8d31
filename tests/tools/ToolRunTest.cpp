// The orvex executable driven as a user would: options, defaults and exit codes over the
// examples, and bad input, each with its exit code, its message and no file changed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "KxStatus.h"
#include "KxString.h"
#include "TestSupport.h"
#include "ToolTest.h"
#include "TqCell.h"
#include "TqLibDMPI.h"
#include "TqLibrary.h"
#include "TqLibraryFile.h"

#if !defined(_WIN32)
#include <sys/stat.h>
#include <sys/sysmacros.h>
#endif

namespace fs = std::filesystem;

namespace {

const std::string kExamples = std::string(ORVEX_TEST_DATA) + "/../../examples";
const std::string kToolData = std::string(ORVEX_TEST_DATA) + "/tools";

using test_support::writeFile;

class ToolRunTest : public ToolTest {
 protected:
  ToolRunTest() : ToolTest("tools") {}

  void SetUp() override {
    ToolTest::SetUp();
    copyExamples();
  }

  std::string component(const char *name) const { return examples + "/" + name; }

  // Loads a library file as the host would; empty name when it cannot.
  std::string loadLibrary(const std::string &file, TqLibDMPI &dmpi) const {
    KxStatus status;
    KxString name;
    TqLibraryFile::load(dmpi, file.c_str(), &status, &name);
    return status.isSuccess(1) ? std::string(name.c_str()) : std::string();
  }
};

// Lines of text that hold the fragment.
int countLines(const std::string &text, const std::string &fragment) {
  int count = 0;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    if (text.substr(start, end - start).find(fragment) != std::string::npos) ++count;
    start = end + 1;
  }
  return count;
}

TEST_F(ToolRunTest, UsageErrorsExitWithTwoAndOneLineOfReason) {
  struct Case {
    std::vector<std::string> args;
    const char *reason;
  };
  const Case cases[] = {
      {{"frobnicate"}, "frobnicate"},
      {{"import", "x"}, "--library"},
      {{"import", "--library", "lib.json"}, "no component given"},
      {{"export", "--library", "lib.json", "--cell", "C"}, "--out"},
      {{"render", "--library", "lib.json", "--out", "a.svg"}, "--cell"},
      {{"--grid", "0", "report", "x"}, "--grid"},
      {{"report", "x", "--bogus"}, "--bogus"},
      // An empty path names no file: not standard output, not the working directory.
      {{"report", "x", "--out", ""}, "--out: an empty path names no file"},
      {{"catalog", "x.json", "-o", ""}, "--out: an empty path names no file"},
      {{"import", "x", "--library", ""}, "--library: an empty path names no file"},
      {{"list", "--library", ""}, "--library: an empty path names no file"},
      {{"report", ""}, "component: an empty path names no file"},
      {{"--mgc-home", "", "report", "x"}, "--mgc-home: an empty path names no file"},
      // After "--" only components: the option missing is named, not "--".
      {{"import", "--", "-dash"}, "--library is required"},
      {{"import", "--", "-dash", "--library", "lib.json"}, "--library is required"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(commandLine(c.args));
    const ToolRun run = orvex(c.args);
    EXPECT_EQ(run.code, 2);
    EXPECT_EQ(countLines(run.err, ""), 1) << run.err;
    EXPECT_NE(run.err.find(c.reason), std::string::npos) << run.err;
    EXPECT_EQ(run.out, "");
  }
}

TEST_F(ToolRunTest, ADoubleDashEndsTheOptions) {
  fs::copy(component("74x00"), scratch + "/run/-dash", fs::copy_options::recursive);
  // The component is named as a user names one in the working directory, which the tool inherits.
  const fs::path home = fs::current_path();
  fs::current_path(scratch + "/run");
  const ToolRun imported = orvex({"-q", "import", "--library", path("lib.json"), "--", "-dash"});
  const ToolRun reported = orvex({"-q", "report", "-o", path("r.txt"), "--", "-dash"});
  fs::current_path(home);
  ASSERT_EQ(imported.code, 0) << imported.err;
  TqLibDMPI dmpi;
  ASSERT_EQ(loadLibrary(path("lib.json"), dmpi), "lib");
  EXPECT_NE(dmpi.findLibrary("lib")->findCell("-dash"), nullptr);
  EXPECT_EQ(reported.code, 0) << reported.err;
  EXPECT_NE(ToolProcess::readText(path("r.txt")).find("--- Pin Information ---"),
            std::string::npos);
}

TEST_F(ToolRunTest, HelpAndVersionExitWithZero) {
  const ToolRun help = orvex({"--help"});
  EXPECT_EQ(help.code, 0);
  for (const char *word : {"import", "export", "report", "catalog", "render", "roundtrip",
                           "--mgc-home", "--ddp-version", "--grid", "--quiet"}) {
    EXPECT_NE(help.out.find(word), std::string::npos) << word;
  }
  const ToolRun version = orvex({"--version"});
  EXPECT_EQ(version.code, 0);
  EXPECT_EQ(version.out.rfind("orvex ", 0), 0u) << version.out;
  const ToolRun importHelp = orvex({"import", "--help"});
  EXPECT_EQ(importHelp.code, 0);
  EXPECT_NE(importHelp.out.find("--map"), std::string::npos);
}

TEST_F(ToolRunTest, ImportDefaultsNameTheLibraryAfterTheFileAndTheCellAfterTheDirectory) {
  const std::string library = path("parts.json");
  const ToolRun run = orvex({"import", component("74x00"), "--library", library});
  ASSERT_EQ(run.code, 0) << run.err;
  // The summary ends the run, after the check's one warning about this example.
  const std::string summary = "orvex import: 1 component, 1 symbol, 3 pins, 8 graphics, 1 part, "
                              "0 messages; library \"parts\" saved to " + library + "\n";
  ASSERT_GE(run.err.size(), summary.size());
  EXPECT_EQ(run.err.substr(run.err.size() - summary.size()), summary) << run.err;
  TqLibDMPI dmpi;
  ASSERT_EQ(loadLibrary(library, dmpi), "parts");
  TqCell *cell = dmpi.findLibrary("parts")->findCell("74x00");
  ASSERT_NE(cell, nullptr);
  EXPECT_NE(cell->findPart("74x00"), nullptr);
}

TEST_F(ToolRunTest, ImportAddsToAnExistingFileAndNamesAreOptions) {
  const std::string library = path("lib.json");
  ASSERT_EQ(orvex({"import", component("lm358"), component("74x374"), "--library", library,
                   "--name", "LIB", "-q"})
                .code,
            0);
  // One component may be given its cell and map file.
  const ToolRun second = orvex({"import", component("74x00"), "--library", library, "--cell",
                                "NAND", "--map", component("74x00") + "/74x00.map"});
  ASSERT_EQ(second.code, 0) << second.err;
  EXPECT_NE(second.err.find("library \"LIB\" saved"), std::string::npos) << second.err;
  TqLibDMPI dmpi;
  ASSERT_EQ(loadLibrary(library, dmpi), "LIB");
  TqLibrary *lib = dmpi.findLibrary("LIB");
  ASSERT_EQ(lib->getCellCount(), 3);
  EXPECT_NE(lib->findCell("lm358"), nullptr);
  EXPECT_NE(lib->findCell("74x374"), nullptr);
  ASSERT_NE(lib->findCell("NAND"), nullptr);
  EXPECT_NE(lib->findCell("NAND")->findPart("NAND"), nullptr);

  // A quiet run prints nothing at all.
  const ToolRun quiet = orvex({"-q", "import", component("hdr2x20"), "--library", library});
  EXPECT_EQ(quiet.code, 0);
  EXPECT_EQ(quiet.err, "");
  // Another library name than the file's is refused.
  const std::string before = ToolProcess::readText(library);
  const ToolRun other = orvex({"import", component("hdr2x20"), "--library", library, "--name", "X"});
  EXPECT_EQ(other.code, 2);
  EXPECT_NE(other.err.find("holds the library \"LIB\""), std::string::npos) << other.err;
  EXPECT_EQ(ToolProcess::readText(library), before);
}

TEST_F(ToolRunTest, BadInputExitsWithItsCodeAndMessageAndChangesNoFile) {
  const std::string library = path("lib.json");
  ASSERT_EQ(orvex({"-q", "import", component("lm358"), "--library", library}).code, 0);
  const std::string good = ToolProcess::readText(library);

  // A symbol file the symbol library cannot read.
  fs::copy(component("74x00"), path("broken"), fs::copy_options::recursive);
  writeFile(path("broken") + "/nand2.sym.json", "{ \"format\": \"ddp-symbol\", ");
  // A catalog file the catalog library cannot read.
  const std::string badCatalog = path("broken") + "/bad.catalog.json";
  writeFile(badCatalog, "{ \"entries\": [ ");
  // A library file the host cannot read.
  const std::string malformed = path("malformed.json");
  writeFile(malformed, "{ \"format\": \"host-library\", \"version\": 1, \"name\": 7 }\n");

  struct Case {
    const char *what;
    std::vector<std::string> args;
    int code;
    const char *message;
    std::string file;  // left as it was
  };
  const Case cases[] = {
      {"missing component", {"import", path("nowhere"), "--library", library}, 2,
       "orvex: cannot read ", library},
      {"one missing among several",
       {"import", component("74x00"), path("nowhere"), "--library", library}, 2,
       "nowhere: no such directory", library},
      {"malformed symbol file", {"import", path("broken"), "--library", library}, 1, "qlx 376: ",
       library},
      {"malformed library file", {"import", component("74x00"), "--library", malformed}, 2,
       "tqdm 111: Malformed host library file", malformed},
      {"export of a missing cell",
       {"export", "--library", library, "--cell", "NOPE", "--out", path("out")}, 2,
       "has no cell \"NOPE\"", library},
      {"export from a missing file",
       {"export", "--library", path("none.json"), "--cell", "lm358", "--out", path("out")}, 2,
       "none.json: no such file", library},
      {"render of a missing cell",
       {"render", "--library", library, "--cell", "NOPE", "--out", path("a.svg")}, 2,
       "has no cell \"NOPE\"", library},
      {"render of a missing symbol",
       {"render", "--library", library, "--cell", "lm358", "--symbol", "x", "--out",
        path("a.svg")},
       2, "has no symbol \"x\"", library},
      {"report of a missing component", {"report", path("nowhere"), "--out", path("r.txt")}, 2,
       "nowhere: no such directory", library},
      {"missing catalog", {"catalog", path("none.catalog.json"), "--out", path("c.csv")}, 2,
       "none.catalog.json: no such file", library},
      {"malformed catalog", {"catalog", badCatalog, "--out", path("c.csv")}, 1,
       "the catalog could not be read, nothing written", library},
      {"missing map file",
       {"import", component("74x00"), "--library", library, "--map", path("none.map")}, 2,
       "none.map: no such file", library},
      {"missing vendor home", {"--mgc-home", path("nohome"), "report", component("74x00")}, 2,
       "no such MGC_HOME directory", library},
  };
  const std::string malformedBefore = ToolProcess::readText(malformed);
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    const std::string before = ToolProcess::readText(c.file);
    const ToolRun run = orvex(c.args);
    EXPECT_EQ(run.code, c.code);
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    EXPECT_EQ(ToolProcess::readText(c.file), before);
    EXPECT_FALSE(fs::exists(path("out")));
    EXPECT_FALSE(fs::exists(path("a.svg")));
    EXPECT_FALSE(fs::exists(path("r.txt")));
    EXPECT_FALSE(fs::exists(path("c.csv")));
  }
  EXPECT_EQ(ToolProcess::readText(library), good);
  EXPECT_EQ(ToolProcess::readText(malformed), malformedBefore);
  // No temporary file is left beside the library file; only the lock files, which stay.
  int files = 0;
  for (const auto &entry : fs::directory_iterator(scratch)) {
    files += entry.is_regular_file() && entry.path().extension() != ".lock";
  }
  EXPECT_EQ(files, 2);
}

TEST_F(ToolRunTest, ADirectoryReferenceNamesTheDirectoryAndBadPathsNameTheirReason) {
  // ".", "dir/." and "dir/.." are the directory they name: the cell takes its real name.
  fs::create_directories(component("74x00") + "/sub");
  struct Given {
    const char *what;
    std::string component;
    std::string cwd;
  };
  const Given given[] = {
      {"dot", ".", component("74x00")},
      {"dir/.", component("74x00") + "/.", scratch + "/run"},
      {"dir/..", component("74x00") + "/sub/..", scratch + "/run"},
  };
  for (const Given &g : given) {
    SCOPED_TRACE(g.what);
    const std::string library = path("ref.json");
    fs::remove(library);
    // The child runs in the working directory of this process.
    const fs::path before = fs::current_path();
    fs::current_path(g.cwd);
    const ToolRun run = orvex({"import", g.component, "--library", library});
    fs::current_path(before);
    EXPECT_EQ(run.code, 0) << run.err;
    TqLibDMPI dmpi;
    ASSERT_EQ(loadLibrary(library, dmpi), "ref");
    const TqCell *cell = dmpi.findLibrary("ref")->findCell("74x00");
    ASSERT_NE(cell, nullptr) << run.err;
    EXPECT_EQ(cell->getSymbolCount(), 1);
  }

  // One form for every job: "cannot read|write <path>: <reason>", exit 2, nothing written.
  const std::string library = path("lib.json");
  ASSERT_EQ(orvex({"-q", "import", component("lm358"), "--library", library}).code, 0);
  const std::string symbolFile = component("74x00") + "/nand2.sym.json";
#if !defined(_WIN32)
  // Opening a FIFO to test it would wait for a writer that never comes.
  const std::string fifo = path("fifo.map");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
#endif
  struct Case {
    const char *what;
    std::vector<std::string> args;
    std::string message;
  };
  const Case cases[] = {
      {"a file as the component", {"import", symbolFile, "--library", path("b.json")},
       "cannot read " + symbolFile + ": not a directory"},
      {"a file as the report's component", {"report", symbolFile},
       "cannot read " + symbolFile + ": not a directory"},
      {"render into a missing directory",
       {"render", "--library", library, "--cell", "lm358", "--out", "nodir/a.svg"},
       "cannot write nodir/a.svg: no such directory"},
      {"report into a missing directory", {"report", component("lm358"), "--out", "nodir/r.txt"},
       "cannot write nodir/r.txt: no such directory"},
      {"catalog into a missing directory",
       {"catalog", examples + "/examples.catalog.json", "--out", "nodir/c.csv"},
       "cannot write nodir/c.csv: no such directory"},
      {"a library file in a missing directory",
       {"import", component("lm358"), "--library", "nodir/a.json"},
       "cannot write nodir/a.json: no such directory"},
      {"a library file that is a directory",
       {"render", "--library", scratch, "--cell", "lm358", "--out", "a.svg"},
       "cannot read " + scratch + ": is a directory"},
#if !defined(_WIN32)
      {"a FIFO as the map file",
       {"import", component("lm358"), "--map", fifo, "--library", path("b.json")},
       "cannot read " + fifo + ": not a regular file"},
#endif
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    const ToolRun run = orvex(c.args);
    EXPECT_EQ(run.code, 2);
    EXPECT_NE(run.err.find("orvex: " + c.message + "\n"), std::string::npos) << run.err;
    EXPECT_FALSE(fs::exists(scratch + "/run/nodir"));
    EXPECT_FALSE(fs::exists(path("b.json")));
    EXPECT_FALSE(fs::exists(scratch + "/run/a.svg"));
  }
  const ToolRun intoFile =
      orvex({"export", "--library", library, "--cell", "lm358", "--out", symbolFile});
  EXPECT_EQ(intoFile.code, 2);
  EXPECT_NE(intoFile.err.find("cannot write " + symbolFile + ": not a directory"),
            std::string::npos)
      << intoFile.err;
}

TEST_F(ToolRunTest, AFailedComponentLeavesTheLibraryFileAsItWas) {
  const std::string library = path("lib.json");
  fs::copy(component("74x00"), path("broken"), fs::copy_options::recursive);
  writeFile(path("broken") + "/nand2.sym.json", "[]");
  const ToolRun run = orvex({"import", component("lm358"), path("broken"), "--library", library});
  EXPECT_EQ(run.code, 1);
  EXPECT_NE(run.err.find("1 failed, library file " + library + " left as it was"),
            std::string::npos)
      << run.err;
  EXPECT_FALSE(fs::exists(library));
}

TEST_F(ToolRunTest, TheVendorHomeComesFromTheOptionTheEnvironmentOrBesideTheTool) {
  // Without MGC_HOME the stand-ins of the build are found beside the executable.
  const ToolRun bundled = orvex({"report", component("74x00")}, {{"MGC_HOME", ""}});
  EXPECT_EQ(bundled.code, 0) << bundled.err;
  EXPECT_NE(bundled.out.find("PIN"), std::string::npos);
  // A home without the library: the job runs and fails on the library's message.
  fs::create_directories(path("emptyhome") + "/lib");
  const ToolRun empty = orvex({"--mgc-home", path("emptyhome"), "report", component("74x00")});
  EXPECT_EQ(empty.code, 1);
  EXPECT_NE(empty.err.find("qlx 377: "), std::string::npos) << empty.err;
  // The version names the library file: there is no mgc_ddp9_1.dll in the default home, and
  // there is in the 9_1 home.
  const ToolRun wrongVersion = orvex({"--ddp-version", "9_1", "report", component("74x00")});
  EXPECT_EQ(wrongVersion.code, 1);
  EXPECT_NE(wrongVersion.err.find("mgc_ddp9_1.dll"), std::string::npos) << wrongVersion.err;
  const ToolRun version = orvex({"--ddp-version", "9_1", "--mgc-home", ORVEX_MGC_HOME_9_1,
                                 "report", component("74x00")});
  EXPECT_EQ(version.code, 0) << version.err;
  EXPECT_EQ(version.out, bundled.out);
}

TEST_F(ToolRunTest, TheGridScalesTheImport) {
  const std::string library = path("lib.json");
  ASSERT_EQ(orvex({"-q", "--grid", "100", "import", component("74x374"), "--library", library})
                .code,
            0);
  TqLibDMPI dmpi;
  ASSERT_EQ(loadLibrary(library, dmpi), "lib");
  const std::string text = TqLibraryFile::dump(*dmpi.findLibrary("lib")).c_str();
  // The register's body is 6 by 12 vendor units: 600 by 1200 host units at a grid of 100.
  EXPECT_NE(text.find("1200"), std::string::npos);
  const ToolRun plain = orvex({"-q", "import", component("74x374"), "--library", path("b.json")});
  ASSERT_EQ(plain.code, 0);
  EXPECT_EQ(ToolProcess::readText(path("b.json")).find("1200"), std::string::npos);
}

TEST_F(ToolRunTest, ReportGoesToTheFileOrToStandardOutput) {
  const std::string report = path("report.txt");
  const ToolRun toFile = orvex({"report", component("74x374"), "--out", report});
  ASSERT_EQ(toFile.code, 0) << toFile.err;
  EXPECT_EQ(toFile.out, "");
  const ToolRun toOut = orvex({"report", component("74x374")});
  ASSERT_EQ(toOut.code, 0) << toOut.err;
  EXPECT_EQ(toOut.out, ToolProcess::readText(report));
  EXPECT_NE(toOut.out.find("D(0:7)"), std::string::npos);
  // The cell only names the map file, which the report does not read.
  const ToolRun named = orvex({"report", component("74x374"), "--cell", "REG"});
  EXPECT_EQ(named.out, toOut.out);
}

TEST_F(ToolRunTest, CatalogIsOneCsvLinePerEntry) {
  const std::string csv = path("catalog.csv");
  const ToolRun run = orvex({"catalog", examples + "/examples.catalog.json", "--out", csv});
  ASSERT_EQ(run.code, 0) << run.err;
  const std::string text = ToolProcess::readText(csv);
  EXPECT_EQ(countLines(text, ","), 4) << text;
  EXPECT_EQ(text.substr(0, text.find('\n')),
            "74X00," + examples + "/74x00," + examples + "/74x00/74x00.map,74X00");
  EXPECT_NE(text.find("\nHDR2X20," + examples + "/hdr2x20,"), std::string::npos) << text;
  const ToolRun toOut = orvex({"-q", "catalog", examples + "/examples.catalog.json"});
  EXPECT_EQ(toOut.out, text);
  // Without $ORVEX_EXAMPLES the catalog's paths lead to the examples that come with the tool.
  const ToolRun bundled = orvex({"-q", "catalog", examples + "/examples.catalog.json"},
                                {{"ORVEX_EXAMPLES", ""}});
  EXPECT_EQ(bundled.code, 0) << bundled.err;
  EXPECT_NE(bundled.out.find(std::string(ORVEX_SOURCE_EXAMPLES) + "/lm358/lm358.map"),
            std::string::npos)
      << bundled.out;
}

// A job whose data cannot reach standard output fails with the reason, and no summary claims it
// was written.
TEST_F(ToolRunTest, AFailedWriteToStandardOutputFailsTheJob) {
#if defined(_WIN32)
  GTEST_SKIP() << "needs a full device of the test's own, made with mknod";
#else
  // A full device (1,7) of the test's own, never the machine's /dev/full.
  const std::string full = path("full");
  if (mknod(full.c_str(), S_IFCHR | 0666, makedev(1, 7)) != 0)
    GTEST_SKIP() << "mknod is not permitted here";
  const std::string unit2 = path("unit2");
  fs::copy(kToolData + "/unit2", unit2, fs::copy_options::recursive);
  ASSERT_EQ(orvex({"-q", "import", component("74x00"), "--library", path("lib.json")}).code, 0);
  ASSERT_EQ(orvex({"-q", "import", component("74x00"), "--library", path("lib.db")}).code, 0);
  struct Case {
    std::vector<std::string> args;
    int code;  // a round trip that could not finish is trouble, as for a comparison
  };
  const Case cases[] = {
      {{"report", component("74x374")}, 1},
      {{"catalog", examples + "/examples.catalog.json"}, 1},
      {{"render", "--library", path("lib.json"), "--cell", "74x00", "-o", "-"}, 1},
      {{"dump", "--library", path("lib.db")}, 1},
      {{"dump", "--library", path("lib.json")}, 1},
      {{"roundtrip", unit2}, 2},  // prints its differences
      {{"--help"}, 1},
      {{"help", "report"}, 1},
      {{"--version"}, 1},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.args.front());
    std::vector<std::string> args = {"-c", "exec \"$0\" \"$@\" >\"$FULL_DEVICE\"",
                                     ORVEX_TOOL_PATH};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const ToolRun run = ToolProcess::run("/bin/sh", args, scratch + "/run",
                                         {{"ORVEX_EXAMPLES", examples}, {"FULL_DEVICE", full}});
    EXPECT_EQ(run.code, c.code);
    // The round trip's export warns of unit2's pin groups (411) before anything is printed.
    std::string err = run.err;
    if (err.rfind("qlx 411: ", 0) == 0) err.erase(0, err.find('\n') + 1);
    EXPECT_EQ(err, "orvex: cannot write standard output: No space left on device\n");
  }
#endif
}

// A map file whose every PIN line names no port: the first 100 refusals are shown, the rest
// summed up in one line just before the job's summary.
TEST_F(ToolRunTest, ManyMessagesOfOneNumberAreSummedUpBeforeTheSummary) {
  const std::string unknown = path("unknown");
  fs::copy(kToolData + "/unit2", unknown, fs::copy_options::recursive);
  std::string map = "SYMBOL 1 0\n";
  for (int i = 0; i < 250; ++i) {
    map += " PIN \"X" + std::to_string(i) + "\" \"" + std::to_string(i) + "\"\n";
  }
  writeFile(unknown + "/unknown.map", map);
  fs::remove(unknown + "/unit2.map");
  const ToolRun run = orvex({"import", unknown, "--library", path("lib.json")});
  // The refusals themselves; the failed component's line quotes the check's first finding, which
  // says why the host refused.
  EXPECT_EQ(countLines(run.err, "tqdm 105: "), 100) << run.err;
  EXPECT_EQ(countLines(run.err, "orvex import: failed: "), 1) << run.err;
  EXPECT_NE(run.err.find("orvex import: failed: " + unknown + ": " + unknown +
                         "/unknown.map:2: error: map-unknown-port: "),
            std::string::npos)
      << run.err;
  EXPECT_NE(run.err.find("... and 150 more tqdm 105\norvex import: "), std::string::npos)
      << run.err;
  EXPECT_EQ(run.err.find("\n", run.err.rfind("orvex import: ")), run.err.size() - 1);
  EXPECT_NE(run.err.find(", 250 messages;"), std::string::npos) << run.err;
}

TEST_F(ToolRunTest, RenderDrawsEverySymbolWithItsPinsAndProperties) {
  const std::string library = path("lib.json");
  ASSERT_EQ(orvex({"-q", "import", component("74x374"), component("74x00"), "--library", library})
                .code,
            0);
  const std::string svg = path("reg.svg");
  const ToolRun run = orvex({"render", "--library", library, "--cell", "74x374", "--out", svg});
  ASSERT_EQ(run.code, 0) << run.err;
  const std::string text = ToolProcess::readText(svg);
  EXPECT_EQ(text.rfind("<?xml", 0), 0u);
  for (const char *shown : {">D&lt;0..7&gt;<", ">Q&lt;0..7&gt;<", ">CLK<", ">OE_N<", ">74X374<",
                            ">U?<", "<rect class=\"bus\"", "74x374 / sym_1 (reg8)"}) {
    EXPECT_NE(text.find(shown), std::string::npos) << shown;
  }
  // Hidden properties are not drawn.
  EXPECT_EQ(text.find(">IN<"), std::string::npos);
  // One symbol by its vendor name.
  const ToolRun one = orvex({"render", "--library", library, "--cell", "74x00", "--symbol",
                             "nand2", "--out", path("nand.svg")});
  EXPECT_EQ(one.code, 0) << one.err;
  EXPECT_NE(ToolProcess::readText(path("nand.svg")).find("(nand2)"), std::string::npos);
}

// The component docs/writing-components.md builds step by step imports and renders as it says.
TEST_F(ToolRunTest, TheGuidesComponentImportsAndRenders) {
  const std::string guide = std::string(ORVEX_TEST_DATA) + "/guide/myamp";
  const std::string library = path("guide.json");
  const ToolRun run = orvex({"import", guide, "--library", library});
  ASSERT_EQ(run.code, 0) << run.err;
  EXPECT_EQ(run.err,
            "orvex import: 1 component, 1 symbol, 4 pins, 7 graphics, 1 part, 0 messages; "
            "library \"guide\" saved to " + library + "\n");
  const std::string svg = path("myamp.svg");
  const ToolRun render = orvex({"render", "--library", library, "--cell", "myamp", "--out", svg});
  ASSERT_EQ(render.code, 0) << render.err;
  const std::string text = ToolProcess::readText(svg);
  for (const char *shown : {">IN+<", ">IN-<", ">OUT<", ">SHDN_N<", ">U?<", ">MYAMP<", "(amp)"}) {
    EXPECT_NE(text.find(shown), std::string::npos) << shown;
  }
  // The hidden vendor property is not drawn.
  EXPECT_EQ(text.find(">ACME<"), std::string::npos);
}

// Every example's picture, drawn by a real SVG renderer into a PNG of the picture's size.
TEST_F(ToolRunTest, RenderedPicturesOpenInAnSvgRenderer) {
#if defined(_WIN32)
  GTEST_SKIP() << "the renderer is a Linux program; the native build opens the same pictures in it";
#endif
  const std::string renderer = ORVEX_RSVG_CONVERT;
  if (renderer.empty()) {
    GTEST_SKIP() << "rsvg-convert was not found when the build was configured";
  }
  const std::string library = path("lib.json");
  ASSERT_EQ(orvex({"-q", "import", component("74x00"), component("lm358"), component("74x374"),
                   component("hdr2x20"), "--library", library})
                .code,
            0);
  for (const char *name : {"74x00", "lm358", "74x374", "hdr2x20"}) {
    SCOPED_TRACE(name);
    const std::string svg = path((std::string(name) + ".svg").c_str());
    const std::string png = path((std::string(name) + ".png").c_str());
    ASSERT_EQ(orvex({"render", "--library", library, "--cell", name, "--out", svg}).code, 0);
    const ToolRun drawn = ToolProcess::run(renderer, {"-f", "png", "-o", png, svg}, scratch + "/run");
    ASSERT_EQ(drawn.code, 0) << drawn.err;
    // PNG signature, then the IHDR chunk with width and height (big-endian).
    const std::string image = test_support::readFile(png);
    ASSERT_GT(image.size(), 24u);
    EXPECT_EQ(image.compare(0, 8, "\x89PNG\r\n\x1a\n"), 0);
    auto word = [&image](std::size_t at) {
      std::uint32_t value = 0;
      for (std::size_t i = at; i < at + 4; ++i) value = (value << 8) | static_cast<unsigned char>(image[i]);
      return value;
    };
    EXPECT_GT(word(16), 50u);
    EXPECT_GT(word(20), 50u);
  }
}

TEST_F(ToolRunTest, ExportWritesTheComponentUnderTheCellsDirectory) {
  const std::string library = path("lib.json");
  ASSERT_EQ(orvex({"-q", "import", component("74x00"), "--library", library}).code, 0);
  const ToolRun run = orvex({"export", "--library", library, "--cell", "74x00", "--out", path("out")});
  ASSERT_EQ(run.code, 0) << run.err;
  EXPECT_TRUE(fs::is_regular_file(path("out") + "/74x00/nand2.sym.json"));
  EXPECT_TRUE(fs::is_regular_file(path("out") + "/74x00/74x00.map"));
  // A part the cell lacks is refused before anything is written.
  const ToolRun part = orvex({"export", "--library", library, "--cell", "74x00", "--part", "P",
                              "--out", path("out2")});
  EXPECT_EQ(part.code, 2);
  EXPECT_NE(part.err.find("no electrical part \"P\""), std::string::npos) << part.err;
  EXPECT_FALSE(fs::exists(path("out2")));
}

// tests/data/tools/unit2: one buffer symbol whose map file starts at SYMBOL 2, has POWER and NC
// lines and pin groups that are no numbers. The export writes a pin group as the number its text
// begins with (warning 411), so the second import has "1" where the first has "1x": a difference
// the round trip does not leave out. With whole numbers for groups the component comes back
// whole, its POWER and NC lines too, though no function 1 collects them.
TEST_F(ToolRunTest, ARoundTripThatLosesSomethingExitsWithOneAndPrintsTheDifferences) {
  const std::string unit2 = path("unit2");
  fs::copy(kToolData + "/unit2", unit2, fs::copy_options::recursive);
  const std::string map = ToolProcess::readText(unit2 + "/unit2.map");
  ASSERT_EQ(map.rfind("SYMBOL 2 0\n", 0), 0u) << map;
  ASSERT_EQ(countLines(map, "POWER "), 2);
  ASSERT_EQ(countLines(map, "NC NC "), 1);
  const std::string numbered = path("numbered");
  fs::copy(unit2, numbered, fs::copy_options::recursive);
  std::string wholeGroups = map;
  wholeGroups.replace(wholeGroups.find(" 1x\n"), 4, " 1\n");
  wholeGroups.replace(wholeGroups.find(" 2y\n"), 4, " 2\n");
  writeFile(numbered + "/unit2.map", wholeGroups);

  struct Case {
    const char *what;
    std::vector<std::string> args;
    int code;
    std::string out;
    std::string summary;  // the last line of standard error; none when empty
  };
  const std::string lost =
      "/parts/unit2/port_maps/A=1/properties/PIN_GROUP/value: \"1x\" -> \"1\"\n"
      "/parts/unit2/port_maps/Y=2/properties/PIN_GROUP/value: \"2y\" -> \"2\"\n";
  const std::string counts = "orvex roundtrip: cell \"unit2\": 1 symbol, 2 pins, 1 graphic, 1 part, ";
  const Case cases[] = {
      {"groups that are no numbers", {"roundtrip", unit2}, 1, lost,
       counts + "1 message; 2 differences\n"},
      // Quiet leaves out the summary, not the differences or the exit code.
      {"quiet", {"-q", "roundtrip", unit2}, 1, lost, ""},
      {"whole numbers", {"roundtrip", numbered, "--cell", "unit2"}, 0, "",
       counts + "0 messages; nothing differs\n"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    const ToolRun run = orvex(c.args);
    EXPECT_EQ(run.code, c.code);
    EXPECT_EQ(run.out, c.out);
    if (c.summary.empty()) {
      EXPECT_EQ(run.err.find("orvex roundtrip:"), std::string::npos) << run.err;
    } else {
      ASSERT_GE(run.err.size(), c.summary.size()) << run.err;
      EXPECT_EQ(run.err.substr(run.err.size() - c.summary.size()), c.summary) << run.err;
    }
  }

  // The exported map file: the function as numbered, the groups as numbers, every POWER and NC
  // line kept.
  const std::string kept = path("kept");
  ASSERT_EQ(orvex({"-q", "roundtrip", unit2, "--keep", kept}).code, 1);
  const std::string exportedMap = ToolProcess::readText(kept + "/unit2/unit2.map");
  EXPECT_EQ(countLines(exportedMap, "SYMBOL 2 0"), 1) << exportedMap;
  EXPECT_EQ(countLines(exportedMap, " PIN \"A\" \"1\" 1"), 1) << exportedMap;
  EXPECT_EQ(countLines(exportedMap, " PIN \"Y\" \"2\" 2"), 1) << exportedMap;
  EXPECT_EQ(countLines(exportedMap, "POWER"), 2) << exportedMap;
  EXPECT_EQ(countLines(exportedMap, "NC NC"), 1) << exportedMap;
}

// --keep DIR makes DIR (parents too) and leaves there what the export wrote: the same files as
// "orvex export" of the imported cell. Without it the temporary directory goes away.
TEST_F(ToolRunTest, ARoundTripKeepsTheExportedComponentUnderTheKeepDirectory) {
  const std::string temporary = path("tmp");
  fs::create_directories(temporary);
  const std::map<std::string, std::string> env = {
      {"TMPDIR", temporary}, {"TMP", temporary}, {"TEMP", temporary}};
  const auto entries = [](const std::string &dir) {
    std::vector<std::string> names;
    for (const auto &entry : fs::directory_iterator(dir)) {
      names.push_back(entry.path().filename().generic_string());
    }
    std::sort(names.begin(), names.end());
    return names;
  };

  const std::string keep = path("kept/deeper");
  const ToolRun run = orvex({"roundtrip", component("74x00"), "--keep", keep}, env);
  ASSERT_EQ(run.code, 0) << run.out << run.err;
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err,
            "orvex roundtrip: cell \"74x00\": 1 symbol, 3 pins, 8 graphics, 1 part, 0 messages; "
            "nothing differs; exported component kept in " + keep + "/74x00\n");
  ASSERT_TRUE(fs::is_directory(keep));
  EXPECT_EQ(entries(keep), (std::vector<std::string>{"74x00"}));
  EXPECT_EQ(entries(keep + "/74x00"), (std::vector<std::string>{"74x00.map", "nand2.sym.json"}));

  const std::string library = path("lib.json");
  ASSERT_EQ(orvex({"-q", "import", component("74x00"), "--library", library}).code, 0);
  ASSERT_EQ(orvex({"-q", "export", "--library", library, "--cell", "74x00", "--out", path("out")})
                .code,
            0);
  for (const char *file : {"74x00.map", "nand2.sym.json"}) {
    SCOPED_TRACE(file);
    const std::string exported = test_support::readFile(path("out") + "/74x00/" + file);
    EXPECT_FALSE(exported.empty());
    EXPECT_EQ(test_support::readFile(keep + "/74x00/" + file), exported);
  }

  // The kept component is a component like any: it comes back from a round trip of its own.
  const ToolRun again = orvex({"-q", "roundtrip", keep + "/74x00"}, env);
  EXPECT_EQ(again.code, 0) << again.out << again.err;
  EXPECT_EQ(again.out, "");

#if !defined(_WIN32)
  // The temporary directory of a Windows process need not follow these variables (under Wine
  // it comes from Wine's own settings); on POSIX the round trips above, kept or not, leave
  // nothing in the one given.
  EXPECT_TRUE(entries(temporary).empty());
  const ToolRun unkept = orvex({"-q", "roundtrip", component("74x00")}, env);
  EXPECT_EQ(unkept.code, 0) << unkept.err;
  EXPECT_TRUE(entries(temporary).empty());
#endif
}

}  // namespace

// One symbol that goes through every translation rule the vendor comparison leaves out: two units
// per grid step, dots drawn as squares, a line, a circle with line attributes, a polyline with an
// aux word, a top-row text, a hidden word other than 1, a font and flags, a registration, bus
// brackets, a pin type in lower case and one overridden, handles that are not P1.., and a map
// file with a comment, lower-case keywords, mixed quoting, an unnumbered third field and NC in
// lower case. All its values lie on the raster of a grid of 100.
const char *const kRuleSymbol = R"({"format": "ddp-symbol", "version": 1,
 "coord": {"text": "inch", "value": 0.0, "units_per_grid": 2.0},
 "dot_setup": {"style": 0, "radius": 0.5, "dots_on_rips": 0},
 "registration": {"name": "7[7]", "flag": 0},
 "properties": [{"name": "REF", "value": "U?", "hidden": 7, "code": 3, "fixed": 1,
                 "height": 1.0, "at": [0, 8], "font": "mono"}],
 "items": [
  {"graphics": {"elements": [
    {"kind": "line", "from": [0, 0], "to": [0, 6], "width": 1},
    {"kind": "dot", "at": [2, 2]},
    {"kind": "circle", "center": [4, 4], "radius": 1, "width": 3, "attr1": 1},
    {"kind": "polyline", "points": [[0, 0], [2, 0], [2, 2]], "aux": 5},
    {"kind": "text", "text": "&", "justification": 0, "height": 1.0, "at": [1, 3], "font": "mono"}]}},
  {"pin": {"handle": "X7", "at": [-2, 2], "properties": [
    {"name": "PIN", "value": "D[0:3]", "height": 1.0, "at": [-1, 2]},
    {"name": "PINTYPE", "value": "in", "hidden": 1}]}},
  {"pin": {"handle": "X8", "at": [-2, 4], "properties": [
    {"name": "PIN", "value": "EN", "height": 1.0, "at": [-1, 4]},
    {"name": "PINTYPE", "value": "IN", "hidden": 1},
    {"name": "KTR_MENTOR_SYM_PORT_TYPE", "value": "OUTPUT", "hidden": 1}]}}PIN_WITHOUT_NAME]})";
const char *const kRuleMap =
    "# the gate\nsymbol 1\n PIN \"D[0:3]\" 1\n pin EN \"2\"\npower \"VCC\" \"3\"\nNC nc 4\n";

TEST_F(ToolRunTest, AVendorRoundTripPrintsOnlyWhatTheTranslationRulesDoNotExplain) {
  const auto makeGate = [this](const std::string &dir, const std::string &extraPin) {
    fs::create_directories(dir);
    std::string symbol = kRuleSymbol;
    symbol.replace(symbol.find("PIN_WITHOUT_NAME"), std::string("PIN_WITHOUT_NAME").size(),
                   extraPin);
    writeFile(dir + "/gate.sym.json", symbol);
    writeFile(dir + "/gate.map", kRuleMap);
  };
  const std::string gate = path("rules/gate");
  makeGate(gate, "");
  // The import drops a pin without a PIN property: the pin is lost, by its handle.
  const std::string unnamed = path("unnamed/gate");
  makeGate(unnamed, R"(,
  {"pin": {"handle": "X9", "at": [-2, 0], "properties": [{"name": "PINTYPE", "value": "IN"}]}})");
  // The same map with CR LF line ends, which the import reads alike.
  const std::string crlf = path("crlf/gate");
  makeGate(crlf, "");
  std::string crlfMap = kRuleMap;
  for (std::size_t at = crlfMap.find('\n'); at != std::string::npos; at = crlfMap.find('\n', at + 2))
    crlfMap.insert(at, "\r");
  writeFile(crlf + "/gate.map", crlfMap);

  struct Case {
    const char *what;
    std::vector<std::string> args;
    int code;
    std::string out;
    std::string summary;  // the end of standard error
  };
  const Case cases[] = {
      {"the rules, on the raster", {"--grid", "100", "roundtrip", gate, "--vendor"}, 0, "",
       "1 part, 0 messages; vendor side: nothing differs\n"},
      {"a lost pin", {"--grid", "100", "roundtrip", unnamed, "--vendor"}, 1,
       "/symbols/gate/pins/X9: only in the first\n", "vendor side: 1 difference\n"},
      {"an example on the raster", {"--grid", "100", "roundtrip", component("74x00"), "--vendor"},
       0, "", "orvex roundtrip: cell \"74x00\": 1 symbol, 3 pins, 8 graphics, 1 part, "
              "0 messages; vendor side: nothing differs\n"},
      // POWER and NC lines of a part whose functions start at 2 come back; pin groups that are
      // no numbers are compared as the numbers the export writes.
      {"map lines without a function 1",
       {"--grid", "100", "roundtrip", kToolData + "/unit2", "--vendor"}, 0, "",
       "vendor side: nothing differs\n"},
      // Vendor spellings of one host name (~RD and _RD, A:B and A..B, X_STAR_Y and X*Y, CS_N and
      // _CS, D[0] and D(0), ~VPP and _VPP), a bare SYMBOL going on in its function, a SYMBOL
      // with no PIN line, which makes no function, and what the import does not read or keeps
      // as the export writes it (a SYMBOL line's second number, pin groups that are no numbers,
      // fields past the last read, PINSET, PASSIVE as BIDIR).
      {"spellings the host holds alike", {"roundtrip", kToolData + "/spellings", "--vendor"}, 0,
       "", "vendor side: nothing differs\n"},
      {"lines that end in CR LF", {"--grid", "100", "roundtrip", crlf, "--vendor"}, 0, "",
       "vendor side: nothing differs\n"},
      // A misspelt keyword: the import leaves the supply line out.
      {"a line the import does not read",
       {"--grid", "100", "roundtrip", kToolData + "/misspelt", "--vendor"}, 1,
       "/map/not read by the import: POWR \"GND\" \"4\": only in the first\n",
       "vendor side: 1 difference\n"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    const ToolRun run = orvex(c.args);
    EXPECT_EQ(run.code, c.code) << run.out << run.err;
    EXPECT_EQ(run.out, c.out);
    ASSERT_GE(run.err.size(), c.summary.size()) << run.err;
    EXPECT_EQ(run.err.substr(run.err.size() - c.summary.size()), c.summary) << run.err;
  }

  // At the host's grid of 25 a value off its raster comes back rounded to a host unit, and
  // that is shown; what the rules explain still is not.
  const ToolRun rounded = orvex({"roundtrip", component("74x00"), "--vendor"});
  EXPECT_EQ(rounded.code, 1);
  EXPECT_NE(rounded.out.find("/symbols/nand2/pins/A/properties/PIN/height: 0.5 -> 0.52\n"),
            std::string::npos)
      << rounded.out;
  for (const char *explained : {"PINTYPE", "PORT_TYPE", "font", "registration", "handle", "coord",
                                "/graphics/line", "/width", "origin", "/map"}) {
    EXPECT_EQ(rounded.out.find(explained), std::string::npos) << explained;
  }
}

TEST_F(ToolRunTest, ABareCallAndHelpShowTheUsage) {
  // A bare call is a mistake: the usage on standard error, exit 2; asked for, on standard output.
  const ToolRun bare = orvex({});
  EXPECT_EQ(bare.code, 2);
  EXPECT_EQ(bare.out, "");
  const ToolRun help = orvex({"help"});
  EXPECT_EQ(help.code, 0);
  EXPECT_EQ(help.err, "");
  EXPECT_EQ(help.out, bare.err);
  for (const char *word : {"import", "roundtrip", "--grid", "--verbose", "-V,--version",
                           "Exit codes", "2  bad usage", "MGC_HOME", "ORVEX_EXAMPLES",
                           "orvex import examples/74x00", "docs/cli.md"}) {
    EXPECT_NE(help.out.find(word), std::string::npos) << word;
  }
  EXPECT_NE(orvex({"--help"}).out.find("1  the job ran and failed"), std::string::npos);

  const ToolRun job = orvex({"help", "import"});
  EXPECT_EQ(job.code, 0);
  for (const char *word : {"--library", "--map", "Exit codes", "--mgc-home", "docs/cli.md"}) {
    EXPECT_NE(job.out.find(word), std::string::npos) << word;
  }
  EXPECT_EQ(job.out.find("Subcommands:"), std::string::npos) << job.out;
  const ToolRun unknown = orvex({"help", "frobnicate"});
  EXPECT_EQ(unknown.code, 2);
  EXPECT_EQ(unknown.err, "orvex: unknown job \"frobnicate\" (see orvex help)\n");
}

TEST_F(ToolRunTest, HelpSpeaksOfJobsAndShowsEachJobItsOwn) {
  const ToolRun helpOfHelp = orvex({"help", "help"});
  EXPECT_EQ(helpOfHelp.code, 0) << helpOfHelp.err;
  EXPECT_NE(helpOfHelp.out.find("Usage: orvex help"), std::string::npos) << helpOfHelp.out;

  struct Case {
    std::vector<std::string> args;
    std::string err;
  };
  const Case mistyped[] = {
      {{"imprt", "x"}, "orvex: unknown job \"imprt\"; did you mean import?\n"},
      {{"--quiet", "roundtrp", "x"}, "orvex: unknown job \"roundtrp\"; did you mean roundtrip?\n"},
      {{"frobnicate"}, "orvex: unknown job \"frobnicate\" (see orvex --help)\n"},
      {{"help", "rendr"}, "orvex: unknown job \"rendr\"; did you mean render?\n"},
  };
  for (const Case &c : mistyped) {
    SCOPED_TRACE(c.args[0]);
    const ToolRun run = orvex(c.args);
    EXPECT_EQ(run.code, 2);
    EXPECT_EQ(run.err, c.err);
  }

  // Each job's help: its options in plain words, and its own exit codes.
  const std::string mainHelp = orvex({"help"}).out;
  EXPECT_NE(mainHelp.find("Jobs:"), std::string::npos) << mainHelp;
  for (const char *job : {"import", "export", "report", "catalog", "render", "roundtrip", "list",
                          "info", "check", "help"}) {
    SCOPED_TRACE(job);
    const ToolRun run = orvex({"help", job});
    EXPECT_EQ(run.code, 0) << run.err;
    EXPECT_NE(mainHelp.find(std::string("  ") + job + " "), std::string::npos);
    for (const char *libraryWords : {"Excludes", "Needs:", "REQUIRED", ":INT", "ubcommand",
                                     "Positionals", "[1 - "}) {
      EXPECT_EQ(run.out.find(libraryWords), std::string::npos) << libraryWords << "\n" << run.out;
    }
    const std::string name = job;
    EXPECT_EQ(run.out.find("something differs") != std::string::npos, name == "roundtrip");
    EXPECT_EQ(run.out.find("a component has an error") != std::string::npos, name == "check");
    EXPECT_EQ(run.out.find("roundtrip:"), std::string::npos) << run.out;
  }
  const std::string exportHelp = orvex({"help", "export"}).out;
  EXPECT_NE(exportHelp.find("--library FILE (required)"), std::string::npos) << exportHelp;
  EXPECT_NE(exportHelp.find("cell to export; not with --all"), std::string::npos) << exportHelp;
}

TEST_F(ToolRunTest, VersionNamesTheVersionAndTheSourceRevision) {
  for (const char *flag : {"-V", "--version"}) {
    SCOPED_TRACE(flag);
    const ToolRun run = orvex({flag});
    EXPECT_EQ(run.code, 0);
    // "orvex 1.2.3 (revision REV)": REV a revision, or "unknown" outside a git checkout.
    const std::size_t open = run.out.find(" (revision ");
    ASSERT_NE(open, std::string::npos) << run.out;
    EXPECT_EQ(run.out.rfind("orvex ", 0), 0u) << run.out;
    EXPECT_GT(open, std::string("orvex ").size()) << run.out;
    const std::string revision = run.out.substr(open + std::string(" (revision ").size());
    ASSERT_GT(revision.size(), std::string(")\n").size()) << run.out;
    EXPECT_EQ(revision.substr(revision.size() - 2), ")\n");
    EXPECT_EQ(revision.find_first_of(" ()"), revision.size() - 2) << run.out;
  }
}

TEST_F(ToolRunTest, DashOutWritesTheOneFileToStandardOutput) {
  const std::string library = path("lib.json");
  ASSERT_EQ(orvex({"-q", "import", component("74x00"), "--library", library}).code, 0);
  const std::string catalog = examples + "/examples.catalog.json";
  struct Case {
    std::vector<std::string> toFile;  // -o FILE is appended
    const char *summary;
  };
  const Case cases[] = {
      {{"report", component("74x00")}, "report written to standard output"},
      {{"catalog", catalog}, "written to standard output"},
      {{"render", "--library", library, "--cell", "74x00"}, "drawn to standard output"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.toFile.front());
    std::vector<std::string> args = c.toFile;
    args.insert(args.end(), {"-o", path("file.out")});
    ASSERT_EQ(orvex(args).code, 0);
    args.back() = "-";
    const ToolRun run = orvex(args);
    EXPECT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(run.out, ToolProcess::readText(path("file.out")));
    EXPECT_FALSE(run.out.empty());
    EXPECT_NE(run.err.find(c.summary), std::string::npos) << run.err;
    EXPECT_FALSE(fs::exists(scratch + "/run/-"));
  }
  // A component is a directory: not written to standard output, nor to a directory named "-".
  const ToolRun exported = orvex({"export", "--library", library, "--cell", "74x00", "-o", "-"});
  EXPECT_EQ(exported.code, 2);
  EXPECT_NE(exported.err.find("not standard output"), std::string::npos) << exported.err;
  EXPECT_FALSE(fs::exists(scratch + "/run/-"));
}

TEST_F(ToolRunTest, ARoundTripExitsAsAComparison) {
  const std::string unit2 = path("unit2");
  fs::copy(kToolData + "/unit2", unit2, fs::copy_options::recursive);
  fs::copy(component("74x00"), path("broken"), fs::copy_options::recursive);
  writeFile(path("broken") + "/nand2.sym.json", "{ \"format\": \"ddp-symbol\", ");
  struct Case {
    const char *what;
    std::vector<std::string> args;
    int code;
  };
  const Case cases[] = {
      {"nothing differs", {"roundtrip", component("74x00")}, 0},
      {"something differs", {"roundtrip", unit2}, 1},
      {"vendor side differs", {"roundtrip", unit2, "--vendor"}, 1},
      {"usage", {"roundtrip"}, 2},
      {"missing component", {"roundtrip", path("nowhere")}, 2},
      {"unreadable symbol file", {"roundtrip", path("broken")}, 2},
      {"unreadable symbol file, vendor side", {"roundtrip", path("broken"), "--vendor"}, 2},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    const ToolRun run = orvex(c.args);
    EXPECT_EQ(run.code, c.code) << run.err;
    if (c.code == 2) {
      EXPECT_EQ(run.out, "");
    }
  }
}

TEST_F(ToolRunTest, AMistypedOptionIsNamedWithTheNearestKnownOne) {
  struct Case {
    std::vector<std::string> args;
    std::string err;
  };
  const Case cases[] = {
      // --library is required: the typo is the cause, not the missing option.
      {{"import", "x", "--libary", "lib.json"},
       "orvex: unknown option --libary; did you mean --library?\n"},
      {{"import", "x", "--library=lib.json", "--no-wiat"},
       "orvex: unknown option --no-wiat; did you mean --no-wait?\n"},
      {{"report", "x", "--otu=r.txt"}, "orvex: unknown option --otu; did you mean --out?\n"},
      // A global option, mistyped after the job.
      {{"report", "x", "--mgc-hmoe", "h"},
       "orvex: unknown option --mgc-hmoe; did you mean --mgc-home?\n"},
      // Too far from every option of the job: no guess.
      {{"report", "x", "--library", "lib.json"},
       "orvex: unknown option --library (see orvex report --help)\n"},
      {{"--grid", "0", "report", "x"},
       "orvex: --grid: the grid size is a whole number from 1 to 2147483647, not 0 "
       "(see orvex report --help)\n"},
      {{"report", "x", "--grid", "2147483648"},
       "orvex: --grid: the grid size is a whole number from 1 to 2147483647, not 2147483648 "
       "(see orvex report --help)\n"},
      // A number option given no number says what the number is.
      {{"import", "x", "--library", "l.json", "--jobs", "abc"},
       "orvex: --jobs: the number of worker processes is a whole number from 1 to 256, not abc "
       "(see orvex import --help)\n"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.args[2]);
    const ToolRun run = orvex(c.args);
    EXPECT_EQ(run.code, 2);
    EXPECT_EQ(run.err, c.err);
    EXPECT_EQ(run.out, "");
  }
}

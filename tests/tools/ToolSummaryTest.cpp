// What the tool says at the end of a run and of a symbol: the summary lines' counts and the
// places they name, a symbol's follow-on errors summed up, and the report file's mode.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "ToolProcess.h"

#if !defined(_WIN32)
#include <sys/stat.h>
#endif

namespace fs = std::filesystem;

namespace {

const std::string kExamples = std::string(ORVEX_TEST_DATA) + "/../../examples";
const std::string kToolData = std::string(ORVEX_TEST_DATA) + "/tools";

// Lines that start with the fragment.
int countOf(const std::string &text, const std::string &fragment) {
  const std::string lines = "\n" + text;
  const std::string start = "\n" + fragment;
  int count = 0;
  for (std::size_t at = lines.find(start); at != std::string::npos;
       at = lines.find(start, at + start.size())) {
    ++count;
  }
  return count;
}

class ToolSummaryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto *info = ::testing::UnitTest::GetInstance()->current_test_info();
    scratch =
        (fs::path(ORVEX_BUILD_DIR) / "scratch" / "tools-summary" / info->name()).generic_string();
    std::error_code ignored;
    fs::remove_all(scratch, ignored);
    fs::create_directories(scratch + "/run");
  }

  ToolRun orvex(const std::vector<std::string> &args) const {
    return ToolProcess::run(ORVEX_TOOL_PATH, args, scratch + "/run");
  }
  std::string path(const std::string &name) const { return scratch + "/" + name; }

  std::string scratch;
};

// A symbol file that cannot be opened makes every later call on that symbol fail: the first
// failure is shown with one line for the rest, and --verbose shows each.
TEST_F(ToolSummaryTest, ASymbolsFollowOnErrorsAreSummedUpUnlessVerbose) {
  const std::string component = kToolData + "/followon";
  const ToolRun quiet = orvex({"import", component, "--library", path("a.json")});
  EXPECT_EQ(quiet.code, 1) << quiet.err;
  EXPECT_EQ(countOf(quiet.err, "qlx 376: "), 1) << quiet.err;
  EXPECT_NE(quiet.err.find("from ddp__open_symbol :: ddp__open_symbol: malformed symbol file"),
            std::string::npos)
      << quiet.err;
  EXPECT_NE(quiet.err.find("failed calls on symbol broken after this one (--verbose shows them)\n"),
            std::string::npos)
      << quiet.err;

  const ToolRun verbose = orvex({"--verbose", "import", component, "--library", path("a.json")});
  EXPECT_EQ(verbose.code, 1);
  EXPECT_GT(countOf(verbose.err, "qlx 376: "), 1) << verbose.err;
  EXPECT_EQ(verbose.err.find("--verbose shows them"), std::string::npos) << verbose.err;
  EXPECT_EQ(countOf(verbose.err, "qlx 376: ") - 1,
            std::stoi(quiet.err.substr(quiet.err.find("... and ") + 8)))
      << "the sum-up counts what --verbose shows";
}

// The same cell imported twice holds what the last import made: its symbols count once.
TEST_F(ToolSummaryTest, ACellImportedTwiceCountsOnce) {
  const std::string component = kExamples + "/74x00";
  const ToolRun run = orvex({"import", component, component, "--library", path("a.json")});
  EXPECT_EQ(run.code, 0) << run.err;
  EXPECT_NE(run.err.find("orvex import: 2 components into 1 cell, 1 symbol, "), std::string::npos)
      << run.err;
}

// The export names the directory it wrote and counts the symbol files written, not the cell's
// symbols it leaves out (a symbol of fixed size is no vendor symbol).
TEST_F(ToolSummaryTest, TheExportCountsTheSymbolFilesItWrote) {
  ASSERT_EQ(orvex({"-q", "import", kToolData + "/fixedsize", "--library", path("a.json")}).code, 0);
  const ToolRun run =
      orvex({"export", "--library", path("a.json"), "--cell", "fixedsize", "-o", path("out")});
  EXPECT_EQ(run.code, 0) << run.err;
  EXPECT_NE(run.err.find("cell \"fixedsize\": 1 symbol file of 2 symbols, "), std::string::npos)
      << run.err;
  EXPECT_NE(run.err.find("; component written to " + path("out") + "/fixedsize, map file " +
                         path("out") + "/fixedsize/fixedsize.map\n"),
            std::string::npos)
      << run.err;
  EXPECT_TRUE(fs::exists(path("out/fixedsize/amp.sym.json")));
  EXPECT_FALSE(fs::exists(path("out/fixedsize/frame.sym.json")));
}

#if !defined(_WIN32)
// A report at a path the user chose is made as the umask says, like any file of the user's.
TEST_F(ToolSummaryTest, AReportAtAChosenPathFollowsTheUmask) {
  for (const mode_t mask : {mode_t{022}, mode_t{027}}) {
    const mode_t earlier = umask(mask);
    const std::string report = path("report-" + std::to_string(mask) + ".txt");
    const ToolRun run = orvex({"report", kExamples + "/74x00", "-o", report});
    umask(earlier);
    ASSERT_EQ(run.code, 0) << run.err;
    struct stat info {};
    ASSERT_EQ(stat(report.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0666 & ~mask) << report;
  }
}
#endif

}  // namespace

// What the tool says at the end of a run and of a symbol: the summary lines' counts and the
// places they name, a symbol's follow-on errors summed up, and the report file's mode.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "ToolTest.h"

#if !defined(_WIN32)
#include <sys/stat.h>
#endif

namespace fs = std::filesystem;

namespace {

const std::string kExamples = std::string(ORVEX_TEST_DATA) + "/../../examples";
const std::string kToolData = std::string(ORVEX_TEST_DATA) + "/tools";
const std::string kCheckData = std::string(ORVEX_TEST_DATA) + "/check";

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

class ToolSummaryTest : public ToolTest {
 protected:
  ToolSummaryTest() : ToolTest("tools-summary") {}
};

// A symbol file that cannot be opened makes every later call on that symbol fail: the first
// failure is shown with one line for the rest, and --verbose shows each; import, report and info
// alike.
TEST_F(ToolSummaryTest, ASymbolsFollowOnErrorsAreSummedUpUnlessVerbose) {
  const std::string component = kToolData + "/followon";
  const std::vector<std::vector<std::string>> jobs = {
      {"import", component, "--library", path("a.json")},
      {"report", component},
      {"info", component},
  };
  for (const std::vector<std::string> &job : jobs) {
    SCOPED_TRACE(job.front());
    const ToolRun quiet = orvex(job);
    EXPECT_EQ(quiet.code, 1) << quiet.err;
    EXPECT_EQ(countOf(quiet.err, "qlx 376: "), 1) << quiet.err;
    EXPECT_NE(quiet.err.find("from ddp__open_symbol :: ddp__open_symbol: malformed symbol file"),
              std::string::npos)
        << quiet.err;
    EXPECT_NE(
        quiet.err.find("failed calls on symbol broken after this one (--verbose shows them)\n"),
        std::string::npos)
        << quiet.err;

    std::vector<std::string> verboseJob = job;
    verboseJob.insert(verboseJob.begin(), "--verbose");
    const ToolRun verbose = orvex(verboseJob);
    EXPECT_EQ(verbose.code, 1);
    EXPECT_GT(countOf(verbose.err, "qlx 376: "), 1) << verbose.err;
    EXPECT_EQ(verbose.err.find("--verbose shows them"), std::string::npos) << verbose.err;
    const std::size_t sumUp = quiet.err.find("... and ");
    ASSERT_NE(sumUp, std::string::npos) << quiet.err;
    EXPECT_EQ(countOf(verbose.err, "qlx 376: ") - 1, std::stoi(quiet.err.substr(sumUp + 8)))
        << "the sum-up counts what --verbose shows";
  }
}

// A failed component's reason is its first error, as the check names it: not a warning before
// it, not the host's refusal the check explains, and not silence when the symbol library does not
// start. The check's findings come before the host's refusals they explain.
TEST_F(ToolSummaryTest, AFailedComponentsReasonIsItsFirstError) {
  struct Case {
    std::string component;
    std::string home;    // --mgc-home, or empty for the run's own
    std::string reason;  // the start of the reason, after "COMPONENT: "
  };
  const std::string warned = kToolData + "/warnthenfail";
  const std::string unknownPort = kCheckData + "/unknownport";
  const std::string clean = kCheckData + "/clean";
  const Case cases[] = {
      // A symbol without a grid step (a warning) before one that cannot be read.
      {warned, "", warned + "/broken.sym.json: error: unreadable-symbol: ddp__open_symbol: "},
      {unknownPort, "", unknownPort + "/unknownport.map:4: error: map-unknown-port: "},
      {clean, ORVEX_MGC_HOME_INIT_FAILS, clean + ": error: symbol-library-unavailable: "},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.component);
    std::vector<std::string> args;
    if (!c.home.empty()) args = {"--mgc-home", c.home};
    const std::vector<std::string> job = {"import",       c.component, "--library",
                                          path("a.json"), "--format",  "json"};
    args.insert(args.end(), job.begin(), job.end());
    const ToolRun run = orvex(args);
    EXPECT_EQ(run.code, 1) << run.err;
    EXPECT_NE(run.err.find("orvex import: failed: " + c.component + ": " + c.reason),
              std::string::npos)
        << run.err;
    const nlohmann::json records = nlohmann::json::parse(run.out)["records"];
    ASSERT_EQ(records.size(), 1u) << run.out;
    EXPECT_EQ(records[0]["reason"].get<std::string>().rfind(c.reason, 0), 0u) << run.out;
    // Every finding stands before the first message of the system or the host.
    const std::string shown = run.err.substr(0, run.err.find("orvex import: failed: "));
    const std::size_t firstMessage = std::min(shown.find("\nqlx "), shown.find("\ntqdm "));
    ASSERT_NE(firstMessage, std::string::npos) << run.err;
    EXPECT_EQ(shown.find(": error: ", firstMessage), std::string::npos) << run.err;
    EXPECT_EQ(shown.find(": warning: ", firstMessage), std::string::npos) << run.err;
  }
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

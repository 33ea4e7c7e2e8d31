// What the orvex executable says when it cannot do its job: the reason a catalog was not read, the
// loader's reason for a vendor library it cannot load, and a vendor home that is not there.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "ToolTest.h"

namespace fs = std::filesystem;

namespace {

const std::string kExamples = std::string(ORVEX_TEST_DATA) + "/../../examples";

using test_support::writeFile;

class ToolMessagesTest : public ToolTest {
 protected:
  ToolMessagesTest() : ToolTest("tool-messages") {}

  // The override hides the base class's SetUp, so it has to call it itself, and does so before
  // choosing the examples.
  void SetUp() override {
    ToolTest::SetUp();
    useBundledExamples();
  }

  // A vendor home holding a copy of the build's libraries but for one, missing or not a library.
  std::string homeWithout(const std::string &name, const char *content) const {
    // A fresh directory for each call, home-1, home-2 and so on, so a library copied for one case
    // cannot turn up in the next.
    const std::string home = path("home-" + std::to_string(++homes));
    fs::create_directories(home + "/lib");
    for (const char *library : {"mgc_ddp8_9.dll", "cfpi.dll"}) {
      if (name != library) {
        fs::copy_file(std::string(ORVEX_MGC_HOME) + "/lib/" + library, home + "/lib/" + library);
      }
    }
    // A null content leaves the library missing; otherwise the text is written under the library's
    // name, so the file exists but cannot be loaded.
    if (content != nullptr) writeFile(home + "/lib/" + name, content);
    return home;
  }

  // Mutable because homeWithout is const yet must count its calls. Each test gets its own fixture
  // object, so the count starts again at 0.
  mutable int homes = 0;
};

TEST_F(ToolMessagesTest, AFailedCatalogNamesTheEntryTheVariableOrTheLineBeforeTheSummary) {
  const std::string header = "{ \"format\": \"cfpi-catalog\", \"version\": 1,\n  \"entries\": [\n";
  // Comes first in each catalog, so the faulty entry is the second, and the expected "entry 2"
  // also pins that entries are counted from 1.
  const std::string good =
      "    { \"key\": \"74X00\", \"properties\": [\n"
      "      { \"name\": \"mgc_component_path\", \"values\": [\"$ORVEX_EXAMPLES/74x00\"] } ] }";
  struct Case {
    const char *what;
    std::string text;
    std::string reason;  // after "orvex catalog: FILE"
  };
  const Case cases[] = {
      {"an unset variable",
       header + good + ",\n    { \"key\": \"LM358\", \"properties\": [\n"
                       "      { \"name\": \"mgc_map_path\", \"values\": "
                       "[\"$ORVEX_MESSAGES_UNSET/lm358.map\"] } ] } ] }\n",
       ": entry \"LM358\" (entry 2): property \"mgc_map_path\": the variable "
       "$ORVEX_MESSAGES_UNSET is not set (in \"$ORVEX_MESSAGES_UNSET/lm358.map\")"},
      {"an entry without a key",
       header + good + ",\n    { \"properties\": [] } ] }\n",
       ": entry 2: field \"key\": missing; every entry needs a key"},
      {"a malformed line",
       header + good + ",\n    { \"key\": \"LM358\" \"properties\": [] } ] }\n",
       ":5:22: malformed JSON: syntax error while parsing object - unexpected string literal; "
       "expected '}'"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    const std::string file = path("c.catalog.json");
    writeFile(file, c.text);
    const ToolRun run =
        orvex({"catalog", file, "--out", path("c.csv")}, {{"ORVEX_MESSAGES_UNSET", ""}});
    EXPECT_EQ(run.code, 1);
    EXPECT_EQ(run.out, "");
    // A failed read must leave no output file. The cases share this path, so a file left by one
    // would also fail those after it.
    EXPECT_FALSE(fs::exists(path("c.csv")));
    const std::vector<std::string> lines = ToolProcess::linesOf(run.err);
    // An assertion that ends the test, because the index size() - 2 below would wrap around with
    // fewer than two lines.
    ASSERT_GE(lines.size(), 2u) << run.err;
    // The system's messages, the reason, the summary: in that order.
    EXPECT_EQ(lines[lines.size() - 2], "orvex catalog: " + file + c.reason) << run.err;
    // Only the start of the summary is fixed here; rfind with position 0 is a starts-with test.
    EXPECT_EQ(lines.back().rfind("orvex catalog: " + file + ": ", 0), 0u) << run.err;
    // Position 0 means the system's message opens the error output, ahead of the tool's own lines.
    EXPECT_EQ(run.err.find("qlx 376: "), 0u) << run.err;
  }
}

TEST_F(ToolMessagesTest, AVendorLibraryThatCannotBeLoadedIsNamedWithTheLoadersReason) {
  const std::string catalog = kExamples + "/examples.catalog.json";
  const std::string component = kExamples + "/74x00";
  struct Case {
    const char *what;
    std::string library;
    const char *content;  // null: the file is missing
    std::vector<std::string> job;
  };
  // Each job is one that needs the damaged library: report for the symbol library, catalog for the
  // catalog library. With the other command the fault might not show.
  const Case cases[] = {
      {"a missing symbol library", "mgc_ddp8_9.dll", nullptr, {"report", component}},
      {"a symbol library that is no library", "mgc_ddp8_9.dll", "garbage\n",
       {"report", component}},
      {"a catalog library that is no library", "cfpi.dll", "MZ but nothing more\n",
       {"catalog", catalog}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    const std::string home = homeWithout(c.library, c.content);
    // The option goes before the command and its arguments, which are appended after it.
    std::vector<std::string> args{"--mgc-home", home};
    args.insert(args.end(), c.job.begin(), c.job.end());
    const ToolRun run = orvex(args);
    // A library that fails to load gives exit code 1; the next test expects 2 for a home that is
    // rejected as bad usage.
    EXPECT_EQ(run.code, 1);
    const std::vector<std::string> lines = ToolProcess::linesOf(run.err);
    ASSERT_GE(lines.size(), 2u) << run.err;
    // The prefix ends just before the loader's own words. Those differ between systems, so the
    // test asks only that some text follows.
    const std::string cannotLoad = "orvex: cannot load " + home + "/lib/" + c.library + ": ";
    EXPECT_EQ(lines[0].rfind(cannotLoad, 0), 0u) << run.err;
    EXPECT_GT(lines[0].size(), cannotLoad.size()) << "no reason: " << run.err;
    EXPECT_EQ(lines[1].rfind("qlx 377: ", 0), 0u) << run.err;
    EXPECT_NE(lines[1].find(c.library), std::string::npos) << run.err;
  }
  // A library that loads is not questioned: the home of the build gives no such line.
  const ToolRun good = orvex({"--mgc-home", ORVEX_MGC_HOME, "report", component});
  // The same report succeeds with the unchanged home, so the failures above come from the replaced
  // library and not from the command.
  EXPECT_EQ(good.code, 0) << good.err;
  EXPECT_EQ(good.err.find("cannot load"), std::string::npos) << good.err;
}

TEST_F(ToolMessagesTest, AVendorHomeMissingOrWithoutLibIsBadUsageFromTheOptionOrTheEnvironment) {
  // Makes nolib a real directory without lib/, while nohome is deliberately not created; the two
  // must give different messages.
  fs::create_directories(path("nolib/other"));
  const std::string report = path("r.txt");
  struct Case {
    const char *what;
    std::string home;
    // Decides how the home reaches the tool. The message must name the same source, so each kind
    // of bad home is tried both ways.
    bool fromOption;
    std::string message;
  };
  const std::string option = "(from --mgc-home)";
  const std::string environment = "(from the environment variable MGC_HOME)";
  const Case cases[] = {
      {"a missing home by option", path("nohome"), true,
       "orvex: no such MGC_HOME directory: " + path("nohome") + " " + option},
      {"a missing home by environment", path("nohome"), false,
       "orvex: no such MGC_HOME directory: " + path("nohome") + " " + environment},
      {"a home without lib/ by option", path("nolib"), true,
       "orvex: the MGC_HOME directory " + path("nolib") + " " + option + " holds no lib/ directory"},
      {"a home without lib/ by environment", path("nolib"), false,
       "orvex: the MGC_HOME directory " + path("nolib") + " " + environment +
           " holds no lib/ directory"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::string> args{"report", kExamples + "/74x00", "--out", report};
    std::map<std::string, std::string> env;
    if (c.fromOption) {
      args.insert(args.begin(), {"--mgc-home", c.home});
    } else {
      // No --mgc-home is passed here, so the variable is the source that the message has to name.
      env["MGC_HOME"] = c.home;
    }
    const ToolRun run = orvex(args, env);
    EXPECT_EQ(run.code, 2);
    // Compares the whole error output, so this one line must stand alone, without the system
    // messages that the other failures print first.
    EXPECT_EQ(run.err, c.message + "\n");
    EXPECT_EQ(run.out, "");
    // The home must be refused before the report file is created. All four cases use the same
    // path, so a leftover would show up in the later ones too.
    EXPECT_FALSE(fs::exists(report));
  }
}

}  // namespace

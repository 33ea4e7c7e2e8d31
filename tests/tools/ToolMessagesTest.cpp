// What the orvex executable says when it cannot do its job: a vendor home that is not there.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "ToolProcess.h"

namespace fs = std::filesystem;

namespace {

const std::string kExamples = std::string(ORVEX_TEST_DATA) + "/../../examples";

class ToolMessagesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto *info = ::testing::UnitTest::GetInstance()->current_test_info();
    scratch = (fs::path(ORVEX_BUILD_DIR) / "scratch" / "tool-messages" / info->name())
                  .generic_string();
    std::error_code ignored;
    fs::remove_all(scratch, ignored);
    fs::create_directories(scratch + "/run");
  }

  ToolRun orvex(const std::vector<std::string> &args,
                std::map<std::string, std::string> env = {}) const {
    if (!env.count("ORVEX_EXAMPLES")) env["ORVEX_EXAMPLES"] = kExamples;
    return ToolProcess::run(ORVEX_TOOL_PATH, args, scratch + "/run", env);
  }

  std::string path(const std::string &name) const { return scratch + "/" + name; }

  std::string scratch;
};

TEST_F(ToolMessagesTest, AVendorHomeMissingOrWithoutLibIsBadUsageFromTheOptionOrTheEnvironment) {
  fs::create_directories(path("nolib/other"));
  const std::string report = path("r.txt");
  struct Case {
    const char *what;
    std::string home;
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
      env["MGC_HOME"] = c.home;
    }
    const ToolRun run = orvex(args, env);
    EXPECT_EQ(run.code, 2);
    EXPECT_EQ(run.err, c.message + "\n");
    EXPECT_EQ(run.out, "");
    EXPECT_FALSE(fs::exists(report));
  }
}

}  // namespace

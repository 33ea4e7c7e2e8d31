// The fixture of the tests that run the built tool: a scratch directory per test,
// <build>/scratch/<area>/<test>, whose run/ folder takes the captured output, and the tool run with
// ORVEX_EXAMPLES naming the examples when the test gave it some.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "ScratchFiles.h"
#include "ToolProcess.h"

class ToolTest : public ::testing::Test {
 protected:
  explicit ToolTest(std::string scratchArea) : area(std::move(scratchArea)) {}

  void SetUp() override {
    scratch = test_support::scratchDir(
        area, ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(scratch + "/run");
  }

  static std::string bundledExamples() { return std::string(ORVEX_TEST_DATA) + "/../../examples"; }

  // Copies of the examples: nothing a test does can touch them.
  void copyExamples() {
    examples = path("examples");
    std::filesystem::copy(bundledExamples(), examples, std::filesystem::copy_options::recursive);
  }

  // The examples in place, for tests that only read them.
  void useBundledExamples() { examples = bundledExamples(); }

  ToolRun orvex(const std::vector<std::string> &args,
                std::map<std::string, std::string> env = {}) const {
    if (!examples.empty() && env.count("ORVEX_EXAMPLES") == 0) env["ORVEX_EXAMPLES"] = examples;
    return ToolProcess::run(ORVEX_TOOL_PATH, args, scratch + "/run", env);
  }

  std::string path(const std::string &name) const { return scratch + "/" + name; }

  // The arguments as one line, for a trace that says which case failed.
  static std::string commandLine(const std::vector<std::string> &args) {
    std::string line;
    for (const std::string &arg : args) line += arg + " ";
    return line;
  }

  std::string scratch;
  // Empty: the tool runs without ORVEX_EXAMPLES set by the test.
  std::string examples;

 private:
  std::string area;
};

// The checks of a component: each fixture under tests/data/check/ shows one fault and gets its
// one finding; the examples have no error.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "CheckFinding.h"
#include "ComponentChecker.h"

namespace fs = std::filesystem;

namespace {

const std::string kFixtures = std::string(ORVEX_TEST_DATA) + "/check";
const std::string kExamples = std::string(ORVEX_TEST_DATA) + "/../../examples";

struct Expected {
  const char *code;
  CheckFinding::Severity severity;
  const char *file;  // the finding's file under the fixture: "" the directory itself
  int line;
  const char *fragment;  // a part of the message that tells the fault's place or cause
};

struct Fixture {
  const char *name;
  std::vector<Expected> findings;
};

constexpr CheckFinding::Severity E = CheckFinding::Severity::Error;
constexpr CheckFinding::Severity W = CheckFinding::Severity::Warning;

// One fault each; "clean" and "tabbed" (tabs for blanks) hold none but what is listed.
const std::vector<Fixture> &fixtures() {
  static const std::vector<Fixture> table = {
      {"badsymbolnumber",
       {{"map-bad-symbol-number", E, "badsymbolnumber.map", 2, "symbol index -2"}}},
      {"clean", {}},
      {"duplicatename", {{"duplicate-pin-name", E, "amp.sym.json", 0, "pin P1 (D[0])"}}},
      {"duplicatepin", {{"map-duplicate-pin", E, "duplicatepin.map", 5, "first on line 3"}}},
      {"emptypinname", {{"pin-without-name", E, "amp.sym.json", 0, "pin P2"}}},
      {"longtext", {{"text-too-long", W, "amp.sym.json", 0, "property NOTE of pin P1"}}},
      {"malformed", {{"unreadable-symbol", E, "amp.sym.json", 0, "widht"}}},
      {"misnamed", {{"misnamed-symbol-file", W, "spare.json", 0, "*.sym.json"}}},
      {"missingpin", {{"map-missing-pin-number", E, "missingpin.map", 3, "port B"}}},
      {"missingpowerpin", {{"map-missing-pin-number", E, "missingpowerpin.map", 4, "POWER"}}},
      {"nogridstep", {{"no-grid-step", W, "amp.sym.json", 0, "units_per_grid"}}},
      {"nomap", {{"no-map-file", W, "", 0, "amp.map"}}},
      {"nosymbols", {{"no-symbol-files", E, "", 0, "amp.json, amp.sym, amp.sym.JSON"}}},
      {"nottext", {{"map-line-not-text", W, "nottext.map", 4, "UTF-8"}}},
      {"offgrid", {{"off-grid-pin", W, "amp.sym.json", 0, "pin P2 (B)"}}},
      {"pinbeforesymbol", {{"map-pin-before-symbol", E, "pinbeforesymbol.map", 1, "SYMBOL"}}},
      {"stacked", {{"stacked-pins", W, "amp.sym.json", 0, "pin P1 (A)"}}},
      {"tabbed", {{"map-missing-pin-number", E, "tabbed.map", 3, "port B"}}},
      {"unknownkeyword", {{"map-unknown-keyword", E, "unknownkeyword.map", 6, "\"PYN\""}}},
      {"unknownport", {{"map-unknown-port", E, "unknownport.map", 4, "port C"}}},
      {"unmappedbits", {{"map-unmapped-port", W, "unmappedbits.map", 0, "bit 2 of pin P1"}}},
      {"unmappedport", {{"map-unmapped-port", W, "unmappedport.map", 0, "pin P2 (B)"}}},
      {"unnamedpin", {{"pin-without-name", E, "amp.sym.json", 0, "PIN_NAME, PINTYPE"}}},
  };
  return table;
}

std::string fixtureDir(const char *name) { return kFixtures + "/" + name; }

std::string expectedFile(const Fixture &fixture, const Expected &expected) {
  const std::string dir = fixtureDir(fixture.name);
  return expected.file[0] == '\0' ? dir : dir + "/" + expected.file;
}

TEST(ComponentChecker, EachFixtureGetsTheFindingOfItsFault) {
  for (const Fixture &fixture : fixtures()) {
    SCOPED_TRACE(fixture.name);
    const std::vector<CheckFinding> found =
        ComponentChecker::check(fixtureDir(fixture.name), fixture.name, "");
    std::string shown;
    for (const CheckFinding &finding : found) shown += finding.format() + "\n";
    ASSERT_EQ(found.size(), fixture.findings.size()) << shown;
    for (std::size_t i = 0; i < found.size(); ++i) {
      const Expected &expected = fixture.findings[i];
      EXPECT_EQ(found[i].code, expected.code) << shown;
      EXPECT_EQ(found[i].severity, expected.severity) << shown;
      EXPECT_EQ(found[i].file, expectedFile(fixture, expected)) << shown;
      EXPECT_EQ(found[i].line, expected.line) << shown;
      EXPECT_NE(found[i].message.find(expected.fragment), std::string::npos) << shown;
    }
  }
}

TEST(ComponentChecker, EveryFixtureIsInTheTable) {
  std::vector<std::string> dirs;
  for (const auto &entry : fs::directory_iterator(kFixtures)) {
    if (entry.is_directory()) dirs.push_back(entry.path().filename().string());
  }
  std::sort(dirs.begin(), dirs.end());
  std::vector<std::string> listed;
  for (const Fixture &fixture : fixtures()) listed.push_back(fixture.name);
  EXPECT_EQ(dirs, listed);
}

TEST(ComponentChecker, AMapFileGivenIsCheckedInsteadOfTheCellsOwn) {
  // nomap holds amp.map, named after another cell: given, it maps both pins.
  const std::string dir = fixtureDir("nomap");
  EXPECT_TRUE(ComponentChecker::check(dir, "nomap", dir + "/amp.map").empty());
  // Under the cell whose name it has, the same file is found without being given.
  EXPECT_TRUE(ComponentChecker::check(dir, "amp", "").empty());
}

TEST(ComponentChecker, FindingsFormatAsFileLineSeverityCodeMessage) {
  CheckFinding finding{"a/b.map", 7, W, "map-duplicate-pin", "pin 3 again"};
  EXPECT_EQ(finding.format(), "a/b.map:7: warning: map-duplicate-pin: pin 3 again");
  finding.line = 0;
  finding.severity = E;
  EXPECT_EQ(finding.format(), "a/b.map: error: map-duplicate-pin: pin 3 again");
}

TEST(ComponentChecker, EveryExampleHasNoError) {
  for (const auto &entry : fs::directory_iterator(kExamples)) {
    if (!entry.is_directory()) continue;
    const std::string dir = entry.path().generic_string();
    SCOPED_TRACE(dir);
    const std::vector<CheckFinding> found =
        ComponentChecker::check(dir, entry.path().filename().string(), "");
    for (const CheckFinding &finding : found) {
      EXPECT_EQ(finding.severity, W) << finding.format();
    }
  }
}

}  // namespace

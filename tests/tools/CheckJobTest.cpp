// orvex check: each fixture under tests/data/check/ shows one fault and gets its one finding, in
// process through ComponentChecker and from the built tool, as text and as JSON; the examples
// check clean; a library directory stands for its components.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "CheckFinding.h"
#include "ComponentChecker.h"
#include "ToolTest.h"

#ifndef _WIN32
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#endif

namespace fs = std::filesystem;

namespace {

// Findings carry their file as a path string and the tests compare it whole, so the fixture
// directory is spelled in this one place and the same spelling goes into the checker, the tool's
// arguments and the expected paths.
const std::string kFixtures = std::string(ORVEX_TEST_DATA) + "/check";
const std::string kExamples = std::string(ORVEX_TEST_DATA) + "/../../examples";

// One finding as the tests expect it. Code, severity, file and line must match exactly; the
// message is only searched for the fragment, so its wording may change around that part.
struct Expected {
  const char *code;
  CheckFinding::Severity severity;
  const char *file;  // the finding's file under the fixture: "" the directory itself
  // 0 stands for a finding that has no line: the text form then leaves out the ":LINE" part and
  // the JSON form gives null.
  int line;
  const char *fragment;  // a part of the message that tells the fault's place or cause
};

// The name is both the directory under kFixtures and the cell name given to the checker. Findings
// are compared by index, so they stand in the order in which they are reported.
struct Fixture {
  const char *name;
  std::vector<Expected> findings;
};

constexpr CheckFinding::Severity E = CheckFinding::Severity::Error;
constexpr CheckFinding::Severity W = CheckFinding::Severity::Warning;

// One fault each ("unknownpintype" shows it from both properties that type a pin, beside the
// spellings that are right); "clean" holds none.
const std::vector<Fixture> &fixtures() {
  static const std::vector<Fixture> table = {
      {"badsymbolnumber",
       {{"map-bad-symbol-number", E, "badsymbolnumber.map", 2, "symbol index -2"}}},
      {"blankinquotes", {{"map-blank-in-quotes", W, "blankinquotes.map", 4, "\"V CC\""}}},
      {"clean", {}},
      {"dotstyle", {{"dot-style-not-drawn", W, "amp.sym.json", 0, "set-up style 2"}}},
      {"duplicatename", {{"duplicate-pin-name", E, "amp.sym.json", 0, "pin P1 (D[0])"}}},
      {"duplicatepin", {{"map-duplicate-pin", E, "duplicatepin.map", 5, "first on line 3"}}},
      {"emptypinname", {{"pin-without-name", E, "amp.sym.json", 0, "pin P2"}}},
      // The pin has its name; a property of it has none, which fails the import.
      {"emptypropertyname",
       {{"import-refused", E, "amp.sym.json", 0, "pin P1 (A) has a property without a name"}}},
      // One warning per line, of either kind; the import tells the first of each kind.
      {"extrafields",
       {{"map-extra-fields", W, "extrafields.map", 2, "\"spare\""},
        {"map-extra-fields", W, "extrafields.map", 4, "\"4\""}}},
      {"longtext", {{"text-too-long", W, "amp.sym.json", 0, "property NOTE of pin P1"}}},
      {"malformed", {{"unreadable-symbol", E, "amp.sym.json", 0, "widht"}}},
      // The map file named after the cell is a directory: the import fails, there is a map file.
      {"mapdirectory", {{"unreadable-map-file", E, "mapdirectory.map", 0, "is a directory"}}},
      {"misnamed", {{"misnamed-symbol-file", W, "spare.json", 0, "*.sym.json"}}},
      {"missingpin", {{"map-missing-pin-number", E, "missingpin.map", 3, "port B"}}},
      {"missingpowerpin", {{"map-missing-pin-number", E, "missingpowerpin.map", 4, "POWER"}}},
      {"nogridstep", {{"no-grid-step", W, "amp.sym.json", 0, "units_per_grid"}}},
      {"nomap", {{"no-map-file", W, "", 0, "amp.map"}}},
      {"nosymbols", {{"no-symbol-files", E, "", 0, "amp.json, amp.sym, amp.sym.JSON"}}},
      {"nottext", {{"map-line-not-text", W, "nottext.map", 4, "UTF-8"}}},
      {"offgrid", {{"off-grid-pin", W, "amp.sym.json", 0, "pin P2 (B)"}}},
      // Half a step off, two million steps from the origin.
      {"offgridfar", {{"off-grid-pin", W, "amp.sym.json", 0, "pin P2 (B)"}}},
      {"pinbeforesymbol", {{"map-pin-before-symbol", E, "pinbeforesymbol.map", 1, "SYMBOL"}}},
      {"pingroup", {{"map-pin-group-not-number", W, "pingroup.map", 3, "back as 2"}}},
      {"pinset", {{"map-pinset-line", W, "pinset.map", 4, "PINSET"}}},
      {"shapewords", {{"shape-words-dropped", W, "amp.sym.json", 0, "a polygon"}}},
      {"stacked", {{"stacked-pins", W, "amp.sym.json", 0, "pin P1 (A)"}}},
      {"symbolpastrange",
       {{"map-symbol-number-out-of-range", W, "symbolpastrange.map", 1, "99999999999"},
        {"map-symbol-number-out-of-range", W, "symbolpastrange.map", 3,
         "follows SYMBOL 2147483647"}}},
      // Tabs for blanks: the lines are still found by number.
      {"tabbed", {{"map-missing-pin-number", E, "tabbed.map", 3, "port B"}}},
      // A relay's coil and contact: function 2 (SYMBOL 0) also names a port of the coil. The
      // same part with a SYMBOL line per symbol is clean.
      {"twosymbols",
       {{"map-function-over-two-symbols", W, "twosymbols.map", 4,
         "function 2 name ports of two symbols, COM of contact and C2 of coil"}}},
      {"twosymbolsplit", {}},
      {"unknownkeyword", {{"map-unknown-keyword", E, "unknownkeyword.map", 6, "\"PYN\""}}},
      {"unknownpintype",
       {{"unknown-pin-type", W, "amp.sym.json", 0, "PINTYPE \"INPUT\""},
        {"unknown-pin-type", W, "amp.sym.json", 0, "KTR_MENTOR_SYM_PORT_TYPE \"INOUT\""}}},
      {"unknownport", {{"map-unknown-port", E, "unknownport.map", 4, "port C"}}},
      {"unmappedbits", {{"map-unmapped-port", W, "unmappedbits.map", 0, "bit 2 of pin P1"}}},
      {"unmappedport", {{"map-unmapped-port", W, "unmappedport.map", 0, "pin P2 (B)"}}},
      {"unnamedpin", {{"pin-without-name", E, "amp.sym.json", 0, "PIN_NAME, PINTYPE"}}},
      // The failing calls on the unreadable symbol before it are not the next symbol's.
      {"unreadablefirst", {{"unreadable-symbol", E, "amp.sym.json", 0, "widht"}}},
      {"unreaditem", {{"unread-item", W, "amp.sym.json", 0, "2 of them"}}},
  };
  return table;
}

std::string fixtureDir(const char *name) { return kFixtures + "/" + name; }

std::string expectedFile(const Fixture &fixture, const Expected &expected) {
  const std::string dir = fixtureDir(fixture.name);
  // An empty file name gives the directory without a trailing slash, as for "nomap"; "offgrid"
  // gives its directory followed by "/amp.sym.json".
  return expected.file[0] == '\0' ? dir : dir + "/" + expected.file;
}

const char *severityName(CheckFinding::Severity severity) {
  return CheckFinding::getSeverityName(severity);
}

TEST(ComponentChecker, EachFixtureGetsTheFindingOfItsFault) {
  for (const Fixture &fixture : fixtures()) {
    SCOPED_TRACE(fixture.name);
    // The empty last argument means that no map file is given, so the checker looks for the one
    // named after the cell.
    const std::vector<CheckFinding> found =
        ComponentChecker::check(fixtureDir(fixture.name), fixture.name, "");
    // All findings are joined into one text, so that a failed comparison shows the whole result
    // and not just the entry that differs.
    std::string shown;
    for (const CheckFinding &finding : found) shown += finding.format() + "\n";
    // This must stop the test, since the loop below indexes the expected findings with the count
    // of the found ones.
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
  // The directory iterator gives no fixed order, so its names are sorted. The names from the table
  // are left unsorted on purpose: the comparison then also fails when a row is out of order.
  std::sort(dirs.begin(), dirs.end());
  std::vector<std::string> listed;
  for (const Fixture &fixture : fixtures()) listed.push_back(fixture.name);
  EXPECT_EQ(dirs, listed);
}

TEST(ComponentChecker, AMapFileGivenIsCheckedInsteadOfTheCellsOwn) {
  // nomap holds amp.map, named after another cell: given, it maps both pins.
  const std::string dir = fixtureDir("nomap");
  // The same directory and cell without the map give the "no-map-file" warning of the table, so an
  // empty result shows that the given file was used.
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

// The built tool --------------------------------------------------------------------------------

class CheckJobTest : public ToolTest {
 protected:
  CheckJobTest() : ToolTest("check") {}
};

TEST_F(CheckJobTest, ExitsWithOneOnAnErrorAndZeroOnWarningsOnly) {
  struct Case {
    std::vector<const char *> fixtures;
    int code;
    const char *summary;
  };
  // The summary is compared with the whole of the error output, so the findings must go to
  // standard output alone. In the last row "clean" adds nothing, "missingpin" one error and
  // "nomap" one warning: the one error decides the exit code, and each count of one takes the
  // singular.
  const Case cases[] = {
      {{"unknownport"}, 1, "orvex check: 1 component, 1 error, 0 warnings\n"},
      {{"stacked", "offgrid"}, 0, "orvex check: 2 components, 0 errors, 2 warnings\n"},
      {{"clean"}, 0, "orvex check: 1 component, 0 errors, 0 warnings\n"},
      {{"clean", "missingpin", "nomap"}, 1, "orvex check: 3 components, 1 error, 1 warning\n"},
  };
  for (const Case &c : cases) {
    std::vector<std::string> args = {"check"};
    // Each line is "FILE[:LINE]: SEVERITY: CODE: " and the message.
    std::vector<std::string> prefixes;
    for (const char *name : c.fixtures) {
      args.push_back(fixtureDir(name));
      for (const Fixture &fixture : fixtures()) {
        // The name is made a string because comparing two char pointers would compare addresses,
        // not text.
        if (std::string(fixture.name) != name) continue;
        for (const Expected &expected : fixture.findings) {
          // An empty message leaves just the fixed start of the line, for "missingpin" its map
          // path and then ":3: error: map-missing-pin-number: ". Prefixes are gathered in the
          // order of the arguments, so "stacked" must be reported before "offgrid" although the
          // table has them the other way round.
          prefixes.push_back(CheckFinding{expectedFile(fixture, expected), expected.line,
                                          expected.severity, expected.code, ""}
                                 .format());
        }
      }
    }
    SCOPED_TRACE(args[1]);
    const ToolRun run = orvex(args);
    EXPECT_EQ(run.code, c.code) << run.err;
    EXPECT_EQ(run.err, c.summary);
    std::vector<std::string> lines;
    for (std::size_t start = 0; start < run.out.size();) {
      const std::size_t end = run.out.find('\n', start);
      // Without this stop a missing line end would never let the loop finish: npos + 1 wraps to 0
      // and the search would start over. Empty output, as for "clean", skips the loop and leaves
      // no lines.
      ASSERT_NE(end, std::string::npos) << "the last line has no line end: " << run.out;
      lines.push_back(run.out.substr(start, end - start));
      start = end + 1;
    }
    ASSERT_EQ(lines.size(), prefixes.size()) << run.out;
    for (std::size_t i = 0; i < lines.size(); ++i) {
      // Searching backwards from position 0 can match only at the start of the line, which makes
      // this a test for the prefix.
      EXPECT_EQ(lines[i].rfind(prefixes[i], 0), 0u) << lines[i] << "\n" << prefixes[i];
    }
  }
}

TEST_F(CheckJobTest, ALibraryDirectoryInJsonGivesARecordPerComponent) {
  const ToolRun run = orvex({"check", kFixtures, "--format", "json"});
  EXPECT_EQ(run.code, 1) << run.err;
  const nlohmann::json document = nlohmann::json::parse(run.out);
  EXPECT_EQ(document["job"], "check");
  // The keys in their documented order, as the other jobs write theirs.
  const auto keysOf = [](const nlohmann::ordered_json &object) {
    std::vector<std::string> keys;
    for (const auto &item : object.items()) keys.push_back(item.key());
    return keys;
  };
  const nlohmann::ordered_json ordered = nlohmann::ordered_json::parse(run.out);
  EXPECT_EQ(keysOf(ordered), (std::vector<std::string>{"job", "records"}));
  for (const nlohmann::ordered_json &record : ordered["records"]) {
    EXPECT_EQ(keysOf(record),
              (std::vector<std::string>{"component", "cell", "status", "findings"}));
    for (const nlohmann::ordered_json &finding : record["findings"]) {
      EXPECT_EQ(keysOf(finding),
                (std::vector<std::string>{"file", "line", "severity", "code", "message"}));
    }
  }
  const nlohmann::json &records = document["records"];
  ASSERT_EQ(records.size(), fixtures().size()) << run.out;
  int errors = 0;
  int warnings = 0;
  for (std::size_t i = 0; i < records.size(); ++i) {
    const Fixture &fixture = fixtures()[i];
    SCOPED_TRACE(fixture.name);
    const nlohmann::json &record = records[i];
    EXPECT_EQ(record["component"], fixtureDir(fixture.name));
    EXPECT_EQ(record["cell"], fixture.name);
    const nlohmann::json &findings = record["findings"];
    ASSERT_EQ(findings.size(), fixture.findings.size()) << record.dump(2);
    const char *status = "ok";
    for (std::size_t j = 0; j < findings.size(); ++j) {
      const Expected &expected = fixture.findings[j];
      EXPECT_EQ(findings[j]["code"], expected.code);
      EXPECT_EQ(findings[j]["severity"], severityName(expected.severity));
      EXPECT_EQ(findings[j]["file"], expectedFile(fixture, expected));
      if (expected.line == 0) {
        EXPECT_TRUE(findings[j]["line"].is_null());
      } else {
        EXPECT_EQ(findings[j]["line"], expected.line);
      }
      EXPECT_NE(findings[j]["message"].get<std::string>().find(expected.fragment),
                std::string::npos);
      if (expected.severity == E) {
        ++errors;
        status = "errors";
      } else {
        ++warnings;
        if (std::string(status) == "ok") status = "warnings";
      }
    }
    EXPECT_EQ(record["status"], status);
  }
  EXPECT_EQ(run.err, "orvex check: " + std::to_string(records.size()) + " components, " +
                         std::to_string(errors) + " errors, " + std::to_string(warnings) +
                         " warnings\n");
}

// The examples are what a librarian copies first: not even a warning, in any of the four.
TEST_F(CheckJobTest, TheExamplesCheckClean) {
  const ToolRun run = orvex({"check", kExamples});
  EXPECT_EQ(run.code, 0) << run.out << run.err;
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err, "orvex check: 4 components, 0 errors, 0 warnings\n");
}

TEST_F(CheckJobTest, ASymbolLibraryThatDoesNotStartIsTheOneErrorOfEveryComponent) {
  // Nothing can be read, no component passes for clean, and what the read leaves out (symbols,
  // the map file) is no finding of its own.
  fs::create_directories(scratch + "/home/lib");
  const std::string homes[] = {scratch + "/home", ORVEX_MGC_HOME_INIT_FAILS};
  for (const std::string &home : homes) {
    SCOPED_TRACE(home);
    const ToolRun run =
        orvex({"--mgc-home", home, "check", fixtureDir("clean"), fixtureDir("stacked")});
    EXPECT_EQ(run.code, 1);
    EXPECT_EQ(run.out.rfind(fixtureDir("clean") + ": error: symbol-library-unavailable: ", 0), 0u)
        << run.out;
    EXPECT_NE(run.out.find("\n" + fixtureDir("stacked") + ": error: symbol-library-unavailable: "),
              std::string::npos)
        << run.out;
    EXPECT_EQ(run.err, "orvex check: 2 components, 2 errors, 0 warnings\n");
  }
}

#ifndef _WIN32
TEST_F(CheckJobTest, AMapFileThatCannotBeOpenedIsUnreadableNotMissing) {
  // A socket at the map file's name: there, but no file to open, whoever runs the test.
  const std::string dir = scratch + "/amp";
  fs::create_directories(dir);
  fs::copy_file(fixtureDir("clean") + "/amp.sym.json", dir + "/amp.sym.json");
  const std::string map = dir + "/amp.map";
  const int socket = ::socket(AF_UNIX, SOCK_STREAM, 0);
  ASSERT_GE(socket, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  ASSERT_LT(map.size(), sizeof address.sun_path);
  std::memcpy(address.sun_path, map.c_str(), map.size() + 1);
  const bool bound = ::bind(socket, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0;
  ::close(socket);
  ASSERT_TRUE(bound);

  const std::vector<CheckFinding> found = ComponentChecker::check(dir, "amp", "");
  ASSERT_EQ(found.size(), 1u) << (found.empty() ? "" : found.back().format());
  EXPECT_EQ(found[0].code, "unreadable-map-file");
  EXPECT_EQ(found[0].file, map);
}
#endif

TEST_F(CheckJobTest, BadUsageAndUnreadableInputExitWithTwo) {
  struct Case {
    std::vector<std::string> args;
    const char *reason;
  };
  // The table is local to the test because a row needs the scratch path, which is set only in
  // SetUp; that directory is freshly emptied, so "none.map" cannot exist there. The "--cell" row
  // passes the whole fixture library, where one cell name cannot serve the many components.
  const Case cases[] = {
      {{"check"}, "components"},
      {{"check", kFixtures + "/nosuchdir"}, "cannot read"},
      {{"check", kFixtures, "--cell", "amp"}, "--cell and --map"},
      {{"check", fixtureDir("clean"), "--map", scratch + "/none.map"}, "cannot read"},
      {{"check", fixtureDir("clean"), "--format", "xml"}, "--format"},
  };
  for (const Case &c : cases) {
    // The last argument names the case, since the first is "check" in every row.
    SCOPED_TRACE(c.args.back());
    const ToolRun run = orvex(c.args);
    // Code 2 keeps a run that could not be carried out apart from code 1, which means that the
    // check ran and found errors.
    EXPECT_EQ(run.code, 2);
    EXPECT_NE(run.err.find(c.reason), std::string::npos) << run.err;
    // A refused run prints nothing on standard output, so whoever reads the findings there never
    // takes a part of a report for a whole one.
    EXPECT_EQ(run.out, "");
  }
}

}  // namespace

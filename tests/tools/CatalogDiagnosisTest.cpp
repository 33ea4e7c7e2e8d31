// The tool's reason for a catalog that could not be read: the first problem named with its place,
// and named exactly when the system's catalog reader refuses the file.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "CatalogDiagnosis.h"
#include "KxStatus.h"
#include "KxString.h"
#include "KxTableEx.h"
#include "OrvexParser.h"
#include "QuietMessageSink.h"
#include "TestSupport.h"
#include "ToolPaths.h"

namespace {

// Set in the test's environment; every other variable counts as unset.
const char *const kSetVariable = "ORVEX_DIAGNOSIS_SET";
// Both names count as set: a variable that holds nothing still resolves, so the case
// "$ORVEX_DIAGNOSIS_EMPTY/a.map" expects no problem, while a name missing from the environment is
// reported.
const char *const kEmptyVariable = "ORVEX_DIAGNOSIS_EMPTY";

// Stands in for the environment when findProblem is called directly, so the first test gives the
// same result whatever the machine has set. The second test sets real variables instead, and these
// must agree with the answers given here.
bool isSetInCases(const std::string &name) {
  return name == kSetVariable || name == kEmptyVariable;
}

// Puts raw JSON text between the brackets of a valid header, so a case can pass a broken list such
// as a trailing ", 7" and the header still passes. An empty argument gives an empty list, which is
// a good catalog.
std::string catalog(const std::string &entries) {
  return "{ \"format\": \"cfpi-catalog\", \"version\": 1,\n  \"entries\": [" + entries + "] }\n";
}

// The key is raw JSON and brings its own quotes: "\"A\"" writes a text, "3" a number and "null" a
// null. An empty argument leaves the field out, which differs from "\"\"", a key that is present
// but empty; the two expect different messages.
std::string entry(const std::string &key, const std::string &properties) {
  return "{ " + (key.empty() ? std::string() : "\"key\": " + key + ", ") + "\"properties\": [" +
         properties + "] }";
}

std::string property(const std::string &name, const std::string &values) {
  return "{ \"name\": \"" + name + "\", \"values\": [" + values + "] }";
}

struct Case {
  // Shown through SCOPED_TRACE when a check fails; it is no part of the expected message.
  const char *what;
  // The whole content of the file, byte for byte, so line and column numbers in the expected
  // message count from its start.
  std::string text;
  std::string problem;  // after "c.json", empty when the file is fine
};

// Shared by both tests below, so a new case must hold for findProblem with isSetInCases as well as
// for the system's reader with the real environment. Names such as NOT_SET_ANYWHERE therefore have
// to stay unset where the tests run.
std::vector<Case> cases() {
  // A faultless entry that is put in front of a faulty one, so that the fault sits at position 2
  // and the message has to say "entry 2". It also covers a set variable and an absolute path.
  const std::string good =
      entry("\"A\"", property("mgc_component_path", "\"$ORVEX_DIAGNOSIS_SET/a\"") + ", " +
                         property("mgc_map_path", "\"/abs/a.map\"") + ", " +
                         property("COMP", "\"A\""));
  return {
      {"a good catalog", catalog(good + ", " + entry("\"B\"", "")), ""},
      {"an empty entry list", catalog(""), ""},
      {"a value naming a variable set to nothing",
       catalog(entry("\"A\"", property("mgc_map_path", "\"$ORVEX_DIAGNOSIS_EMPTY/a.map\""))), ""},
      {"an unset variable only where the path is not resolved",
       catalog(entry("\"A\"", property("COMP", "\"$NOT_SET_ANYWHERE\"") + ", " +
                                  property("mgc_map_path", "\"/x\", \"$NOT_SET_ANYWHERE\""))),
       ""},
      {"a dollar without a name", catalog(entry("\"A\"", property("mgc_map_path", "\"$/x\""))), ""},

      {"an unset variable in a component path",
       catalog(good + ",\n" +
               entry("\"B\"", property("mgc_component_path", "\"$NOT_SET_ANYWHERE/b\""))),
       ": entry \"B\" (entry 2): property \"mgc_component_path\": the variable $NOT_SET_ANYWHERE "
       "is not set (in \"$NOT_SET_ANYWHERE/b\")"},
      {"an unset variable in joined values",
       catalog(entry("\"B\"", property("mgc_map_path", "\"$NOT_SET_1/b\", \"c\""))),
       ": entry \"B\" (entry 1): property \"mgc_map_path\": the variable $NOT_SET_1 is not set "
       "(in \"$NOT_SET_1/b,c\")"},
      {"an entry without a key", catalog(good + ", " + entry("", "")),
       ": entry 2: field \"key\": missing; every entry needs a key"},
      {"an entry with a null key", catalog(entry("null", "")),
       ": entry 1: field \"key\": null; every entry needs a key"},
      {"a missing key before an unset variable",
       catalog(entry("", property("mgc_map_path", "\"$NOT_SET_ANYWHERE\""))),
       ": entry 1: field \"key\": missing; every entry needs a key"},

      // The catalog library refuses the whole file for its shape, before any entry is read.
      {"a bad shape after an unset variable",
       catalog(entry("\"A\"", property("mgc_map_path", "\"$NOT_SET_ANYWHERE\"")) + ", 7"),
       ": entry 2: a number, not an object"},
      {"a key that is no text", catalog(entry("3", "")),
       ": entry 1: field \"key\": a number, not a text"},
      // A text the library would hand out cut at a NUL, and a key that names nothing.
      {"an empty key", catalog(good + ", " + entry("\"\"", "")),
       ": entry \"\" (entry 2): field \"key\": empty; every entry needs a key"},
      {"a NUL in a key", catalog(good + ", " + entry("\"74X\\u000000\"", "")),
       ": entry \"74X\\u000000\" (entry 2): field \"key\": holds a NUL character at byte 4"},
      {"a NUL in a property name", catalog(entry("\"A\"", property("CO\\u0000MP", "\"x\""))),
       ": entry \"A\" (entry 1): property \"CO\\u0000MP\": field \"name\": holds a NUL character "
       "at byte 3"},
      {"a NUL in a path",
       catalog(entry("\"A\"", property("mgc_component_path", "\"/a\", \"/b\\u0000/c\""))),
       ": entry \"A\" (entry 1): property \"mgc_component_path\": field \"values\": value 2 holds "
       "a NUL character at byte 3"},
      {"properties that are no list", catalog("{ \"key\": \"A\", \"properties\": {} }"),
       ": entry \"A\" (entry 1): field \"properties\": an object, not a list"},
      {"a property that is no object", catalog(entry("\"A\"", property("COMP", "") + ", []")),
       ": entry \"A\" (entry 1): property 2: a list, not an object"},
      {"a property without a name", catalog(entry("\"A\"", "{ \"values\": [] }")),
       ": entry \"A\" (entry 1): property 1: field \"name\": missing"},
      {"a name that is no text", catalog(entry("\"A\"", "{ \"name\": true }")),
       ": entry \"A\" (entry 1): property 1: field \"name\": a truth value, not a text"},
      {"values that are no list", catalog(entry("\"A\"", "{ \"name\": \"COMP\", \"values\": \"x\" }")),
       ": entry \"A\" (entry 1): property \"COMP\": field \"values\": a text, not a list"},
      {"a value that is no text", catalog(entry("\"A\"", property("COMP", "\"x\", null"))),
       ": entry \"A\" (entry 1): property \"COMP\": field \"values\": value 2 is null, not a text"},
      {"no object", "[]", ": the file holds a list, not a JSON object"},
      {"no format", "{ \"version\": 1, \"entries\": [] }",
       ": field \"format\": missing; a catalog has \"cfpi-catalog\""},
      {"another format", "{ \"format\": \"ddp-symbol\", \"version\": 1, \"entries\": [] }",
       ": field \"format\": \"ddp-symbol\", not \"cfpi-catalog\""},
      {"no version", "{ \"format\": \"cfpi-catalog\", \"entries\": [] }",
       ": field \"version\": missing; a catalog has 1"},
      {"a version that is no whole number",
       "{ \"format\": \"cfpi-catalog\", \"version\": 1.0, \"entries\": [] }",
       ": field \"version\": 1.0, not 1"},
      {"no entries", "{ \"format\": \"cfpi-catalog\", \"version\": 1 }",
       ": field \"entries\": missing"},
      {"entries that are no list", "{ \"format\": \"cfpi-catalog\", \"version\": 1, \"entries\": 1 }",
       ": field \"entries\": a number, not a list"},

      // Malformed JSON: the place of the character that stopped the parse.
      {"a trailing comma", "{ \"format\": \"cfpi-catalog\",\n  \"entries\": [\n    { \"key\": \"A\", }\n",
       ":3:19: malformed JSON: syntax error while parsing object key - unexpected '}'; expected "
       "string literal"},
      {"a missing comma", "{ \"a\": \"x\" \"b\": 1 }",
       ":1:12: malformed JSON: syntax error while parsing object - unexpected string literal; "
       "expected '}'"},
      {"a missing comma before a text holding a quote", "[\"a\" \"b\\\"c\"]",
       ":1:6: malformed JSON: syntax error while parsing array - unexpected string literal; "
       "expected ']'"},
      {"a missing comma before a number", "{ \"a\": 1 23 }",
       ":1:10: malformed JSON: syntax error while parsing object - unexpected number literal; "
       "expected '}'"},
      {"a column after a multi-byte character", "{ \"k\u00e9\": x }",
       ":1:9: malformed JSON: syntax error while parsing value - invalid literal"},
      {"an end too early", "{ \"entries\": [ ",
       ":1:16: malformed JSON: syntax error while parsing value - unexpected end of input; "
       "expected '[', '{', or a literal"},
      {"an empty file", "",
       ":1:1: malformed JSON: syntax error while parsing value - unexpected end of input; "
       "expected '[', '{', or a literal"},
  };
}

// Works on text in memory; "c.json" merely serves as the name in front of the message.
TEST(CatalogDiagnosisTest, NamesTheFirstProblemWithItsPlace) {
  for (const Case &c : cases()) {
    SCOPED_TRACE(c.what);
    const std::string problem = CatalogDiagnosis::findProblem("c.json", c.text, isSetInCases);
    // A good catalog must give an empty string, not the bare file name, so the prefix is added
    // just when a problem is expected.
    EXPECT_EQ(problem, c.problem.empty() ? std::string() : "c.json" + c.problem);
  }
}

// The diagnosis speaks for the system: it finds a problem exactly when the system's catalog
// reader refuses the file, so a change on either side that parts them fails here.
TEST(CatalogDiagnosisTest, FindsAProblemExactlyWhenTheSystemRefusesTheCatalog) {
  const std::string dir = test_support::scratchDir("tools", "CatalogDiagnosisAgrees");
  // Has to happen before the loop: neither readCatalog nor diagnose is handed a lookup function
  // here, so the environment must already match what isSetInCases answers.
  ToolPaths::setEnvironment(kSetVariable, dir);
#if !defined(_WIN32)
  // The Windows runtime keeps no variable set to nothing.
  ToolPaths::setEnvironment(kEmptyVariable, "");
#endif
  // Declared outside the loop so that it lives through each readCatalog call, many of which are
  // meant to fail.
  QuietMessageSink quiet(QuietMessageSink::Log::Kept);
  int index = 0;
  for (const Case &c : cases()) {
    SCOPED_TRACE(c.what);
#if defined(_WIN32)
    // Without the variable this case would test an unset one and expect the wrong outcome. The
    // skip comes before ++index, so the files are still numbered without a gap.
    if (c.text.find(kEmptyVariable) != std::string::npos) continue;
#endif
    // The index is raised before use, so the files are 1.json, 2.json and so on, and each case
    // keeps a file of its own to look at after a failure.
    const std::string file = dir + "/" + std::to_string(++index) + ".json";
    test_support::writeFile(file, c.text);
    // Status, table and parser are new for each case, so a refusal or entries from one file cannot
    // colour the result of the next.
    KxStatus status;
    KxTableEx table;
    OrvexParser parser;
    const unsigned long askTheLibrary = 0;
    const unsigned long openOption = 0;
    // The outcome is taken from status, which is why it is passed in and asked below.
    parser.readCatalog(&status, &table, KxString(file.c_str()), askTheLibrary, openOption);
    const std::string problem = CatalogDiagnosis::diagnose(file);
    // Compares two truth values, so it fails both ways: when the system refuses a file the
    // diagnosis finds nothing in, and when the diagnosis complains about a file the system
    // accepts.
    EXPECT_EQ(!status.isSuccess(1), !problem.empty()) << problem;
    if (!problem.empty()) {
      // The same message as in the first test, now behind the real path. A problem that went
      // missing needs no check here, as the comparison above has already failed for it.
      EXPECT_EQ(problem, file + c.problem);
    }
  }
}

// The file none.json is not created, so there is no text to point into and the message has the
// reason without an entry, line or column.
TEST(CatalogDiagnosisTest, AFileThatCannotBeReadIsNamedWithTheReason) {
  const std::string dir = test_support::scratchDir("tools", "CatalogDiagnosisUnreadable");
  EXPECT_EQ(CatalogDiagnosis::diagnose(dir + "/none.json"),
            dir + "/none.json: cannot read: no such file or directory");
}

// The offset counts bytes from 0, while line and column count from 1 and the column counts
// characters. In the row with two 2-byte characters, offset 4 is the x, and its column is 3, not
// 5.
TEST(CatalogDiagnosisTest, PositionsCountLinesAndCharacters) {
  struct Place {
    std::string text;
    std::size_t offset;
    std::size_t line;
    std::size_t column;
  };
  // The rows cover the edges: the start of the text, a line end, the first character after it, and
  // an offset beyond the text. Offset 9 in "ab" gives column 3, the same place as offset 2, the
  // end.
  const Place places[] = {
      {"abc", 0, 1, 1},
      {"abc", 2, 1, 3},
      {"ab\ncd", 2, 1, 3},           // the line end itself ends its line
      {"ab\ncd", 3, 2, 1},
      {"a\r\n\r\nb", 5, 3, 1},       // CRLF lines count once
      {"\u00e9\u00e9x", 4, 1, 3},    // two 2-byte characters before the x
      {"ab", 9, 1, 3},               // past the end: the end
  };
  for (const Place &p : places) {
    // Names text and offset together, since the same text appears in more than one row.
    SCOPED_TRACE(p.text + " at " + std::to_string(p.offset));
    const CatalogDiagnosis::Position at = CatalogDiagnosis::positionOf(p.text, p.offset);
    EXPECT_EQ(at.line, p.line);
    EXPECT_EQ(at.column, p.column);
  }
}

// A variable counts just when the dollar is the first character. Its name runs over letters,
// digits and underscores, so "$A.b" gives A and "$HOME_1/x" gives HOME_1.
TEST(CatalogDiagnosisTest, TheLeadingVariableIsReadAsThePathResolutionReadsIt) {
  // An empty second part means there is no variable to look up, either because the dollar is not
  // in front ("a/$B") or because no name character follows it ("$/x", "$$A"). That fits the case
  // "a dollar without a name" above, which is a good catalog.
  const std::pair<const char *, const char *> paths[] = {
      {"$HOME_1/x", "HOME_1"}, {"$A", "A"},    {"$A.b", "A"}, {"$", ""},
      {"$/x", ""},             {"a/$B", ""}, {"", ""},      {"$$A", ""},
  };
  for (const auto &p : paths) {
    EXPECT_EQ(CatalogDiagnosis::leadingVariable(p.first), p.second) << p.first;
  }
}

}  // namespace

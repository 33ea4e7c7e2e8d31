// Paths and names as users have them: Latin letters with marks, CJK, symbols and blanks, in every
// place the tool takes one (components, library directories, library files, cells, outputs), the
// same on every platform; and on Windows the reasons of the paths the system refuses.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "ToolTest.h"

namespace {

class PathCharactersTest : public ToolTest {
 protected:
  PathCharactersTest() : ToolTest("path-characters") {}

  // A component named cell from an example, under a parent directory holding the same characters.
  std::string makeComponent(const std::string &at, const std::string &cell,
                            const std::string &example, const std::string &symbol) {
    const std::string dir = path(at + "/" + cell);
    const std::string from = bundledExamples() + "/" + example + "/";
    test_support::writeFile(dir + "/" + symbol + ".sym.json",
                            test_support::readFile(from + symbol + ".sym.json"));
    test_support::writeFile(dir + "/" + cell + ".map",
                            test_support::readFile(from + example + ".map"));
    return dir;
  }

  bool exists(const std::string &file) const {
    std::FILE *opened = std::fopen(file.c_str(), "rb");
    if (opened != nullptr) std::fclose(opened);
    return opened != nullptr;
  }

  // Runs the job, which must succeed; its output and messages.
  ToolRun succeed(const std::vector<std::string> &args) const {
    const ToolRun run = orvex(args);
    EXPECT_EQ(run.code, 0) << commandLine(args) << "\n" << run.err;
    return run;
  }
};

const char *const kNames[] = {"ré sistor", "ゲート 門", "€ ☃ part", "Ünï ß"};

TEST_F(PathCharactersTest, EveryJobTakesAnyCharacterInEveryPath) {
  for (const std::string name : kNames) {
    SCOPED_TRACE(name);
    const std::string component = makeComponent("parts " + name, name, "lm358", "opamp");
    const std::string libraryDir = path("library " + name);
    makeComponent("library " + name, "in " + name, "74x00", "nand2");
    const std::string library = path("cells " + name + ".json");

    succeed({"import", component, "--library", library});
    succeed({"import", libraryDir, "--library", library});
    const ToolRun list = succeed({"list", "--library", library});
    EXPECT_NE(list.out.find(name), std::string::npos) << list.out;
    EXPECT_NE(list.out.find("in " + name), std::string::npos) << list.out;

    const std::string out = path("out " + name);
    succeed({"export", "--library", library, "--cell", name, "--out", out});
    EXPECT_TRUE(exists(out + "/" + name + "/opamp.sym.json"));
    EXPECT_TRUE(exists(out + "/" + name + "/" + name + ".map"));
    succeed({"render", "--library", library, "--cell", name, "--out", path(name + ".svg")});
    EXPECT_TRUE(exists(path(name + ".svg")));
    succeed({"render", "--library", library, "--all", "--out", path("pictures " + name)});
    EXPECT_TRUE(exists(path("pictures " + name + "/in " + name + ".svg")));

    EXPECT_NE(succeed({"info", component}).out.find(name), std::string::npos);
    succeed({"check", component, libraryDir});
    succeed({"report", component, "--out", path("report " + name + ".txt")});
    EXPECT_TRUE(exists(path("report " + name + ".txt")));
    succeed({"roundtrip", libraryDir});
  }
}

// Standard output and standard error end their lines alike, in LF, on Windows as on Linux.
TEST_F(PathCharactersTest, BothStreamsEndTheirLinesInLf) {
  const std::string library = path("lib.json");
  const std::vector<std::vector<std::string>> jobs = {
      {"import", bundledExamples() + "/74x00", "--library", library},
      {"list", "--library", library},
      {"report", bundledExamples() + "/74x00"},
      {"list", "--library", path("missing/lib.json")},
      {"nosuchjob"}};
  for (const std::vector<std::string> &args : jobs) {
    orvex(args);
    const std::string out = test_support::readFile(scratch + "/run/stdout.txt");
    const std::string err = test_support::readFile(scratch + "/run/stderr.txt");
    EXPECT_FALSE(err.empty()) << commandLine(args);
    EXPECT_EQ(out.find('\r'), std::string::npos) << commandLine(args) << out;
    EXPECT_EQ(err.find('\r'), std::string::npos) << commandLine(args) << err;
  }
}

#if defined(_WIN32)
// A file another process holds open without sharing it, for each place the tool reads or writes
// one: the reason says that it is in use, with the file's path.
TEST_F(PathCharactersTest, AFileHeldByAnotherProcessIsSaidToBeInUse) {
  const std::string library = path("lib.json");
  ASSERT_EQ(orvex({"-q", "import", bundledExamples() + "/74x00", "--library", library}).code, 0);
  const std::string picture = path("held.svg");
  test_support::writeFile(picture, "earlier");
  struct Case {
    std::string held;
    std::vector<std::string> args;
  };
  const std::vector<Case> cases = {
      {library, {"list", "--library", library}},
      {library, {"import", bundledExamples() + "/lm358", "--library", library}},
      {library + ".lock", {"import", bundledExamples() + "/lm358", "--library", library}},
      {picture, {"render", "--library", library, "--cell", "74x00", "--out", picture}}};
  for (const Case &c : cases) {
    SCOPED_TRACE(commandLine(c.args));
    HANDLE held = CreateFileA(c.held.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                              OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    const ToolRun run = orvex(c.args);
    CloseHandle(held);
    EXPECT_NE(run.code, 0);
    EXPECT_NE(run.err.find("in use by another process"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find(c.held), std::string::npos) << run.err;
  }
  EXPECT_EQ(test_support::readFile(picture), "earlier");
}

// Paths Windows cannot take, refused with what is wrong with them rather than "not found".
TEST_F(PathCharactersTest, PathsWindowsRefusesAreSaidSo) {
  const std::string library = path("lib.json");
  ASSERT_EQ(orvex({"-q", "import", bundledExamples() + "/74x00", "--library", library}).code, 0);
  const std::string longDir = path(std::string(300, 'x'));
  struct Case {
    std::vector<std::string> args;
    std::string reason;
  };
  const std::vector<Case> cases = {
      {{"list", "--library", longDir + "/lib.json"}, "path longer than Windows allows"},
      {{"import", longDir, "--library", library}, "path longer than Windows allows"},
      {{"render", "--library", library, "--cell", "74x00", "--out", longDir + "/a.svg"},
       "path longer than Windows allows"},
      {{"export", "--library", library, "--cell", "74x00", "--out", longDir},
       "path longer than Windows allows"},
      {{"render", "--library", library, "--cell", "74x00", "--out", path("NUL/a.svg")},
       "reserved name on Windows (NUL)"},
      {{"export", "--library", library, "--cell", "74x00", "--out", path("con.txt/out")},
       "reserved name on Windows (con.txt)"},
      {{"list", "--library", path("CON/lib.json")}, "reserved name on Windows (CON)"}};
  for (const Case &c : cases) {
    const ToolRun run = orvex(c.args);
    EXPECT_NE(run.code, 0) << commandLine(c.args);
    EXPECT_NE(run.err.find(c.reason), std::string::npos) << commandLine(c.args) << "\n" << run.err;
  }
}
#endif

}  // namespace

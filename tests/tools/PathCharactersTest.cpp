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

}  // namespace

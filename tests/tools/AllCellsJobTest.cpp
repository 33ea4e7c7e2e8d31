// The jobs over every cell of a library file (export --all, render --all and its page) and over
// every component of a library directory (roundtrip), the tool run as a subprocess: one table row
// per cell, a failed cell reported while the rest still run, and the page opened in a browser.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "ToolProcess.h"

namespace fs = std::filesystem;

namespace {

// Binary both ways, so that the bytes compared are those on disk.
std::string readFile(const std::string &path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

void writeFile(const std::string &path, const std::string &content) {
  std::ofstream out(path, std::ios::binary);
  out << content;
}

const std::string kExamples = std::string(ORVEX_TEST_DATA) + "/../../examples";

struct ExampleCell {
  const char *name;
  const char *symbolFile;
  // The table's counts: symbols, pins, graphics, parts.
  const char *counts;
};

// The bundled examples in the order a library file keeps them after one import of all four.
const ExampleCell kCells[] = {
    {"74x00", "nand2.sym.json", "1     3         8      1"},
    {"74x374", "reg8.sym.json", "1     4         7      1"},
    {"hdr2x20", "conn40.sym.json", "1    40        42      1"},
    {"lm358", "opamp.sym.json", "1     3         6      1"},
};

// Legal file names on every platform, but an ampersand to escape in HTML and a space, '#' and
// '%' that a picture's link must percent-encode or the browser loads another file.
const char *const kOddCell = "R&D #1 50%";

class AllCellsJobTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto *info = ::testing::UnitTest::GetInstance()->current_test_info();
    scratch = (fs::path(ORVEX_BUILD_DIR) / "scratch" / "all-cells" / info->name()).generic_string();
    std::error_code ignored;
    fs::remove_all(scratch, ignored);
    fs::create_directories(scratch + "/run");
    fs::copy(kExamples, scratch + "/examples", fs::copy_options::recursive);
    examples = scratch + "/examples";
    library = scratch + "/lib.json";
  }

  ToolRun orvex(const std::vector<std::string> &args) const {
    return ToolProcess::run(ORVEX_TOOL_PATH, args, scratch + "/run",
                            {{"ORVEX_EXAMPLES", examples}});
  }

  // lib.json holding the four examples, and with odd also the 74x00 symbol under kOddCell.
  void importExamples(bool odd) const {
    std::vector<std::string> args = {"-q", "import"};
    for (const ExampleCell &cell : kCells) args.push_back(examples + "/" + cell.name);
    args.insert(args.end(), {"--library", library});
    const ToolRun run = orvex(args);
    ASSERT_EQ(run.code, 0) << run.err;
    if (odd) {
      const ToolRun more =
          orvex({"-q", "import", examples + "/74x00", "--cell", kOddCell, "--library", library});
      ASSERT_EQ(more.code, 0) << more.err;
    }
  }

  std::string path(const std::string &name) const { return scratch + "/" + name; }

  std::string scratch;
  std::string examples;
  std::string library;
};

// The lines of text that start with prefix.
std::vector<std::string> linesStartingWith(const std::string &text, const std::string &prefix) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    const std::string line = text.substr(start, end - start);
    if (line.compare(0, prefix.size(), prefix) == 0) lines.push_back(line);
    start = end + 1;
  }
  return lines;
}

// The one row of the table that names the cell, "" when there is not exactly one.
std::string rowOf(const std::string &err, const std::string &cell) {
  const std::vector<std::string> rows = linesStartingWith(err, cell + " ");
  return rows.size() == 1 ? rows.front() : std::string();
}

std::map<std::string, std::string> filesUnder(const std::string &dir) {
  std::map<std::string, std::string> files;
  for (const auto &entry : fs::recursive_directory_iterator(dir)) {
    if (entry.is_regular_file()) {
      files[fs::relative(entry.path(), dir).generic_string()] = readFile(entry.path().string());
    }
  }
  return files;
}

TEST_F(AllCellsJobTest, ExportAllWritesWhatExportingEachCellWritesWithATableRowPerCell) {
  importExamples(false);
  const ToolRun run = orvex({"export", "--library", library, "--all", "--out", path("all")});
  ASSERT_EQ(run.code, 0) << run.err;
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(linesStartingWith(run.err, "cell ").size(), 1u) << run.err;
  for (const ExampleCell &cell : kCells) {
    SCOPED_TRACE(cell.name);
    EXPECT_TRUE(fs::is_regular_file(path("all") + "/" + cell.name + "/" + cell.symbolFile));
    EXPECT_TRUE(fs::is_regular_file(path("all") + "/" + cell.name + "/" + cell.name + ".map"));
    EXPECT_TRUE(
        std::regex_match(rowOf(run.err, cell.name),
                         std::regex(std::string(cell.name) + " +written +" + cell.counts + " +0")))
        << run.err;
    // The same files, byte for byte, as the export of the one cell.
    const std::string one = path(std::string("one-") + cell.name);
    ASSERT_EQ(orvex({"-q", "export", "--library", library, "--cell", cell.name, "--out", one}).code,
              0);
    EXPECT_EQ(filesUnder(path("all") + "/" + cell.name), filesUnder(one + "/" + cell.name));
  }
  EXPECT_NE(run.err.find("orvex export: 4 cells: 4 written, 0 failed; 4 symbols, 50 pins, "
                         "63 graphics, 0 messages; 4 components written under " +
                         path("all") + "\n"),
            std::string::npos)
      << run.err;
}

// A file where a cell's component directory belongs fails that cell alone: its row names the
// cause, the others are written, and the job exits 1.
TEST_F(AllCellsJobTest, ACellThatCannotBeExportedFailsAloneAndTheJobExitsOne) {
  importExamples(false);
  fs::create_directories(path("out"));
  writeFile(path("out") + "/74x374", "in the way\n");
  const ToolRun run = orvex({"export", "--library", library, "--all", "--out", path("out")});
  EXPECT_EQ(run.code, 1) << run.err;
  const std::string failed = rowOf(run.err, "74x374");
  EXPECT_TRUE(std::regex_search(failed, std::regex("^74x374 +failed .*74x374.*cannot be written")))
      << run.err;
  for (const char *written : {"74x00", "hdr2x20", "lm358"}) {
    SCOPED_TRACE(written);
    EXPECT_TRUE(std::regex_search(rowOf(run.err, written), std::regex("^\\S+ +written ")))
        << run.err;
    EXPECT_TRUE(fs::is_directory(path("out") + "/" + written));
  }
  EXPECT_EQ(readFile(path("out") + "/74x374"), "in the way\n");
  EXPECT_NE(run.err.find("orvex export: 4 cells: 3 written, 1 failed; "), std::string::npos)
      << run.err;
}

TEST_F(AllCellsJobTest, RoundtripOfALibraryDirectoryRunsEveryComponent) {
  const ToolRun run = orvex({"roundtrip", examples});
  EXPECT_EQ(run.code, 0) << run.err;
  EXPECT_EQ(run.out, "");
  for (const ExampleCell &cell : kCells) {
    EXPECT_TRUE(
        std::regex_match(rowOf(run.err, cell.name),
                         std::regex(std::string(cell.name) + " +same +" + cell.counts + " +0 +0")))
        << run.err;
  }
  EXPECT_NE(run.err.find("orvex roundtrip: 4 components: 4 same, 0 differ, 0 failed; 0 messages\n"),
            std::string::npos)
      << run.err;
}

// 74x00 renumbered to start at function 5 loses its global port maps in the export (they are
// collected under function 1): that component differs, the others come back the same, and a
// component that cannot be read is trouble while the rest still run.
TEST_F(AllCellsJobTest, RoundtripOfALibraryDirectoryExitsAsAComparison) {
  const std::string map = examples + "/74x00/74x00.map";
  const std::string text = readFile(map);
  ASSERT_EQ(text.rfind("SYMBOL 1 0\n", 0), 0u);
  writeFile(map, "SYMBOL 5 0\n" + text.substr(std::string("SYMBOL 1 0\n").size()));

  const ToolRun differs = orvex({"roundtrip", examples});
  EXPECT_EQ(differs.code, 1) << differs.err;
  EXPECT_EQ(differs.out,
            "74x00: /parts/74x00/global_port_maps/$NC=15: only in the first\n"
            "74x00: /parts/74x00/global_port_maps/$NC=7: only in the first\n"
            "74x00: /parts/74x00/global_port_maps/GND=8: only in the first\n"
            "74x00: /parts/74x00/global_port_maps/VCC=16: only in the first\n");
  EXPECT_TRUE(
      std::regex_match(rowOf(differs.err, "74x00"), std::regex("74x00 +differs +1 +3 +8 +1 +4 +0")))
      << differs.err;
  for (const char *same : {"74x374", "hdr2x20", "lm358"}) {
    EXPECT_TRUE(std::regex_search(rowOf(differs.err, same), std::regex("^\\S+ +same ")))
        << differs.err;
  }
  EXPECT_NE(differs.err.find("4 components: 3 same, 1 differs, 0 failed;"), std::string::npos);

  writeFile(examples + "/lm358/opamp.sym.json", "{ \"format\": ");
  const ToolRun trouble = orvex({"roundtrip", examples});
  EXPECT_EQ(trouble.code, 2) << trouble.err;
  EXPECT_TRUE(
      std::regex_search(rowOf(trouble.err, "lm358"),
                        std::regex("^lm358 +failed .*the import failed: .*opamp\\.sym\\.json")))
      << trouble.err;
  EXPECT_TRUE(std::regex_search(rowOf(trouble.err, "hdr2x20"), std::regex("^hdr2x20 +same ")))
      << trouble.err;
  EXPECT_NE(trouble.out.find("74x00: /parts/74x00/global_port_maps/VCC=16"), std::string::npos);
  EXPECT_NE(trouble.err.find("4 components: 2 same, 1 differs, 1 failed;"), std::string::npos)
      << trouble.err;
}

TEST_F(AllCellsJobTest, AllAndOneCellExcludeEachOther) {
  importExamples(false);
  struct Case {
    std::vector<std::string> args;
    const char *reason;
  };
  const std::string out = path("out");
  const Case cases[] = {
      {{"export", "--library", library, "--all", "--cell", "74x00", "--out", out}, "--all"},
      {{"export", "--library", library, "--out", out}, "--cell or --all"},
      {{"export", "--library", library, "--all", "--part", "74x00", "--out", out}, "--part"},
      {{"roundtrip", examples, "--cell", "74x00"}, "library directory of 4 components"},
  };
  for (const Case &c : cases) {
    std::string shown;
    for (const std::string &arg : c.args) shown += arg + " ";
    SCOPED_TRACE(shown);
    const ToolRun run = orvex(c.args);
    EXPECT_EQ(run.code, 2);
    EXPECT_EQ(linesStartingWith(run.err, "orvex: ").size(), 1u) << run.err;
    EXPECT_NE(run.err.find(c.reason), std::string::npos) << run.err;
    EXPECT_EQ(run.out, "");
    EXPECT_FALSE(fs::exists(out));
  }
}

}  // namespace

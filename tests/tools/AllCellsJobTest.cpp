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

#ifndef _WIN32
#include <unistd.h>
#endif

#include "ToolTest.h"

namespace fs = std::filesystem;

namespace {

using test_support::readFile;
using test_support::writeFile;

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
    {"lm358", "opamp.sym.json", "1     3         4      1"},
};

// Legal file names on every platform, but an ampersand to escape in HTML and a space, '#' and
// '%' that a picture's link must percent-encode or the browser loads another file.
const char *const kOddCell = "R&D #1 50%";

// Each test on a library file and on a library database of the same cells.
class AllCellsJobTest : public ToolTest, public ::testing::WithParamInterface<const char *> {
 protected:
  AllCellsJobTest() : ToolTest("all-cells") {}

  void SetUp() override {
    ToolTest::SetUp();
    copyExamples();
    library = scratch + "/lib" + GetParam();
  }

  // The library holding the four examples, and with odd also the 74x00 symbol under kOddCell.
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

TEST_P(AllCellsJobTest, ExportAllWritesWhatExportingEachCellWritesWithATableRowPerCell) {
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
                         "61 graphics, 0 messages; 4 components written under " +
                         path("all") + "\n"),
            std::string::npos)
      << run.err;
}

// A file where a cell's component directory belongs fails that cell alone: its row names the
// cause, the others are written, and the job exits 1.
TEST_P(AllCellsJobTest, ACellThatCannotBeExportedFailsAloneAndTheJobExitsOne) {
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

// Every cell's picture is the one render --cell draws; the cells page lists every cell with its
// symbols, pins, parts and the registration the export writes, the index a data row for each in
// natural order; every name escaped.
TEST_P(AllCellsJobTest, RenderAllDrawsEveryCellAndAPageListingThem) {
  importExamples(true);
  // One gate of the 74x00 in a package with pins left unconnected, both ways of saying so.
  const std::string unconnected = path("unconnected.map");
  writeFile(unconnected,
            "SYMBOL 1 0\n PIN \"A\" \"1\"\n PIN \"B\" \"2\"\n PIN \"Y\" \"3\"\n"
            "POWER \"VCC\" \"5\"\nNC NC \"4\"\nPOWER \"nc\" \"6\"\n");
  ASSERT_EQ(orvex({"-q", "import", examples + "/74x00", "--cell", "single", "--map", unconnected,
                   "--library", library})
                .code,
            0);
  const ToolRun run = orvex({"render", "--library", library, "--all", "--out", path("gallery")});
  ASSERT_EQ(run.code, 0) << run.err;
  const std::string page = readFile(path("gallery") + "/cells-1.html");
  const std::string index = readFile(path("gallery") + "/index.html");
  for (const ExampleCell &cell : kCells) {
    SCOPED_TRACE(cell.name);
    const std::string svg = path("gallery") + "/" + cell.name + ".svg";
    const std::string one = path(std::string(cell.name) + "-one.svg");
    ASSERT_EQ(orvex({"-q", "render", "--library", library, "--cell", cell.name, "--out", one}).code,
              0);
    EXPECT_EQ(readFile(svg), readFile(one));
    EXPECT_TRUE(std::regex_match(rowOf(run.err, cell.name),
                                 std::regex(std::string(cell.name) + " +drawn +" + cell.counts)))
        << run.err;
    EXPECT_NE(page.find("<h2>" + std::string(cell.name) +
                        "</h2>\n<img class=\"picture\" "
                        "loading=\"lazy\" src=\"" +
                        cell.name + ".svg\""),
              std::string::npos);
  }
  EXPECT_TRUE(
      std::regex_match(rowOf(run.err, "R&D #1 50%"), std::regex("R&D #1 50% +drawn +1 +3 +8 +0")))
      << run.err;
  EXPECT_TRUE(fs::is_regular_file(path("gallery") + "/" + kOddCell + ".svg"));
  const std::string shown[] = {
      "<h2>R&amp;D #1 50%</h2>\n<img class=\"picture\" loading=\"lazy\" "
      "src=\"R%26D%20%231%2050%25.svg\" "
      "alt=\"picture of R&amp;D #1 50%\">",
      // Host name, vendor name, registration, pin count and names of a symbol, each name with
      // all its package pins (the picture may shorten them).
      "<tr><td>sym_1</td><td>nand2</td><td>1[4]</td><td class=\"count\">3</td>"
      "<td>A (1,4,9,12), B (2,5,10,13), Y (3,6,8,11)</td>",
      "<td>sym_1</td><td>reg8</td><td>1[1]</td><td class=\"count\">4</td>"
      "<td>D&lt;0..7&gt; (3,4,7,8,13,14,17,18), Q&lt;0..7&gt; (2,5,6,9,12,15,16,19), CLK (11), "
      "OE_N (1)</td>",
      "<td>sym_1</td><td>opamp</td><td>1[2]</td>",
      // A part: functions, pins, its ports' pins and its global pins.
      "<tr><td>74x00</td><td class=\"count\">4</td><td class=\"count\">14</td>"
      "<td>A 1, B 2, Y 3, A 4,",
      "<td>VCC 14, GND 7</td>",
      "<tr><td>single</td><td class=\"count\">1</td><td class=\"count\">6</td>"
      "<td>A 1, B 2, Y 3</td><td>VCC 5, $NC 4, $NC 6</td>",
  };
  for (const std::string &fragment : shown) {
    EXPECT_NE(page.find(fragment), std::string::npos) << fragment;
  }
  // The index's rows: name, place on the cells pages, picture, failure, vendor and pin names.
  const std::string rows[] = {
      "[\"74x00\",0,\"74x00.svg\",\"\",\"nand2\",\"A\\nB\\nY\"],\n[\"74x374\",1,",
      "\"reg8\",\"D\\u003c0..7\\u003e\\nQ\\u003c0..7\\u003e\\nCLK\\nOE_N\"],\n[\"hdr2x20\",2,",
      "[\"lm358\",3,",
      "\"IN+\\nIN-\\nOUT\"],\n[\"R\\u0026D #1 50%\",4,\"R%26D%20%231%2050%25.svg\",\"\",\"nand2\",",
      "\"A\\nB\\nY\"],\n[\"single\",5,",
  };
  for (const std::string &row : rows) EXPECT_NE(index.find(row), std::string::npos) << row;
  // No name reaches either page unescaped.
  for (const std::string *written : {&page, &index}) {
    EXPECT_EQ(written->find("D<0..7>"), std::string::npos);
    EXPECT_EQ(written->find("R&D"), std::string::npos);
  }
  EXPECT_NE(run.err.find("orvex render: 6 cells: 6 drawn, 0 failed; 6 symbols, 0 messages; "
                         "6 pictures written to " +
                         path("gallery") + ", page " + path("gallery") + "/index.html\n"),
            std::string::npos)
      << run.err;
}

// The page's registration column is what the export writes into each symbol file.
TEST_P(AllCellsJobTest, ThePageShowsTheRegistrationTheExportWrites) {
  importExamples(true);
  ASSERT_EQ(orvex({"-q", "render", "--library", library, "--all", "--out", path("gallery")}).code,
            0);
  ASSERT_EQ(orvex({"-q", "export", "--library", library, "--all", "--out", path("out")}).code, 0);
  const std::string page = readFile(path("gallery") + "/cells-1.html");
  const std::regex registration("\"registration\": \\{\"name\": \"([^\"]*)\"");
  const std::vector<std::pair<std::string, std::string>> symbols = {{"74x00", "nand2"},
                                                                    {"74x374", "reg8"},
                                                                    {"hdr2x20", "conn40"},
                                                                    {"lm358", "opamp"},
                                                                    {kOddCell, "nand2"}};
  for (const auto &symbol : symbols) {
    SCOPED_TRACE(symbol.first);
    const std::string file =
        readFile(path("out") + "/" + symbol.first + "/" + symbol.second + ".sym.json");
    std::smatch written;
    ASSERT_TRUE(std::regex_search(file, written, registration)) << file;
    // The cell's section, then its symbol's row.
    const std::string heading = symbol.first == kOddCell ? "R&amp;D #1 50%" : symbol.first;
    const std::size_t section = page.find("<h2>" + heading + "</h2>");
    ASSERT_NE(section, std::string::npos);
    const std::string row =
        "<td>sym_1</td><td>" + symbol.second + "</td><td>" + written[1].str() + "</td>";
    EXPECT_EQ(page.find(row, section), page.find("<td>sym_1</td>", section)) << row;
  }
}

// A cell whose picture cannot be written, or whose name would put it beside or outside the
// directory, fails alone: it is reported with its reason, the page lists it without a picture.
TEST_P(AllCellsJobTest, ACellThatCannotBeDrawnFailsAloneAndThePageSaysWhy) {
  importExamples(false);
  // A '/' is spelled '_' as the export spells it; a '\\' would leave the directory on Windows.
  for (const char *odd : {"../up", "up\\down"}) {
    const ToolRun imported =
        orvex({"-q", "import", examples + "/74x00", "--cell", odd, "--library", library});
    ASSERT_EQ(imported.code, 0) << imported.err;
  }
  fs::create_directories(path("gallery") + "/74x374.svg");
  const ToolRun run = orvex({"render", "--library", library, "--all", "--out", path("gallery")});
  EXPECT_EQ(run.code, 1) << run.err;
  EXPECT_NE(
      run.err.find("orvex: cell \"74x374\": cannot write " + path("gallery") + "/74x374.svg: "),
      std::string::npos)
      << run.err;
  const std::string refusal = "cannot write " + path("gallery") +
                              "/up\\down.svg: \"up\\down\" holds a directory separator";
  EXPECT_NE(run.err.find("orvex: cell \"up\\down\": " + refusal + "\n"), std::string::npos)
      << run.err;
  EXPECT_TRUE(
      std::regex_search(rowOf(run.err, "74x374"), std::regex("^74x374 +failed .*cannot write")))
      << run.err;
  EXPECT_FALSE(fs::exists(scratch + "/up.svg"));
  EXPECT_TRUE(fs::is_regular_file(path("gallery") + "/.._up.svg"));
  for (const char *drawn : {"74x00", "hdr2x20", "lm358"}) {
    EXPECT_TRUE(fs::is_regular_file(path("gallery") + "/" + drawn + ".svg")) << drawn;
  }
  const std::string page = readFile(path("gallery") + "/cells-1.html");
  EXPECT_NE(page.find("<h2>74x374</h2>\n<p class=\"failed\">no picture: cannot write "),
            std::string::npos);
  EXPECT_NE(page.find("<h2>up\\down</h2>\n<p class=\"failed\">no picture: cannot write " +
                      path("gallery") + "/up\\down.svg: &quot;up\\down&quot; holds a directory "
                      "separator</p>"),
            std::string::npos);
  EXPECT_NE(readFile(path("gallery") + "/index.html").find("[\"../up\",4,\".._up.svg\",\"\","),
            std::string::npos);
  EXPECT_NE(run.err.find("orvex render: 6 cells: 4 drawn, 2 failed; "), std::string::npos)
      << run.err;
}

// The pictures are written and said so; a page that could not be is named with its reason, the
// others are written all the same, and the job fails.
TEST_P(AllCellsJobTest, APageThatCannotBeWrittenFailsTheJob) {
  importExamples(false);
  struct Case {
    const char *blocked;
    const char *written;
    const char *summary;
  };
  const Case cases[] = {
      {"index.html", "cells-1.html", "/index.html not written\n"},
      {"cells-1.html", "index.html", "/index.html, 1 of its 1 cells pages not written\n"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.blocked);
    const std::string gallery = path(std::string("gallery-") + c.blocked);
    fs::create_directories(gallery + "/" + c.blocked);
    const ToolRun run = orvex({"render", "--library", library, "--all", "--out", gallery});
    EXPECT_EQ(run.code, 1) << run.err;
    EXPECT_NE(
        run.err.find("orvex: cannot write " + gallery + "/" + c.blocked + ": is a directory\n"),
        std::string::npos)
        << run.err;
    EXPECT_NE(run.err.find("4 pictures written to " + gallery + ", page " + gallery + c.summary),
              std::string::npos)
        << run.err;
    EXPECT_TRUE(fs::is_regular_file(gallery + "/lm358.svg"));
    EXPECT_TRUE(fs::is_regular_file(gallery + "/" + c.written));
  }
}

// Every example comes back from the tool's round trip the same, with its counts and no message.
TEST_P(AllCellsJobTest, RoundtripOfALibraryDirectoryRunsEveryComponent) {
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

// 74x00 with a pin group that is no number comes back with the number it begins with (the
// export writes numbers): that component differs, the others come back the same, and a
// component that cannot be read is trouble while the rest still run.
TEST_P(AllCellsJobTest, RoundtripOfALibraryDirectoryExitsAsAComparison) {
  const std::string map = examples + "/74x00/74x00.map";
  const std::string text = readFile(map);
  const std::string first = " PIN \"A\" \"1\" 1\n";
  ASSERT_NE(text.find(first), std::string::npos);
  std::string changed = text;
  changed.replace(changed.find(first), first.size(), " PIN \"A\" \"1\" 1x\n");
  writeFile(map, changed);

  const ToolRun differs = orvex({"roundtrip", examples});
  EXPECT_EQ(differs.code, 1) << differs.err;
  EXPECT_EQ(differs.out,
            "74x00: /parts/74x00/port_maps/A=1/properties/PIN_GROUP/value: \"1x\" -> \"1\"\n");
  EXPECT_TRUE(
      std::regex_match(rowOf(differs.err, "74x00"), std::regex("74x00 +differs +1 +3 +8 +1 +1 +1")))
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
  EXPECT_NE(trouble.out.find("74x00: /parts/74x00/port_maps/A=1/properties/PIN_GROUP"), std::string::npos);
  EXPECT_NE(trouble.err.find("4 components: 2 same, 1 differs, 1 failed;"), std::string::npos)
      << trouble.err;
}

TEST_P(AllCellsJobTest, AllAndOneCellExcludeEachOther) {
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
      {{"render", "--library", library, "--cell", "74x00", "--all", "--out", out}, "--all"},
      {{"render", "--library", library, "--out", out}, "--cell or --all"},
      {{"render", "--library", library, "--all", "--symbol", "nand2", "--out", out}, "--symbol"},
      {{"render", "--library", library, "--all", "--out", "-"}, "not standard output"},
      {{"roundtrip", examples, "--cell", "74x00"}, "library directory of 4 components"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(commandLine(c.args));
    const ToolRun run = orvex(c.args);
    EXPECT_EQ(run.code, 2);
    EXPECT_EQ(linesStartingWith(run.err, "orvex: ").size(), 1u) << run.err;
    EXPECT_NE(run.err.find(c.reason), std::string::npos) << run.err;
    EXPECT_EQ(run.out, "");
    EXPECT_FALSE(fs::exists(out));
  }
}

// The page in a real browser, from the disk: its script counts the pictures that fired load, and
// the dumped document must list every cell and say that every picture loaded.
TEST_P(AllCellsJobTest, ThePageOpensInABrowserWithEveryPictureLoaded) {
#if defined(_WIN32)
  GTEST_SKIP() << "the browser is a Linux program; the native build opens the same page in it";
#endif
  const std::string browser = ORVEX_HEADLESS_BROWSER;
  if (browser.empty()) {
    GTEST_SKIP() << "no headless browser (Debian chromium-headless-shell or chromium) was found "
                    "when the build was configured";
  }
  importExamples(true);
  const std::string gallery = path("gallery");
  ASSERT_EQ(orvex({"-q", "render", "--library", library, "--all", "--out", gallery}).code, 0);
  const std::string url = "file://" + fs::absolute(gallery + "/index.html").generic_string();
  // A fresh profile in the scratch directory, nothing fetched from elsewhere.
  std::vector<std::string> args = {"--disable-gpu", "--disable-quic", "--no-first-run",
                                   "--disable-background-networking", "--disable-component-update",
                                   "--disable-sync", "--user-data-dir=" + path("profile")};
#ifndef _WIN32
  if (geteuid() == 0) args.push_back("--no-sandbox");  // the sandbox cannot start as root
#endif
  args.insert(args.end(), {"--dump-dom", url});
  const ToolRun dumped = ToolProcess::run(browser, args, scratch + "/run");
  ASSERT_EQ(dumped.code, 0) << dumped.err;
  const std::regex card(
      "<li class=\"cell\"><a href=\"cells-1\\.html#cell-(\\d)\"><img "
      "class=\"picture\" loading=\"lazy\" decoding=\"async\" src=\"([^\"]*)\" "
      "alt=\"[^\"]*\"><h2>([^<]*)</h2></a>");
  std::vector<std::string> cards;
  for (std::sregex_iterator found(dumped.out.begin(), dumped.out.end(), card), end; found != end;
       ++found) {
    cards.push_back((*found)[3].str() + " " + (*found)[1].str() + " " + (*found)[2].str());
  }
  const std::vector<std::string> expected = {"74x00 0 74x00.svg", "74x374 1 74x374.svg",
                                             "hdr2x20 2 hdr2x20.svg", "lm358 3 lm358.svg",
                                             "R&amp;D #1 50% 4 R%26D%20%231%2050%25.svg"};
  EXPECT_EQ(cards, expected) << dumped.out;
  EXPECT_NE(dumped.out.find("<span id=\"shown\">5 cells</span>"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(BothForms, AllCellsJobTest, ::testing::Values(".json", ".db"),
                         [](const ::testing::TestParamInfo<const char *> &form) {
                           return std::string(form.param + 1);
                         });

}  // namespace

// The names of the files a cell gets, through the built tool: export and render refuse cells that
// would meet in one file name, and names Windows cannot hold (there; elsewhere they warn), before
// anything is written; check and import warn of them.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "ToolTest.h"

namespace fs = std::filesystem;

namespace {

using test_support::namesIn;

// Four cells that are one file name on Windows, three that Windows cannot hold, one without fault.
const char *const kMeeting[] = {"Amp", "amp", "amp.", "amp "};
const char *const kUnholdable[] = {"aux", "CON.txt", "a:b"};
const char *const kPlain = "gate";

class CellNamesJobTest : public ToolTest {
 protected:
  CellNamesJobTest() : ToolTest("cell-names") {}

  void SetUp() override {
    ToolTest::SetUp();
    useBundledExamples();
    library = path("lib.json");
  }

  // The cell made from 74x00 under name. The map file is given: a cell's own map file name
  // (aux.map) would reach a device on Windows.
  ToolRun importAs(const std::string &name, const std::string &into) const {
    return orvex({"-q", "import", examples + "/74x00", "--cell", name, "--map",
                  examples + "/74x00/74x00.map", "--library", into});
  }

  void importAll() const {
    std::vector<std::string> cells(std::begin(kMeeting), std::end(kMeeting));
    cells.insert(cells.end(), std::begin(kUnholdable), std::end(kUnholdable));
    cells.push_back(kPlain);
    for (const std::string &cell : cells) ASSERT_EQ(importAs(cell, library).code, 0) << cell;
  }

  static bool has(const std::string &text, const std::string &part) {
    return text.find(part) != std::string::npos;
  }

  std::string library;
};

// What a Windows-only fault does here: a refusal on Windows, a warning elsewhere.
#if defined(_WIN32)
const bool kRefusedHere = true;
#else
const bool kRefusedHere = false;
#endif

const char *reasonOf(const std::string &cell) {
  if (cell == "aux") return "\"aux\" is a reserved name on Windows (the device AUX";
  if (cell == "CON.txt") return "\"CON.txt\" is a reserved name on Windows (the device CON";
  return "\"a:b\" holds ':', which Windows does not allow in a file name";
}

TEST_F(CellNamesJobTest, ExportAllRefusesMeetingCellsTogetherAndNamesWindowsCannotHold) {
  importAll();
  const std::string out = path("out");
  const ToolRun run = orvex({"export", "--library", library, "--all", "--out", out});
  EXPECT_EQ(run.code, 1) << run.err;
  for (const std::string cell : kMeeting) {
    SCOPED_TRACE(cell);
    EXPECT_TRUE(has(run.err, "orvex: cell \"" + cell + "\": cannot write " + out + "/" + cell +
                                 ": cells \"" + cell + "\", "))
        << run.err;
  }
  EXPECT_TRUE(has(run.err,
                  "cells \"Amp\", \"amp\", \"amp \" and \"amp.\" would share one file "
                  "name on Windows, which ignores case and drops trailing dots and "
                  "blanks: all 4 are refused\n"))
      << run.err;
  std::vector<std::string> written = {kPlain};
  for (const std::string cell : kUnholdable) {
    SCOPED_TRACE(cell);
    const std::string place = out + "/" + cell;
    if (kRefusedHere) {
      EXPECT_TRUE(has(
          run.err, "orvex: cell \"" + cell + "\": cannot write " + place + ": " + reasonOf(cell)))
          << run.err;
    } else {
      EXPECT_TRUE(
          has(run.err, "orvex: warning: cell \"" + cell + "\": " + place + ": " + reasonOf(cell)))
          << run.err;
      EXPECT_TRUE(fs::is_regular_file(place + "/nand2.sym.json"));
      written.push_back(cell);
    }
  }
  std::sort(written.begin(), written.end());
  // Nothing of a refused cell: no directory, no file.
  EXPECT_EQ(namesIn(out), written);
  EXPECT_TRUE(has(run.err, "orvex export: 8 cells: " + std::to_string(written.size()) +
                               " written, " + std::to_string(8 - written.size()) + " failed; "))
      << run.err;
}

TEST_F(CellNamesJobTest, RenderAllRefusesMeetingPicturesTogetherAndNamesWindowsCannotHold) {
  importAll();
  const std::string out = path("gallery");
  const ToolRun run = orvex({"render", "--library", library, "--all", "--out", out});
  EXPECT_EQ(run.code, 1) << run.err;
  // Amp.svg and amp.svg meet; amp..svg and "amp .svg" are names of their own, Windows' too.
  EXPECT_TRUE(has(run.err, "orvex: cell \"Amp\": cannot write " + out +
                               "/Amp.svg: cells \"Amp\" and \"amp\" would share one file name "
                               "where case is ignored (Windows, macOS): both are refused\n"))
      << run.err;
  EXPECT_TRUE(has(run.err, "orvex: cell \"amp\": cannot write " + out +
                               "/amp.svg: cells \"amp\" "
                               "and \"Amp\" would share"))
      << run.err;
  std::vector<std::string> drawn = {"amp .svg", "amp..svg", "cells-1.html", "gate.svg",
                                    "index.html"};
  for (const std::string cell : kUnholdable) {
    SCOPED_TRACE(cell);
    const std::string picture = out + "/" + cell + ".svg";
    if (kRefusedHere) {
      EXPECT_TRUE(has(run.err, "orvex: cell \"" + cell + "\": cannot write " + picture + ": "))
          << run.err;
    } else {
      EXPECT_TRUE(has(run.err, "orvex: warning: cell \"" + cell + "\": " + picture + ": "))
          << run.err;
      drawn.push_back(cell + ".svg");
    }
  }
  EXPECT_TRUE(has(run.err, "is a reserved name on Windows (the device AUX")) << run.err;
  std::sort(drawn.begin(), drawn.end());
  EXPECT_EQ(namesIn(out), drawn);
  // The gallery's rows say why a cell has no picture, and name the pictures drawn.
  const std::string index = ToolProcess::readText(out + "/index.html");
  EXPECT_TRUE(has(index, "[\"Amp\",0,\"\",\"cannot write " + out + "/Amp.svg: cells ")) << index;
  EXPECT_TRUE(has(index, "[\"amp.\",2,\"amp..svg\",\"\",")) << index;
  EXPECT_FALSE(has(index, "\"amp.svg\"")) << index;
  const std::string cells = ToolProcess::readText(out + "/cells-1.html");
  EXPECT_TRUE(has(cells, "<h2>Amp</h2>\n<p class=\"failed\">no picture: cannot write ")) << cells;
}

// One cell's export meets the directory of another cell of its library, exported before or after.
TEST_F(CellNamesJobTest, ExportingOneCellIsRefusedWhenAnotherCellOfTheLibraryMeetsIt) {
  ASSERT_EQ(importAs("Amp", library).code, 0);
  ASSERT_EQ(importAs("amp", library).code, 0);
  const ToolRun run =
      orvex({"export", "--library", library, "--cell", "amp", "--out", path("out")});
  EXPECT_EQ(run.code, 1) << run.err;
  EXPECT_TRUE(has(run.err, "orvex: cell \"amp\": cannot write " + path("out") +
                               "/amp: cells \"amp\" and \"Amp\" would share one file name where "
                               "case is ignored (Windows, macOS): both are refused\n"))
      << run.err;
  EXPECT_TRUE(namesIn(path("out")).empty());
}

// A cell's own symbol files are held to the rule too: the vendor name of its second symbol is
// changed in the library file to one that meets the first, or that Windows reserves.
TEST_F(CellNamesJobTest, ACellWhoseSymbolFilesWouldMeetOrWindowsCannotHoldThemIsRefused) {
  fs::create_directories(path("pair"));
  for (const char *symbol : {"one", "two"}) {
    fs::copy_file(examples + "/74x00/nand2.sym.json", path("pair") + "/" + symbol + ".sym.json");
  }
  ASSERT_EQ(orvex({"-q", "import", path("pair"), "--library", library}).code, 0);
  const std::string imported = ToolProcess::readText(library);
  const std::string second = "\"value\": \"two\"";
  ASSERT_NE(imported.find(second), std::string::npos) << imported;
  for (const std::string renamed : {"ONE", "aux"}) {
    SCOPED_TRACE(renamed);
    std::string edited = imported;
    edited.replace(edited.find(second), second.size(), "\"value\": \"" + renamed + "\"");
    test_support::writeFile(library, edited);
    const std::string out = path("out-" + renamed);
    const ToolRun run = orvex({"export", "--library", library, "--cell", "pair", "--out", out});
    const std::string file = out + "/pair/" + renamed + ".sym.json";
    if (renamed == "ONE") {
      EXPECT_EQ(run.code, 1) << run.err;
      EXPECT_TRUE(has(run.err, "orvex: cell \"pair\": cannot write " + out +
                                   "/pair/one.sym.json: symbols \"one\" and \"ONE\" would share "
                                   "one file name where case is ignored (Windows, macOS): the cell "
                                   "is refused\n"))
          << run.err;
    } else if (kRefusedHere) {
      EXPECT_EQ(run.code, 1) << run.err;
      EXPECT_TRUE(has(run.err, "orvex: cell \"pair\": cannot write " + file +
                                   ": \"aux.sym.json\" is a reserved name on Windows"))
          << run.err;
    } else {
      EXPECT_EQ(run.code, 0) << run.err;
      EXPECT_TRUE(has(run.err, "orvex: warning: cell \"pair\": " + file +
                                   ": \"aux.sym.json\" is a reserved name on Windows"))
          << run.err;
      EXPECT_TRUE(fs::is_regular_file(file));
      continue;
    }
    EXPECT_TRUE(namesIn(out).empty());
  }
}

TEST_F(CellNamesJobTest, ImportWarnsWhenItMakesACellWhoseNameMeetsAnother) {
  ASSERT_EQ(importAs("Amp", library).code, 0);
  const ToolRun plain = importAs(kPlain, library);
  EXPECT_EQ(plain.code, 0);
  EXPECT_EQ(plain.err, "");
  const ToolRun run = importAs("amp.", library);
  EXPECT_EQ(run.code, 0) << run.err;
  EXPECT_EQ(run.err,
            "orvex: warning: cell \"amp.\" of library \"lib\": cells \"amp.\" and \"Amp\" "
            "would share one file name on Windows, which ignores case and drops trailing "
            "dots and blanks: the export and render refuse them\n");
}

TEST_F(CellNamesJobTest, CheckWarnsOfCellNamesThatMeetOrThatWindowsCannotHold) {
  // Two libraries of one check, each with a component of one name but its case: two libraries,
  // as one directory cannot hold both where case is ignored.
  for (const char *name : {"one/Amp", "two/amp"}) {
    fs::create_directories(path(name));
    fs::copy_file(examples + "/74x00/nand2.sym.json", path(name) + "/nand2.sym.json");
  }
  const ToolRun run = orvex({"check", path("one"), path("two")});
  EXPECT_EQ(run.code, 0) << run.err;
  EXPECT_TRUE(has(run.out, path("one/Amp") + ": warning: cell-names-meet: cells \"Amp\" and "
                                             "\"amp\" would share one file name where case is "
                                             "ignored (Windows, macOS)"))
      << run.out;
  EXPECT_TRUE(has(run.out, path("two/amp") + ": warning: cell-names-meet: cells \"amp\" and "
                                             "\"Amp\""))
      << run.out;

  const ToolRun reserved = orvex(
      {"check", examples + "/74x00", "--cell", "aux", "--map", examples + "/74x00/74x00.map"});
  EXPECT_EQ(reserved.code, 0) << reserved.err;
  EXPECT_EQ(reserved.out, examples +
                              "/74x00: warning: cell-file-name: cell \"aux\": \"aux\" is a "
                              "reserved name on Windows (the device AUX, whatever the "
                              "extension): the export and render refuse it on Windows\n");
  EXPECT_TRUE(has(reserved.err, "1 component, 0 errors, 1 warning")) << reserved.err;
}

}  // namespace

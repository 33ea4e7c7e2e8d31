// The component directory an export writes holds the cell as it is now: the symbol files and map
// files of an earlier export the cell no longer has are removed after a whole export (and only
// those: a user's other files stay), a failed export removes nothing, and a link at the cell's
// directory is replaced, never followed. One cell and --all alike, and a round trip's kept export.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "ToolTest.h"

#if defined(__linux__)
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>
#endif

namespace fs = std::filesystem;

namespace {

const std::string kExamples = std::string(ORVEX_TEST_DATA) + "/../../examples";

using test_support::writeFile;

// Names in dir, a directory's with a trailing "/".
std::set<std::string> namesIn(const std::string &dir) {
  std::set<std::string> names;
  for (const auto &entry : fs::directory_iterator(dir)) {
    names.insert(entry.path().filename().string() + (entry.is_directory() ? "/" : ""));
  }
  return names;
}

class ExportDirectoryTest : public ToolTest {
 protected:
  ExportDirectoryTest() : ToolTest("export-directory") {}

  void SetUp() override {
    ToolTest::SetUp();
    // lm358's symbol without its map file: a cell "part" with no electrical part.
    fs::create_directories(path("bare"));
    fs::copy_file(kExamples + "/lm358/opamp.sym.json", path("bare/opamp.sym.json"));
  }

  // The cell "part" imported from component (with its map file, if any) into lib.json,
  // replacing an earlier one.
  void importAsPart(const std::string &component, const std::string &map = "") const {
    std::vector<std::string> args{"-q",   "import",    component,       "--cell",
                                  "part", "--library", path("lib.json")};
    if (!map.empty()) args.insert(args.end(), {"--map", map});
    const ToolRun run = orvex(args);
    ASSERT_EQ(run.code, 0) << run.err;
  }

  std::vector<std::string> exportArgs(bool all) const {
    std::vector<std::string> args{"export", "--library", path("lib.json")};
    if (all) {
      args.push_back("--all");
    } else {
      args.insert(args.end(), {"--cell", "part"});
    }
    args.insert(args.end(), {"--out", path("out")});
    return args;
  }
};

// 74x00 exported as "part", then the cell replaced by lm358's symbol alone: the second export
// leaves the cell's one symbol file, no map file, and everything of the user's.
TEST_F(ExportDirectoryTest, AnExportRemovesTheFilesTheCellNoLongerHasAndNothingElse) {
  for (const bool all : {false, true}) {
    SCOPED_TRACE(all ? "--all" : "--cell");
    std::error_code ignored;
    fs::remove_all(path("out"), ignored);
    fs::remove(path("lib.json"), ignored);
    importAsPart(kExamples + "/74x00", kExamples + "/74x00/74x00.map");
    ASSERT_EQ(orvex(exportArgs(all)).code, 0);
    const std::string dir = path("out/part");
    ASSERT_EQ(namesIn(dir), std::set<std::string>({"nand2.sym.json", "part.map"}));
    // The user's own files beside the export, and a directory of a symbol file's name.
    writeFile(dir + "/notes.txt", "mine");
    writeFile(dir + "/nand2.sym.json.bak", "mine");
    fs::create_directories(dir + "/kept.sym.json");
    writeFile(path("victim.map"), "victim");
#if !defined(_WIN32)
    fs::create_symlink(path("victim.map"), dir + "/linked.map");
#endif

    importAsPart(path("bare"));
    const ToolRun run = orvex(exportArgs(all));
    ASSERT_EQ(run.code, 0) << run.err;
    std::set<std::string> expected{"opamp.sym.json", "notes.txt", "nand2.sym.json.bak",
                                   "kept.sym.json/"};
    EXPECT_EQ(namesIn(dir), expected);
    EXPECT_EQ(ToolProcess::readText(path("victim.map")), "victim") << "a removed link was followed";
#if !defined(_WIN32)
    const std::string removed =
        "removed 3 files the cell no longer has: linked.map, nand2.sym.json, part.map";
#else
    const std::string removed = "removed 2 files the cell no longer has: nand2.sym.json, part.map";
#endif
    EXPECT_NE(run.err.find(removed), std::string::npos) << run.err;
    if (!all) {
      EXPECT_NE(run.err.find("cell \"part\": 1 symbol file of 1 symbol, "), std::string::npos)
          << run.err;
    }

    // Imported again, the directory gives the cell as it is now: lm358's symbol alone.
    const ToolRun again =
        orvex({"import", dir, "--library", path("again-" + std::to_string(all) + ".json")});
    EXPECT_EQ(again.code, 0) << again.err;
    EXPECT_NE(again.err.find("orvex import: 1 component, 1 symbol, 3 pins, 4 graphics, 0 parts"),
              std::string::npos)
        << again.err;

    // Nothing is left to remove the next time, and the summary says nothing of it.
    const ToolRun third = orvex(exportArgs(all));
    EXPECT_EQ(third.code, 0) << third.err;
    EXPECT_EQ(third.err.find("removed"), std::string::npos) << third.err;
    EXPECT_EQ(namesIn(dir), expected);
  }
}

// A cell left with nothing to write (a symbol of fixed size is no file, and no part) leaves the
// directory of its earlier export without a symbol or map file, and the export succeeds.
TEST_F(ExportDirectoryTest, ACellWithNothingToWriteLeavesNoFileOfTheEarlierExport) {
  importAsPart(kExamples + "/74x00", kExamples + "/74x00/74x00.map");
  ASSERT_EQ(orvex(exportArgs(false)).code, 0);
  fs::create_directories(path("frame"));
  fs::copy_file(std::string(ORVEX_TEST_DATA) + "/tools/fixedsize/frame.sym.json",
                path("frame/frame.sym.json"));
  importAsPart(path("frame"));
  const ToolRun run = orvex(exportArgs(false));
  EXPECT_EQ(run.code, 0) << run.err;
  EXPECT_TRUE(namesIn(path("out/part")).empty());
  EXPECT_NE(run.err.find("cell \"part\": 0 symbol files of 1 symbol, "), std::string::npos)
      << run.err;
  EXPECT_NE(run.err.find("removed 2 files the cell no longer has: nand2.sym.json, part.map"),
            std::string::npos)
      << run.err;
  // Without an earlier export there is no directory to clear.
  fs::remove_all(path("out"));
  const ToolRun fresh = orvex(exportArgs(false));
  EXPECT_EQ(fresh.code, 0) << fresh.err;
}

// A failed export leaves every file of the earlier one, the stale ones too.
TEST_F(ExportDirectoryTest, AFailedExportRemovesNothing) {
  for (const bool all : {false, true}) {
    SCOPED_TRACE(all ? "--all" : "--cell");
    std::error_code ignored;
    fs::remove_all(path("out"), ignored);
    importAsPart(kExamples + "/74x00", kExamples + "/74x00/74x00.map");
    ASSERT_EQ(orvex(exportArgs(all)).code, 0);
    const std::string dir = path("out/part");
    writeFile(dir + "/stale.sym.json", "{}");
    writeFile(dir + "/stale.map", "");
    // A map file without its owner's write permission is kept: this export fails.
    fs::permissions(dir + "/part.map", fs::perms::owner_read);
    const ToolRun run = orvex(exportArgs(all));
    fs::permissions(dir + "/part.map", fs::perms::owner_write, fs::perm_options::add);
    EXPECT_EQ(run.code, 1) << run.err;
    EXPECT_EQ(run.err.find("removed"), std::string::npos) << run.err;
    EXPECT_EQ(namesIn(dir),
              std::set<std::string>({"nand2.sym.json", "part.map", "stale.map", "stale.sym.json"}));
  }
}

#if defined(__linux__)
// Sets or clears the immutable flag of a file: a file that even root cannot remove. False when
// the file system or the user's rights allow no such flag.
bool setImmutable(const std::string &path, bool on) {
  const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK);
  if (fd < 0) return false;
  int flags = 0;
  bool done = ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
  if (done) {
    flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
    done = ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
  }
  close(fd);
  return done;
}

// A file of an earlier export that cannot be removed fails the export, named with the reason;
// the files the export wrote stay.
TEST_F(ExportDirectoryTest, AFileThatCannotBeRemovedFailsTheExportWithItsReason) {
  for (const bool all : {false, true}) {
    SCOPED_TRACE(all ? "--all" : "--cell");
    importAsPart(kExamples + "/74x00", kExamples + "/74x00/74x00.map");
    const std::string dir = path("out/part");
    fs::create_directories(dir);
    const std::string stale = dir + "/stale.sym.json";
    writeFile(stale, "{}");
    if (!setImmutable(stale, true)) GTEST_SKIP() << "no immutable files here";
    const ToolRun run = orvex(exportArgs(all));
    setImmutable(stale, false);
    EXPECT_EQ(run.code, 1) << run.err;
    EXPECT_NE(run.err.find("orvex: cell \"part\": cannot remove " + stale + ": " +
                           std::string(strerror(EPERM)) + "\n"),
              std::string::npos)
        << run.err;
    EXPECT_EQ(namesIn(dir),
              std::set<std::string>({"nand2.sym.json", "part.map", "stale.sym.json"}));
    fs::remove(stale);
  }
}
// An export that cannot be written beside a link (its directory takes no new entry) fails with
// the path and the reason and leaves the link as it was.
TEST_F(ExportDirectoryTest, AFailedExportLeavesALinkAtTheCellsDirectory) {
  importAsPart(kExamples + "/74x00", kExamples + "/74x00/74x00.map");
  fs::create_directories(path("out"));
  fs::create_directories(path("elsewhere"));
  fs::create_directory_symlink(path("elsewhere"), path("out/part"));
  if (!setImmutable(path("out"), true)) GTEST_SKIP() << "no immutable directories here";
  const ToolRun run = orvex(exportArgs(false));
  setImmutable(path("out"), false);
  EXPECT_EQ(run.code, 1) << run.err;
  EXPECT_NE(run.err.find("orvex: cell \"part\": cannot make the scratch directory " +
                         path("out/.part.orvex-export.")),
            std::string::npos)
      << run.err;
  EXPECT_NE(run.err.find(": " + std::string(strerror(EPERM)) + "\n"), std::string::npos) << run.err;
  EXPECT_NE(run.err.find("; the export failed"), std::string::npos) << run.err;
  EXPECT_TRUE(fs::is_symlink(path("out/part")));
  EXPECT_EQ(fs::read_symlink(path("out/part")), fs::path(path("elsewhere")));
  EXPECT_TRUE(namesIn(path("elsewhere")).empty());
  EXPECT_EQ(namesIn(path("out")), std::set<std::string>({"part/"}));
}
#endif

// A round trip kept under DIR exports as the export job does: a symbol file left there by an
// earlier run is not read back as the cell's.
TEST_F(ExportDirectoryTest, ARoundTripKeptOverAnEarlierOneComparesTheCellAsItIs) {
  fs::create_directories(path("keep/74x00"));
  fs::copy_file(kExamples + "/lm358/opamp.sym.json", path("keep/74x00/opamp.sym.json"));
  const ToolRun run = orvex({"roundtrip", kExamples + "/74x00", "--keep", path("keep")});
  EXPECT_EQ(run.code, 0) << run.out << run.err;
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(namesIn(path("keep/74x00")), std::set<std::string>({"74x00.map", "nand2.sym.json"}));
}

#if !defined(_WIN32)
// A link at DIR/<cell> is replaced by a directory of the export's own; what it named stays as it
// was, a dangling link is replaced alike, and nothing is left beside the directory.
TEST_F(ExportDirectoryTest, ALinkAtTheCellsDirectoryIsReplacedNotFollowed) {
  importAsPart(kExamples + "/74x00", kExamples + "/74x00/74x00.map");
  struct Case {
    const char *name;
    bool dangling;
  };
  for (const Case &c : {Case{"link to a directory", false}, Case{"dangling link", true}}) {
    for (const bool all : {false, true}) {
      SCOPED_TRACE(std::string(c.name) + (all ? ", --all" : ", --cell"));
      std::error_code ignored;
      fs::remove_all(path("out"), ignored);
      fs::remove_all(path("elsewhere"), ignored);
      fs::create_directories(path("out"));
      if (!c.dangling) {
        fs::create_directories(path("elsewhere"));
        writeFile(path("elsewhere/nand2.sym.json"), "theirs");
        writeFile(path("elsewhere/old.map"), "theirs");
      }
      fs::create_directory_symlink(path("elsewhere"), path("out/part"));
      const ToolRun run = orvex(exportArgs(all));
      ASSERT_EQ(run.code, 0) << run.err;
      EXPECT_FALSE(fs::is_symlink(path("out/part")));
      EXPECT_EQ(namesIn(path("out/part")), std::set<std::string>({"nand2.sym.json", "part.map"}));
      EXPECT_EQ(namesIn(path("out")), std::set<std::string>({"part/"}));
      if (!c.dangling) {
        EXPECT_EQ(namesIn(path("elsewhere")), std::set<std::string>({"nand2.sym.json", "old.map"}));
        EXPECT_EQ(ToolProcess::readText(path("elsewhere/nand2.sym.json")), "theirs");
      } else {
        EXPECT_FALSE(fs::exists(path("elsewhere")));
      }
      if (!all) {
        EXPECT_NE(run.err.find("cell \"part\": 1 symbol file of 1 symbol, "), std::string::npos)
            << run.err;
      }
    }
  }
}
#endif

}  // namespace

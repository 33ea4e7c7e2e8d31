// Importing at library scale: a library directory, a catalog, --keep-going, --strict and the JSON
// records, each checked in the library file the run left.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "KxStatus.h"
#include "KxString.h"
#include "ToolTest.h"
#include "TqCell.h"
#include "TqLibDMPI.h"
#include "TqLibrary.h"
#include "TqLibraryFile.h"

namespace fs = std::filesystem;
using json = nlohmann::json;

namespace {

const std::string kExamples = std::string(ORVEX_TEST_DATA) + "/../../examples";
const std::string kToolData = std::string(ORVEX_TEST_DATA) + "/tools";

class LibraryImportTest : public ToolTest {
 protected:
  LibraryImportTest() : ToolTest("library-import") {}

  void SetUp() override {
    ToolTest::SetUp();
    // A library directory: the examples, and what each test adds beside them.
    fs::create_directories(path("lib"));
    for (const char *name : {"74x00", "lm358", "74x374", "hdr2x20"}) {
      fs::copy(kExamples + "/" + name, path("lib/") + name, fs::copy_options::recursive);
    }
    examples = path("lib");
  }

  // The cells of a library file in their order; empty when it cannot be loaded.
  static std::vector<std::string> cellsOf(const std::string &file) {
    TqLibDMPI dmpi;
    KxStatus status;
    KxString name;
    TqLibraryFile::load(dmpi, file.c_str(), &status, &name);
    std::vector<std::string> cells;
    const TqLibrary *library = dmpi.findLibrary(name.c_str());
    if (!status.isSuccess(1) || library == nullptr) return cells;
    for (int i = 0; i < library->getCellCount(); ++i) {
      cells.push_back(library->getCellAt(i)->getName()->c_str());
    }
    return cells;
  }
};

TEST_F(LibraryImportTest, ALibraryDirectoryImportsItsComponentsInByteOrder) {
  const ToolRun run = orvex({"import", path("lib"), "--library", path("a.json")});
  ASSERT_EQ(run.code, 0) << run.err;
  EXPECT_EQ(cellsOf(path("a.json")),
            (std::vector<std::string>{"74x00", "74x374", "hdr2x20", "lm358"}));
  EXPECT_NE(run.err.find("orvex import: 4 components, 4 symbols, "), std::string::npos) << run.err;
  // --cell names one component: a library directory of four is refused before anything.
  const ToolRun named = orvex({"import", path("lib"), "--library", path("b.json"), "--cell", "X"});
  EXPECT_EQ(named.code, 2);
  EXPECT_FALSE(fs::exists(path("b.json")));
}

TEST_F(LibraryImportTest, ACatalogImportsItsEntriesUnderTheirKeysAndListsTheSkipped) {
  json catalog = json::parse(ToolProcess::readText(kExamples + "/examples.catalog.json"));
  catalog["entries"].push_back(
      {{"key", "NOTES"}, {"properties", {{{"name", "COMP"}, {"values", {"NOTES"}}}}}});
  std::ofstream(path("with-notes.catalog.json")) << catalog.dump(2);

  const ToolRun run = orvex({"import", "--catalog", path("with-notes.catalog.json"), "--library",
                             path("a.json"), "--format", "json"});
  ASSERT_EQ(run.code, 0) << run.err;
  EXPECT_NE(run.err.find("orvex import: catalog entry \"NOTES\" names no component directory: "
                         "skipped\n"),
            std::string::npos)
      << run.err;
  EXPECT_NE(run.err.find("orvex import: 4 components (1 skipped), "), std::string::npos) << run.err;
  EXPECT_EQ(cellsOf(path("a.json")),
            (std::vector<std::string>{"74X00", "LM358", "74X374", "HDR2X20"}));

  const json document = json::parse(run.out);
  EXPECT_EQ(document["job"], "import");
  ASSERT_EQ(document["records"].size(), 5u);
  const json &first = document["records"][0];
  EXPECT_EQ(first["cell"], "74X00");
  EXPECT_EQ(first["component"], path("lib/74x00"));
  EXPECT_EQ(first["symbols"], 1);
  EXPECT_EQ(first["status"], "imported");
  EXPECT_TRUE(first["reason"].is_null());
  EXPECT_EQ(document["records"][4]["status"], "skipped");
  EXPECT_EQ(document["records"][4]["reason"], "names no component directory");
}

// One bad component among good ones: without --keep-going nothing is saved; with it the others
// are, the failed one is left out and named with its reason, and the run exits 1.
TEST_F(LibraryImportTest, KeepGoingSavesTheOthersAndNamesTheFailed) {
  fs::copy(kToolData + "/followon", path("lib/bad"), fs::copy_options::recursive);
  const ToolRun stopped = orvex({"import", path("lib"), "--library", path("a.json")});
  EXPECT_EQ(stopped.code, 1) << stopped.err;
  EXPECT_FALSE(fs::exists(path("a.json")));

  const ToolRun kept = orvex(
      {"import", path("lib"), "--library", path("a.json"), "--keep-going", "--format", "json"});
  EXPECT_EQ(kept.code, 1) << kept.err;
  EXPECT_EQ(cellsOf(path("a.json")),
            (std::vector<std::string>{"74x00", "74x374", "hdr2x20", "lm358"}));
  EXPECT_NE(kept.err.find("orvex import: failed: " + path("lib/bad") + ": " + path("lib/bad") +
                          "/broken.sym.json: error: unreadable-symbol: ddp__open_symbol: "),
            std::string::npos)
      << kept.err;
  EXPECT_NE(
      kept.err.find("; 1 failed and left out, library \"a\" saved to " + path("a.json") + "\n"),
      std::string::npos)
      << kept.err;
  const json records = json::parse(kept.out)["records"];
  ASSERT_EQ(records.size(), 5u);
  EXPECT_EQ(records[2]["cell"], "bad");
  EXPECT_EQ(records[2]["status"], "failed");
  EXPECT_NE(records[2]["reason"].get<std::string>().find("malformed symbol file"),
            std::string::npos);
}

// The records say "imported" of every component that imported cleanly, saved or not: the
// document says apart whether the library was saved, and why not.
TEST_F(LibraryImportTest, TheJsonDocumentSaysWhetherTheLibraryWasSaved) {
  const auto saveOf = [this](const std::vector<std::string> &args, int code) {
    std::vector<std::string> all = {"import"};
    all.insert(all.end(), args.begin(), args.end());
    all.push_back("--library");
    all.push_back(path("a.json"));
    all.push_back("--format");
    all.push_back("json");
    const ToolRun run = orvex(all);
    EXPECT_EQ(run.code, code) << run.err;
    const json document = json::parse(run.out);
    EXPECT_EQ(document["records"][0]["status"], "imported");
    return document["save"];
  };
  const json saved = saveOf({path("lib/74x00")}, 0);
  EXPECT_EQ(saved, json({{"file", path("a.json")}, {"saved", true}, {"reason", nullptr}}));

  fs::copy(kToolData + "/followon", path("bad"), fs::copy_options::recursive);
  const json stopped = saveOf({path("lib/lm358"), path("bad")}, 1);
  EXPECT_EQ(stopped["saved"], false);
  EXPECT_EQ(stopped["reason"], "1 component failed, and without --keep-going nothing is saved");

  // A library file without write permission for its owner is kept, even by the superuser.
  fs::permissions(path("a.json"), fs::perms::owner_write, fs::perm_options::remove);
  const json refused = saveOf({path("lib/lm358")}, 1);
  fs::permissions(path("a.json"), fs::perms::owner_write, fs::perm_options::add);
  EXPECT_EQ(refused["saved"], false);
  EXPECT_EQ(refused["reason"].get<std::string>().rfind(
                "tqdm 112: Cannot write the host library file " + path("a.json") + ": ", 0),
            0u)
      << refused;
  EXPECT_EQ(cellsOf(path("a.json")), (std::vector<std::string>{"74x00"}));
}

// A component that fails leaves the library's earlier cell of its name as it was.
TEST_F(LibraryImportTest, AFailedComponentLeavesTheEarlierCellOfItsName) {
  ASSERT_EQ(
      orvex({"-q", "import", path("lib/lm358"), "--library", path("a.json"), "--cell", "X"}).code,
      0);
  const std::string before = ToolProcess::readText(path("a.json"));
  const ToolRun run = orvex({"import", path("lib/74x00"), kToolData + "/followon", "--library",
                             path("a.json"), "--keep-going"});
  EXPECT_EQ(run.code, 1) << run.err;
  EXPECT_EQ(cellsOf(path("a.json")), (std::vector<std::string>{"X", "74x00"}));
  const ToolRun again = orvex({"import", kToolData + "/followon", "--library", path("a.json"),
                               "--cell", "X", "--keep-going"});
  EXPECT_EQ(again.code, 1) << again.err;
  TqLibDMPI dmpi;
  KxStatus status;
  KxString name;
  TqLibraryFile::load(dmpi, path("a.json").c_str(), &status, &name);
  ASSERT_TRUE(status.isSuccess(1));
  const TqCell *x = dmpi.findLibrary(name.c_str())->findCell("X");
  ASSERT_NE(x, nullptr);
  EXPECT_EQ(x->getSymbolCount(), 1) << "the earlier cell X, lm358's, is kept whole";
}

// The import shows the check's findings and imports all the same; --strict refuses on an error.
TEST_F(LibraryImportTest, CheckFindingsAreShownAndStrictRefusesOnAnError) {
  const std::string component = kToolData + "/misspelt";
  const std::string finding = "misspelt.map:10: error: map-unknown-keyword: ";
  const ToolRun lenient = orvex({"import", component, "--library", path("a.json")});
  EXPECT_EQ(lenient.code, 0) << lenient.err;
  EXPECT_NE(lenient.err.find(finding), std::string::npos) << lenient.err;
  EXPECT_EQ(cellsOf(path("a.json")), std::vector<std::string>{"misspelt"});

  const ToolRun strict = orvex({"import", component, "--library", path("b.json"), "--strict"});
  EXPECT_EQ(strict.code, 1) << strict.err;
  EXPECT_NE(
      strict.err.find("orvex import: failed: " + component + ": " + component + "/" + finding),
      std::string::npos)
      << strict.err;
  EXPECT_NE(strict.err.find("; 1 failed, library file " + path("b.json") + " left as it was\n"),
            std::string::npos)
      << strict.err;
  EXPECT_FALSE(fs::exists(path("b.json")));
}

}  // namespace

namespace {

// A library of twelve components (the examples three times over, under other names) with a
// failing one among them: imported by one process and by workers, the files and the messages are
// the same, with and without --keep-going.
class ParallelImportTest : public LibraryImportTest {};

TEST_F(ParallelImportTest, WorkersSaveTheFileOneProcessSavesAndShowTheSameMessages) {
  for (const char *name : {"74x00", "lm358", "74x374", "hdr2x20"}) {
    for (const char *copy : {"b_", "c_"}) {
      const std::string target = path("lib/") + copy + name;
      fs::copy(path("lib/") + name, target, fs::copy_options::recursive);
      fs::rename(target + "/" + name + ".map", target + "/" + copy + name + ".map");
    }
  }
  fs::copy(kToolData + "/followon", path("lib/b_bad"), fs::copy_options::recursive);

  for (const bool keepGoing : {false, true}) {
    SCOPED_TRACE(keepGoing ? "--keep-going" : "stopping");
    std::vector<ToolRun> runs;
    for (const char *jobs : {"1", "3", "16"}) {
      fs::create_directories(path(std::string("jobs") + jobs));
      std::vector<std::string> args{"import",    path("lib"),
                                    "--library", path(std::string("jobs") + jobs + "/lib.json"),
                                    "--jobs",    jobs};
      if (keepGoing) args.push_back("--keep-going");
      runs.push_back(orvex(args));
      EXPECT_EQ(runs.back().code, 1) << runs.back().err;
      // The messages compared, the library file's own directory aside.
      std::string &err = runs.back().err;
      const std::string dir = std::string("/jobs") + jobs + "/";
      for (std::size_t at = err.find(dir); at != std::string::npos; at = err.find(dir, at)) {
        err.replace(at, dir.size(), "/jobs/");
      }
    }
    for (std::size_t i = 1; i < runs.size(); ++i) {
      EXPECT_EQ(runs[i].err, runs[0].err);
      const std::string file = path(std::string(i == 1 ? "jobs3" : "jobs16") + "/lib.json");
      EXPECT_EQ(fs::exists(file), keepGoing);
      if (keepGoing) {
        EXPECT_EQ(ToolProcess::readText(file), ToolProcess::readText(path("jobs1/lib.json")));
      }
    }
    if (keepGoing) {
      EXPECT_EQ(cellsOf(path("jobs1/lib.json")).size(), 12u);
    }
  }
}

// Workers add to a library file that holds cells already: a cell imported again keeps its
// place, new ones follow, as with one process.
TEST_F(ParallelImportTest, WorkersReplaceCellsInPlaceInAnExistingLibrary) {
  for (const char *dir : {"one", "many"}) {
    const std::string file = path(dir) + "/lib.json";
    fs::create_directories(path(dir));
    ASSERT_EQ(
        orvex({"-q", "import", path("lib/lm358"), path("lib/hdr2x20"), "--library", file}).code, 0);
    const ToolRun run = orvex({"import", path("lib"), path("lib/lm358"), "--library", file,
                               "--jobs", std::string(dir) == "one" ? "1" : "4"});
    ASSERT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(cellsOf(file), (std::vector<std::string>{"lm358", "hdr2x20", "74x00", "74x374"}));
  }
  EXPECT_EQ(ToolProcess::readText(path("many/lib.json")),
            ToolProcess::readText(path("one/lib.json")));
}

}  // namespace

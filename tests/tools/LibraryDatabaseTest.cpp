// A library database and a library file of the same cells: every job gives the same bytes from
// either, the database dumps to the file, the number of workers changes nothing, and a path of
// another kind is refused and left as it was.
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "KxStatus.h"
#include "ScratchFiles.h"
#include "ToolTest.h"
#include "TqLibraryStore.h"

namespace {

namespace fs = std::filesystem;
using test_support::readFile;
using test_support::writeFile;

const char *const kComponents[] = {"74x00", "74x374", "hdr2x20", "lm358"};

class LibraryDatabaseTest : public ToolTest {
 protected:
  LibraryDatabaseTest() : ToolTest("tools-database") {}

  void SetUp() override {
    ToolTest::SetUp();
    useBundledExamples();
  }

  // Imports the examples' components into library, a database or a file by its name.
  ToolRun import(const std::string &library, std::vector<std::string> extra = {}) const {
    std::vector<std::string> args{"--mgc-home", ORVEX_MGC_HOME, "import"};
    for (const char *component : kComponents) args.push_back(examples + "/" + component);
    for (const char *arg : {"--library", "--name"}) {
      args.push_back(arg);
      args.push_back(arg[2] == 'l' ? library : "lib");
    }
    args.insert(args.end(), extra.begin(), extra.end());
    return orvex(args);
  }

  ToolRun job(std::vector<std::string> args) const {
    args.insert(args.begin(), {"--mgc-home", ORVEX_MGC_HOME});
    return orvex(args);
  }

  // Every file under dir, by its path below it, with its bytes; the library's path made one.
  static std::map<std::string, std::string> tree(const std::string &dir, const std::string &library) {
    std::map<std::string, std::string> files;
    for (const auto &entry : fs::recursive_directory_iterator(dir)) {
      if (!entry.is_regular_file()) continue;
      std::string text = readFile(entry.path().string());
      for (std::size_t at; (at = text.find(library)) != std::string::npos;) {
        text.replace(at, library.size(), "LIBRARY");
      }
      files[fs::relative(entry.path(), dir).generic_string()] = text;
    }
    return files;
  }
};

TEST_F(LibraryDatabaseTest, ADatabaseAndAFileOfTheSameCellsGiveTheSameBytes) {
  const std::string db = path("lib.db");
  const std::string file = path("lib.json");
  ASSERT_EQ(import(db).code, 0);
  ASSERT_EQ(import(file).code, 0);
  EXPECT_FALSE(fs::exists(db + ".lock")) << "the database is its own lock";

  const ToolRun dumped = job({"dump", "--library", db});
  ASSERT_EQ(dumped.code, 0) << dumped.err;
  EXPECT_TRUE(dumped.out == readFile(file)) << "the dump is not the library file";
  ASSERT_EQ(job({"dump", "--library", db, "-o", path("dumped.json")}).code, 0);
  EXPECT_TRUE(readFile(path("dumped.json")) == readFile(file)) << "the dump is not the library file";

  // The jobs that print: the same output from either form.
  const std::vector<std::vector<std::string>> printing{
      {"list"}, {"list", "--format", "json"}, {"render", "--cell", "74x00", "-o", "-"},
      {"render", "--cell", "hdr2x20", "--symbol", "sym_1", "-o", "-"}};
  for (const std::vector<std::string> &args : printing) {
    SCOPED_TRACE(commandLine(args));
    std::vector<std::string> fromDb = args, fromFile = args;
    for (const std::string &library : {db, file}) {
      std::vector<std::string> &line = library == db ? fromDb : fromFile;
      line.insert(line.begin() + 1, {"--library", library});
    }
    const ToolRun a = job(fromDb), b = job(fromFile);
    EXPECT_EQ(a.code, 0) << a.err;
    EXPECT_TRUE(a.out == b.out) << a.out.substr(0, 400) << "\n----\n" << b.out.substr(0, 400);
  }
  // The jobs that write directories: the same files, byte for byte but for the library's path.
  for (const char *kind : {"export", "render"}) {
    SCOPED_TRACE(kind);
    for (const std::string &library : {db, file}) {
      const ToolRun run = job({kind, "--library", library, "--all", "-o", path(std::string(kind) + "-" + fs::path(library).extension().string())});
      EXPECT_EQ(run.code, 0) << run.err;
    }
    const auto fromDb = tree(path(std::string(kind) + "-.db"), db);
    const auto fromFile = tree(path(std::string(kind) + "-.json"), file);
    EXPECT_GT(fromDb.size(), 4u);
    EXPECT_TRUE(fromDb == fromFile) << "the files written differ";
  }
}

TEST_F(LibraryDatabaseTest, AnyNumberOfWorkersGivesTheSameDatabase) {
  ASSERT_EQ(import(path("file.json")).code, 0);
  const std::string expected = readFile(path("file.json"));
  for (const char *jobs : {"1", "2", "4"}) {
    SCOPED_TRACE(std::string("--jobs ") + jobs);
    const std::string db = path(std::string("jobs") + jobs + ".db");
    const ToolRun run = import(db, {"--jobs", jobs});
    ASSERT_EQ(run.code, 0) << run.err;
    EXPECT_TRUE(job({"dump", "--library", db}).out == expected) << "the first import differs";
    // Again over the cells it holds: each keeps its place.
    ASSERT_EQ(import(db, {"--jobs", jobs}).code, 0);
    EXPECT_TRUE(job({"dump", "--library", db}).out == expected) << "the second import differs";
  }
}

// The statuses of an import's records, by cell.
std::map<std::string, std::string> statuses(const std::string &document) {
  std::map<std::string, std::string> found;
  const nlohmann::json parsed = nlohmann::json::parse(document, nullptr, false);
  for (const nlohmann::json &record : parsed.value("records", nlohmann::json::array())) {
    found[record.value("cell", "")] = record.value("status", "");
  }
  return found;
}

// An update leaves what did not change (a file touched but the same is the same), imports what
// did, and ends with the library a fresh import of the files makes; a cell whose directory went
// is named and kept, and deleted only with --prune.
TEST_F(LibraryDatabaseTest, AnUpdateImportsOnlyWhatChanged) {
  copyExamples();
  const std::string db = path("lib.db");
  ASSERT_EQ(import(db).code, 0);
  const std::map<std::string, std::string> allUnchanged{
      {"74x00", "unchanged"}, {"74x374", "unchanged"}, {"hdr2x20", "unchanged"}, {"lm358", "unchanged"}};
  const ToolRun again = import(db, {"--update", "--format", "json"});
  ASSERT_EQ(again.code, 0) << again.err;
  EXPECT_EQ(statuses(again.out), allUnchanged);
  EXPECT_NE(again.err.find("(4 unchanged)"), std::string::npos) << again.err;

  // Written again with the same bytes: its time differs, its digest does not.
  const std::string map = examples + "/lm358/lm358.map";
  const std::string text = readFile(map);
  fs::last_write_time(map, fs::last_write_time(map) - std::chrono::hours(1));
  EXPECT_EQ(statuses(import(db, {"--update", "--format", "json"}).out), allUnchanged);
  writeFile(map, text + "\n");
  std::map<std::string, std::string> oneChanged = allUnchanged;
  oneChanged["lm358"] = "imported";
  EXPECT_EQ(statuses(import(db, {"--update", "--format", "json"}).out), oneChanged);
  ASSERT_EQ(import(path("fresh.db")).code, 0);
  EXPECT_TRUE(job({"dump", "--library", db}).out == job({"dump", "--library", path("fresh.db")}).out);

  fs::rename(examples + "/hdr2x20", path("moved"));
  const ToolRun named = orvex({"--mgc-home", ORVEX_MGC_HOME, "import", examples + "/lm358",
                               "--library", db, "--update"});
  EXPECT_EQ(named.code, 0) << named.err;
  EXPECT_NE(named.err.find("cell \"hdr2x20\": its component directory " + examples +
                           "/hdr2x20 is gone; --prune deletes the cell"),
            std::string::npos)
      << named.err;
  EXPECT_NE(job({"list", "--library", db}).out.find("hdr2x20"), std::string::npos);
  const ToolRun pruned = orvex({"--mgc-home", ORVEX_MGC_HOME, "import", examples + "/lm358",
                                "--library", db, "--prune"});
  EXPECT_EQ(pruned.code, 0) << pruned.err;
  EXPECT_EQ(job({"list", "--library", db}).out.find("hdr2x20"), std::string::npos);

  const ToolRun onFile = orvex({"--mgc-home", ORVEX_MGC_HOME, "import", examples + "/lm358",
                                "--library", path("lib.json"), "--update"});
  EXPECT_EQ(onFile.code, 2);
  EXPECT_NE(onFile.err.find("--update needs a library database"), std::string::npos) << onFile.err;
}

// Each refused with its path, its bytes as they were, by a job that writes and one that reads.
TEST_F(LibraryDatabaseTest, APathOfAnotherKindIsRefusedAndLeftAsItWas) {
  const std::string foreign = path("foreign.db");
  sqlite3 *handle = nullptr;
  ASSERT_EQ(sqlite3_open(foreign.c_str(), &handle), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(handle, "CREATE TABLE notes (text TEXT)", nullptr, nullptr, nullptr),
            SQLITE_OK);
  sqlite3_close(handle);
  ASSERT_EQ(import(path("later.db")).code, 0);
  const std::string later = path("later.db");
  handle = nullptr;
  ASSERT_EQ(sqlite3_open(later.c_str(), &handle), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(handle, "PRAGMA user_version = 7", nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(handle);
  writeFile(path("text.db"), "a list of parts\n");
  ASSERT_EQ(import(path("named.json")).code, 0);
  fs::copy_file(path("named.json"), path("misnamed.lib"));
  const struct {
    std::string library;
    std::string reason;
  } cases[] = {
      {foreign, "a database of another application"},
      {later, "format version 7"},
      {path("text.db"), "neither a library database nor a library file"},
      {path("misnamed.lib"), "a library file's name ends in .json"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.library);
    const std::string before = readFile(c.library);
    for (const ToolRun &run : {import(c.library), job({"list", "--library", c.library}),
                               job({"export", "--library", c.library, "--all", "-o", path("out")})}) {
      EXPECT_EQ(run.code, 2) << run.err;
      EXPECT_NE(run.err.find(c.library), std::string::npos) << run.err;
      EXPECT_NE(run.err.find(c.reason), std::string::npos) << run.err;
    }
    EXPECT_EQ(readFile(c.library), before);
  }
}

// The write transaction is the lock: a second writer with --no-wait is refused at once, a reader
// reads all the same and sees what was committed; a run that fails writes nothing, and a new
// database it would have made is not left behind.
TEST_F(LibraryDatabaseTest, TheTransactionIsTheLockAndAFailedRunWritesNothing) {
  const std::string db = path("lib.db");
  ASSERT_EQ(import(db).code, 0);
  const std::string listed = job({"list", "--library", db}).out;
  {
    TqLibraryStore holder;
    KxStatus status;
    ASSERT_TRUE(holder.openForWriting(db, false, "", &status));
    ASSERT_EQ(holder.beginWrite(false, nullptr, &status), TqLibraryStore::Begin::Begun);
    ASSERT_TRUE(holder.removeCell("74x00", &status));
    const ToolRun refused = import(db, {"--no-wait"});
    EXPECT_EQ(refused.code, 2);
    EXPECT_NE(refused.err.find(db + " is in use by another orvex process"), std::string::npos)
        << refused.err;
    const ToolRun reader = job({"list", "--library", db});
    EXPECT_EQ(reader.code, 0) << reader.err;
    EXPECT_EQ(reader.out, listed);
  }
  const std::string dumped = job({"dump", "--library", db}).out;
  fs::create_directories(path("broken"));
  writeFile(path("broken/broken.sym.json"), "not a symbol");
  const ToolRun failed = orvex({"--mgc-home", ORVEX_MGC_HOME, "import", examples + "/lm358",
                                path("broken"), "--library", db});
  EXPECT_EQ(failed.code, 1);
  EXPECT_TRUE(job({"dump", "--library", db}).out == dumped) << "the library changed";
  const ToolRun none = orvex({"--mgc-home", ORVEX_MGC_HOME, "import", examples + "/lm358",
                              path("broken"), "--library", path("new.db")});
  EXPECT_EQ(none.code, 1);
  EXPECT_FALSE(fs::exists(path("new.db")));
}

}  // namespace

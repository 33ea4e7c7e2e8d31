// What a library database keeps through kills, rivals, readers, a full disk, a read-only file and
// files that are no library database. The state of a database is all of its tables' rows read in
// one read transaction, so that "the old or the new state" is checked whatever the schema holds.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <vector>

#if !defined(_WIN32)
#include <fcntl.h>
#include <linux/fs.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include "ScratchFiles.h"
#include "ToolProcess.h"

namespace {

namespace fs = std::filesystem;
using test_support::readFile;

const std::string kExamples = ORVEX_SOURCE_EXAMPLES;

// Every table's rows in rowid order and the format version, read in one transaction; empty
// with the reason in error when the database cannot be read.
std::string stateOf(const std::string &path, std::string *error = nullptr) {
  sqlite3 *db = nullptr;
  std::string state;
  std::string failure;
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
    failure = sqlite3_errmsg(db);
  } else {
    sqlite3_busy_timeout(db, 10000);
    auto run = [&](const std::string &sql, const std::function<void(sqlite3_stmt *)> &row) {
      sqlite3_stmt *statement = nullptr;
      if (sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr) != SQLITE_OK) {
        failure = sql + ": " + sqlite3_errmsg(db);
        return;
      }
      int code;
      while ((code = sqlite3_step(statement)) == SQLITE_ROW) row(statement);
      if (code != SQLITE_DONE) failure = sql + ": " + sqlite3_errmsg(db);
      sqlite3_finalize(statement);
    };
    run("BEGIN", [](sqlite3_stmt *) {});
    std::vector<std::string> tables;
    run("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name", [&](sqlite3_stmt *s) {
      tables.push_back(reinterpret_cast<const char *>(sqlite3_column_text(s, 0)));
    });
    run("PRAGMA user_version", [&](sqlite3_stmt *s) {
      state += "version " + std::to_string(sqlite3_column_int(s, 0)) + "\n";
    });
    for (const std::string &table : tables) {
      state += "table " + table + "\n";
      run("SELECT * FROM \"" + table + "\" ORDER BY rowid", [&](sqlite3_stmt *s) {
        for (int c = 0; c < sqlite3_column_count(s); ++c) {
          const void *data = sqlite3_column_blob(s, c);
          const int size = sqlite3_column_bytes(s, c);
          state += std::to_string(size) + ":";
          if (data != nullptr) state.append(static_cast<const char *>(data), size);
        }
        state += "\n";
      });
    }
    run("COMMIT", [](sqlite3_stmt *) {});
  }
  sqlite3_close_v2(db);
  if (error != nullptr) *error = failure;
  return failure.empty() ? state : std::string();
}

// PRAGMA integrity_check's answer: "ok" for a whole database.
[[maybe_unused]] std::string integrityOf(const std::string &path) {
  sqlite3 *db = nullptr;
  std::string answer;
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
    sqlite3_busy_timeout(db, 10000);
    sqlite3_stmt *statement = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &statement, nullptr) == SQLITE_OK) {
      while (sqlite3_step(statement) == SQLITE_ROW) {
        answer += reinterpret_cast<const char *>(sqlite3_column_text(statement, 0));
      }
    }
    sqlite3_finalize(statement);
  }
  if (answer.empty()) answer = sqlite3_errmsg(db);
  sqlite3_close_v2(db);
  return answer;
}

class DatabaseReliability : public ::testing::Test {
 protected:
  void SetUp() override {
    scratch = test_support::scratchDir(
        "database", ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(scratch + "/run");
    library = scratch + "/lib.db";
  }

  std::vector<std::string> importArgs(const std::vector<std::string> &components,
                                      const std::string &into) const {
    std::vector<std::string> args{"-q", "--mgc-home", ORVEX_MGC_HOME, "import"};
    for (const std::string &name : components) args.push_back(kExamples + "/" + name);
    args.insert(args.end(), {"--library", into});
    return args;
  }

  ToolRun orvex(const std::vector<std::string> &args) const {
    return ToolProcess::run(ORVEX_TOOL_PATH, args, scratch + "/run");
  }

  // A database of the earlier components: the old state every test starts from.
  std::string makeOld() {
    const ToolRun made = orvex(importArgs({"lm358", "74x00"}, library));
    EXPECT_EQ(made.code, 0) << made.err;
    return stateOf(library);
  }

  // A copy of the database, its journal files gone, in place of it.
  void restore(const std::string &from) {
    for (const char *side : {"-wal", "-shm", "-journal"}) fs::remove(library + side);
    fs::copy_file(from, library, fs::copy_options::overwrite_existing);
  }

  std::string scratch;
  std::string library;
};

[[maybe_unused]] const std::vector<std::string> kLater{"74x00", "lm358", "74x374", "hdr2x20"};

// Files that are no library database, each refused by every job with its path and left as it
// was: no journal beside it, no byte changed.
TEST_F(DatabaseReliability, AFileThatIsNoLibraryDatabaseIsRefusedWithItsPathUntouched) {
  makeOld();
  const std::string whole = readFile(library);
  sqlite3 *foreign = nullptr;
  const std::string other = scratch + "/other.db";
  ASSERT_EQ(sqlite3_open(other.c_str(), &foreign), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(foreign, "CREATE TABLE notes (text TEXT); INSERT INTO notes VALUES ('x');",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
  sqlite3_close(foreign);
  std::string flipped = whole;
  for (std::size_t at = 100; at < flipped.size(); at += 97) flipped[at] = static_cast<char>(~flipped[at]);
  const struct {
    const char *name;
    std::string content;
  } cases[] = {
      {"foreign.db", readFile(other)},                  // another application's database
      {"corrupt.db", flipped},                          // its pages overwritten
      {"truncated.db", whole.substr(0, whole.size() / 2)},
      {"header.db", whole.substr(0, 100)},               // the header alone
      {"text.lib", "cells: none\n"},                    // neither a database nor a library file
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    const std::string file = scratch + "/" + c.name;
    test_support::writeFile(file, c.content);
    const std::vector<std::vector<std::string>> jobs{
        importArgs({"74x374"}, file),
        {"-q", "--mgc-home", ORVEX_MGC_HOME, "list", "--library", file},
        {"-q", "--mgc-home", ORVEX_MGC_HOME, "export", "--library", file, "--cell", "lm358", "-o",
         scratch + "/out"}};
    for (const auto &args : jobs) {
      const ToolRun run = orvex(args);
      EXPECT_NE(run.code, 0) << args[3];
      EXPECT_NE(run.err.find(file), std::string::npos) << args[3] << ": " << run.err;
      EXPECT_EQ(readFile(file), c.content) << args[3] << " changed the file";
      for (const char *side : {"-wal", "-shm", "-journal"}) {
        EXPECT_FALSE(fs::exists(file + side)) << args[3] << " left " << file + side;
      }
    }
  }
}

#if !defined(_WIN32)
pid_t start(const std::vector<std::string> &args, long fileLimit = 0) {
  std::vector<std::string> full{ORVEX_TOOL_PATH};
  full.insert(full.end(), args.begin(), args.end());
  std::vector<char *> argv;
  for (std::string &arg : full) argv.push_back(const_cast<char *>(arg.c_str()));
  argv.push_back(nullptr);
  const pid_t child = fork();
  if (child == 0) {
    const int null = open("/dev/null", O_RDWR);
    dup2(null, 0);
    dup2(null, 1);
    dup2(null, 2);
    if (fileLimit > 0) {
      signal(SIGXFSZ, SIG_IGN);
      const struct rlimit limit = {static_cast<rlim_t>(fileLimit), static_cast<rlim_t>(fileLimit)};
      setrlimit(RLIMIT_FSIZE, &limit);
    }
    execv(argv[0], argv.data());
    _exit(127);
  }
  return child;
}

int finish(pid_t child) {
  int status = 0;
  return waitpid(child, &status, 0) == child ? status : -1;
}

// Killed at 50 moments spread at random over a little more than an import's length, an import
// into an existing database leaves it whole, with the old cells or the new ones.
TEST_F(DatabaseReliability, AKilledImportLeavesTheOldOrTheNewCells) {
  const std::string oldState = makeOld();
  const std::string oldCopy = scratch + "/old.db";
  fs::copy_file(library, oldCopy);
  std::vector<long long> lengths;
  std::string newState;
  for (int run = 0; run < 3; ++run) {
    restore(oldCopy);
    const auto begin = std::chrono::steady_clock::now();
    const int done = finish(start(importArgs(kLater, library)));
    lengths.push_back(std::chrono::duration_cast<std::chrono::microseconds>(
                          std::chrono::steady_clock::now() - begin).count());
    ASSERT_TRUE(WIFEXITED(done) && WEXITSTATUS(done) == 0) << done;
    const std::string state = stateOf(library);
    if (run == 0) newState = state;
    ASSERT_EQ(state, newState) << "the uninterrupted import is not the same every time";
  }
  ASSERT_NE(oldState, newState);
  std::sort(lengths.begin(), lengths.end());
  std::mt19937 random(20270102u);
  std::uniform_int_distribution<long long> moment(0, lengths[1] * 6 / 5);
  int oldSeen = 0, newSeen = 0;
  for (int round = 0; round < 50; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    restore(oldCopy);
    const pid_t child = start(importArgs(kLater, library));
    ASSERT_GT(child, 0);
    usleep(static_cast<useconds_t>(moment(random)));
    kill(child, SIGKILL);
    finish(child);
    EXPECT_EQ(integrityOf(library), "ok");
    std::string error;
    const std::string now = stateOf(library, &error);
    if (now == oldState) {
      ++oldSeen;
    } else if (now == newState) {
      ++newSeen;
    } else {
      ADD_FAILURE() << "the database holds neither state" << (error.empty() ? "" : ": " + error);
    }
  }
  EXPECT_EQ(oldSeen + newSeen, 50);
  RecordProperty("old", oldSeen);
  RecordProperty("new", newSeen);
}

// Ten imports of ten different components into one database at once: each waits for the others
// and every cell is there at the end.
TEST_F(DatabaseReliability, TenImportsAtOnceKeepEveryCell) {
  makeOld();
  const std::string components = scratch + "/components";
  std::vector<pid_t> children;
  for (int i = 0; i < 10; ++i) {
    const std::string component = components + "/part" + std::to_string(i);
    fs::create_directories(component);
    fs::copy_file(kExamples + "/lm358/opamp.sym.json", component + "/opamp.sym.json");
    fs::copy_file(kExamples + "/lm358/lm358.map", component + "/part" + std::to_string(i) + ".map");
  }
  for (int i = 0; i < 10; ++i) {
    children.push_back(start({"-q", "--mgc-home", ORVEX_MGC_HOME, "import",
                              components + "/part" + std::to_string(i), "--library", library}));
  }
  for (pid_t child : children) {
    const int status = finish(child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  }
  EXPECT_EQ(integrityOf(library), "ok");
  const ToolRun listed = orvex({"-q", "--mgc-home", ORVEX_MGC_HOME, "list", "--library", library});
  ASSERT_EQ(listed.code, 0) << listed.err;
  for (const std::string cell : {"lm358", "74x00"}) {
    EXPECT_NE(listed.out.find(cell), std::string::npos) << cell << " is gone:\n" << listed.out;
  }
  for (int i = 0; i < 10; ++i) {
    const std::string cell = "part" + std::to_string(i);
    EXPECT_NE(listed.out.find(cell), std::string::npos) << cell << " is missing:\n" << listed.out;
  }
}

// A reader that reads all the while an import runs sees the old state or the new one, never a
// part of the new one.
TEST_F(DatabaseReliability, AReaderDuringAnImportSeesTheOldOrTheNewState) {
  const std::string oldState = makeOld();
  const std::string oldCopy = scratch + "/old.db";
  fs::copy_file(library, oldCopy);
  ASSERT_EQ(finish(start(importArgs(kLater, library))), 0);
  const std::string newState = stateOf(library);
  ASSERT_NE(oldState, newState);
  int oldSeen = 0, newSeen = 0, reads = 0;
  for (int round = 0; round < 5; ++round) {
    restore(oldCopy);
    const pid_t child = start(importArgs(kLater, library));
    int status = 0;
    while (waitpid(child, &status, WNOHANG) == 0) {
      std::string error;
      const std::string now = stateOf(library, &error);
      ++reads;
      if (now == oldState) {
        ++oldSeen;
      } else if (now == newState) {
        ++newSeen;
      } else {
        ADD_FAILURE() << "read " << reads << " saw neither state" << (error.empty() ? "" : ": " + error);
      }
    }
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  }
  RecordProperty("reads", reads);
  RecordProperty("old", oldSeen);
  RecordProperty("new", newSeen);
}

// Runs the tool with its output into output and, when limit is given, a file-size limit.
int runInto(std::vector<std::string> args, const std::string &output, long limit = 0) {
  const pid_t child = fork();
  if (child == 0) {
    const int out = open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    dup2(out, 1);
    dup2(out, 2);
    if (limit > 0) {
      signal(SIGXFSZ, SIG_IGN);
      const struct rlimit bound = {static_cast<rlim_t>(limit), static_cast<rlim_t>(limit)};
      setrlimit(RLIMIT_FSIZE, &bound);
    }
    std::vector<char *> argv{const_cast<char *>(ORVEX_TOOL_PATH)};
    for (std::string &arg : args) argv.push_back(const_cast<char *>(arg.c_str()));
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    _exit(127);
  }
  return finish(child);
}

// A small file system of the test's own, unmounted when the test ends.
class SmallFileSystem {
 public:
  explicit SmallFileSystem(const std::string &where) : dir(where) {
    fs::create_directories(dir);
    mounted = mount("tmpfs", dir.c_str(), "tmpfs", 0, "size=1m") == 0;
  }
  ~SmallFileSystem() {
    if (mounted) umount2(dir.c_str(), MNT_DETACH);
  }
  bool isMounted() const { return mounted; }
  // Fills it up to room bytes, with a file of its own.
  void fill(long room) {
    const std::string filler = dir + "/filler";
    const int fd = open(filler.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const std::string block(4096, 'x');
    off_t written = 0;
    while (write(fd, block.data(), block.size()) == static_cast<ssize_t>(block.size())) {
      written += static_cast<off_t>(block.size());
    }
    if (ftruncate(fd, written > room ? written - room : 0) != 0) written = 0;
    close(fd);
  }

 private:
  std::string dir;
  bool mounted = false;
};

// A file system with no room for what the import writes: SQLite's write fails for want of space
// (SQLITE_FULL). The import fails naming the database and the full disk; what it held is whole
// and unchanged.
TEST_F(DatabaseReliability, AFullDiskIsReportedWithThePathAndLeavesTheContentWhole) {
  makeOld();
  SmallFileSystem small(scratch + "/small");
  if (!small.isMounted()) GTEST_SKIP() << "this user may not mount a file system of its own";
  const std::string onSmall = scratch + "/small/lib.db";
  fs::copy_file(library, onSmall);
  const std::string oldState = stateOf(onSmall);
  // Room for the reader's shared memory (32 KiB) and a page of the journal, not for the import.
  small.fill(36 * 1024);
  const std::string output = scratch + "/output.txt";
  const int status = runInto(importArgs(kLater, onSmall), output);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) != 0) << status;
  const std::string said = readFile(output);
  EXPECT_NE(said.find(onSmall + ": " + sqlite3_errstr(SQLITE_FULL)), std::string::npos) << said;
  fs::remove(scratch + "/small/filler");
  EXPECT_EQ(integrityOf(onSmall), "ok");
  EXPECT_EQ(stateOf(onSmall), oldState);
}

// A file-size limit below what the import writes: SQLite's writes fail part way (EFBIG). The
// same: the import fails naming the database; what it held is whole and unchanged.
TEST_F(DatabaseReliability, AFileSizeLimitIsReportedWithThePathAndLeavesTheContentWhole) {
  const std::string oldState = makeOld();
  const std::string output = scratch + "/output.txt";
  const long limit = static_cast<long>(fs::file_size(library)) + 6000;
  const int status = runInto(importArgs(kLater, library), output, limit);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) != 0) << status;
  const std::string said = readFile(output);
  EXPECT_NE(said.find(library + ": "), std::string::npos) << said;
  EXPECT_EQ(integrityOf(library), "ok");
  EXPECT_EQ(stateOf(library), oldState);
}

// A database the import may not write (immutable: even root may not): the import fails naming
// it, and not a byte of it changes.
TEST_F(DatabaseReliability, AReadOnlyDatabaseIsReportedWithThePathAndLeftWhole) {
  const std::string oldState = makeOld();
  const std::string before = readFile(library);
  const int fd = open(library.c_str(), O_RDONLY);
  ASSERT_GE(fd, 0);
  int flags = 0;
  if (ioctl(fd, FS_IOC_GETFLAGS, &flags) != 0) {
    close(fd);
    GTEST_SKIP() << "this file system keeps no file flags";
  }
  const int readOnly = flags | FS_IMMUTABLE_FL;
  if (ioctl(fd, FS_IOC_SETFLAGS, &readOnly) != 0) {
    close(fd);
    GTEST_SKIP() << "this user may not make a file immutable";
  }
  const ToolRun run = orvex(importArgs(kLater, library));
  ioctl(fd, FS_IOC_SETFLAGS, &flags);
  close(fd);
  EXPECT_NE(run.code, 0);
  EXPECT_NE(run.err.find(library), std::string::npos) << run.err;
  EXPECT_EQ(readFile(library), before);
  EXPECT_EQ(stateOf(library), oldState);
}
#else
TEST_F(DatabaseReliability, AKilledImportLeavesTheOldOrTheNewCells) {
  GTEST_SKIP() << "needs fork and kill; SQLite's journal is the same on Windows";
}
TEST_F(DatabaseReliability, TenImportsAtOnceKeepEveryCell) {
  GTEST_SKIP() << "needs fork to start the ten at once";
}
TEST_F(DatabaseReliability, AReaderDuringAnImportSeesTheOldOrTheNewState) {
  GTEST_SKIP() << "needs fork to read while the import runs";
}
TEST_F(DatabaseReliability, AFullDiskIsReportedWithThePathAndLeavesTheContentWhole) {
  GTEST_SKIP() << "needs a file system of its own, mounted";
}
TEST_F(DatabaseReliability, AFileSizeLimitIsReportedWithThePathAndLeavesTheContentWhole) {
  GTEST_SKIP() << "needs a file-size limit";
}
TEST_F(DatabaseReliability, AReadOnlyDatabaseIsReportedWithThePathAndLeftWhole) {
  GTEST_SKIP() << "needs the file flags of a Linux file system";
}
#endif

}  // namespace

// The safe file write on its own: what it refuses to follow, what it keeps of the file it replaces,
// and that a failure anywhere leaves the earlier file whole and says why.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "FaultCodes.h"
#include "SafeFileWriter.h"
#include "ScratchFiles.h"
#include "SystemCalls.h"
#include "SystemError.h"

#if defined(_WIN32)
#include <windows.h>
#else
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace fs = std::filesystem;

namespace {

std::string scratch(const std::string &name) { return test_support::scratchDir("common", name); }

using test_support::readFile;

// As a set, so that the expected names can be given in any order.
std::set<std::string> namesIn(const std::string &dir) {
  const std::vector<std::string> names = test_support::namesIn(dir);
  return {names.begin(), names.end()};
}

unsigned long ownPid() {
#if defined(_WIN32)
  return GetCurrentProcessId();
#else
  return static_cast<unsigned long>(getpid());
#endif
}

#if !defined(_WIN32)
// The counter the next temporary of this process will carry.
unsigned long nextCounter(const std::string &dir) {
  // The probe is never committed, so its temporary goes when the function returns; only the
  // counter it took stays used up.
  SafeFileWriter probe(dir + "/probe");
  EXPECT_TRUE(probe.open()) << probe.error();
  const std::string name = probe.getTemporary();
  // The digits after the last dot are the counter: a name ending in ".7" gives 8.
  return std::stoul(name.substr(name.rfind('.') + 1)) + 1;
}
#endif

}  // namespace

// The first write finds no target and the second one replaces a file, so both ways are covered
// before the directory is checked for leftovers.
TEST(SafeFileWriter, WritesTheContentAndLeavesNoTemporary) {
  const std::string dir = scratch("plain");
  std::string error;
  ASSERT_TRUE(SafeFileWriter::writeFile(dir + "/out.txt", "first\n", error)) << error;
  ASSERT_TRUE(SafeFileWriter::writeFile(dir + "/out.txt", "second\n", error)) << error;
  EXPECT_EQ(readFile(dir + "/out.txt"), "second\n");
  EXPECT_EQ(namesIn(dir), std::set<std::string>({"out.txt"}));
}

TEST(SafeFileWriter, TemporaryIsBesideTheTargetAndRecognisable) {
  const std::string dir = scratch("names");
  SafeFileWriter writer(dir + "/cell.map");
  ASSERT_TRUE(writer.open()) << writer.error();
  const fs::path temporary(writer.getTemporary());
  EXPECT_EQ(temporary.parent_path(), fs::path(dir));
  EXPECT_EQ(temporary.filename().string().rfind(
                ".cell.map.orvex-tmp." + std::to_string(ownPid()) + ".", 0),
            0u);
  EXPECT_TRUE(SafeFileWriter::isTemporaryName(writer.getTemporary()));
}

TEST(SafeFileWriter, RecognisesOnlyItsOwnTemporaryNames) {
  const struct {
    const char *name;
    bool temporary;
  } cases[] = {
      {".a.map.orvex-tmp.123.0", true},
      {"dir/.a.sym.json.orvex-tmp.9.17", true},
      {".x.orvex-tmp.1.orvex-tmp.2.3", true},
      {"a.map.orvex-tmp.123.0", false},   // no leading dot
      {".a.map.orvex-tmp.123", false},    // no counter
      {".a.map.orvex-tmp.12x.0", false},  // not a pid
      {".a.map.orvex-tmp..0", false},
      {".a.map.tmp123", false},
      {".orvex-tmp.1.2", false},  // no target name
  };
  for (const auto &c : cases)
    EXPECT_EQ(SafeFileWriter::isTemporaryName(c.name), c.temporary) << c.name;
}

TEST(SafeFileWriter, UncommittedWriterLeavesNothing) {
  const std::string dir = scratch("uncommitted");
  test_support::writeFile(dir + "/kept.txt", "old");
  {
    SafeFileWriter writer(dir + "/kept.txt");
    ASSERT_TRUE(writer.open());
    ASSERT_TRUE(writer.write("new content"));
    SafeFileWriter fresh(dir + "/fresh.txt");
    ASSERT_TRUE(fresh.open());
    ASSERT_TRUE(fresh.write("never"));
    fresh.discard();
    EXPECT_EQ(namesIn(dir).size(), 2u);  // kept.txt and the first writer's temporary
  }
  EXPECT_EQ(readFile(dir + "/kept.txt"), "old");
  EXPECT_EQ(namesIn(dir), std::set<std::string>({"kept.txt"}));
}

// The system's codes the injected faults stand for.
const int kNoSpace = FaultCodes::NoSpace;
const int kTooLarge = FaultCodes::TooLarge;
const int kIoError = FaultCodes::IoError;
const int kDenied = FaultCodes::Denied;

// A failing system call, at any of the calls a write makes, reaches the caller as the system's
// own failure would: the earlier file whole, no temporary left, and the reason of the code the
// call failed with in the message.
TEST(SafeFileWriter, AFailingSystemCallKeepsTheOldFileAndSaysWhy) {
  using Call = SystemCalls::Call;
  const struct {
    Call call;
    int nth;
    int code;
    bool shortWrite;
  } cases[] = {
      {Call::Write, 2, kTooLarge, true}, {Call::Write, 3, kTooLarge, true},
      {Call::Write, 1, kNoSpace, false}, {Call::Write, 3, kNoSpace, false},
      {Call::Fsync, 1, kIoError, false}, {Call::Close, 1, kIoError, false},
      {Call::Rename, 1, kDenied, false}, {Call::Open, 1, kDenied, false},
  };
  const std::string dir = scratch("faults");
  const std::string target = dir + "/lib.json";
  for (const auto &c : cases) {
    SCOPED_TRACE("call " + std::to_string(static_cast<int>(c.call)) + " at " +
                 std::to_string(c.nth));
    test_support::writeFile(target, "old content\n");
    SystemCalls::reset();
    if (c.shortWrite) {
      SystemCalls::injectShortWrite(c.nth, c.code);
    } else {
      SystemCalls::inject(c.call, c.nth, c.code);
    }
    SafeFileWriter writer(target);
    const bool written = writer.open() && writer.write("line one\n") &&
                         writer.write("line two\n") && writer.write("3\n");
    const bool committed = writer.commit();
    SystemCalls::reset();
    EXPECT_FALSE(written && committed);
    EXPECT_EQ(writer.error(), "cannot write " + target + ": " + SystemError::reasonOf(c.code));
    EXPECT_EQ(readFile(target), "old content\n");
    EXPECT_EQ(namesIn(dir), std::set<std::string>({"lib.json"}));
  }
}

// A scratch file is not flushed to disk; a kept one is, once.
TEST(SafeFileWriter, OnlyAKeptFileIsFlushedToDisk) {
  const std::string dir = scratch("flushes");
  std::string error;
  SystemCalls::reset();
  ASSERT_TRUE(SafeFileWriter::writeFile(dir + "/kept", "x", error)) << error;
  EXPECT_EQ(SystemCalls::count(SystemCalls::Call::Fsync), 1);
  ASSERT_TRUE(SafeFileWriter::writeFile(dir + "/scratch", "y", error,
                                        SafeFileWriter::TargetLink::Replace,
                                        SafeFileWriter::Lifetime::Scratch))
      << error;
  EXPECT_EQ(SystemCalls::count(SystemCalls::Call::Fsync), 1);
  SystemCalls::reset();
}

// Pieces of other files go in between written text as they stand there, from two sources in
// turn; a scratch file is written and renamed as a kept one is.
TEST(SafeFileWriter, CopiesPiecesOfOtherFilesBetweenWrites) {
  const std::string dir = scratch("copies");
  std::string big;
  for (int i = 0; big.size() < (300u << 10); ++i) big += "line " + std::to_string(i) + "\n";
  test_support::writeFile(dir + "/a.txt", big);
  test_support::writeFile(dir + "/b.txt", "0123456789");
  SafeFileWriter writer(dir + "/out.txt");
  writer.makeScratch();
  ASSERT_TRUE(writer.open()) << writer.error();
  ASSERT_TRUE(writer.write("<"));
  ASSERT_TRUE(writer.copyFrom(dir + "/a.txt", 5, big.size() - 5)) << writer.error();
  ASSERT_TRUE(writer.copyFrom(dir + "/b.txt", 2, 3)) << writer.error();
  ASSERT_TRUE(writer.copyFrom(dir + "/a.txt", 0, 4)) << writer.error();
  ASSERT_TRUE(writer.copyFrom(dir + "/b.txt", 9, 0)) << writer.error();
  ASSERT_TRUE(writer.write(">"));
  ASSERT_TRUE(writer.commit()) << writer.error();
  EXPECT_EQ(readFile(dir + "/out.txt"), "<" + big.substr(5) + "234" + "line" + ">");
  EXPECT_EQ(namesIn(dir), std::set<std::string>({"a.txt", "b.txt", "out.txt"}));
}

// A piece its file does not hold, or a file that is not there, fails the write naming that
// file; the target stays as it was.
TEST(SafeFileWriter, APieceThatCannotBeReadFailsNamingItsFile) {
  const std::string dir = scratch("copy-fails");
  test_support::writeFile(dir + "/source.txt", "0123456789");
  test_support::writeFile(dir + "/out.txt", "old");
  const struct {
    const char *source;
    unsigned long long offset;
    unsigned long long size;
    const char *reason;
  } cases[] = {
      {"source.txt", 4, 7, "the file is shorter"},
      {"source.txt", 20, 1, "the file is shorter"},
      {"missing.txt", 0, 1, nullptr},
  };
  for (const auto &c : cases) {
    SafeFileWriter writer(dir + "/out.txt");
    ASSERT_TRUE(writer.open()) << writer.error();
    ASSERT_TRUE(writer.write("new"));
    EXPECT_FALSE(writer.copyFrom(dir + "/" + c.source, c.offset, c.size)) << c.source;
    EXPECT_FALSE(writer.commit());
    const std::string prefix = "cannot read " + dir + "/" + c.source + ": ";
    EXPECT_EQ(writer.error().rfind(prefix, 0), 0u) << writer.error();
    if (c.reason != nullptr) {
      EXPECT_EQ(writer.error(), prefix + c.reason);
    }
    EXPECT_EQ(writer.reason(), writer.error());
    EXPECT_EQ(readFile(dir + "/out.txt"), "old");
  }
  EXPECT_EQ(namesIn(dir), std::set<std::string>({"out.txt", "source.txt"}));
}

// A read of a piece that fails, or a piece's file that cannot be opened, is a failure of the read
// with the system's reason, not a file that is shorter.
TEST(SafeFileWriter, AFailingReadOfAPieceSaysWhy) {
  const std::string dir = scratch("copy-read-fails");
  std::string big(200u << 10, 'x');
  test_support::writeFile(dir + "/source.txt", big);
  test_support::writeFile(dir + "/out.txt", "old");
  for (const SystemCalls::Call call :
       {SystemCalls::Call::Read, SystemCalls::Call::OpenForReading}) {
    for (int nth : {1, 2}) {
      if (call == SystemCalls::Call::OpenForReading && nth == 2) continue;
      SystemCalls::reset();
      SystemCalls::inject(call, nth, EIO);
      SafeFileWriter writer(dir + "/out.txt");
      ASSERT_TRUE(writer.open()) << writer.error();
      EXPECT_FALSE(writer.copyFrom(dir + "/source.txt", 0, big.size()));
      EXPECT_FALSE(writer.commit());
      SystemCalls::reset();
      EXPECT_EQ(writer.error(), "cannot read " + dir + "/source.txt: " + std::strerror(EIO));
      EXPECT_EQ(readFile(dir + "/out.txt"), "old");
    }
  }
  EXPECT_EQ(namesIn(dir), std::set<std::string>({"out.txt", "source.txt"}));
}

TEST(SafeFileWriter, FaultsAreCountedFromWhereTheyAreArmed) {
  const std::string dir = scratch("counts");
  SystemCalls::reset();
  std::string error;
  ASSERT_TRUE(SafeFileWriter::writeFile(dir + "/a", "x", error));
  ASSERT_TRUE(SafeFileWriter::writeFile(dir + "/b", "y", error));
  EXPECT_EQ(SystemCalls::count(SystemCalls::Call::Write), 2);
  EXPECT_EQ(SystemCalls::count(SystemCalls::Call::Rename), 2);
  // The second of the next renames fails, counted from here; then none.
  SystemCalls::inject(SystemCalls::Call::Rename, 2, kDenied);
  EXPECT_TRUE(SafeFileWriter::writeFile(dir + "/a", "x2", error));
  EXPECT_FALSE(SafeFileWriter::writeFile(dir + "/b", "y2", error));
  EXPECT_TRUE(SafeFileWriter::writeFile(dir + "/b", "y3", error));
  SystemCalls::reset();
  EXPECT_EQ(readFile(dir + "/b"), "y3");
}

TEST(SafeFileWriter, ReadOnlyFileIsNotReplaced) {
  const std::string dir = scratch("readonly");
  const std::string target = dir + "/cell.map";
  test_support::writeFile(target, "old\n");
  fs::permissions(target, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  std::string error;
  EXPECT_FALSE(SafeFileWriter::writeFile(target, "new\n", error));
  EXPECT_EQ(error.rfind("cannot write " + target + ": ", 0), 0u) << error;
  EXPECT_EQ(readFile(target), "old\n");
  fs::permissions(target, fs::perms::owner_write, fs::perm_options::add);
  EXPECT_EQ(namesIn(dir), std::set<std::string>({"cell.map"}));
}

TEST(SafeFileWriter, StaleTemporariesOfDeadProcessesGoLiveOnesStay) {
  const std::string dir = scratch("stale");
  const std::string target = dir + "/lib.json";
  test_support::writeFile(target, "old");
#if defined(_WIN32)
  const unsigned long dead = 4294967292ul;  // no process carries it
  const unsigned long live = ownPid();
#else
  const pid_t child = fork();
  if (child == 0) _exit(0);
  waitpid(child, nullptr, 0);
  const unsigned long dead = static_cast<unsigned long>(child);
  const unsigned long live = static_cast<unsigned long>(getppid());
#endif
  const std::string deadName = ".lib.json.orvex-tmp." + std::to_string(dead) + ".4";
  const std::string liveName = ".lib.json.orvex-tmp." + std::to_string(live) + ".2";
  const std::string otherTarget = ".lib.json2.orvex-tmp." + std::to_string(dead) + ".0";
  const std::string notOurs = ".lib.json.orvex-tmp.x.1";
  for (const std::string &name : {deadName, liveName, otherTarget, notOurs})
    test_support::writeFile(dir + "/" + name, "copy");

  std::string error;
  ASSERT_TRUE(SafeFileWriter::writeFile(target, "new", error)) << error;
  EXPECT_EQ(namesIn(dir), std::set<std::string>({"lib.json", liveName, otherTarget, notOurs}));
  EXPECT_EQ(SafeFileWriter::removeStaleTemporaries(dir + "/lib.json2"), 1);
}

// The id of a process that has ended.
unsigned long endedProcess() {
#if defined(_WIN32)
  return 4294967292ul;  // no process carries it
#else
  const pid_t child = fork();
  if (child == 0) _exit(0);
  waitpid(child, nullptr, 0);
  return static_cast<unsigned long>(child);
#endif
}

// The id of another process that runs.
unsigned long liveProcess() {
#if defined(_WIN32)
  return ownPid();
#else
  return static_cast<unsigned long>(getppid());
#endif
}

std::string temporaryOf(const std::string &base, unsigned long pid, int counter) {
  return "." + base + ".orvex-tmp." + std::to_string(pid) + "." + std::to_string(counter);
}

// Writing many files into a directory full of others lists it once, not at every write, and
// still removes what a listing-per-write removed: the ended writers' temporaries of the targets
// written, and none of a live process, of another target, or of no writer.
TEST(SafeFileWriter, ManyWritesIntoOneDirectoryListItOnce) {
  const std::string dir = scratch("one-listing");
  for (int n = 0; n < 300; ++n) test_support::writeFile(dir + "/other" + std::to_string(n), "x");
  const unsigned long ended = endedProcess();
  const std::set<std::string> kept = {
      temporaryOf("cell7.svg", ownPid(), 999999), temporaryOf("cell9.svg", liveProcess(), 2),
      temporaryOf("unwritten.svg", ended, 1), ".cell8.svg.orvex-tmp.x.1"};
  std::set<std::string> planted = kept;
  for (int n = 0; n < 200; n += 20)
    planted.insert(temporaryOf("cell" + std::to_string(n) + ".svg", ended, n));
  for (const std::string &name : planted) test_support::writeFile(dir + "/" + name, "part");

  SystemCalls::reset();
  std::string error;
  for (int n = 0; n < 200; ++n) {
    ASSERT_TRUE(SafeFileWriter::writeFile(dir + "/cell" + std::to_string(n) + ".svg", "<svg/>",
                                          error, SafeFileWriter::TargetLink::Replace,
                                          SafeFileWriter::Lifetime::Scratch))
        << error;
  }
  EXPECT_EQ(SystemCalls::count(SystemCalls::Call::ListDirectory), 1);
  SystemCalls::reset();
  std::set<std::string> left;
  for (const std::string &name : namesIn(dir)) {
    if (name[0] == '.') left.insert(name);
  }
  EXPECT_EQ(left, kept);
}

// A temporary that appears after the directory was listed (its writer killed during this run) is
// removed by a later write of its target: the directory is listed again in the course of writes.
// A directory that cannot be listed holds up no write.
TEST(SafeFileWriter, TemporaryLeftAfterTheListingIsRemovedLater) {
  const std::string dir = scratch("late-temporary");
  for (int n = 0; n < 20; ++n) test_support::writeFile(dir + "/other" + std::to_string(n), "x");
  std::string error;
  SystemCalls::reset();
  ASSERT_TRUE(SafeFileWriter::writeFile(dir + "/lib.json", "first", error)) << error;
  const std::string late = temporaryOf("lib.json", endedProcess(), 3);
  test_support::writeFile(dir + "/" + late, "part");
  int writes = 1;
  while (fs::exists(dir + "/" + late) && writes < 100) {
    ASSERT_TRUE(SafeFileWriter::writeFile(dir + "/lib.json", "again", error)) << error;
    ++writes;
  }
  EXPECT_FALSE(fs::exists(dir + "/" + late)) << "after " << writes << " writes";
  EXPECT_LE(SystemCalls::count(SystemCalls::Call::ListDirectory), 2) << "after " << writes;

  SystemCalls::inject(SystemCalls::Call::ListDirectory, 1, kDenied);
  for (int n = 0; n < 30; ++n) {
    EXPECT_TRUE(SafeFileWriter::writeFile(dir + "/lib.json", "listed or not", error)) << error;
  }
  SystemCalls::reset();
  EXPECT_EQ(readFile(dir + "/lib.json"), "listed or not");
}

#if !defined(_WIN32)

TEST(SafeFileWriter, PlantedLinksAtTheTemporaryNamesAreNotFollowed) {
  const std::string dir = scratch("planted-temporary");
  const std::string victim = dir + "/victim";
  test_support::writeFile(victim, "precious");
  const unsigned long next = nextCounter(dir);
  const std::string prefix = dir + "/.out.txt.orvex-tmp." + std::to_string(ownPid()) + ".";
  for (unsigned long counter = next; counter < next + 5; ++counter) {
    fs::create_symlink(victim, prefix + std::to_string(counter));
  }
  fs::create_symlink(dir + "/nowhere", prefix + std::to_string(next + 5));  // a dangling one too

  std::string error;
  ASSERT_TRUE(SafeFileWriter::writeFile(dir + "/out.txt", "written", error)) << error;
  EXPECT_EQ(readFile(victim), "precious");
  EXPECT_EQ(readFile(dir + "/out.txt"), "written");
  EXPECT_FALSE(fs::exists(dir + "/nowhere"));
  for (unsigned long counter = next; counter <= next + 5; ++counter) {
    EXPECT_TRUE(fs::is_symlink(prefix + std::to_string(counter)));
  }
}

TEST(SafeFileWriter, LinkAtAnOutputNameIsReplacedNotFollowed) {
  const std::string dir = scratch("planted-target");
  test_support::writeFile(dir + "/victim", "precious");
  fs::create_symlink(dir + "/victim", dir + "/cell.map");
  std::string error;
  ASSERT_TRUE(SafeFileWriter::writeFile(dir + "/cell.map", "map\n", error)) << error;
  EXPECT_EQ(readFile(dir + "/victim"), "precious");
  EXPECT_FALSE(fs::is_symlink(dir + "/cell.map"));
  EXPECT_EQ(readFile(dir + "/cell.map"), "map\n");
}

TEST(SafeFileWriter, LinkedLibraryFileIsWrittenThrough) {
  const struct {
    const char *name;
    const char *link;    // what lib.json in dir/work points at
    const char *second;  // a further link from there, or null
    const char *real;    // the file that ends up written, relative to dir
  } cases[] = {
      {"absolute", "@/store/real.json", nullptr, "store/real.json"},
      {"relative", "../store/real.json", nullptr, "store/real.json"},
      {"chain", "../store/hop.json", "real.json", "store/real.json"},
      {"dangling", "../store/new.json", nullptr, "store/new.json"},
  };
  for (const auto &c : cases) {
    const std::string dir = scratch(std::string("through-") + c.name);
    fs::create_directories(dir + "/work");
    fs::create_directories(dir + "/store");
    test_support::writeFile(dir + "/store/real.json", "old");
    fs::permissions(dir + "/store/real.json", fs::perms::owner_read | fs::perms::owner_write);
    std::string link = c.link;
    if (link[0] == '@') link = dir + link.substr(1);
    fs::create_symlink(link, dir + "/work/lib.json");
    if (c.second != nullptr) fs::create_symlink(c.second, dir + "/store/hop.json");

    std::string error;
    ASSERT_TRUE(SafeFileWriter::writeFile(dir + "/work/lib.json", "new", error,
                                          SafeFileWriter::TargetLink::WriteThrough))
        << c.name << ": " << error;
    EXPECT_TRUE(fs::is_symlink(dir + "/work/lib.json")) << c.name;
    EXPECT_EQ(fs::read_symlink(dir + "/work/lib.json").string(), link) << c.name;
    EXPECT_EQ(readFile(dir + "/" + c.real), "new") << c.name;
    if (c.second != nullptr) {
      EXPECT_TRUE(fs::is_symlink(dir + "/store/hop.json"));
    }
    if (std::string(c.real) == "store/real.json") {
      EXPECT_EQ(fs::status(dir + "/store/real.json").permissions() & fs::perms::mask,
                fs::perms::owner_read | fs::perms::owner_write)
          << c.name;
    }
    EXPECT_EQ(namesIn(dir + "/work"), std::set<std::string>({"lib.json"})) << c.name;
  }
}

TEST(SafeFileWriter, ModeOfTheReplacedFileIsKeptANewFileTakesTheUmask) {
  const std::string dir = scratch("mode");
  const struct {
    mode_t existing;  // 0: no file yet
    mode_t mask;
    mode_t expected;
    bool makePrivate;
  } cases[] = {
      {0600, 022, 0600, false}, {0640, 077, 0640, false},
      {0755, 022, 0755, false}, {0, 022, 0644, false},
      {0, 027, 0640, false},    {0, 077, 0600, false},
      {0, 022, 0600, true},     {0, 0, 0600, true},
      {0640, 022, 0640, true},  // an existing file keeps its mode; whether it may be written is the
                                // caller's
  };
  for (const auto &c : cases) {
    const std::string target = dir + "/file";
    fs::remove(target);
    if (c.existing != 0) {
      test_support::writeFile(target, "old");
      chmod(target.c_str(), c.existing);
    }
    const mode_t before = umask(c.mask);
    SafeFileWriter writer(target);
    if (c.makePrivate) writer.makePrivate();
    const bool ok = writer.open() && writer.write("new") && writer.commit();
    umask(before);
    ASSERT_TRUE(ok) << writer.error();
    struct stat info;
    ASSERT_EQ(stat(target.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, c.expected) << std::oct << c.existing << " " << c.mask;
  }
}

TEST(SafeFileWriter, FileSizeLimitLeavesTheOldFileWholeAndSaysWhy) {
  const std::string dir = scratch("fsize");
  const std::string target = dir + "/big.txt";
  test_support::writeFile(target, "old content\n");
  int pipeEnds[2];
  ASSERT_EQ(pipe(pipeEnds), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // A file may grow to 4 KiB here; past it, writes fail instead of killing the process.
    signal(SIGXFSZ, SIG_IGN);
    const struct rlimit limit = {4096, 4096};
    setrlimit(RLIMIT_FSIZE, &limit);
    std::string error;
    const bool ok = SafeFileWriter::writeFile(target, std::string(100000, 'x'), error);
    (void)!::write(pipeEnds[1], error.data(), error.size());
    _exit(ok ? 0 : 1);
  }
  ::close(pipeEnds[1]);
  std::string error;
  char buffer[512];
  ssize_t length;
  while ((length = ::read(pipeEnds[0], buffer, sizeof buffer)) > 0)
    error.append(buffer, static_cast<size_t>(length));
  ::close(pipeEnds[0]);
  int status = 0;
  waitpid(child, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 1);
  EXPECT_EQ(error, "cannot write " + target + ": File too large");
  EXPECT_EQ(readFile(target), "old content\n");
  EXPECT_EQ(namesIn(dir), std::set<std::string>({"big.txt"}));
}

#endif

#if !defined(_WIN32)
namespace {

// A device of the test's own, never one of the machine's: a null device is 1,3, a full one 1,7.
// False when this user may not make devices.
bool makeDevice(const std::string &path, unsigned minor) {
  return mknod(path.c_str(), S_IFCHR | 0666, makedev(1, minor)) == 0;
}

bool isCharacterDevice(const std::string &path) {
  struct stat info;
  return lstat(path.c_str(), &info) == 0 && S_ISCHR(info.st_mode);
}

}  // namespace

TEST(SafeFileWriter, ADeviceIsWrittenAsItIsNeverReplaced) {
  const std::string dir = scratch("device");
  if (!makeDevice(dir + "/null", 3) || !makeDevice(dir + "/full", 7)) {
    GTEST_SKIP() << "mknod is not permitted here";
  }
  // Through a link as well: the link stays, as /dev/stdout stays a link.
  fs::create_symlink("null", dir + "/to-null");
  for (const char *name : {"null", "to-null"}) {
    SCOPED_TRACE(name);
    for (const SafeFileWriter::TargetLink link :
         {SafeFileWriter::TargetLink::Replace, SafeFileWriter::TargetLink::WriteThrough}) {
      SafeFileWriter writer(dir + "/" + name, link);
      ASSERT_TRUE(writer.open()) << writer.error();
      EXPECT_TRUE(writer.writesInPlace());
      EXPECT_EQ(writer.getTemporary(), "");
      EXPECT_TRUE(writer.write(std::string(100000, 'x')));
      EXPECT_TRUE(writer.commit()) << writer.error();
    }
  }
  EXPECT_TRUE(isCharacterDevice(dir + "/null"));
  EXPECT_TRUE(fs::is_symlink(dir + "/to-null"));

  // A full device fails its write as a full disk does, with the path and the reason.
  std::string error;
  EXPECT_FALSE(SafeFileWriter::writeFile(dir + "/full", "text", error));
  EXPECT_EQ(error, "cannot write " + dir + "/full: No space left on device");
  EXPECT_TRUE(isCharacterDevice(dir + "/full"));
  EXPECT_EQ(namesIn(dir), std::set<std::string>({"full", "null", "to-null"}));
}

TEST(SafeFileWriter, AFifoIsWrittenToItsReader) {
  const std::string dir = scratch("fifo");
  const std::string fifo = dir + "/pipe";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  const std::string content(200000, 'f');  // more than a pipe holds: the reader must keep up
  const pid_t reader = fork();
  if (reader == 0) {
    const std::string got = readFile(fifo);
    _exit(got == content ? 0 : 1);
  }
  std::string error;
  EXPECT_TRUE(SafeFileWriter::writeFile(fifo, content, error)) << error;
  int status = 0;
  ASSERT_EQ(waitpid(reader, &status, 0), reader);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the reader got other bytes";
  struct stat info;
  ASSERT_EQ(lstat(fifo.c_str(), &info), 0);
  EXPECT_TRUE(S_ISFIFO(info.st_mode));
  EXPECT_EQ(namesIn(dir), std::set<std::string>({"pipe"}));
}

TEST(SafeFileWriter, ADirectoryOrALinkToOneIsRefused) {
  const std::string dir = scratch("directory");
  fs::create_directories(dir + "/sub");
  test_support::writeFile(dir + "/sub/kept", "kept");
  fs::create_directory_symlink("sub", dir + "/to-sub");
  for (const char *name : {"sub", "to-sub"}) {
    SCOPED_TRACE(name);
    std::string error;
    EXPECT_FALSE(SafeFileWriter::writeFile(dir + "/" + name, "text", error));
    EXPECT_EQ(error, "cannot write " + dir + "/" + name + ": Is a directory");
  }
  EXPECT_TRUE(fs::is_symlink(dir + "/to-sub"));
  EXPECT_EQ(readFile(dir + "/sub/kept"), "kept");
  EXPECT_EQ(namesIn(dir), std::set<std::string>({"sub", "to-sub"}));
}
#endif

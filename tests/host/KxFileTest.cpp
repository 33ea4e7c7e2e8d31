/*
 * Checks the reading, writing and path functions of the Kx file classes, mostly against real files
 * in a scratch directory. A test lays down exact bytes with stdio or lets an output stream write
 * them, then compares the lines an input stream returns or the raw bytes on disk. Output streams
 * are followed through open, writeLine, and close or discard, with attention to what the file
 * holds between those calls and after a failure.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "KxFile.h"
#include "KxFileInputStream.h"
#include "KxFileOutputStream.h"
#include "KxMessage.h"
#include "KxStatus.h"
#include "KxWriteFaults.h"
#include "ScratchFiles.h"

#if !defined(_WIN32)
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace {

using test_support::readFile;

// A fresh scratch directory per test, under the build tree.
class KxFileTest : public testing::Test {
 protected:
  void SetUp() override {
    const testing::TestInfo *info = testing::UnitTest::GetInstance()->current_test_info();
    dir = test_support::scratchDir("host-files", info->name()).c_str();
  }

  std::string path(const char *name) const { return KxFile::joinPath(dir.c_str(), name).c_str(); }

  // Binary mode keeps the CR and LF bytes as the case gives them on every platform. A failed open
  // is recorded with EXPECT, because ASSERT cannot be used in a function that returns a value, and
  // the path is returned all the same.
  std::string writeBytes(const char *name, const std::string &bytes) const {
    std::string file = path(name);
    std::FILE *out = std::fopen(file.c_str(), "wb");
    EXPECT_NE(out, nullptr);
    if (out != nullptr) {
      std::fwrite(bytes.data(), 1, bytes.size(), out);
      std::fclose(out);
    }
    return file;
  }

  static std::vector<std::string> readLines(const std::string &file) {
    KxStatus status;
    KxFileInputStream stream(file.c_str());
    stream.open(&status);
    EXPECT_TRUE(status.isSuccess(1));
    std::vector<std::string> lines;
    KxString line;
    // The line is copied with its length, since a plain C string copy would end at the NUL of the
    // zero-byte case.
    while (stream.readLine(line))
      lines.emplace_back(line.c_str(), static_cast<std::size_t>(line.length()));
    return lines;
  }

  KxString dir;
};

using Lines = std::vector<std::string>;

}  // namespace

TEST_F(KxFileTest, ReadsLfAndCrLfLines) {
  // A CR is dropped only where the line ends, before an LF or at the end of the file:
  // "a\r\nlast\r" gives "last", while "a\rb" keeps its CR. A final LF closes a line without
  // starting an empty one. The NUL case passes its byte count, 19, because the constructor without
  // one would stop after the six bytes before the NUL.
  struct Case {
    const char *name;
    std::string bytes;
    Lines expected;
  } cases[] = {
      {"lf.map", "SYMBOL 1 0\n PIN \"A\" \"1\"\n", {"SYMBOL 1 0", " PIN \"A\" \"1\""}},
      {"crlf.map", "SYMBOL 1 0\r\n PIN \"A\" \"1\"\r\n", {"SYMBOL 1 0", " PIN \"A\" \"1\""}},
      {"mixed.map", "a\r\nb\nc\r\n", {"a", "b", "c"}},
      {"nolast.map", "a\nlast", {"a", "last"}},
      {"nolastcr.map", "a\r\nlast\r", {"a", "last"}},
      {"empty-lines.map", "\n\r\nx\n", {"", "", "x"}},
      {"empty.map", "", {}},
      {"inner-cr.map", "a\rb\n", {"a\rb"}},
      // A NUL is a byte of the line: the reader decides what it means, nothing is cut at it.
      {"zero-byte.map",
       std::string("PIN \"A\0B\" \"1\"\nnext\n", 19),
       {std::string("PIN \"A\0B\" \"1\"", 13), "next"}},
  };
  for (const Case &c : cases) EXPECT_EQ(readLines(writeBytes(c.name, c.bytes)), c.expected) << c.name;
}

TEST_F(KxFileTest, ReadsLongLinesWhole) {
  std::string longLine(10000, 'p');
  // A reader that split the line at the end of some buffer would return more than two lines here,
  // and "short" shows that the next line starts in the right place.
  EXPECT_EQ(readLines(writeBytes("long.map", longLine + "\r\nshort\n")), (Lines{longLine, "short"}));
}

TEST_F(KxFileTest, MissingFileFailsOpenCleanly) {
  std::string missing = path("absent.map");
  KxStatus status;
  KxFileInputStream stream(missing.c_str());
  EXPECT_EQ(stream.open(&status), &status);
  EXPECT_FALSE(status.isSuccess(1));
  EXPECT_FALSE(stream.isOpen());
  ASSERT_EQ(status.getMessageCount(), 1);
  EXPECT_STREQ(status.getMessage(0)->getGroup().c_str(), "kx");
  EXPECT_STREQ(status.getMessage(0)->getArg(0)->c_str(), missing.c_str());
  // The line starts out filled so that the check sees readLine empty it even when there is nothing
  // to read.
  KxString line("stale");
  EXPECT_FALSE(stream.readLine(line));
  EXPECT_TRUE(line.isEmpty());

  KxFileInputStream unopened(missing.c_str());
  EXPECT_FALSE(unopened.readLine(line));
  EXPECT_EQ(unopened.open(nullptr), nullptr);
}

TEST_F(KxFileTest, OutputStreamWritesLfLines) {
  std::string file = path("out.map");
  KxStatus status;
  {
    KxFileOutputStream stream(file.c_str(), 0);
    stream.open(&status);
    ASSERT_TRUE(status.isSuccess(1));
    EXPECT_TRUE(stream.writeLine(KxString("SYMBOL 1 0")));
    EXPECT_TRUE(stream.writeLine(KxString(" PIN \"A(3)\" \"12\"")));
    EXPECT_TRUE(stream.close());
    EXPECT_FALSE(stream.writeLine(KxString("after close")));
  }
  EXPECT_EQ(readFile(file), "SYMBOL 1 0\n PIN \"A(3)\" \"12\"\n");

  // The same file is first cut down to "x" and then extended, so "x\ny\n" shows both that Truncate
  // dropped the two earlier lines and that Append kept what it found.
  KxFileOutputStream truncating(file.c_str(), KxFileOutputStream::Truncate);
  truncating.open(&status);
  truncating.writeLine(KxString("x"));
  truncating.close();
  KxFileOutputStream appending(file.c_str(), KxFileOutputStream::Append);
  appending.open(&status);
  appending.writeLine(KxString("y"));
  appending.close();
  EXPECT_EQ(readFile(file), "x\ny\n");
  EXPECT_TRUE(status.isSuccess(1));
}

// An earlier file that is there but cannot be read is not replaced by the appended lines alone.
TEST_F(KxFileTest, AppendingToAFileThatCannotBeReadLeavesIt) {
  const std::string file = writeBytes("cell.map", "old\n");
  KxWriteFaults::reset();
  // The first open for reading is made to fail, which stands in for a file whose earlier content
  // is out of reach without changing its permissions.
  KxWriteFaults::inject(KxWriteFaults::OpenReadFails, 1);
  KxStatus status;
  KxFileOutputStream appending(file.c_str(), KxFileOutputStream::Append);
  appending.open(&status);
  appending.writeLine(KxString("y"));
  EXPECT_FALSE(appending.close(&status)->isSuccess(1));
  // The fault is cleared before the checks so that it cannot carry over into a later test.
  KxWriteFaults::reset();
  const std::string message = status.getMessageText().c_str();
  EXPECT_NE(message.find("the earlier content cannot be read: " + std::string(std::strerror(EACCES))),
            std::string::npos)
      << message;
  EXPECT_EQ(readFile(file), "old\n");
}

#if !defined(_WIN32)
// A FIFO is appended to as it is: reading its earlier content back would wait on the stream's own
// end of it.
TEST_F(KxFileTest, OutputStreamAppendsToAFifoAsItIs) {
  const std::string fifo = path("pipe.map");
  std::remove(fifo.c_str());  // one an earlier run left
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  // Opening a FIFO for writing normally waits until somebody opens it for reading, so the two ends
  // need two processes: the child writes and the parent reads.
  const pid_t writer = fork();
  if (writer == 0) {
    alarm(10);  // a stream that waits for ever fails the test instead of holding it
    KxStatus status;
    KxFileOutputStream stream(fifo.c_str(), KxFileOutputStream::Append);
    stream.open(&status);
    const bool ok = status.isSuccess(1) && stream.writeLine(KxString("y")) && stream.close();
    // The result travels in the exit code, because a failed EXPECT in the child would not reach
    // the parent's test report. _exit also skips the exit handlers and stdio buffers inherited
    // from the parent.
    _exit(ok ? 0 : 1);
  }
  std::string read;
  // This open waits for the child's end, and the loop below ends once the child has closed it.
  if (std::FILE *in = std::fopen(fifo.c_str(), "rb")) {
    char block[256];
    std::size_t count;
    while ((count = std::fread(block, 1, sizeof block, in)) > 0) read.append(block, count);
    std::fclose(in);
  }
  int status = 0;
  ASSERT_EQ(waitpid(writer, &status, 0), writer);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_EQ(read, "y\n");
  // A stream that wrote a new file and renamed it over the path would have left a regular file
  // here.
  EXPECT_FALSE(std::filesystem::is_regular_file(fifo));
}
#endif

TEST_F(KxFileTest, OutputStreamReplacesTheFileOnlyAtItsClose) {
  const std::string file = writeBytes("cell.map", "old\n");
  KxStatus status;
  {
    // Three moments are checked for the abandoned stream: after a line is written, after discard,
    // and after the destructor has run. None of them may touch the earlier content.
    KxFileOutputStream kept(file.c_str(), 0);
    kept.open(&status);
    EXPECT_TRUE(kept.writeLine(KxString("never")));
    EXPECT_EQ(readFile(file), "old\n");
    kept.discard();
    EXPECT_FALSE(kept.writeLine(KxString("after discard")));
  }
  EXPECT_EQ(readFile(file), "old\n");
  KxFileOutputStream replacing(file.c_str(), 0);
  replacing.open(&status);
  replacing.writeLine(KxString("new"));
  EXPECT_EQ(readFile(file), "old\n");
  replacing.close(&status);
  EXPECT_EQ(readFile(file), "new\n");
  EXPECT_TRUE(status.isSuccess(1));
  EXPECT_FALSE(replacing.failed());
}

TEST_F(KxFileTest, OutputStreamRefusesAReadOnlyFile) {
  const std::string file = writeBytes("cell.map", "old\n");
  // Without a perm_options argument the permissions are replaced, so owner_read is all that
  // remains. The refusal is expected at open already, before a line is offered.
  std::filesystem::permissions(file, std::filesystem::perms::owner_read);
  KxStatus status;
  KxFileOutputStream stream(file.c_str(), 0);
  stream.open(&status);
  EXPECT_FALSE(status.isSuccess(1));
  ASSERT_EQ(status.getMessageCount(), 1);
  EXPECT_STREQ(status.getMessage(0)->getNumber().c_str(), "2");
  EXPECT_STREQ(status.getMessage(0)->getArg(0)->c_str(), file.c_str());
  EXPECT_TRUE(stream.failed());
  EXPECT_FALSE(stream.writeLine(KxString("lost")));
  EXPECT_FALSE(stream.close());
  // Write permission is given back so that the file does not stay read-only in the scratch
  // directory.
  std::filesystem::permissions(file, std::filesystem::perms::owner_write, std::filesystem::perm_options::add);
  EXPECT_EQ(readFile(file), "old\n");
}

TEST_F(KxFileTest, OutputStreamInMissingDirectoryFails) {
  std::string file = path("no-such-dir/out.map");
  KxStatus status;
  KxFileOutputStream stream(file.c_str(), 0);
  stream.open(&status);
  EXPECT_FALSE(status.isSuccess(1));
  EXPECT_EQ(status.getMessageCount(), 1);
  EXPECT_FALSE(stream.writeLine(KxString("lost")));
}

TEST_F(KxFileTest, AccessAndMkdir) {
  std::string file = writeBytes("present.txt", "x");
  std::string sub = path("sub");
  // Mode 0 asks whether the path exists and mode 2 whether it can be written, as in the C
  // library's access. Empty and null paths give -1 like an absent one.
  EXPECT_EQ(KxFile::access(file.c_str(), 0), 0);
  EXPECT_EQ(KxFile::access(file.c_str(), 2), 0);
  EXPECT_EQ(KxFile::access(dir.c_str(), 2), 0);
  EXPECT_EQ(KxFile::access(path("absent.txt").c_str(), 0), -1);
  EXPECT_EQ(KxFile::access(path("absent.txt").c_str(), 2), -1);
  EXPECT_EQ(KxFile::access("", 0), -1);
  EXPECT_EQ(KxFile::access(nullptr, 0), -1);

  // Clears a directory left by an earlier run, so the result is not checked; otherwise the first
  // mkdir would fail as the second one below does.
  KxFile::rmdir(sub.c_str());
  EXPECT_EQ(KxFile::access(sub.c_str(), 2), -1);
  EXPECT_EQ(KxFile::mkdir(sub.c_str()), 0);
  EXPECT_EQ(KxFile::access(sub.c_str(), 2), 0);
  EXPECT_TRUE(KxFile::isDirectory(sub.c_str()));
  EXPECT_FALSE(KxFile::isDirectory(file.c_str()));
  EXPECT_EQ(KxFile::mkdir(sub.c_str()), -1) << "exists already";
  EXPECT_EQ(KxFile::mkdir(path("a/b/c").c_str()), -1) << "parents are not made";
  EXPECT_EQ(KxFile::access((sub + "/").c_str(), 0), 0);
  EXPECT_EQ(KxFile::rmdir(sub.c_str()), 0);
  EXPECT_EQ(KxFile::remove(file.c_str()), 0);
  EXPECT_EQ(KxFile::access(file.c_str(), 0), -1);
}

TEST(KxFile, GetParentDir) {
  // Each level takes one name off the end, and a trailing slash does not count as a name:
  // "/lib/74x00/" gives "/lib". The root survives as "/" or "C:/", but the parent of "/" itself,
  // or more levels than there are names, gives an empty string.
  struct Case {
    const char *path;
    int levels;
    const char *expected;
  } cases[] = {
      {"/lib/74x00/74x00.map", 1, "/lib/74x00"},
      {"/lib/74x00/74x00.map", 2, "/lib"},
      {"lib\\74x00\\74x00.map", 1, "lib/74x00"},
      {"/lib/74x00/", 1, "/lib"},
      {"/x", 1, "/"},
      {"/", 1, ""},
      {"name.map", 1, ""},
      {"a/b", 3, ""},
      {"C:\\lib\\a.map", 1, "C:/lib"},
      {"C:\\a.map", 1, "C:/"},
      {"", 1, ""},
  };
  for (const Case &c : cases)
    EXPECT_STREQ(KxFile::getParentDir(c.path, c.levels).c_str(), c.expected) << c.path;
}

TEST(KxFile, StandardizePath) {
  // A ".." cancels the name before it and is kept when a relative path has none left: in
  // "../x/../../y" the second ".." removes x and the third stays, giving "../../y". Above the root
  // it is dropped. A path that cancels out entirely becomes ".", while an empty one stays empty.
  struct Case {
    const char *path;
    const char *expected;
  } cases[] = {
      {"C:\\lib\\\\74x00\\", "C:/lib/74x00"},
      {"/a/./b//c/", "/a/b/c"},
      {"/a/b/../c", "/a/c"},
      {"../x/../../y", "../../y"},
      {"/../x", "/x"},
      {"a/..", "."},
      {"/", "/"},
      {"C:/", "C:/"},
      {"", ""},
  };
  for (const Case &c : cases) {
    KxString path(c.path);
    // The string is changed in place, and the returned reference must be that same object, not a
    // copy.
    EXPECT_EQ(&KxFile::standardizePath(path), &path);
    EXPECT_STREQ(path.c_str(), c.expected) << c.path;
  }
  EXPECT_STREQ(KxFile::getFileName("a/b/c.map").c_str(), "c.map");
}

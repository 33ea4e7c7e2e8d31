// The text report: the exact bytes of a component with every section, the sharing of the report
// file between copies, and what happens when the file cannot be opened.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <string>

#if !defined(_WIN32)
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include "KxMessage.h"
#include "KxStatus.h"
#include "KxString.h"
#include "OrvexToText.h"
#include "TestSupport.h"

namespace {

using Rec = OrvexDatatype;

const std::string kReportData = std::string(ORVEX_TEST_DATA) + "/report";
// The component the tests report on; its expected report lies beside it as every.txt.
const std::string kEvery = kReportData + "/every";

std::string freshDir(const std::string &name) {
  return test_support::scratchDir("report", name);
}

using test_support::readFile;
using test_support::writeFile;

// Runs the report over a component into reportPath, as the host does.
void runReport(const std::string &component, const std::string &cell,
               const std::string &reportPath, int reads = 1) {
  KxString container(component.c_str());
  KxString cellName(cell.c_str());
  // The cases that use this helper expect success throughout: one status passes through init, each
  // read and close, and is checked once at the end.
  OrvexToText report(&container, &cellName, reportPath.c_str());
  KxStatus status;
  report.init(&status);
  for (int i = 0; i < reads; ++i) report.read(&status);
  report.close(&status);
  EXPECT_TRUE(status.isSuccess(1)) << status.getMessageText().c_str();
}

// Opens the protected callbacks, so that copies can be driven without a component.
class ReportProbe : public OrvexToText {
 public:
  // Both names point at one static string, since the callbacks are called directly and no
  // component is read. Being static, the string outlives every probe, so a copy may go on after
  // its original is deleted.
  explicit ReportProbe(const std::string &path) : OrvexToText(&empty, &empty, path.c_str()) {}
  ReportProbe(const ReportProbe &other) = default;
  ReportProbe &operator=(const ReportProbe &other) = default;

  void property(const char *name) {
    // Value initialization zeroes the whole record, so the fields not set here reach the callback
    // as zeros or empty strings.
    Rec::MgcDDPPropertyInfo p{};
    std::strcpy(p.name, name);
    processSymbolProp(p);
  }
  void pin(const char *handle) {
    // The zeroed record is why the copies test finds the pin at (0.000, 0.000).
    Rec::MgcDDPPinCompleteInfo complete{};
    std::strcpy(complete.pin.handle, handle);
    processSymbolPin(complete);
  }

 private:
  static KxString empty;
};
KxString ReportProbe::empty;

TEST(ReportTest, EverySectionComesOutByteForByte) {
  const std::string dir = freshDir("bytes");
  const std::string path = dir + "/report.txt";
  // An earlier, longer report must not show through.
  writeFile(path, std::string(200000, 'x'));

  // Standard output is captured to show that the report goes to its file and prints nothing.
  testing::internal::CaptureStdout();
  runReport(kEvery, "every", path);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");

  EXPECT_EQ(readFile(path), readFile(kReportData + "/every.txt"));
}

TEST(ReportTest, SecondReadAppendsAndGoesOnFromTheLastSection) {
  const std::string path = freshDir("twice") + "/report.txt";
  // One init, two reads, one close: the second read must carry on in the same file. A title is
  // written when the section changes, so if the component's last and first sections were the same,
  // the second run would lack its first title and differ from once + once.
  runReport(kEvery, "every", path, 2);
  const std::string once = readFile(kReportData + "/every.txt");
  // The report ends with pins and begins with properties: the second run repeats it exactly.
  EXPECT_EQ(readFile(path), once + once);
}

TEST(ReportTest, CopiesShareOneFileAndItsSection) {
  const std::string path = freshDir("copies") + "/report.txt";
  const std::string other = freshDir("copies-other") + "/other.txt";
  {
    // On the heap, so that the original can be destroyed while its copy is still in use.
    auto *first = new ReportProbe(path);
    first->property("A");
    ReportProbe copy(*first);
    delete first;  // the copy keeps the file open
    copy.property("B");
    // Opened on a file of its own, so that the assignment has something to let go of before it
    // joins the shared report.
    ReportProbe assigned(other);
    assigned = copy;
    assigned.pin("P1");
    EXPECT_TRUE(assigned.isReportOpen());
  }
  // Read after the block has ended: close is not called here, so the destructors have to bring the
  // report to its path.
  const std::string text = readFile(path);
  // The copy took over the section of its original: one property title for both rows, and the
  // assigned copy's pin shares the file too.
  EXPECT_EQ(text.find("--- Property Information ---"), text.rfind("--- Property Information ---"));
  EXPECT_NE(text.find("                   A "), std::string::npos);
  EXPECT_NE(text.find("                   B "), std::string::npos);
  // The pin follows two property rows, so the change of section must write an empty line, the new
  // title and the column heads.
  EXPECT_NE(text.find("\n\n--- Pin Information ---\nPin Handle"), std::string::npos);
  EXPECT_NE(text.find("P1                   (0.000   , 0.000   )\nAttached Properties:\n"),
            std::string::npos);
  EXPECT_EQ(readFile(other), "");  // given up by the assignment, closed untouched
}

TEST(ReportTest, UnopenableFileWritesNothingAndInitFails) {
  const std::string missing = freshDir("missing") + "/no/such/dir/report.txt";
  KxString container(kEvery.c_str());
  KxString cell("every");
  {
    OrvexToText report(&container, &cell, missing.c_str());
    EXPECT_FALSE(report.isReportOpen());
    KxStatus status;
    EXPECT_EQ(report.init(&status), &status);
    EXPECT_TRUE(status.isFailure());
    // A status of its own, so that the failure init left in the other one cannot hide what read
    // returns. Reading the component still succeeds without a report file.
    KxStatus readStatus;
    report.read(&readStatus);  // every callback finds no file and writes nothing
    EXPECT_TRUE(readStatus.isSuccess(1));
    OrvexToText copy(report);
    EXPECT_FALSE(copy.isReportOpen());
  }
  EXPECT_FALSE(std::filesystem::exists(missing));
}

// A report whose read fails is no report: the earlier file stays as it was, whether the host
// closes the report with the failed status or leaves it to the destructor.
TEST(ReportTest, AFailedReadLeavesTheEarlierFileAsItWas) {
  const std::string dir = freshDir("failed-read");
  const std::string component = dir + "/every";
  // Works on a copy, because the files are about to be damaged and the other tests read the
  // original.
  std::filesystem::copy(kEvery, component, std::filesystem::copy_options::recursive);
  for (const auto &entry : std::filesystem::directory_iterator(component)) {
    // The JSON text breaks off after its first key, so it cannot be parsed.
    if (entry.path().extension() == ".json") writeFile(entry.path().string(), "{ \"format\": ");
  }
  const std::string path = dir + "/report.txt";
  for (const bool closed : {true, false}) {
    SCOPED_TRACE(closed ? "closed" : "left to the destructor");
    writeFile(path, "earlier");
    {
      KxString container(component.c_str());
      KxString cell("every");
      OrvexToText report(&container, &cell, path.c_str());
      KxStatus status;
      report.init(&status);
      // Opening the report does not depend on the component's contents; the damage shows only at
      // read.
      ASSERT_TRUE(status.isSuccess(1));
      report.read(&status);
      EXPECT_TRUE(status.isFailure());
      if (closed) report.close(&status);
    }
    EXPECT_EQ(readFile(path), "earlier");
    // Exactly two entries are expected: the copied component and report.txt.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir),
                            std::filesystem::directory_iterator()),
              2);  // no temporary beside it
  }
}

TEST(ReportTest, ReadOnlyEarlierFileIsKeptAndTheReasonTold) {
  const std::string path = freshDir("read-only") + "/report.txt";
  writeFile(path, "earlier");
  // Only the owner's read bit remains. On POSIX systems a rename over a file needs write
  // permission on the directory, not on the file, so this mode would not by itself stop a
  // replacement: init has to refuse.
  std::filesystem::permissions(path, std::filesystem::perms::owner_read);
  KxString container(kEvery.c_str());
  KxString cell("every");
  {
    OrvexToText report(&container, &cell, path.c_str());
    KxStatus status;
    report.init(&status);
    EXPECT_TRUE(status.isFailure());
    ASSERT_EQ(status.getMessageCount(), 1);
    EXPECT_STREQ(status.getMessage(0)->getNumber().c_str(), "391");
    EXPECT_STREQ(status.getMessage(0)->getArg(0)->c_str(), path.c_str());
    // Going on after the failed init must not touch the file either.
    report.read(&status);
    report.close(&status);
  }
  // Adds the write bit instead of setting the mode anew, which would drop the read bit that the
  // check below needs.
  std::filesystem::permissions(path, std::filesystem::perms::owner_write, std::filesystem::perm_options::add);
  EXPECT_EQ(readFile(path), "earlier");
}

TEST(ReportTest, ClassIdentity) {
  const std::string path = freshDir("identity") + "/report.txt";
  ReportProbe report(path);
  EXPECT_STREQ(report.getClassName()->c_str(), "OrvexToText");
  // Compares the returned pointers, not the text: two objects must hand out the same class name
  // string.
  EXPECT_EQ(report.getClassName(), ReportProbe(path).getClassName());
  EXPECT_TRUE(report.isKindOf("OrvexToText"));
  EXPECT_TRUE(report.isKindOf("OrvexParser"));
  EXPECT_TRUE(report.isKindOf("KxParser"));
  // A name cut short and one in another case must both fail: the match is on the whole name, case
  // included.
  EXPECT_FALSE(report.isKindOf("OrvexToTex"));
  EXPECT_FALSE(report.isKindOf("orvextotext"));
}

#if defined(_WIN32)

TEST(ReportTest, DefaultFileIsTheFixedWindowsPath) {
  EXPECT_STREQ(OrvexToText::getDefaultReportPath().c_str(), "c:\\temp\\obj_rep_new.txt");
}

#else

// Points TMPDIR elsewhere for the life of the object.
class TmpDir {
 public:
  explicit TmpDir(const char *value) {
    // The value is copied into a string at once, because the pointer from getenv may not survive
    // the setenv below.
    if (const char *old = std::getenv("TMPDIR")) saved = old, hadValue = true;
    // A null value removes the variable, an empty one sets it to nothing; the default path test
    // needs both.
    if (value != nullptr) {
      setenv("TMPDIR", value, 1);
    } else {
      unsetenv("TMPDIR");
    }
  }
  ~TmpDir() {
    if (hadValue) {
      setenv("TMPDIR", saved.c_str(), 1);
    } else {
      unsetenv("TMPDIR");
    }
  }

 private:
  std::string saved;
  // Tells a variable that was set but empty from one that was not set; saved is empty in both
  // cases.
  bool hadValue = false;
};

TEST(ReportTest, DefaultFileLiesInTheTemporaryDirectory) {
  {
    TmpDir tmp(nullptr);
    EXPECT_STREQ(OrvexToText::getDefaultReportPath().c_str(), "/tmp/obj_rep_new.txt");
  }
  {
    TmpDir tmp("");
    EXPECT_STREQ(OrvexToText::getDefaultReportPath().c_str(), "/tmp/obj_rep_new.txt");
  }
  const std::string dir = freshDir("default");
  // Must stand before the report is constructed, which is when the default path is opened, and
  // stays in force to the end of the test.
  TmpDir tmp(dir.c_str());
  const std::string path = dir + "/obj_rep_new.txt";
  EXPECT_EQ(OrvexToText::getDefaultReportPath(), KxString(path.c_str()));

  KxString container(kEvery.c_str());
  KxString cell("every");
  {
    OrvexToText report(&container, &cell);
    ASSERT_TRUE(report.isReportOpen());
    KxStatus status;
    // Neither init nor close is called: the constructor opens the file and the destructor finishes
    // it at the end of the block.
    report.read(&status);
  }
  EXPECT_EQ(readFile(path), readFile(kReportData + "/every.txt"));
  struct stat info {};
  ASSERT_EQ(::stat(path.c_str(), &info), 0);
  // The mask keeps the permission bits and drops the file type. The new file is for its owner
  // alone.
  EXPECT_EQ(info.st_mode & 0777, 0600u);
}

// The default name is known to every user of the shared directory: a file there is written into
// only when it is this user's and private; anything else is refused with a message and kept.
TEST(ReportTest, DefaultFileIsWrittenOnlyWhenItIsPrivate) {
  struct Case {
    const char *name;
    mode_t mode;
    bool foreign;         // given to nobody, which only root can do
    const char *refusal;  // the message number; null when the report replaces the file
  };
  const Case cases[] = {
      {"private", 0600, false, nullptr},
      {"readable", 0644, false, "396"},
      {"group-writable", 0620, false, "396"},
      {"foreign", 0600, true, "395"},
  };
  const std::string expected = readFile(kReportData + "/every.txt");
  KxString container(kEvery.c_str());
  KxString cell("every");
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    if (c.foreign && ::geteuid() != 0) {
      std::cout << "[ SKIPPED  ] " << c.name << ": only root can give a file away\n";
      continue;
    }
    const std::string dir = freshDir(std::string("private-") + c.name);
    const std::string path = dir + "/obj_rep_new.txt";
    writeFile(path, "someone else's");
    // Set explicitly, since the mode of a newly created file depends on the umask.
    ASSERT_EQ(::chmod(path.c_str(), c.mode), 0);
    if (c.foreign) {
      ASSERT_EQ(::chown(path.c_str(), 65534, 65534), 0);
    }
    TmpDir tmp(dir.c_str());
    KxStatus status;
    {
      OrvexToText report(&container, &cell);
      report.init(&status);
      // A refused report is not read but is still closed, with the failed status.
      if (status.isSuccess(1)) report.read(&status);
      report.close(&status);
    }
    struct stat info {};
    ASSERT_EQ(::stat(path.c_str(), &info), 0);
    // Holds for both outcomes: a refused file keeps its mode, and a replaced one is 0600 as
    // before.
    EXPECT_EQ(info.st_mode & 0777, c.mode);
    if (c.refusal == nullptr) {
      EXPECT_TRUE(status.isSuccess(1)) << status.getMessageText().c_str();
      EXPECT_EQ(readFile(path), expected);
      continue;
    }
    EXPECT_TRUE(status.isFailure());
    EXPECT_EQ(readFile(path), "someone else's");
    // One message in all: close must not add a second to the refusal from init.
    ASSERT_EQ(status.getMessageCount(), 1);
    EXPECT_STREQ(status.getMessage(0)->getNumber().c_str(), c.refusal);
    const std::string text = status.getMessage(0)->getText().c_str();
    EXPECT_NE(text.find(path), std::string::npos) << text;
    EXPECT_NE(text.find("not written"), std::string::npos) << text;
  }
}

TEST(ReportTest, DefaultFileNeverFollowsALink) {
  const std::string dir = freshDir("link");
  const std::string target = dir + "/victim.txt";
  writeFile(target, "keep");
  std::filesystem::create_symlink(target, dir + "/obj_rep_new.txt");
  TmpDir tmp(dir.c_str());

  KxString container(kEvery.c_str());
  KxString cell("every");
  {
    OrvexToText report(&container, &cell);
    // The constructor already declines to open the link; init then tells why.
    EXPECT_FALSE(report.isReportOpen());
    KxStatus status;
    report.init(&status);
    EXPECT_TRUE(status.isFailure());
    ASSERT_EQ(status.getMessageCount(), 1);
    EXPECT_STREQ(status.getMessage(0)->getNumber().c_str(), "397");
    EXPECT_NE(std::string(status.getMessage(0)->getText().c_str()).find("a symbolic link"),
              std::string::npos);
    report.read(&status);
  }
  EXPECT_EQ(readFile(target), "keep");
}

TEST(ReportTest, ChosenFileThatIsALinkIsReplacedNotFollowed) {
  const std::string dir = freshDir("chosen-link");
  writeFile(dir + "/victim.txt", "keep");
  std::filesystem::create_symlink(dir + "/victim.txt", dir + "/report.txt");
  // Unlike the default name, a path the caller chose may be a link: the link itself gives way to a
  // regular file, and its target keeps its text.
  runReport(kEvery, "every", dir + "/report.txt");
  EXPECT_EQ(readFile(dir + "/victim.txt"), "keep");
  EXPECT_FALSE(std::filesystem::is_symlink(dir + "/report.txt"));
  EXPECT_EQ(readFile(dir + "/report.txt"), readFile(kReportData + "/every.txt"));
}

TEST(ReportTest, FailedWriteIsToldAtCloseAndKeepsTheEarlierFile) {
  const std::string dir = freshDir("fsize");
  const std::string path = dir + "/report.txt";
  writeFile(path, "earlier");
  // The limit is set in a child process, because it would hold for the rest of the test run and an
  // ordinary user cannot raise a lowered hard limit again.
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // Files may grow to 100 bytes: the report's temporary cannot.
    signal(SIGXFSZ, SIG_IGN);
    // With the signal ignored, a write past the limit fails with an error instead of killing the
    // child, so the report gets the chance to tell it.
    const struct rlimit limit = {100, 100};
    setrlimit(RLIMIT_FSIZE, &limit);
    KxString container(kEvery.c_str());
    KxString cell("every");
    OrvexToText report(&container, &cell, path.c_str());
    KxStatus status;
    report.init(&status);
    report.read(&status);
    report.close(&status);
    // The last message is the one looked at, as close is the last call to add any.
    const KxMessage *last = status.getMessageCount() > 0 ? status.getMessage(status.getMessageCount() - 1) : nullptr;
    const bool told = status.isFailure() && last != nullptr && last->getNumber() == "391" &&
                      std::string(last->getText().c_str()).find("File too large") != std::string::npos;
    // The verdict travels as the exit code, since a failed expectation in the child would not
    // reach the parent's results. _exit also skips the report's destructor, so the directory check
    // below sees what close itself left behind.
    _exit(told ? 0 : 1);
  }
  int code = 0;
  waitpid(child, &code, 0);
  // The exit status means something only if the child ended by itself, so that is tested first.
  EXPECT_TRUE(WIFEXITED(code) && WEXITSTATUS(code) == 0) << code;
  EXPECT_EQ(readFile(path), "earlier");
  // Only report.txt may remain; the empty braces stand for the end iterator.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), {}), 1) << "a temporary was left";
}

#endif

}  // namespace

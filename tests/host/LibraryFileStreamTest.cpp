// The library file of a cell far larger than the save's pieces: written out as it goes, the same
// bytes as its canonical dump and as the format gave them before, and a write that fails midway
// reported with its reason while the earlier file stays.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "FaultCodes.h"
#include "KxListOb.h"
#include "KxMessage.h"
#include "KxStatus.h"
#include "KxString.h"
#include "KxStringPair.h"
#include "KxWriteFaults.h"
#include "QuietMessageSink.h"
#include "SystemError.h"
#include "TqLibDMPI.h"
#include "TqLibrary.h"
#include "TqLibraryFile.h"
#include "TqSymbol.h"
#include "TqSymbolRevision.h"
#include "TestSupport.h"

#if defined(_WIN32)
#include <windows.h>
#endif

namespace {

using test_support::readFile;
using test_support::writeFile;

const int kPins = 4000;

// The system's codes the injected faults stand for.
const int kNoSpace = FaultCodes::NoSpace;
const int kTooLarge = FaultCodes::TooLarge;
const int kIoError = FaultCodes::IoError;
const int kDenied = FaultCodes::Denied;

// FNV-1a, 64 bits: a fixed digest of the whole file, to hold it to the bytes it had.
std::uint64_t digestOf(const std::string &bytes) {
  std::uint64_t hash = 14695981039346656037ull;
  for (const char c : bytes) {
    hash ^= static_cast<unsigned char>(c);
    hash *= 1099511628211ull;
  }
  return hash;
}

// Library "BIG": cell "WIDE" of one symbol with kPins ports, each with four displayed
// properties and a port map with a property, as an import makes them; then a small cell "TAIL"
// so that the file goes on after the large one.
void fillWide(TqLibDMPI &dm) {
  dm.addLibrary("BIG");
  dm.setObjContext(TqLibDMPI::ContextLibrary, "BIG");
  dm.addCell("WIDE", nullptr);
  dm.setObjContext(TqLibDMPI::ContextCell, "WIDE");
  dm.addSymbol("sym_1", false, false, nullptr, 0);
  dm.setObjContext(TqLibDMPI::ContextSymbol, "sym_1");
  dm.addProperty("KTR_MENTOR_SYM_NAME", "wide", nullptr, true);
  dm.addLine(0, 0, 0, 10 * kPins, 1, 2, 3, 4, nullptr, false, nullptr, 0);
  dm.addRect(-25, -25, 75, 10 * kPins, 0, 0, 2, 4, nullptr, false, nullptr);
  for (int p = 0; p < kPins; ++p) {
    const KxString name = KxString::formatted("P%d", p);
    const int y = 10 * p;
    dm.setObjContext(TqLibDMPI::ContextSymbol, "sym_1");
    dm.addSymbolPort(name, false, true, false, -25, y, -25, y, -20, y + 5, false, false, 0, 0, 0,
                     0, false, 10, 3, 0, 4, nullptr, 0, p % 3 == 0 ? "INPUT" : "BIDIR", nullptr);
    dm.setObjContext(TqLibDMPI::ContextPort, name.c_str());
    dm.addDisplayProp("PIN", name, 0, 0, 0, 0, -20, y + 5, false, 10, 3, 0, true, 0, 4, nullptr);
    dm.addDisplayProp("PINTYPE", p % 3 == 0 ? "IN" : "BI", 0, 0, 0, 0, -20, y, false, 10, 3, 0,
                      false, 0, 4, nullptr);
    dm.addDisplayProp("PROP0", KxString::formatted("v%d", p), 1, 2, 3, 4, -30, y, false, 8, 1,
                      0, false, 5, 4, nullptr);
    dm.addDisplayProp("PROP1", "text with \"quotes\"", 0, 0, 0, 0, -40, y, false, 8, 1, 2,
                      false, 0, 4, nullptr);
  }
  dm.getCurrentSymbol()->getRevision()->setRevision(1);
  dm.setObjContext(TqLibDMPI::ContextCell, "WIDE");
  dm.addPartElec("WIDE", nullptr, 0);
  dm.setObjContext(TqLibDMPI::ContextPart, "WIDE");
  for (int p = 0; p < kPins; ++p) {
    KxListOb group(true);
    group.add(new KxStringPair("PIN_GROUP", KxString::fromInt(p % 7).c_str()));
    dm.addPortMap(0, KxString::formatted("P%d", p), KxString::fromInt(p + 1), p % 3 == 0 ? 1 : 3,
                  false, false, true, 0, &group, nullptr, 0, nullptr);
  }
  dm.setObjContext(TqLibDMPI::ContextLibrary, "BIG");
  dm.addCell("TAIL", nullptr);
  dm.setObjContext(TqLibDMPI::ContextCell, "TAIL");
  dm.addSymbol("sym_1", false, false, nullptr, 0);
}

class LibraryFileStreamTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // Quiet for the whole suite: the model is made once for all its tests.
    sink = std::make_unique<QuietMessageSink>(QuietMessageSink::Log::Kept);
    model = new TqLibDMPI();
    fillWide(*model);
  }
  static void TearDownTestSuite() {
    delete model;
    model = nullptr;
    sink.reset();
  }
  void SetUp() override {
    const std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    dir = test_support::scratchDir("library_stream", name);
    path = dir + "/big.json";
    KxWriteFaults::reset();
  }
  void TearDown() override { KxWriteFaults::reset(); }

  // Names in dir other than the library file: a temporary left behind would show here.
  std::string othersInDir() const {
    std::string others;
    for (const auto &entry : std::filesystem::directory_iterator(dir)) {
      const std::string base = entry.path().filename().string();
      if (base != "big.json") others += base + " ";
    }
    return others;
  }

  static std::unique_ptr<QuietMessageSink> sink;
  static TqLibDMPI *model;
  std::string dir;
  std::string path;
};

std::unique_ptr<QuietMessageSink> LibraryFileStreamTest::sink;
TqLibDMPI *LibraryFileStreamTest::model = nullptr;

TEST_F(LibraryFileStreamTest, ALargeCellIsWrittenAsItGoesInTheBytesOfItsDump) {
  KxStatus status;
  TqLibraryFile::save(*model, "BIG", path.c_str(), &status);
  ASSERT_TRUE(status.isSuccess(1)) << status.getMessageText().c_str();
  const std::string saved = readFile(path);
  // Several pieces of one cell reach the file before the cell ends, none held back or repeated.
  EXPECT_GT(saved.size(), 4u << 20);
  EXPECT_GE(KxWriteFaults::writeCount(), static_cast<int>(saved.size() >> 20));
  const KxString dumped = TqLibraryFile::dump(*model->findLibrary("BIG"));
  ASSERT_EQ(saved.size(), static_cast<size_t>(dumped.length()));
  EXPECT_TRUE(saved == dumped.c_str()) << "the saved file differs from the dump";
  // The bytes this library was saved as before the save wrote as it went.
  EXPECT_EQ(digestOf(saved), 0xf58b6207b49e6182ull) << std::hex << digestOf(saved);
  EXPECT_EQ(othersInDir(), "");
}

// A failure at any point of the save, the second of its writes included (the large cell half
// written), is reported with the system's reason; the earlier file stays and no temporary is left.
TEST_F(LibraryFileStreamTest, AFailureMidwayIsReportedAndLeavesTheEarlierFile) {
  struct Case {
    KxWriteFaults::Fault fault;
    int nth;
    int code;
  };
  const Case cases[] = {{KxWriteFaults::DiskFull, 2, kNoSpace},
                        {KxWriteFaults::ShortWrite, 3, kTooLarge},
                        {KxWriteFaults::DiskFull, 1, kNoSpace},
                        {KxWriteFaults::CloseFails, 1, kIoError},
                        {KxWriteFaults::RenameFails, 1, kDenied}};
  for (const Case &c : cases) {
    SCOPED_TRACE(std::to_string(c.fault) + " at " + std::to_string(c.nth));
    writeFile(path, "earlier");
    KxWriteFaults::reset();
    KxWriteFaults::inject(c.fault, c.nth);
    KxStatus status;
    TqLibraryFile::save(*model, "BIG", path.c_str(), &status);
    EXPECT_FALSE(status.isSuccess(1));
    ASSERT_EQ(status.getMessageCount(), 1);
    EXPECT_TRUE(status.getMessage(0)->getGroup() == "tqdm");
    EXPECT_TRUE(status.getMessage(0)->getNumber() == "112");
    const std::string message = status.getMessageText().c_str();
    EXPECT_NE(message.find(path), std::string::npos) << message;
    EXPECT_NE(message.find(SystemError::reasonOf(c.code)), std::string::npos) << message;
    EXPECT_EQ(readFile(path), "earlier");
    EXPECT_EQ(othersInDir(), "");
    if (c.fault == KxWriteFaults::DiskFull || c.fault == KxWriteFaults::ShortWrite) {
      // The rest of the library is not formatted for a file that cannot take it: the write
      // that fails is the last (after a short write, the one that writes its rest).
      EXPECT_EQ(KxWriteFaults::writeCount(),
                c.fault == KxWriteFaults::ShortWrite ? c.nth + 1 : c.nth);
    }
  }
}

}  // namespace

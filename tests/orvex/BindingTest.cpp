// The process-wide binding of the symbol library. Each case runs in a process of its own, some
// with an MGC_HOME whose library is built to fail.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "DdpSimControls.h"
#include "KxConfig.h"
#include "KxListOb.h"
#include "KxStatus.h"
#include "Orvex.h"
#include "OrvexDdpBinding.h"
#include "OrvexReader.h"
#include "ParserRecorder.h"
#include "QuietMessageSink.h"
#include "TestSupport.h"

namespace {

using test_support::setHome;
using test_support::shown377;

// Constructs and destroys readers, changes MGC_HOME or the configured version between them, and
// compares the library's per-entry call counters and the 377 messages with what each step should
// add. The counters separate work done once per load, such as ddp__initialize, from work repeated
// for each reader, such as ddp__init_point_info. Because the binding is shared by the readers of a
// process, the order of construction, release and environment changes within a case decides the
// expected numbers. The fixture aliases give one fixture several suite names.
const std::string kWalk = std::string(ORVEX_TEST_DATA) + "/components/walk";

// Yields an empty string both when the variable is unset and when it does not fit. On a short
// buffer the call returns the size it needs, NUL included, so a value of 1024 characters gives
// 1025 and fails the length test, while 1023 characters still fit.
std::string home() {
  char buffer[1024];
  const DWORD length = GetEnvironmentVariableA("MGC_HOME", buffer, sizeof buffer);
  return length > 0 && length < sizeof buffer ? std::string(buffer, length) : std::string();
}

class BindingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(sim.loaded()) << sim.path();
    sim.reset();
  }

  DdpSimControls sim;
  QuietMessageSink sink{QuietMessageSink::Log::StartedEmpty};
};

using BindingOnce = BindingTest;
using BindingHome = BindingTest;
using BindingNoPassedCheck = BindingTest;
using BindingInitFails = BindingTest;

TEST_F(BindingOnce, SecondReaderSetsUpOnlyItsOwnStorage) {
  ASSERT_FALSE(isMentorDDPLoaded());
  {
    // The inner block ends both readers before the release counters below are read.
    OrvexReader first;
    ASSERT_TRUE(first.isDDPInitialized());
    KxString path(kWalk.c_str());
    OrvexReader second(&path);
    ASSERT_TRUE(second.isDDPInitialized());
    // One load and one ddp__initialize serve both readers, while the four set-up entries below
    // count 2, one call per reader.
    EXPECT_EQ(getMentorDDPLoadCount(), 1u);
    EXPECT_EQ(sim.calls("ddp__initialize"), 1);
    EXPECT_EQ(sim.calls("ddp__error_handling"), 2);
    EXPECT_EQ(sim.calls("ddp__init_string_array"), 2);
    EXPECT_EQ(sim.calls("ddp__init_point_info"), 2);
    EXPECT_EQ(sim.calls("istr__new"), 2);
    KxStatus status;
    EXPECT_TRUE(second.initSymbolIter(&status));
    EXPECT_STREQ(second.getNextSymbol(&status), "body");
  }
  // Each reader releases its own storage, and neither releases the library.
  EXPECT_EQ(sim.calls("ddp__delete_string_array"), 2);
  EXPECT_EQ(sim.calls("ddp__delete_point_info"), 2);
  EXPECT_EQ(sim.calls("istr__delete"), 2);
  EXPECT_EQ(sim.calls("ddp__terminate"), 0);
  EXPECT_TRUE(isMentorDDPLoaded());
  EXPECT_EQ(shown377("mgc_ddp8_9.dll"), 0);
}

TEST_F(BindingOnce, ReleaseThenTheNextReaderBindsAgain) {
  EXPECT_TRUE(releaseMentorDDP());  // nothing loaded yet
  EXPECT_EQ(sim.calls("ddp__terminate"), 0);
  // Held on the heap so that it can be destroyed after the library has been released.
  auto *early = new OrvexReader();
  ASSERT_TRUE(early->isDDPInitialized());
  EXPECT_EQ(Orvex::unloadMentorDDP(), 1);
  EXPECT_FALSE(isMentorDDPLoaded());
  EXPECT_EQ(sim.calls("ddp__terminate"), 1);
  // A reader outliving the release leaves its storage alone instead of calling a freed library.
  delete early;
  EXPECT_EQ(sim.calls("ddp__delete_string_array"), 0);

  OrvexReader later;
  EXPECT_TRUE(later.isDDPInitialized());
  EXPECT_EQ(sim.calls("ddp__initialize"), 2);
  // The load count keeps adding up over releases: the first load and this one give 2.
  EXPECT_EQ(getMentorDDPLoadCount(), 2u);
}

TEST_F(BindingHome, UnsetHomeIsRefusedEvenWhenLoaded) {
  const std::string saved = home();
  OrvexReader loaded;
  ASSERT_TRUE(loaded.isDDPInitialized());
  setHome(nullptr);
  OrvexReader refused;
  // Restored before the checks, so that a failing check cannot leave the process without its home.
  setHome(saved.c_str());
  EXPECT_FALSE(refused.isDDPInitialized());
  EXPECT_EQ(shown377("mgc_ddp8_9.dll"), 1);
  EXPECT_TRUE(isMentorDDPLoaded());
  // Only the first reader reached its own set-up; the refused one stopped at the home check
  // although the library was in memory.
  EXPECT_EQ(sim.calls("ddp__error_handling"), 1);
}

TEST_F(BindingHome, OverlongHomeOrPathIsRefused) {
  const std::string saved = home();
  // 1024 characters do not fit the home buffer; 1023 and 250 fit, but not with
  // "/lib/mgc_ddp8_9.dll" in the 259 characters of a path.
  for (const std::string &value :
       {std::string(1024, 'h'), std::string(1023, 'h'), "/" + std::string(249, 'h')}) {
    setHome(value.c_str());
    OrvexReader refused;
    EXPECT_FALSE(refused.isDDPInitialized());
  }
  setHome(saved.c_str());
  EXPECT_EQ(shown377("mgc_ddp8_9.dll"), 3);
  EXPECT_FALSE(isMentorDDPLoaded());
  EXPECT_EQ(sim.calls("ddp__initialize"), 0);
}

// This home holds only mgc_ddp9_1.dll.
TEST(BindingVersion, ConfiguredVersionNamesTheLibrary) {
  QuietMessageSink sink(QuietMessageSink::Log::Kept);
  KxConfig::setValueAt("KOBA_CONFIG/MENTOR/VERSION", "9_1");
  DdpSimControls other(home(), "mgc_ddp9_1.dll");
  ASSERT_TRUE(other.loaded()) << other.path();
  other.reset();
  OrvexReader reader;
  EXPECT_TRUE(reader.isDDPInitialized());
  EXPECT_EQ(other.calls("ddp__initialize"), 1);
  KxConfig::clearAt("KOBA_CONFIG/MENTOR/VERSION");
}

TEST_F(BindingNoPassedCheck, LoadFailsStaysLoadedAndLaterLoadsAnswerAtOnce) {
  OrvexReader first;
  EXPECT_FALSE(first.isDDPInitialized());
  EXPECT_EQ(shown377("mgc_ddp8_9.dll"), 1);
  EXPECT_TRUE(isMentorDDPLoaded());
  EXPECT_EQ(sim.calls("ddp__initialize"), 1);

  OrvexReader second;
  EXPECT_FALSE(second.isDDPInitialized());
  // A direct load gets the remembered failure: neither the load count nor ddp__initialize moves.
  // Three attempts have failed by now, yet two messages were shown, one per reader.
  EXPECT_FALSE(loadMentorDDP("mgc_ddp8_9.dll"));
  EXPECT_EQ(getMentorDDPLoadCount(), 1u);
  EXPECT_EQ(sim.calls("ddp__initialize"), 1);
  EXPECT_EQ(sim.calls("ddp__error_handling"), 0);
  EXPECT_EQ(shown377("mgc_ddp8_9.dll"), 2);

  // The driver reads neither symbols nor the map file then.
  ParserRecorder parser(kWalk, "walk");
  KxStatus status;
  parser.read(&status);
  EXPECT_FALSE(status.isSuccess(1));
  EXPECT_EQ(parser.log, std::vector<std::string>{"cell walk"});
}

// A failed start is remembered for as long as the library stays loaded, so the second reader does
// not repeat ddp__initialize. Unloading forgets it, and the third reader tries again, which makes
// 2 calls. Each of the three readers shows its own message.
TEST_F(BindingInitFails, FlagStaysFalseAcrossReloads) {
  OrvexReader first;
  EXPECT_FALSE(first.isDDPInitialized());
  EXPECT_EQ(sim.calls("ddp__initialize"), 1);
  OrvexReader second;
  EXPECT_FALSE(second.isDDPInitialized());
  EXPECT_EQ(sim.calls("ddp__initialize"), 1);

  Orvex::unloadMentorDDP();
  OrvexReader third;
  EXPECT_FALSE(third.isDDPInitialized());
  EXPECT_EQ(sim.calls("ddp__initialize"), 2);
  EXPECT_EQ(shown377("mgc_ddp8_9.dll"), 3);
}

}  // namespace

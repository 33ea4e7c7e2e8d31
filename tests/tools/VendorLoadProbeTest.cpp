// The loader probe of the tool: the path the bindings would load, the loader's own reason for
// refusing it, and its line ahead of the system's message.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "KxMessage.h"
#include "KxMessageSink.h"
#include "TestSupport.h"
#include "VendorLoadProbe.h"

namespace {

// Restores MGC_HOME as the test found it.
class HomeGuard {
 public:
  // Copies the value because the pointer from getenv may not stay valid once the environment
  // changes. The flag had tells a variable that was unset from one set to an empty text.
  HomeGuard() {
    const char *value = std::getenv("MGC_HOME");
    had = value != nullptr;
    if (had) saved = value;
  }
  ~HomeGuard() { test_support::setHome(had ? saved.c_str() : nullptr); }

 private:
  bool had = false;
  std::string saved;
};

// Passes messages on to the log only.
class RecordingSink : public KxMessageSink {
 public:
  // Keeps just the number of each message, in order of arrival.
  void show(const KxMessage &message) override { shown.push_back(message.getNumber().c_str()); }
  std::vector<std::string> shown;
};

TEST(VendorLoadProbeTest, ThePathIsComposedAsTheBindingsComposeIt) {
  HomeGuard guard;
  test_support::setHome("/opt/vendor");
  EXPECT_EQ(VendorLoadProbe::composePath("mgc_ddp8_9.dll"), "/opt/vendor/lib/mgc_ddp8_9.dll");
  // Without a home the result must be empty, not a path from the root such as /lib/cfpi.dll.
  test_support::setHome(nullptr);
  EXPECT_EQ(VendorLoadProbe::composePath("cfpi.dll"), "");
}

TEST(VendorLoadProbeTest, TheLoaderReasonIsGivenForWhatItRefuses) {
  const std::string dir = test_support::scratchDir("tools", "VendorLoadProbe");
  const std::string garbage = dir + "/garbage.dll";
  test_support::writeFile(garbage, "this is no library\n");
  // The name alone has 260 + 4 = 264 characters, so the path exceeds 259 whatever the scratch
  // directory is called.
  const std::string tooLong = dir + "/" + std::string(260, 'x') + ".dll";
  for (const std::string &path : {dir + "/missing.dll", garbage, tooLong}) {
    SCOPED_TRACE(path);
    std::string reason;
    EXPECT_FALSE(VendorLoadProbe::probe(path, reason));
    EXPECT_FALSE(reason.empty());
    // The message names the path once, before the reason.
    EXPECT_EQ(reason.find(path), std::string::npos) << reason;
  }
  std::string reason;
  EXPECT_FALSE(VendorLoadProbe::probe(tooLong, reason));
  EXPECT_NE(reason.find("longer than the 259 characters"), std::string::npos) << reason;

  const std::string real = std::string(ORVEX_MGC_HOME) + "/lib/mgc_ddp8_9.dll";
  std::string none;
  // Success is expected to leave the reason untouched.
  EXPECT_TRUE(VendorLoadProbe::probe(real, none)) << none;
  EXPECT_EQ(none, "");
}

TEST(VendorLoadProbeTest, PassesEveryMessageOnAndRestoresTheSink) {
  HomeGuard guard;
  test_support::setHome(test_support::scratchDir("tools", "VendorLoadProbeSink").c_str());
  RecordingSink recording;
  KxMessageSink *previous = KxMessageSink::install(&recording);
  {
    // The inner scope ends the probe's life before the next check: construction must make it the
    // current sink, destruction must put the recording one back.
    VendorLoadProbe probe;
    EXPECT_EQ(KxMessageSink::getCurrent(), &probe);
    KxMessageSink::record(KxMessage("qlx", "377", "mgc_ddp8_9.dll"));
    KxMessageSink::record(KxMessage("qlx", "376", "text"));
  }
  EXPECT_EQ(KxMessageSink::getCurrent(), &recording);
  // The recording sink is a local, so the earlier sink goes back before it is destroyed.
  KxMessageSink::install(previous);
  // Exactly two numbers, in the order recorded: the probe neither swallows a message nor shows the
  // sink an extra one.
  EXPECT_EQ(recording.shown, (std::vector<std::string>{"377", "376"}));
}

}  // namespace

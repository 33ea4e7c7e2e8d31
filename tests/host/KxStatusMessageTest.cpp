/*
 * Follows a failure report from KxStatus, which holds messages beside a separate failure mark,
 * through the catalog that turns group, number and arguments into text, to the sink that shows it.
 * The current sink, the log and the registered texts are shared by the whole process, so tests
 * that replace a sink must leave no pointer to it behind, and the log is cleared before its
 * entries are counted.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "KxListOb.h"
#include "KxMessage.h"
#include "KxMessageCatalog.h"
#include "KxMessageSink.h"
#include "KxObject.h"
#include "KxStatus.h"

namespace {

class CapturingSink : public KxMessageSink {
 public:
  void show(const KxMessage &message) override {
    KxString line;
    // toString fills the local line and returns a pointer to it, so the text is copied before that
    // line goes out of scope.
    shown.push_back(message.toString(line)->c_str());
  }
  std::vector<std::string> shown;
};

}  // namespace

TEST(KxStatus, SuccessTestAndFailureMark) {
  KxStatus status;
  EXPECT_TRUE(status.isSuccess(1));
  status.addMessage(new KxMessage("qlx", "376", "text"));
  EXPECT_TRUE(status.isSuccess(1)) << "a message alone is no failure";
  EXPECT_EQ(status.markFailure(), &status);
  EXPECT_FALSE(status.isSuccess(1));
  EXPECT_FALSE(status.isSuccess(5));
  EXPECT_TRUE(status.markFailure()->isFailure());
}

TEST(KxStatus, OwnsMessagesInOrderAndResets) {
  KxStatus status;
  status.addMessage(new KxMessage("qlx", "376", "first\n"));
  // A null message is skipped and takes no index, so "377" below is at 1, not 2.
  status.addMessage(nullptr);
  status.addMessage(new KxMessage("qlx", "377", "lib.dll"));
  status.markFailure();
  ASSERT_EQ(status.getMessageCount(), 2);
  EXPECT_STREQ(status.getMessage(0)->getArg(0)->c_str(), "first\n");
  EXPECT_STREQ(status.getMessage(1)->getNumber().c_str(), "377");
  EXPECT_EQ(status.getMessage(2), nullptr);

  // This flag clears only the failure mark and keeps the messages; the full mask further down
  // removes both.
  status.reset(KxStatus::ResetFailure);
  EXPECT_TRUE(status.isSuccess(1));
  EXPECT_EQ(status.getMessageCount(), 2);
  status.markFailure();
  status.reset(0xFFFF);
  EXPECT_TRUE(status.isSuccess(1));
  EXPECT_EQ(status.getMessageCount(), 0);
}

TEST(KxMessage, ArgumentsMayBeAbsent) {
  KxMessage message("qlx", "377", "mgc_ddp8_9.dll", nullptr);
  EXPECT_STREQ(message.getGroup().c_str(), "qlx");
  ASSERT_NE(message.getArg(0), nullptr);
  EXPECT_EQ(message.getArg(1), nullptr);
  EXPECT_EQ(message.getArg(2), nullptr);
  EXPECT_EQ(message.getArgCount(), 1);
  EXPECT_EQ(message.getArg(3), nullptr);
}

// The report holds "%s" and a lone "%", which must come through untouched: an argument is inserted
// as data and not searched for placeholders again.
TEST(KxMessageCatalog, DdpFailureTextIsTheArgumentAsIs) {
  const char *report = "ERROR Bad status 79500101 from ddp__open_symbol :: no symbol %s 100%\n";
  KxMessage message("qlx", "376", report, nullptr, nullptr);
  EXPECT_STREQ(message.getText().c_str(), report);
}

TEST(KxMessageCatalog, LibraryLoadTextNamesTheLibrary) {
  KxMessage message("qlx", "377", "cfpi.dll", nullptr);
  EXPECT_STREQ(message.getText().c_str(), "The vendor library cfpi.dll cannot be loaded or bound.");
}

TEST(KxMessageCatalog, RegisteredAndUnknownTexts) {
  // Placeholders go by number, not position: "U1" fills %1 and "7" fills %2. "%%" gives one
  // percent sign and the absent %3 gives nothing, which leaves the trailing space.
  EXPECT_TRUE(KxMessageCatalog::registerText("test", "1", "pin %2 of %1: 50%% %3"));
  EXPECT_STREQ(KxMessage("test", "1", "U1", "7").getText().c_str(), "pin 7 of U1: 50% ");
  // False means the key was already registered; the new text still replaces the old one.
  EXPECT_FALSE(KxMessageCatalog::registerText("test", "1", "again %1"));
  EXPECT_STREQ(KxMessage("test", "1", "x").getText().c_str(), "again x");
  // Without a registered text, the group, number and non-null arguments are joined by spaces.
  EXPECT_STREQ(KxMessage("test", "99", "a", nullptr, "c").getText().c_str(), "test 99 a c");
  EXPECT_EQ(KxMessageCatalog::findText("qlx", "999"), nullptr);
}

TEST(KxMessageSink, AddAndShowMessageIsLoggedAndShown) {
  CapturingSink sink;
  KxMessageSink *previous = KxMessageSink::install(&sink);
  KxMessageSink::clearLog();

  KxObject::addAndShowMessage("qlx", "377", "mgc_ddp8_9.dll", nullptr);

  // The earlier sink is put back before the ASSERT lines, which can leave the test early.
  KxMessageSink::install(previous);
  ASSERT_EQ(sink.shown.size(), 1u);
  EXPECT_EQ(sink.shown[0], "qlx 377: The vendor library mgc_ddp8_9.dll cannot be loaded or bound.");
  ASSERT_EQ(KxMessageSink::getLog().size(), 1);
  const KxMessage *logged = static_cast<const KxMessage *>(KxMessageSink::getLog().at(0));
  EXPECT_STREQ(logged->getArg(0)->c_str(), "mgc_ddp8_9.dll");
}

TEST(KxMessageSink, DefaultSinkIsStandardError) {
  KxMessageSink *previous = KxMessageSink::install(nullptr);
  testing::internal::CaptureStderr();
  KxObject::addAndShowMessage("qlx", "377", "cfpi.dll", nullptr);
  std::string written = testing::internal::GetCapturedStderr();
  KxMessageSink::install(previous);
  EXPECT_EQ(written, "qlx 377: The vendor library cfpi.dll cannot be loaded or bound.\n");
}

// Without this, the process-wide pointer would still name a stack object that no longer exists.
TEST(KxMessageSink, DestroyedSinkUninstallsItself) {
  {
    CapturingSink sink;
    KxMessageSink::install(&sink);
  }
  EXPECT_EQ(KxMessageSink::getCurrent(), nullptr);
}

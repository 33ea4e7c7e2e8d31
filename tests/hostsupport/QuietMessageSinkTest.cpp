#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "KxListOb.h"
#include "KxMessage.h"
#include "KxMessageSink.h"
#include "QuietMessageSink.h"

namespace {

using Log = QuietMessageSink::Log;

class CountingSink : public KxMessageSink {
 public:
  void show(const KxMessage &) override { ++shown; }
  int shown = 0;
};

void record(const char *number, const char *arg) {
  KxMessageSink::record(KxMessage("qlx", number, arg));
}

// Each choice: what the log holds while the sink is installed and after it is removed, with one
// message logged before and one under it. The sink replaced never sees the message under it and
// is the current one again afterwards.
TEST(QuietMessageSink, EachLogChoiceKeepsWhatItSaysAndPutsThePreviousSinkBack) {
  struct Case {
    Log log;
    int whileInstalled;
    int afterwards;
  };
  const std::vector<Case> cases = {
      {Log::Kept, 2, 2}, {Log::StartedEmpty, 1, 1}, {Log::EmptiedAround, 1, 0}};
  for (const Case &c : cases) {
    SCOPED_TRACE(static_cast<int>(c.log));
    CountingSink previous;
    KxMessageSink *outer = KxMessageSink::install(&previous);
    KxMessageSink::clearLog();
    record("376", "before");
    {
      QuietMessageSink quiet(c.log);
      EXPECT_EQ(KxMessageSink::getCurrent(), &quiet);
      record("376", "under");
      EXPECT_EQ(KxMessageSink::getLog().size(), c.whileInstalled);
    }
    EXPECT_EQ(KxMessageSink::getLog().size(), c.afterwards);
    EXPECT_EQ(KxMessageSink::getCurrent(), &previous);
    EXPECT_EQ(previous.shown, 1) << "only the message before the quiet sink";
    KxMessageSink::install(outer);
  }
  KxMessageSink::clearLog();
}

// The text noted is the last message's of the group and number asked for; others leave it.
TEST(QuietMessageSink, NotesTheTextOfTheLastMessageOfTheNumberAskedFor) {
  QuietMessageSink quiet(Log::EmptiedAround);
  record("377", "before.dll");
  EXPECT_EQ(quiet.getNotedText(), "") << "nothing is noted before it is asked for";
  quiet.noteTextOf("qlx", "377");
  record("377", "first.dll");
  record("377", "last.dll");
  record("376", "other.dll");
  const std::string expected = KxMessage("qlx", "377", "last.dll").getText().c_str();
  EXPECT_FALSE(expected.empty());
  EXPECT_EQ(quiet.getNotedText(), expected);
}

}  // namespace

// The one way the system reports on a status: what each call leaves on a status, and that a null
// status (a caller that does not listen) is passed through untouched.
#include <gtest/gtest.h>

#include <string>

#include "KxMessage.h"
#include "KxStatus.h"
#include "OrvexStatus.h"

namespace {

struct ReportCase {
  const char *name;
  KxStatus *(*report)(KxStatus *);
  bool failed;
  int messages;
};

const ReportCase kCases[] = {
    {"fail", [](KxStatus *s) { return OrvexStatus::fail(s); }, true, 0},
    {"fail with message", [](KxStatus *s) { return OrvexStatus::fail(s, "390", "a", "b"); }, true, 1},
    {"warn", [](KxStatus *s) { return OrvexStatus::warn(s, "390", "a", "b"); }, false, 1},
};

TEST(OrvexStatusTest, EachCallLeavesItsMarkAndMessages) {
  for (const ReportCase &c : kCases) {
    KxStatus status;
    EXPECT_EQ(c.report(&status), &status) << c.name;
    EXPECT_EQ(status.isFailure(), c.failed) << c.name;
    EXPECT_EQ(status.getMessageCount(), c.messages) << c.name;
    // A second report adds to the first, never replaces it.
    c.report(&status);
    EXPECT_EQ(status.getMessageCount(), 2 * c.messages) << c.name;
  }
}

TEST(OrvexStatusTest, NullStatusIsPassedThrough) {
  for (const ReportCase &c : kCases) EXPECT_EQ(c.report(nullptr), nullptr) << c.name;
}

TEST(OrvexStatusTest, MessageIsTheSystemsWithItsArguments) {
  KxStatus status;
  OrvexStatus::fail(&status, "388", "first", nullptr, "third");
  OrvexStatus::warn(&status, "384");
  ASSERT_EQ(status.getMessageCount(), 2);
  const KxMessage *failed = status.getMessage(0);
  EXPECT_EQ(std::string(failed->getGroup().c_str()), "qlx");
  EXPECT_EQ(std::string(failed->getNumber().c_str()), "388");
  ASSERT_NE(failed->getArg(0), nullptr);
  EXPECT_EQ(std::string(failed->getArg(0)->c_str()), "first");
  EXPECT_EQ(failed->getArg(1), nullptr);  // a null argument is absent, not empty
  ASSERT_NE(failed->getArg(2), nullptr);
  EXPECT_EQ(std::string(failed->getArg(2)->c_str()), "third");
  const KxMessage *warned = status.getMessage(1);
  EXPECT_EQ(std::string(warned->getNumber().c_str()), "384");
  EXPECT_EQ(warned->getArg(0), nullptr);
}

}  // namespace

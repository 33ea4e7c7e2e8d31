// The cut of a text for a message: short texts whole, long ones their two ends and their length.
#include <gtest/gtest.h>

#include <string>

#include "BoundedText.h"

namespace {

TEST(BoundedText, ATextWithinTheLimitStaysWhole) {
  for (const std::string &text : {std::string(), std::string("74X00"), std::string(1024, 'a')}) {
    EXPECT_EQ(BoundedText::cut(text), text);
  }
}

// Whatever the length, the cut keeps both ends, says the length and stays near the limit; a
// character of several bytes is kept whole or left out, never cut.
TEST(BoundedText, ALongTextKeepsItsEndsAndSaysItsLength) {
  const std::string euro = "\xe2\x82\xac";
  const struct {
    std::string text;
    const char *length;
  } cases[] = {
      {"head" + std::string(1021, 'x') + "tail", "1029"},
      {"head" + std::string(50u << 20, 'x') + "tail", "52428808"},
  };
  for (const auto &c : cases) {
    const std::string cut = BoundedText::cut(c.text);
    EXPECT_LE(cut.size(), BoundedText::kLimit + 40);
    EXPECT_EQ(cut.substr(0, 4), "head");
    EXPECT_EQ(cut.substr(cut.size() - 4), "tail");
    EXPECT_NE(cut.find(std::string("... (") + c.length + " bytes in all) ..."), std::string::npos);
  }
  std::string multiByte;
  while (multiByte.size() < 5000) multiByte += euro;
  for (std::size_t limit : {100u, 101u, 102u, 1024u}) {
    const std::string cut = BoundedText::cut(multiByte, limit);
    const std::size_t note = cut.find("... (");
    ASSERT_NE(note, std::string::npos);
    EXPECT_EQ(note % euro.size(), 0u) << "the head ends inside a character";
    const std::size_t tail = cut.find(") ...") + 5;
    EXPECT_EQ((cut.size() - tail) % euro.size(), 0u) << "the tail starts inside a character";
    EXPECT_EQ(cut.substr(tail, euro.size()), euro);
  }
}

}  // namespace

/*
 * Splits text under the tokenizer's two switches: whether a run of separators counts as one, and
 * whether every character of the separator string separates or just the first. Tokens are drawn in
 * order until nextToken reports the end, and reset starts over.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "KxStringTokenizer.h"

namespace {

std::vector<std::string> tokensOf(const char *text, const char *separators, bool collapseRuns,
                                  bool anyOf) {
  KxStringTokenizer tokenizer(KxString(text), separators, collapseRuns, anyOf);
  std::vector<std::string> tokens;
  KxString token;
  while (tokenizer.nextToken(token)) tokens.push_back(token.c_str());
  return tokens;
}

using Tokens = std::vector<std::string>;

}  // namespace

// The flags the map-file reader and the selection splitter use: (true, false).
TEST(KxStringTokenizer, RunsOfOneSeparator) {
  struct Case {
    const char *text;
    const char *separators;
    Tokens expected;
  } cases[] = {
      {"PIN  \"A\"   \"12\"", " ", {"PIN", "\"A\"", "\"12\""}},
      {"   SYMBOL 1", " ", {"SYMBOL", "1"}},
      {"NC NC 7   ", " ", {"NC", "NC", "7"}},
      {"", " ", {}},
      {"     ", " ", {}},
      {"a\tb c", " ", {"a\tb", "c"}},  // a tab is no space
      {"U1,U2,,U3", ",", {"U1", "U2", "U3"}},
      {"a b", ", ", {"a b"}},  // only the first character separates
  };
  for (const Case &c : cases)
    EXPECT_EQ(tokensOf(c.text, c.separators, true, false), c.expected) << '"' << c.text << '"';
}

TEST(KxStringTokenizer, OtherFlags) {
  // Without collapsing, each separator ends a token, so "a,,b," has an empty one in the middle and
  // another at the end. Empty text still gives no token.
  EXPECT_EQ(tokensOf("a,,b,", ",", false, false), (Tokens{"a", "", "b", ""}));
  EXPECT_EQ(tokensOf(",a", ",", false, false), (Tokens{"", "a"}));
  EXPECT_EQ(tokensOf("", ",", false, false), Tokens{});
  // The comma and the space after it are different separators but form one run.
  EXPECT_EQ(tokensOf("a;b, c", ";, ", true, true), (Tokens{"a", "b", "c"}));
}

TEST(KxStringTokenizer, EndAndCopyOfText) {
  KxString line("SYMBOL 2");
  KxStringTokenizer tokenizer(line, " ", true, false);
  line.replaceAll("2", "9");  // the tokenizer keeps its own copy
  // Counting does not advance the tokenizer: the next call still returns the first token.
  EXPECT_EQ(tokenizer.countTokens(), 2);
  EXPECT_STREQ(tokenizer.nextToken().c_str(), "SYMBOL");
  EXPECT_STREQ(tokenizer.nextToken().c_str(), "2");
  EXPECT_FALSE(tokenizer.hasMoreTokens());
  KxString token("stale");
  // At the end the caller's token is emptied as well, so no old value lingers.
  EXPECT_FALSE(tokenizer.nextToken(token));
  EXPECT_TRUE(token.isEmpty());
  EXPECT_EQ(tokenizer.getToken(2), nullptr);
  tokenizer.reset();
  EXPECT_STREQ(tokenizer.nextToken().c_str(), "SYMBOL");
}

/*
 * Covers the KxString value class and the KxType ids that share its KxObject base. Most string
 * tests are tables whose rows each run on a new string. Two rules recur: null text counts as
 * empty, and positions past the end give an empty string, npos or NUL instead of failing. The
 * KxType tests set ids per domain, with one default for domains that have none, and check that the
 * order of setting does not matter and that copies share nothing.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "KxLineStyle.h"
#include "KxPinType.h"
#include "KxString.h"
#include "KxType.h"

TEST(KxString, FormatGrowsPastAnyFixedBuffer) {
  std::string longText(5000, 'x');
  KxString s;
  s.format("[%s] %d %x", longText.c_str(), -12, 0x79500101);
  // The two brackets add 2, and " -12 79500101" adds 13: two spaces, three characters of the
  // number and eight hex digits.
  EXPECT_EQ(s.length(), 5000 + 2 + 13);
  EXPECT_TRUE(s.endsWith("] -12 79500101"));
}

TEST(KxString, FormatMayUseItsOwnText) {
  KxString s("abc");
  // The arguments point into the string being overwritten, so the result has to be complete before
  // the old text is released or changed.
  s.format("%s-%s", s.c_str(), s.c_str());
  EXPECT_STREQ(s.c_str(), "abc-abc");
  s.appendFormat("/%d", 7);
  EXPECT_STREQ(s.c_str(), "abc-abc/7");
}

TEST(KxString, NullTextIsEmpty) {
  KxString s(nullptr);
  EXPECT_TRUE(s.isEmpty());
  EXPECT_STREQ(s.c_str(), "");
  EXPECT_EQ(s.compare(nullptr), 0);
}

TEST(KxString, CompareNoCase) {
  struct Case {
    const char *a;
    const char *b;
    int sign;
  } cases[] = {{"SYMBOL", "symbol", 0}, {"Pin", "PIN", 0},   {"pin", "PINSET", -1},
               {"nc", "NB", 1},         {"", nullptr, 0},    {"a", "", 1}};
  for (const Case &c : cases) {
    int result = KxString(c.a).compareNoCase(c.b);
    // Only the sign of the result is compared, as its size carries no promise. A prefix sorts
    // first, so "pin" comes before "PINSET".
    EXPECT_EQ(result < 0 ? -1 : (result > 0 ? 1 : 0), c.sign) << c.a << " vs " << c.b;
  }
  EXPECT_NE(KxString("SYMBOL").compare("symbol"), 0);
}

TEST(KxString, ReplaceAll) {
  struct Case {
    const char *text, *from, *to, *expected;
    int count;
  } cases[] = {
      {"D(0:7)", "(", "<", "D<0:7)", 1},
      {"a..b..c", "..", ":", "a:b:c", 2},
      {"aaa", "aa", "b", "ba", 1},             // left to right, no overlap
      {"x", "x", "xx", "xx", 1},               // the replacement is not searched again
      {"abc", "", "x", "abc", 0},              // an empty pattern replaces nothing
      {"\"A\" \"B\"", "\"", "", "A B", 4},
      {"CLK*", "*", "_STAR_", "CLK_STAR_", 1},
  };
  // The return value counts replacements. The pattern is plain text, so the "*" in "CLK*" matches
  // only itself.
  for (const Case &c : cases) {
    KxString s(c.text);
    EXPECT_EQ(s.replaceAll(c.from, c.to), c.count) << c.text;
    EXPECT_STREQ(s.c_str(), c.expected) << c.text;
  }
}

// Assign, append and insert write into the string's own room; a text taken from the string itself
// (past the short ones, so that it lives in that room) must still arrive whole.
TEST(KxString, ATextFromTheStringItselfArrivesWhole) {
  // Offsets used below: "S1P1" starts at 6, "A_LONGER_PORT_NAME" at 11, and the final "7" is at
  // 30, the last of 31 characters.
  const char *const start = "PIN 1 S1P1 A_LONGER_PORT_NAME 7";
  struct Case {
    const char *what;
    void (*change)(KxString &);
    const char *expected;
  } cases[] = {
      {"assign a tail", [](KxString &s) { s.assign(s.c_str() + 11); }, "A_LONGER_PORT_NAME 7"},
      {"assign a part", [](KxString &s) { s.assign(s.c_str() + 6, 4); }, "S1P1"},
      {"assign itself", [](KxString &s) { s.assign(s.c_str()); }, start},
      {"append itself", [](KxString &s) { s.append(s); },
       "PIN 1 S1P1 A_LONGER_PORT_NAME 7PIN 1 S1P1 A_LONGER_PORT_NAME 7"},
      {"append a tail", [](KxString &s) { s.append(s.c_str() + 30); },
       "PIN 1 S1P1 A_LONGER_PORT_NAME 77"},
      {"insert itself", [](KxString &s) { s.insert(4, s.c_str()); },
       "PIN PIN 1 S1P1 A_LONGER_PORT_NAME 71 S1P1 A_LONGER_PORT_NAME 7"},
      {"assign null", [](KxString &s) { s.assign(nullptr); }, ""},
      {"assign none", [](KxString &s) { s.assign(s.c_str(), 0); }, ""},
  };
  for (const Case &c : cases) {
    KxString s(start);
    c.change(s);
    EXPECT_STREQ(s.c_str(), c.expected) << c.what;
    // The stored length is checked apart from the text, because a stale length would not show in a
    // comparison that stops at the NUL.
    EXPECT_EQ(s.length(), static_cast<int>(std::strlen(c.expected))) << c.what;
  }
  KxString quoted("\"A_LONGER\" \"PORT\" \"\"");
  EXPECT_EQ(quoted.removeAll('"'), 6);
  EXPECT_STREQ(quoted.c_str(), "A_LONGER PORT ");
}

TEST(KxString, Trim) {
  struct Case {
    KxString::TrimMode mode;
    const char *text;
    const char *chars;
    const char *expected;
  } cases[] = {
      {KxString::TrimBoth, " \t a b \r\n", nullptr, "a b"},
      {KxString::TrimStart, "  a b  ", nullptr, "a b  "},
      {KxString::TrimEnd, "  a b  ", nullptr, "  a b"},
      {KxString::TrimBoth, " \t \n", nullptr, ""},
      {KxString::TrimBoth, " \t14\t ", " ", "\t14\t"},
  };
  for (const Case &c : cases) {
    KxString s(c.text);
    // A null set stands for the overload without one, whose default covers space, tab, CR and LF.
    // With " " alone, the tabs around "14" stay.
    if (c.chars == nullptr)
      s.trim(c.mode);
    else
      s.trim(c.mode, c.chars);
    EXPECT_STREQ(s.c_str(), c.expected) << '"' << c.text << '"';
  }
}

// Leading blanks and one sign are accepted, reading stops at the first character that is no digit,
// and text without a leading number gives 0.
TEST(KxString, ToIntHasAtoiSemantics) {
  struct Case {
    const char *text;
    int value;
  } cases[] = {{"12", 12}, {"  -7x", -7}, {"+3", 3}, {"abc", 0}, {"", 0}, {"3 4", 3}};
  for (const Case &c : cases) EXPECT_EQ(KxString(c.text).toInt(), c.value) << c.text;
  EXPECT_STREQ(KxString::fromInt(-25).c_str(), "-25");
}

TEST(KxString, FindAndSubstringsStayInside) {
  KxString s("D<0..7>");
  EXPECT_EQ(s.find("<"), 1);
  // The start position is itself searched: the dots are at 3 and 4, and a search from 4 finds the
  // second.
  EXPECT_EQ(s.find('.', 4), 4);
  EXPECT_EQ(s.find("x"), KxString::npos);
  EXPECT_EQ(s.find("D", 99), KxString::npos);
  EXPECT_EQ(s.findLast('.'), 4);
  EXPECT_STREQ(s.substring(0, s.find("<")).c_str(), "D");
  // A length past the end is clipped, so only the two characters from index 5 come back.
  EXPECT_STREQ(s.substring(5, 100).c_str(), "7>");
  EXPECT_STREQ(s.substring(100).c_str(), "");
  EXPECT_STREQ(s.right(2).c_str(), "7>");
  EXPECT_TRUE(s.startsWith("D<"));
  EXPECT_FALSE(s.startsWith("D<0..7>8"));
  EXPECT_TRUE(s.endsWith("7>"));
  EXPECT_EQ(s.charAt(100), '\0');
}

TEST(KxString, EqualityByValue) {
  KxString a("PIN");
  KxString b("PIN");
  KxString c("pin");
  EXPECT_TRUE(a.isEqual(&b));
  EXPECT_FALSE(a.isEqual(&c));
  KxPinType notAString;
  // isEqual accepts any KxObject, so an object of another class must compare unequal rather than
  // be read as a string.
  EXPECT_FALSE(a.isEqual(&notAString));
  EXPECT_TRUE(a == "PIN");
  EXPECT_TRUE("PIN" == a);
}

TEST(KxClassStyle, ClassNameAndKindOf) {
  KxString s;
  KxPinType pinType;
  KxLineStyle style(3);
  EXPECT_STREQ(s.getClassName()->c_str(), "KxString");
  EXPECT_EQ(s.getClassName(), KxString().getClassName());  // one string per class
  // The name matches the object's own class or any base, with case respected; null matches
  // nothing.
  EXPECT_TRUE(s.isKindOf("KxString"));
  EXPECT_TRUE(s.isKindOf("KxObject"));
  EXPECT_FALSE(s.isKindOf("kxstring"));
  EXPECT_FALSE(s.isKindOf(nullptr));
  EXPECT_STREQ(pinType.getClassName()->c_str(), "KxPinType");
  EXPECT_TRUE(pinType.isKindOf("KxType"));
  EXPECT_FALSE(pinType.isKindOf("KxLineStyle"));
  EXPECT_TRUE(style.isKindOf("KxType"));
  EXPECT_EQ(style.getStyle(), 3);
}

TEST(KxType, IdsPerDomainFallBackToTheDefault) {
  KxPinType empty;
  EXPECT_EQ(empty.getTypeId(0), 0);
  KxPinType power(10);
  power.setTypeId(4, 2);
  EXPECT_EQ(power.getTypeId(0), 10);
  EXPECT_EQ(power.getTypeId(1), 10);
  EXPECT_EQ(power.getTypeId(4), 2);
  // The clone comes back as a KxObject pointer yet keeps its real class, and the caller must
  // delete it.
  KxObject *copy = power.clone();
  EXPECT_TRUE(copy->isEqual(&power));
  EXPECT_STREQ(copy->getClassName()->c_str(), "KxPinType");
  delete copy;
}

TEST(KxType, SeveralDomainsCompareAndPrintAlikeWhateverTheOrderTheyWereSet) {
  KxType first(7);
  first.setTypeId(4, 40);
  first.setTypeId(0, 1);
  first.setTypeId(1, 10);
  first.setTypeId(4, 41);  // the first domain set takes a new id
  KxType second(7);
  second.setTypeId(1, 10);
  second.setTypeId(0, 1);
  second.setTypeId(4, 41);
  for (const KxType *type : {&first, &second}) {
    EXPECT_EQ(type->getTypeId(0), 1);
    EXPECT_EQ(type->getTypeId(1), 10);
    EXPECT_EQ(type->getTypeId(4), 41);
    // Domain 2 was never set, so it answers with the default 7; hasTypeId tells such a fallback
    // from an id of its own.
    EXPECT_EQ(type->getTypeId(2), 7);
    EXPECT_TRUE(type->hasTypeId(4));
    EXPECT_FALSE(type->hasTypeId(2));
  }
  EXPECT_TRUE(first.isEqual(&second));
  EXPECT_TRUE(second.isEqual(&first));
  KxString a;
  KxString b;
  // The default comes first, then domain:id pairs in ascending domain order, though domain 4 was
  // set first.
  EXPECT_STREQ(first.toString(a)->c_str(), "KxType 7 0:1 1:10 4:41");
  EXPECT_STREQ(second.toString(b)->c_str(), a.c_str());
  second.setTypeId(0, 2);
  EXPECT_FALSE(first.isEqual(&second));
  KxType fewer(7);
  fewer.setTypeId(4, 41);
  // Asked from the side with fewer domains: comparing only its own ids would find 4:41 on both
  // sides and wrongly call them equal.
  EXPECT_FALSE(fewer.isEqual(&first));

  // Copies are deep: changing one leaves the other.
  KxType copy(first);
  fewer = first;
  EXPECT_TRUE(copy.isEqual(&first));
  EXPECT_TRUE(fewer.isEqual(&first));
  copy.setTypeId(1, 99);
  fewer.setTypeId(0, 98);
  EXPECT_EQ(first.getTypeId(1), 10);
  EXPECT_EQ(first.getTypeId(0), 1);
  EXPECT_EQ(copy.getTypeId(1), 99);
  EXPECT_EQ(fewer.getTypeId(0), 98);
}

// An assignment takes the other's ids and nothing of its own: one domain over several, several
// over one, none over several, and itself.
TEST(KxType, AssignmentReplacesEveryDomain) {
  KxType several(7);
  several.setTypeId(0, 1);
  several.setTypeId(4, 41);
  KxType one(3);
  one.setTypeId(2, 20);
  const KxType none(5);

  KxType target(several);
  target = one;
  EXPECT_TRUE(target.isEqual(&one));
  EXPECT_FALSE(target.hasTypeId(4));
  // Domain 0 had id 1 before the assignment; the 3 is the default taken over from one, so no old
  // entry is left.
  EXPECT_EQ(target.getTypeId(0), 3);
  target = several;
  EXPECT_TRUE(target.isEqual(&several));
  EXPECT_FALSE(target.hasTypeId(2));
  target = none;
  EXPECT_TRUE(target.isEqual(&none));
  EXPECT_FALSE(target.hasTypeId(0));
  EXPECT_EQ(target.getTypeId(4), 5);
  target = several;
  // Self-assignment through a second name: dropping the old ids before copying would lose them
  // here.
  const KxType &same = target;
  target = same;
  EXPECT_TRUE(target.isEqual(&several));
  target.setTypeId(2, 22);
  EXPECT_EQ(target.getTypeId(2), 22);
  EXPECT_FALSE(several.hasTypeId(2));
}

// The host's static settings: rounding, grid, pin types, pin names and low assertion.
#include <gtest/gtest.h>

#include "KxString.h"
#include "TqGraphic.h"
#include "TqStrategyPort.h"
#include "TqUtil.h"

namespace {

// Rounding is symmetric around zero: 2.5 gives 3 and -2.5 gives -3. Rounding halves to even would
// give 2 and -2, so these rows tell the two apart.
TEST(TqStaticsTest, RoundGoesAwayFromZeroAtHalves) {
  const struct {
    double in;
    long out;
  } cases[] = {{0.5, 1}, {-0.5, -1}, {1.5, 2}, {2.5, 3}, {-2.5, -3}, {2.4999, 2}, {-0.49, 0},
               {12.5 * 2, 25}, {1e30, 2147483647L}};
  for (const auto &each : cases) {
    // The last row expects the largest 32-bit long, so it holds just where long has four bytes.
    if (each.in > 1e20 && sizeof(long) > 4) continue;  // saturation is at the long range
    EXPECT_EQ(TqGraphic::round(each.in), each.out) << each.in;
  }
}

// Grid -1 stands for the current grid size and 0 leaves the point alone. With 25, 12 is 0.48 steps
// and goes to 0, 13 is 0.52 and goes to 25, and -38 is -1.52 and goes to -50. With 10, -5 is
// exactly half a step and goes to -10.
TEST(TqStaticsTest, ClosestGridPointIsTheNearestWithHalvesAwayFromZero) {
  // The size is static, so this also depends on other tests putting 25 back after a change.
  EXPECT_EQ(TqGraphic::getGridSize(), 25);
  const struct {
    int x, y, grid, outX, outY;
  } cases[] = {{12, 13, -1, 0, 25},     {-12, -13, -1, 0, -25}, {37, -38, -1, 25, -50},
               {5, -5, 10, 10, -10},    {4, 6, 10, 0, 10},      {7, 7, 0, 7, 7},
               {-100, 100, -1, -100, 100}};
  for (const auto &each : cases) {
    int x = each.x, y = each.y;
    TqGraphic::getClosestGridPoint(x, y, each.grid);
    EXPECT_EQ(x, each.outX) << each.x << " grid " << each.grid;
    EXPECT_EQ(y, each.outY) << each.y << " grid " << each.grid;
  }
  ASSERT_TRUE(TqGraphic::setGridSize(10));
  int x = 14, y = 15;
  // Shows that -1 follows the new size: 14 is 1.4 steps and gives 10, 15 is 1.5 and gives 20.
  TqGraphic::getClosestGridPoint(x, y, -1);
  EXPECT_EQ(x, 10);
  EXPECT_EQ(y, 20);
  // A size of 0 is refused and the earlier 10 stays in force.
  EXPECT_FALSE(TqGraphic::setGridSize(0));
  EXPECT_EQ(TqGraphic::getGridSize(), 10);
  // Restores the shared setting for tests that run later in the same process.
  TqGraphic::setGridSize(25);
}

TEST(TqStaticsTest, PinTypeTablesAndNames) {
  const struct {
    const char *mentor, *host;
    bool known;
  } translations[] = {{"IN", "INPUT", true},   {"OUT", "OUTPUT", true}, {"IXO", "BIDIR", true},
                      {"ixo", "BIDIR", true},  {"TRI", "UNSPEC", false}, {"", "UNSPEC", false}};
  for (const auto &each : translations) {
    // Starts with other text to show that the output is overwritten even when the name is unknown:
    // it then becomes UNSPEC and the call returns false.
    KxString out("junk");
    EXPECT_EQ(TqUtil::getTranslatedPinType("MentorPinType", each.mentor, out, false), each.known);
    EXPECT_STREQ(out.c_str(), each.host) << each.mentor;
  }
  KxString out;
  EXPECT_FALSE(TqUtil::getTranslatedPinType("NoSuchTable", "IN", out, false));
  EXPECT_STREQ(out.c_str(), "UNSPEC");

  const char *names[] = {"UNSPEC", "INPUT", "OUTPUT",   "BIDIR", "OC",     "OC_BIDIR",
                         "OE",     "OE_BIDIR", "TS",    "TS_BIDIR", "POWER", "GROUND",
                         "NC",     "ANALOG",   "PASSIVE"};
  // The position in the list is the id, and the translation must work both ways.
  for (int id = 0; id < 15; ++id) {
    EXPECT_EQ(TqUtil::getPinTypeFromText(names[id], 0, true), id) << names[id];
    KxString name;
    EXPECT_TRUE(TqUtil::getPinTypeText(id, name));
    EXPECT_STREQ(name.c_str(), names[id]);
  }
  // Lower case is accepted too.
  EXPECT_EQ(TqUtil::getPinTypeFromText("bidir", 0, true), 3);
  // The last argument decides what unknown text gives: 0, UNSPEC, when true, and -1 when false.
  EXPECT_EQ(TqUtil::getPinTypeFromText("WHATEVER", 0, true), 0);
  EXPECT_EQ(TqUtil::getPinTypeFromText("WHATEVER", 0, false), -1);
  // The ids run from 0 to 14, so 15 is the first one without a name.
  EXPECT_FALSE(TqUtil::getPinTypeText(15, out));
  TqUtil::getNCPinInternalName(out);
  EXPECT_STREQ(out.c_str(), "$NC");
  EXPECT_EQ(TqUtil::getGlobalPinType(out), 12);
}

TEST(TqStaticsTest, PortNamesAndLowAssertion) {
  // A low-asserted bus or bit has the suffix after its range; its base is the text before "<",
  // so EN<0..3>_N and EN_N<0..3> are different buses. range "-": not given.
  const struct {
    const char *name, *base, *range;
    bool bus;
    int first, last;
  } cases[] = {{"D<0..7>", "D", "0..7", true, 0, 7},
               {"A<3>", "A", "3", false, 3, 3},
               {"CLK", "CLK", "-", false, -9, -9},
               {"Q<15..0>", "Q", "15..0", true, 15, 0},
               {"X<a..b>", "X", "a..b", false, -9, -9},
               {"RESET_N", "RESET_N", "-", false, -9, -9},
               {"EN<0..3>_N", "EN", "0..3", true, 0, 3},
               {"EN<3..0>_N", "EN", "3..0", true, 3, 0},
               {"EN<1>_N", "EN", "1", false, 1, 1},
               {"EN_N<0..3>", "EN_N", "0..3", true, 0, 3},
               {"EN<0..3>_X", "EN", "-", false, -9, -9},
               {"EN<0..3>N", "EN", "-", false, -9, -9},
               {"EN<0..3>_N_N", "EN", "-", false, -9, -9},
               {"EN<_N", "EN", "-", false, -9, -9}};
  for (const auto &each : cases) {
    SCOPED_TRACE(each.name);
    KxString base, range("-");
    // The -9 marks a number that was not written, as "-" does for the range.
    int first = -9, last = -9;
    // The result is true for a numeric range alone. A<3> sets both numbers to 3 but is a bit, so
    // false; X<a..b> gives its range text but no numbers. After an unknown ending, as in
    // EN<0..3>_X, the base is still cut at "<" and the rest stays untouched.
    EXPECT_EQ(TqStrategyPort::parsePortName(each.name, base, &range, &first, &last), each.bus);
    EXPECT_STREQ(base.c_str(), each.base);
    EXPECT_STREQ(range.c_str(), each.range);
    EXPECT_EQ(first, each.first);
    EXPECT_EQ(last, each.last);
  }
  KxString name("EN<0..3>_N");
  EXPECT_TRUE(TqStrategyPort::parsePortName(name, name));
  EXPECT_STREQ(name.c_str(), "EN") << "the base may be written over the name";
  const char *suffix = TqStrategyPort::getVelmarWriteAssertionStr();
  EXPECT_STREQ(suffix, "_N");
  KxString reset("RESET_N"), plain("RESET"), tilde("~EN"), same("~EN");
  // Both forms count as low asserted: the suffix _N and a leading tilde.
  EXPECT_TRUE(TqStrategyPort::isLowAsserted(&reset));
  EXPECT_FALSE(TqStrategyPort::isLowAsserted(&plain));
  EXPECT_TRUE(TqStrategyPort::isLowAsserted(&tilde));
  // With 1 as second argument the tilde is turned into the suffix, and true reports the change;
  // with 0 the call below returns false for the same text.
  EXPECT_TRUE(TqStrategyPort::normalizeForAssertion(0, 1, &tilde));
  EXPECT_STREQ(tilde.c_str(), "EN_N");
  EXPECT_FALSE(TqStrategyPort::normalizeForAssertion(0, 0, &same));
  EXPECT_FALSE(TqStrategyPort::normalizeForAssertion(0, 1, &reset));
  EXPECT_STREQ(reset.c_str(), "RESET_N") << "the host form passes unchanged";

  KxString pin(" D(0:7) ");
  // Input and output are the same object, so the result must not depend on the input after writing
  // starts. Blanks at the ends go, and (0:7) becomes <0..7>.
  TqUtil::formatPinNameToDM(pin, pin, nullptr);
  EXPECT_STREQ(pin.c_str(), "D<0..7>");
  KxString again(pin);
  TqUtil::formatPinNameToDM(again, again, nullptr);
  EXPECT_STREQ(again.c_str(), "D<0..7>") << "the host form is kept";
}

}  // namespace

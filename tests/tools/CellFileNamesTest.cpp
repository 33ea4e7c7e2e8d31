// The rule for the file names a cell gets, in process: what keeps one name from being a file
// name, how far that reaches, and which names of a set meet in one file.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "CellFileNames.h"

namespace {

using Reach = CellFileNames::Reach;

// One name with the verdict expected from judge. The reach is the same on every platform; what the
// platform changes is whether that reach leads to a refusal.
struct NameCase {
  const char *name;
  Reach reach;
  const char *reason;  // a part of the reason; "" for a name without fault
};

// The rows without fault include near misses, such as COM10 and LPT0 beside com1 and lpt5. A
// device is recognised in either case and by the part before the first dot, so "con.tar.gz" is
// CON, and a blank before that dot does not hide it, as in "aux .txt".
const NameCase kNames[] = {
    {"amp", Reach::None, ""},
    {"74x00", Reach::None, ""},
    {"R&D #1 50%", Reach::None, ""},
    {"r\xC3\xA9sistor", Reach::None, ""},
    {"gate.v2", Reach::None, ""},
    {".hidden", Reach::None, ""},
    {"console", Reach::None, ""},  // a device's name inside a longer one is no device
    {"COM10", Reach::None, ""},
    {"LPT0", Reach::None, ""},
    {"auxiliary.txt", Reach::None, ""},
    {"", Reach::Everywhere, "an empty name"},
    {".", Reach::Everywhere, "\".\" names the output directory itself"},
    {"..", Reach::Everywhere, "\"..\" names the directory above"},
    {"up\\down", Reach::Everywhere, "\"up\\down\" holds a directory separator"},
    {"a/b", Reach::Everywhere, "holds a directory separator"},
    {"aux", Reach::Windows, "\"aux\" is a reserved name on Windows (the device AUX"},
    {"AUX", Reach::Windows, "(the device AUX"},
    {"CON.txt", Reach::Windows, "\"CON.txt\" is a reserved name on Windows (the device CON"},
    {"con.tar.gz", Reach::Windows, "(the device CON"},
    {"Nul", Reach::Windows, "(the device NUL"},
    {"prn.svg", Reach::Windows, "(the device PRN"},
    {"com1", Reach::Windows, "(the device COM1"},
    {"Com9.map", Reach::Windows, "(the device COM9"},
    {"lpt5", Reach::Windows, "(the device LPT5"},
    {"COM\xC2\xB9", Reach::Windows, "(the device COM"},
    {"aux .txt", Reach::Windows, "(the device AUX"},
    {"a:b", Reach::Windows, "\"a:b\" holds ':', which Windows does not allow in a file name"},
    {"a<b", Reach::Windows, "holds '<'"},
    {"a>b", Reach::Windows, "holds '>'"},
    {"say \"hi\"", Reach::Windows, "holds '\"'"},
    {"a|b", Reach::Windows, "holds '|'"},
    {"what?", Reach::Windows, "holds '?'"},
    {"a*", Reach::Windows, "holds '*'"},
    {"tab\there", Reach::Windows, "\"tab\\x09here\" holds a control character (\\x09)"},
    {"line\nend", Reach::Windows, "holds a control character (\\x0A)"},
    {"amp.", Reach::Windows, "\"amp.\" ends in a dot, which Windows drops from a file name"},
    {"amp ", Reach::Windows, "\"amp \" ends in a blank, which Windows drops from a file name"},
    {"amp. .", Reach::Windows, "ends in a dot"},
};

TEST(CellFileNamesTest, EachNameIsJudgedWithItsReason) {
  for (const NameCase &entry : kNames) {
    // The name goes through show because some rows hold control characters, such as a tab or a
    // line end.
    SCOPED_TRACE(CellFileNames::show(entry.name));
    const CellFileNames::Fault fault = CellFileNames::judge(entry.name);
    EXPECT_EQ(fault.reach, entry.reach) << fault.reason;
    if (entry.reach == Reach::None) {
      // Needs its own exact check: searching a text for "" always succeeds, so the search below
      // would let a stray reason pass.
      EXPECT_EQ(fault.reason, "");
    } else {
      EXPECT_NE(fault.reason.find(entry.reason), std::string::npos) << fault.reason;
    }
#if defined(_WIN32)
    // On Windows a fault of either reach refuses the name; elsewhere a fault that reaches only
    // Windows does not.
    EXPECT_EQ(CellFileNames::isRefusedHere(fault), entry.reach != Reach::None);
#else
    EXPECT_EQ(CellFileNames::isRefusedHere(fault), entry.reach == Reach::Everywhere);
#endif
  }
}

// The spelling is applied before the name is judged. Judged raw, "a/b" holds a separator and is
// refused everywhere, but "../up" spelled as ".._up" is one plain file name.
TEST(CellFileNamesTest, ASlashIsSpelledAsTheExportSpellsIt) {
  EXPECT_EQ(CellFileNames::spell("a/b/c"), "a_b_c");
  EXPECT_EQ(CellFileNames::spell("../up"), ".._up");
  EXPECT_EQ(CellFileNames::judge(CellFileNames::spell("../up")).reach, Reach::None);
}

// One set of cells added together; cells and meets run in parallel, so meets[i] belongs to
// cells[i] and both need the same length.
struct MeetingCase {
  std::vector<const char *> cells;
  // Put behind the cell's name before names are compared, which decides whether a dot of the cell
  // is still a trailing one.
  const char *ending;
  // For each cell, the others it meets, joined by ",".
  std::vector<const char *> meets;
  const char *where;  // a part of the first cell's description, "" when it meets none
};

// An empty list gives "", which is how a row says that a cell meets no other. No blank follows the
// comma, so a blank in "amp ,amp." belongs to the name.
std::string joined(const std::vector<std::string> &names) {
  std::string text;
  for (const std::string &name : names) text += (text.empty() ? "" : ",") + name;
  return text;
}

TEST(CellFileNamesTest, CellsMeetWhereCaseAndTrailingDotsAndBlanksAreIgnored) {
  // The names met are expected in byte order, not in the order added: "amp" lists "amp " before
  // "amp.", although "amp." was added first. "a/b" and "a_b" meet because the slash is spelled as
  // an underscore.
  const MeetingCase cases[] = {
      {{"Amp", "amp", "lm358"}, "", {"amp", "Amp", ""}, "where case is ignored (Windows, macOS)"},
      {{"amp", "amp.", "amp "}, "", {"amp ,amp.", "amp,amp ", "amp,amp."}, "drops trailing dots"},
      {{"AMP.", "amp"}, "", {"amp", "AMP."}, "which ignores case and drops trailing dots"},
      // A picture's name keeps the cell's dot inside it: amp..svg is not amp.svg.
      {{"amp", "amp.", "Amp"}, ".svg", {"Amp", "", "amp"}, "where case is ignored"},
      {{"a/b", "a_b"}, "", {"a_b", "a/b"}, "where case is ignored"},
      {{"\xC3\x89t\xC3\xA9", "\xC3\xA9T\xC3\x89"},
       "",
       {"\xC3\xA9T\xC3\x89", "\xC3\x89t\xC3\xA9"},
       ""},
      {{"\xCE\xA3\xCE\xB9", "\xCF\x83\xCE\x99"}, "", {"\xCF\x83\xCE\x99", "\xCE\xA3\xCE\xB9"}, ""},
      {{"\xD0\x96", "\xD0\xB6"}, "", {"\xD0\xB6", "\xD0\x96"}, ""},
      {{"74x00", "74X00", "74x01"}, "", {"74X00", "74x00", ""}, "both are refused"},
      {{"a", "A", "a."}, "", {"A,a.", "a,a.", "A,a"}, "all 3 are refused"},
      // Names that are no file name anywhere meet nothing.
      {{".", "..", ""}, "", {"", "", ""}, ""},
  };
  for (const MeetingCase &entry : cases) {
    CellFileNames names;
    // The whole set is added before anything is asked, since a later cell can still meet an
    // earlier one.
    for (const char *cell : entry.cells) names.add(cell, entry.ending);
    for (std::size_t i = 0; i < entry.cells.size(); ++i) {
      SCOPED_TRACE(std::string(entry.cells[i]) + entry.ending);
      EXPECT_EQ(joined(names.getMeeting(entry.cells[i])), entry.meets[i]);
      const std::string description = names.describeMeeting(entry.cells[i]);
      // A description exists exactly when the cell meets another.
      EXPECT_EQ(description.empty(), std::string(entry.meets[i]).empty()) << description;
      if (!description.empty()) {
        // Searching backwards from position 0 can match only at the start, so this checks that the
        // refusal begins with the description; what follows the colon is the outcome, such as "all
        // 3 are refused".
        EXPECT_EQ(names.judgeCell(entry.cells[i]).refusal.rfind(description + ": ", 0), 0u);
      }
    }
    // An empty where matches any text, so such rows rest on the checks in the loop above.
    EXPECT_NE(names.judgeCell(entry.cells[0]).refusal.find(entry.where), std::string::npos)
        << names.judgeCell(entry.cells[0]).refusal;
  }
}

// The cell asked about is named first, so the same meeting reads differently for "Amp" and for
// "amp". Both are refused, so the outcome does not depend on which was added first.
TEST(CellFileNamesTest, AMeetingNamesEveryCellOfIt) {
  CellFileNames names;
  names.add("Amp");
  names.add("amp");
  EXPECT_EQ(names.describeMeeting("Amp"),
            "cells \"Amp\" and \"amp\" would share one file name where case is ignored (Windows, "
            "macOS)");
  EXPECT_EQ(names.judgeCell("amp").refusal,
            "cells \"amp\" and \"Amp\" would share one file name where case is ignored (Windows, "
            "macOS): both are refused");
}

// What export and render do with one cell: refuse it here, or write it with a warning.
TEST(CellFileNamesTest, ANameWindowsCannotHoldIsRefusedThereAndWarnedOfElsewhere) {
  CellFileNames names;
  // None of these names meets another, so each verdict below comes from the name itself.
  for (const char *cell : {"aux", "CON.txt", "a:b", "amp.", "up\\down", "lm358"}) names.add(cell);
  for (const char *cell : {"aux", "CON.txt", "a:b", "amp."}) {
    SCOPED_TRACE(cell);
    const CellFileNames::Verdict verdict = names.judgeCell(cell);
#if defined(_WIN32)
    // The two texts exclude each other here: a refused cell gets no warning, and a cell that is
    // written with a warning has no refusal.
    EXPECT_NE(verdict.refusal, "");
    EXPECT_EQ(verdict.warning, "");
#else
    EXPECT_EQ(verdict.refusal, "");
    EXPECT_NE(verdict.warning.find("written here, but not on Windows"), std::string::npos);
#endif
  }
  // Stands outside the platform branches because a backslash is refused on each of them.
  EXPECT_NE(names.judgeCell("up\\down").refusal, "");
  EXPECT_EQ(names.judgeCell("lm358").refusal, "");
  EXPECT_EQ(names.judgeCell("lm358").warning, "");
}

// Generated names: case and trailing dots and blanks never tell two names apart, any other
// change of a letter does.
TEST(CellFileNamesTest, GeneratedNamesMeetExactlyWhenWindowsTakesThemForOne) {
  // The seed is fixed and the engine's sequence is laid down by the C++ standard, so a failing
  // name comes up again on the next run.
  std::mt19937 random(26);
  // Holds neither dot nor blank, so a generated name never ends in something the key would drop.
  const std::string letters = "abcxyzABCXYZ019_-";
  for (int round = 0; round < 500; ++round) {
    std::string name;
    // Between 1 and 8 letters, never 0, because other[0] is replaced below.
    const int length = 1 + static_cast<int>(random() % 8);
    for (int i = 0; i < length; ++i) name += letters[random() % letters.size()];
    std::string variant;
    for (char c : name) {
      // Limited to letters because the bit that changes case would turn other characters into
      // something else: 'a' (0x61) becomes 'A' (0x41), but '0' (0x30) would become the control
      // character 0x10.
      const bool flip = random() % 2 == 0 && ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'));
      variant += flip ? static_cast<char>(c ^ 0x20) : c;
    }
    // Adds 0, 1 or 2 dots or blanks in any mix, so some variants differ by case alone or not at
    // all.
    const int ending = static_cast<int>(random() % 3);
    for (int i = 0; i < ending; ++i) variant += random() % 2 == 0 ? '.' : ' ';
    SCOPED_TRACE(name + " | " + variant);
    EXPECT_EQ(CellFileNames::getMeetingKey(name), CellFileNames::getMeetingKey(variant));
    std::string other = name;
    // The new first character is a digit that differs from the old one, and a digit has no other
    // case, so the two keys must differ.
    other[0] = other[0] == '9' ? '8' : '9';
    EXPECT_NE(CellFileNames::getMeetingKey(name), CellFileNames::getMeetingKey(other));
  }
}

}  // namespace

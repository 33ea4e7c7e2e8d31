// The translation rules as pairs: every name and text goes through one direction and back, and
// what comes back is what went in, or the documented vendor spelling of it.
#include <gtest/gtest.h>

#include <string>

#include "KxMessage.h"
#include "KxStatus.h"
#include "OrvexRules.h"

namespace {

using Rec = OrvexDatatype;

// A vendor pin name, what the import makes of it, and what the export writes for that.
struct NameCase {
  const char *vendor;
  const char *host;
  bool bus;  // written with ranges
  const char *back;
};

std::string hostName(const char *vendor) {
  KxString name(vendor);
  OrvexRules::toHostLowAsserted(name, OrvexRules::toHostPinName(name));
  return name.c_str();
}

std::string vendorName(const std::string &host, bool bus) {
  KxString name(host.c_str());
  OrvexRules::toVendorLowAsserted(name);
  OrvexRules::toVendorPinName(name, bus);
  return name.c_str();
}

TEST(RulesPinNames, EachNameComesBackThroughBothDirections) {
  const NameCase cases[] = {
      {"A", "A", false, "A"},
      {"A[0:3]", "A<0..3>", true, "A(0:3)"},  // square brackets come back round
      {"D(0:7)", "D<0..7>", true, "D(0:7)"},
      {"D(7)", "D<7>", false, "D(7)"},
      {"CLK*", "CLK_STAR_", false, "CLK*"},
      {"*RD*", "_STAR_RD_STAR_", false, "*RD*"},  // not low-asserted: the "_" is the star's
      {"_A*", "A_STAR__N", false, "_A*"},
      {"~RD", "RD_N", false, "_RD"},  // the host's own mark, written the vendor's way
      {"~EN(0:3)", "EN<0..3>_N", true, "_EN(0:3)"},
      {"_RESET", "RESET_N", false, "_RESET"},
      {"_EN(0:3)", "EN<0..3>_N", true, "_EN(0:3)"},
      {"_EN(1)", "EN<1>_N", false, "_EN(1)"},
      {"A:B", "A..B", false, "A..B"},  // a scalar keeps the host's dots
      {"A:B", "A..B", true, "A:B"},
  };
  for (const NameCase &c : cases) {
    EXPECT_EQ(hostName(c.vendor), c.host) << c.vendor;
    EXPECT_EQ(vendorName(c.host, c.bus), c.back) << c.vendor;
  }
}

TEST(RulesPinNames, HostNamesTheVendorCannotHoldAreMadeSafe) {
  EXPECT_EQ(vendorName("A B/C<0..1>", true), "AB_C(0:1)");
  EXPECT_EQ(vendorName("X_N<3>", false), "X_N(3)");  // the suffix before a range is the caller's
}

TEST(RulesAnchors, TheExportPutsBackWhatTheImportMoved) {
  // Every justification code, the rows the import moves and those it leaves, and codes past them.
  for (int justification = -1; justification <= 9; ++justification) {
    const double host = OrvexRules::toHostAnchorY(10.0, justification, 4.0);
    EXPECT_DOUBLE_EQ(OrvexRules::toVendorAnchorY(static_cast<int>(host), justification, 4), 10.0)
        << justification;
  }
  EXPECT_DOUBLE_EQ(OrvexRules::toHostAnchorY(10, 1, 2), 8);  // top row: a whole height
  EXPECT_DOUBLE_EQ(OrvexRules::toHostAnchorY(10, 3, 2), 9);  // middle row: half of it
  EXPECT_DOUBLE_EQ(OrvexRules::toHostAnchorY(10, 8, 2), 10);
}

TEST(RulesCuts, TextsAreCutAtAWholeCharacter) {
  const std::string twoByte = "\xC3\xA9";           // é
  const std::string fourByte = "\xF0\x9F\x94\x8C";  // a plug
  struct Case {
    const char *label;
    std::string text;
    std::size_t kept;
  } cases[] = {
      {"fits", std::string(1023, 'a'), 1023},
      {"ascii past the limit", std::string(1030, 'a'), 1023},
      {"two-byte character across the limit", std::string(1022, 'a') + twoByte, 1022},
      {"two-byte character ending at the limit", std::string(1021, 'a') + twoByte + "b", 1023},
      {"four-byte character across the limit", std::string(1021, 'a') + fourByte, 1021},
      {"no UTF-8: cut at the limit", std::string(1020, 'a') + std::string(10, '\x80'), 1023},
  };
  for (const Case &c : cases) {
    char field[Rec::TextSize];
    KxStatus status;
    const bool cut = OrvexRules::copyText(field, c.text.c_str(), &status);
    EXPECT_EQ(std::string(field), c.text.substr(0, c.kept)) << c.label;
    EXPECT_EQ(cut, c.kept != c.text.size()) << c.label;
    ASSERT_EQ(status.getMessageCount(), cut ? 1 : 0) << c.label;
    if (cut) {
      EXPECT_EQ(status.getMessage(0)->getNumber(), "383");
      EXPECT_EQ(*status.getMessage(0)->getArg(1), KxString::fromInt(static_cast<long>(c.kept)));
    }
    EXPECT_TRUE(status.isSuccess(1)) << "a cut is a warning";
  }
}

TEST(RulesCuts, PointListsKeepWhatARecordHolds) {
  KxStatus status;
  EXPECT_EQ(OrvexRules::cutPointCount(4000, &status), 4000);
  EXPECT_EQ(OrvexRules::cutPointCount(-3, &status), 0);
  EXPECT_EQ(status.getMessageCount(), 0);
  EXPECT_EQ(OrvexRules::cutPointCount(4001, &status), 4000);
  ASSERT_EQ(status.getMessageCount(), 1);
  EXPECT_EQ(status.getMessage(0)->getNumber(), "378");
}

TEST(RulesText, MapLinesMustBeUtf8WithoutNul) {
  struct Case {
    const char *label;
    std::string text;
    bool clean;
  } cases[] = {
      {"ascii", " PIN \"A\" \"1\"", true},
      {"two, three and four bytes", "\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x94\x8C", true},
      {"NUL byte", std::string("PIN \"A\0\" \"1\"", 12), false},
      {"lone continuation byte", "A\x80", false},
      {"character cut short", "A\xE2\x82", false},
      {"overlong form", "\xC0\xAF", false},
      {"surrogate", "\xED\xA0\x80", false},
      {"past the last plane", "\xF4\x90\x80\x80", false},
      {"Latin-1", "caf\xE9", false},
  };
  for (const Case &c : cases) {
    EXPECT_EQ(OrvexRules::isCleanText(KxString(c.text.data(), static_cast<int>(c.text.size()))),
              c.clean)
        << c.label;
  }
}

TEST(RulesProperties, OnlyTheTranslationsOwnPropertiesStayBehind) {
  for (const char *name : {"KTR_MENTOR_SYM_NAME", "ktr_mentor_sym_xlate_x",
                           "KTR_MENTOR_SYM_XLATE_Y", "KTR_MENTOR_SYM_PORT_TYPE"})
    EXPECT_TRUE(OrvexRules::isTranslationProperty(name)) << name;
  for (const char *name : {"KTR_MENTOR_SYM_ORIGX", "PIN", "PINTYPE", "KTR_MENTOR_SYM_PORT_TYPE2"})
    EXPECT_FALSE(OrvexRules::isTranslationProperty(name)) << name;
}

}  // namespace

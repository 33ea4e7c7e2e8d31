// The translation rules as pairs: every name and text goes through one direction and back, and
// what comes back is what went in, or the documented vendor spelling of it.
#include <gtest/gtest.h>

#include <string>

#include "KxMessage.h"
#include "KxStatus.h"
#include "OrvexRules.h"
#include "TqStrategyPort.h"

namespace {

using Rec = OrvexDatatype;

// A vendor pin name, what the import makes of it, and what the export writes for that.
struct NameCase {
  const char *vendor;
  const char *host;
  bool bus;  // written with ranges
  const char *back;
};

std::string hostName(const char *vendor) { return OrvexRules::hostPinName(vendor).c_str(); }

std::string vendorName(const std::string &host, bool bus) {
  return OrvexRules::vendorPinName(host.c_str(), bus).c_str();
}

bool isBus(const KxString &host) {
  KxString base;
  return TqStrategyPort::parsePortName(host, base);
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
      {"!RD", "RD_N", false, "_RD"},
      {"~EN(0:3)", "EN<0..3>_N", true, "_EN(0:3)"},
      {"_RESET", "RESET_N", false, "_RESET"},
      {"_EN(0:3)", "EN<0..3>_N", true, "_EN(0:3)"},
      {"_EN(1)", "EN<1>_N", false, "_EN(1)"},
      {"A:B", "A..B", false, "A..B"},  // a scalar keeps the host's dots
      {"A:B", "A..B", true, "A:B"},
      {" _OE\t", "OE_N", false, "_OE"},  // blanks around a name are no part of it
      // The vendor's own "_N" is the host's suffix already: the name _CS gets.
      {"CS_N", "CS_N", false, "_CS"},
      {"EN(0:3)_N", "EN<0..3>_N", true, "_EN(0:3)"},
      // Before a range it is part of the base, for the bus and its bits alike.
      {"EN_N(0:3)", "EN_N<0..3>", true, "EN_N(0:3)"},
      {"EN_N(1)", "EN_N<1>", false, "EN_N(1)"},
      // The mark is read off the vendor's spelling before "*" is spelt out.
      {"_A*N", "A_STAR_N_N", false, "_A*N"},
      {"~A*N", "A_STAR_N_N", false, "_A*N"},
      {"F*N", "F_STAR_N", false, "F*N"},
      {"G*N(0:1)", "G_STAR_N<0..1>", true, "G*N(0:1)"},
      {"G*N(0)", "G_STAR_N<0>", false, "G*N(0)"},
      // A mark needs a name after it; a second mark is part of the name.
      {"_", "_", false, "_"},
      {"~", "~", false, "~"},
      {"_N", "N_N", false, "_N"},
      {"_~A", "~A_N", false, "_~A"},
      {"~~A", "~A_N", false, "_~A"},
      {"__X", "_X_N", false, "__X"},
      // The vendor's own spelling of the star word stays low-asserted.
      {"_X_STAR_", "X_STAR__N", false, "_X*"},
      {"A/B", "A/B", false, "A/B"},
      {"A B", "A B", false, "A B"},
      {"* _N", "_STAR_ _N", false, "* _N"},  // a mark would lose the blank to the trim
  };
  for (const NameCase &c : cases) {
    EXPECT_EQ(hostName(c.vendor), c.host) << c.vendor;
    EXPECT_EQ(vendorName(c.host, c.bus), c.back) << c.vendor;
    EXPECT_EQ(hostName(c.back), c.host) << c.vendor;
    // A map line names the port the pin does, with ranges where the name has one.
    EXPECT_EQ(std::string(OrvexRules::hostMapPortName(c.vendor).c_str()), c.host) << c.vendor;
    if (isBus(c.host) == c.bus) {
      EXPECT_EQ(std::string(OrvexRules::vendorMapPortName(c.host).c_str()), c.back) << c.vendor;
    }
  }
}

// Every vendor name made of a few of the pieces that meet the rewrites comes back, through an
// export and an import, as the host name its first import made: as a pin, a map line's port and a
// signal.
TEST(RulesPinNames, EveryImportedNameComesBackAsItWas) {
  const char *const pieces[] = {"_",   "~",   "!",  "*",  "N",      "_N",       "A",    "(0:1)",
                                "(1)", "[2]", ":",  "..", "/",      " ",        "STAR", "_STAR_",
                                "<",   ">",   "NC", "$",  "(0..3)", "\xC3\xA9", "_ST",  "AR_"};
  const int count = static_cast<int>(sizeof(pieces) / sizeof(pieces[0]));
  for (int a = 0; a < count; ++a) {
    for (int b = -1; b < count; ++b) {
      for (int c = -1; c < count; ++c) {
        std::string vendor = pieces[a];
        if (b >= 0) vendor += pieces[b];
        if (c >= 0) vendor += pieces[c];
        const KxString pin = OrvexRules::hostPinName(vendor.c_str());
        ASSERT_EQ(std::string(OrvexRules::pinNameComesBackAs(pin, isBus(pin)).c_str()), pin.c_str())
            << "pin " << vendor << " written "
            << OrvexRules::vendorPinName(pin, isBus(pin)).c_str();
        const KxString port = OrvexRules::hostMapPortName(vendor.c_str());
        ASSERT_EQ(std::string(OrvexRules::mapPortNameComesBackAs(port).c_str()), port.c_str())
            << "map port " << vendor;
        const KxString signal = OrvexRules::hostSignalName(vendor.c_str());
        ASSERT_EQ(std::string(OrvexRules::signalNameComesBackAs(signal).c_str()), signal.c_str())
            << "signal " << vendor;
      }
    }
  }
}

TEST(RulesSignalNames, SignalsTakeThePinRulesAndTheNoConnect) {
  const struct {
    const char *vendor;
    const char *host;
    const char *back;
  } cases[] = {
      {"VCC", "VCC", "VCC"},
      {"_GND", "GND_N", "_GND"},
      {"~GND", "GND_N", "_GND"},
      {"*VPP", "_STAR_VPP", "*VPP"},
      {"GND[1]", "GND<1>", "GND(1)"},
      {"V(0:1)", "V<0..1>", "V(0:1)"},
      {"NC", "$NC", "NC"},
      {"nc", "$NC", "NC"},
      {"_NC", "NC_N", "_NC"},
  };
  for (const auto &c : cases) {
    EXPECT_STREQ(OrvexRules::hostSignalName(c.vendor).c_str(), c.host) << c.vendor;
    EXPECT_STREQ(OrvexRules::vendorSignalName(c.host).c_str(), c.back) << c.vendor;
  }
}

// Host names the import never makes: written as the nearest vendor name, which comes back as
// another host name (the export tells which).
TEST(RulesPinNames, HostNamesTheVendorCannotHoldComeBackAsAnother) {
  const struct {
    const char *host;
    bool bus;
    const char *written;
    const char *back;
  } cases[] = {
      {"~RD", false, "_RD", "RD_N"},  // the host's mark form: the import makes the suffix
      {"~EN", true, "_EN", "EN_N"},   {"_N", false, "_N", "N_N"},  // no name after the mark
      {"_X", false, "_X", "X_N"},     {"A[3]", false, "A[3]", "A<3>"},
      {"A*", false, "A*", "A_STAR_"}, {" A", false, " A", "A"},
  };
  for (const auto &c : cases) {
    EXPECT_EQ(vendorName(c.host, c.bus), c.written) << c.host;
    EXPECT_STREQ(OrvexRules::pinNameComesBackAs(c.host, c.bus).c_str(), c.back) << c.host;
  }
  // What the vendor holds comes back whole, blanks and "/" among it.
  EXPECT_EQ(vendorName("A B/C<0..1>", true), "A B/C(0:1)");
  EXPECT_STREQ(OrvexRules::pinNameComesBackAs("A B/C<0..1>", true).c_str(), "A B/C<0..1>");
}

TEST(RulesText, MapFieldsHoldNoBlankOrQuote) {
  for (const char *fits : {"A", "_EN(1)", "$NC", "\xC3\xA9"})
    EXPECT_TRUE(OrvexRules::fitsMapField(fits)) << fits;
  for (const char *unfit : {"", "A B", "A\tB", "A\"B", "caf\xE9"})
    EXPECT_FALSE(OrvexRules::fitsMapField(unfit)) << unfit;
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

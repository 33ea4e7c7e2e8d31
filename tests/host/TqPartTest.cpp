// Electrical parts: functions and function groups derived from the port maps, global port maps,
// and the traversal order the export relies on.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "KxArrayOb.h"
#include "KxListOb.h"
#include "KxMessage.h"
#include "KxStatus.h"
#include "KxStringPair.h"
#include "QuietMessageSink.h"
#include "TqCell.h"
#include "TqDbObjectVisitor.h"
#include "TqFunction.h"
#include "TqFunctionGroup.h"
#include "TqLibDMPI.h"
#include "TqLibrary.h"
#include "TqPartElectrical.h"
#include "TqPort.h"
#include "TqPortMapAssociation.h"
#include "TqPortMapBundled.h"
#include "TqPortMapEnd.h"
#include "TqPortMapReference.h"
#include "TqProperty.h"
#include "TqSymbol.h"
#include "TqUtil.h"
#include "TestSupport.h"

namespace {

// Records the visits of a traversal as text.
class Recorder : public TqDbObjectVisitor {
 public:
  // The status handed in here is what note() returns from the visits, so a test can tell by
  // pointer whether accept() passed on this status or another one.
  explicit Recorder(KxStatus *status) : TqDbObjectVisitor(status) {}
  KxStatus *visitStartTqPartElectrical(TqPartElectrical *part) override {
    return note("part(" + std::string(part->getName()->c_str()) + ")");
  }
  KxStatus *visitTqPartElectrical(TqPartElectrical *) override { return note("/part"); }
  KxStatus *visitStartTqFunction(TqFunction *function) override {
    return note("fn" + std::to_string(function->getIndex()));
  }
  KxStatus *visitTqFunction(TqFunction *) override { return note("/fn"); }
  KxStatus *visitStartTqPortMapReference(TqPortMapReference *map) override {
    // The parentheses are needed because + binds tighter than ?:. A global map named VCC is
    // recorded as "G:VCC", a plain one named A as just "A".
    return note((map->isGlobal() ? "G:" : "") + std::string(map->getPortName()->c_str()));
  }
  KxStatus *visitStartTqPortMapBundled(TqPortMapBundled *map) override {
    return note("B:" + std::string(map->getPortEnd()->getName()->c_str()));
  }
  // Appends one word to the trace, with a space before each word but the first, so the whole
  // traversal can be compared as a single string.
  KxStatus *note(const std::string &text) {
    trace += trace.empty() ? text : " " + text;
    return getStatus();
  }
  std::string trace;
};

// GoogleTest builds a new fixture for each test, so every test starts with its own database, one
// library and one cell.
class PartTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dm.addLibrary("LIB");
    // The context has to point at the library before the cell is added, as addCell takes no
    // library name.
    dm.setObjContext(1, "LIB");
    dm.addCell("C", nullptr);
  }

  void addSymbol(const char *name, std::vector<const char *> ports) {
    // Goes back to the cell first, because an earlier call leaves the context on the symbol it
    // added. That lets a test call this helper several times.
    ASSERT_TRUE(dm.setObjContext(2, "C"));
    ASSERT_TRUE(dm.addSymbol(name, false, false, nullptr, 0));
    ASSERT_TRUE(dm.setObjContext(3, name));
    for (const char *port : ports) {
      ASSERT_NE(dm.addSymbolPort(port, false, true, false, 0, 0, 0, 0, 0, 0, false, false, 0, 0, 0,
                                 0, false, 1, 0, 0, 4, nullptr, 0, "INPUT", nullptr),
                nullptr);
    }
  }
  // Call this after the symbols are added. It leaves the context on the new part, which map() and
  // global() then work on. The pointer comes from dm, and the tests do not delete it.
  TqPartElectrical *startPart() {
    // EXPECT is used since the fatal ASSERT macros only compile in functions returning void.
    EXPECT_TRUE(dm.setObjContext(2, "C"));
    EXPECT_TRUE(dm.addPartElec("C", nullptr, 0));
    EXPECT_TRUE(dm.setObjContext(5, "C"));
    return dm.getCurrentPart();
  }
  // The index is a slot counted from 0, while the resulting function is numbered from 1: slot 0
  // gives function 1. The pin type is fixed at 1, and a null group leaves the property list empty.
  bool map(int index, const char *port, const char *pin, const char *group = nullptr) {
    KxListOb properties(true, false, false);
    if (group != nullptr) properties.add(new KxStringPair("PIN_GROUP", group));
    return dm.addPortMap(index, port, pin, 1, false, false, true, 0, &properties, nullptr, 0,
                         nullptr);
  }
  bool global(const char *signal, const char *pin) {
    // Declared before the list that points to it, so it is destroyed after the list. Being a local
    // object, it must not be deleted by the list, unlike the pair that map() allocates with new.
    KxString name(pin);
    KxListOb pins(false, false, false);
    pins.add(&name);
    return dm.addGlobalPortMap(signal, &pins, 64, 1, nullptr, 0, false);
  }
  // Writes each group as its symbol names followed by its number of functions in brackets. Entry i
  // of the symbol array is paired with function group i, so both must have the same order. One
  // symbol shared by four functions gives "sym_1[4]".
  static std::string groupSymbols(TqPartElectrical *part) {
    KxArrayOb symbols(true);
    part->getFnGrpAssSymbolsArray(symbols, true, false);
    std::string out;
    for (int i = 0; i < symbols.size(); ++i) {
      auto *list = static_cast<KxListOb *>(symbols.getAt(i));
      out += i == 0 ? "" : " ";
      for (int j = 0; j < list->size(); ++j) {
        out += static_cast<TqSymbol *>(list->at(j))->getName()->c_str();
      }
      out += "[" + std::to_string(part->getFunctionGroupAt(i)->getCluster()->size()) + "]";
    }
    return out;
  }

  TqLibDMPI dm;
  QuietMessageSink sink{QuietMessageSink::Log::Kept};
};

TEST_F(PartTest, AQuadGateHasFourFunctionsInOneGroupOverItsOneSymbol) {
  addSymbol("sym_1", {"A", "B", "Y"});
  TqPartElectrical *part = startPart();
  // One row per slot, with the pins for A, B and Y in that order.
  const char *pins[4][3] = {{"1", "2", "3"}, {"4", "5", "6"}, {"9", "10", "8"}, {"12", "13", "11"}};
  for (int slot = 0; slot < 4; ++slot) {
    ASSERT_TRUE(map(slot, "A", pins[slot][0]));
    ASSERT_TRUE(map(slot, "B", pins[slot][1]));
    ASSERT_TRUE(map(slot, "Y", pins[slot][2]));
  }
  ASSERT_EQ(part->getFunctionCount(), 4);
  for (int slot = 0; slot < 4; ++slot) {
    EXPECT_EQ(part->getFunctionAt(slot)->getIndex(), slot + 1);
    EXPECT_STREQ(part->getFunctionAt(slot)->getSymbol()->getName()->c_str(), "sym_1");
  }
  EXPECT_EQ(groupSymbols(part), "sym_1[4]");
}

TEST_F(PartTest, TwoSymbolsMakeTwoGroupsInOrderOfFirstUse) {
  addSymbol("sym_1", {"A", "Y"});
  addSymbol("sym_2", {"VP", "VN"});
  TqPartElectrical *part = startPart();
  // Slot 1 names ports only sym_2 holds: it falls back to that symbol.
  ASSERT_TRUE(map(1, "A", "2"));
  // Only sym_2 has VP, so slot 0 takes that symbol although slot 1 has already been mapped to
  // sym_1.
  ASSERT_TRUE(map(0, "VP", "7"));
  ASSERT_TRUE(map(0, "VN", "4"));
  ASSERT_TRUE(map(2, "Y", "1"));
  EXPECT_STREQ(part->findFunction(1)->getSymbol()->getName()->c_str(), "sym_2");
  EXPECT_STREQ(part->findFunction(2)->getSymbol()->getName()->c_str(), "sym_1");
  // Groups follow the function index and not the order of the map() calls: function 1 uses sym_2,
  // functions 2 and 3 share sym_1.
  EXPECT_EQ(groupSymbols(part), "sym_2[1] sym_1[2]");
}

TEST_F(PartTest, PortMapsForIndexMinusOneOrUnknownPortsAreRefused) {
  addSymbol("sym_1", {"A"});
  TqPartElectrical *part = startPart();
  // Slot -1 would give function index 0, below the first valid one.
  EXPECT_FALSE(map(-1, "A", "1"));
  EXPECT_FALSE(map(0, "NOPE", "2"));
  // Its function would have the index one past the largest int.
  EXPECT_FALSE(map(2147483647, "A", "4"));
  EXPECT_TRUE(map(0, "A", "3"));
  // The three refused calls leave neither a port map nor a function behind.
  EXPECT_EQ(part->getPortMapCount(), 1);
  EXPECT_EQ(part->getFunctionCount(), 1);
  // One message for each refusal, in call order. The accepted call adds none, and each text names
  // the offending value.
  ASSERT_EQ(dm.getStatus()->getMessageCount(), 3);
  EXPECT_TRUE(dm.getStatus()->getMessage(0)->getText().contains("-1"));
  EXPECT_TRUE(dm.getStatus()->getMessage(1)->getText().contains("NOPE"));
  EXPECT_TRUE(dm.getStatus()->getMessage(2)->getText().contains("2147483647"));
}

TEST_F(PartTest, PortMapsKeepTheirEndsPinTypeAndGroup) {
  addSymbol("sym_1", {"A", "D<0..7>"});
  TqPartElectrical *part = startPart();
  ASSERT_TRUE(map(0, "A", "12", "2"));
  ASSERT_TRUE(map(0, "D<0..7>", "3"));
  auto *scalar = static_cast<TqPortMapReference *>(part->getPortMapAt(0));
  ASSERT_TRUE(scalar->isKindOf("TqPortMapReference"));
  EXPECT_FALSE(scalar->isGlobal());
  EXPECT_STREQ(scalar->getAssociation()->getPortEnd()->getName()->c_str(), "A");
  EXPECT_STREQ(scalar->getAssociation()->getPinEnd()->getName()->c_str(), "12");
  EXPECT_EQ(scalar->getAssociation()->getPortEnd()->getPinType()->getTypeId(0), 1);
  ASSERT_NE(scalar->getProperty("PIN_GROUP"), nullptr);
  EXPECT_STREQ(scalar->getProperty("PIN_GROUP")->getValue()->c_str(), "2");
  auto *bus = static_cast<TqPortMapBundled *>(part->getPortMapAt(1));
  ASSERT_TRUE(bus->isKindOf("TqPortMapBundled"));
  EXPECT_STREQ(bus->getPortEnd()->getName()->c_str(), "D<0..7>");
  EXPECT_STREQ(bus->getPinEnd()->getName()->c_str(), "3");
  // No group was given, so the lookup yields null and not an empty value.
  EXPECT_EQ(bus->getProperty("PIN_GROUP"), nullptr);
}

// A low-asserted bus (A<0..3>_N) and its plain twin (A<0..3>) share the base A: a bit or range
// lands on the bus whose name has the same end after the range. Each pair is added in both
// orders so that taking the first bus of the base shows.
TEST_F(PartTest, PortMapsOfALowAssertedBusLandOnThatBus) {
  addSymbol("sym_1", {"A<0..3>_N", "A<0..3>", "B<0..3>", "B<0..3>_N", "C_N<0..3>"});
  TqPartElectrical *part = startPart();
  // Refused rows cover a bit outside the range (A<4>_N), an end no bus has (A<1>_X) and a _N on
  // the wrong side of the range. In C_N<0..3> the _N belongs to the base, so C_N<2> is found but
  // C<2>_N is not.
  const struct {
    const char *port;
    const char *holder;  // null: refused
    bool bundled;
  } rows[] = {{"A<0..3>_N", "A<0..3>_N", true}, {"A<1>_N", "A<0..3>_N", false},
              {"A<1..2>_N", "A<0..3>_N", true}, {"A<1>", "A<0..3>", false},
              {"B<3>_N", "B<0..3>_N", false},   {"B<0..3>_N", "B<0..3>_N", true},
              {"B<3>", "B<0..3>", false},       {"C_N<2>", "C_N<0..3>", false},
              {"A<4>_N", nullptr, false},       {"C<2>_N", nullptr, false},
              {"A_N<1>", nullptr, false},       {"A<1>_X", nullptr, false}};
  TqSymbol *symbol = dm.getLibraryAt(0)->findCell("C")->findSymbol("sym_1");
  for (const auto &row : rows) {
    SCOPED_TRACE(row.port);
    // Port maps are appended, so the count before the call is also the index of the map it adds.
    // After a refusal the count must be unchanged.
    const int before = part->getPortMapCount();
    const bool added =
        dm.addPortMap(0, row.port, "5", 6, false, false, true, 0, nullptr, nullptr, 0, nullptr);
    // The symbol's own lookup must agree with addPortMap on each row, both for the bus found and
    // for a refusal.
    TqPort *holder = symbol->findPortHolding(row.port);
    if (row.holder == nullptr) {
      EXPECT_FALSE(added);
      EXPECT_EQ(holder, nullptr);
      EXPECT_EQ(part->getPortMapCount(), before);
      continue;
    }
    ASSERT_TRUE(added);
    ASSERT_NE(holder, nullptr);
    EXPECT_STREQ(holder->getName()->c_str(), row.holder);
    TqPortMap *portMap = part->getPortMapAt(before);
    ASSERT_NE(portMap, nullptr);
    EXPECT_EQ(portMap->isKindOf("TqPortMapBundled"), row.bundled);
    // The port end keeps the name given, with the pin type given.
    const TqPortMapEnd *end =
        row.bundled ? static_cast<TqPortMapBundled *>(portMap)->getPortEnd()
                    : static_cast<TqPortMapReference *>(portMap)->getAssociation()->getPortEnd();
    // For A<1>_N the holder is A<0..3>_N, yet the end still reads A<1>_N.
    EXPECT_STREQ(end->getName()->c_str(), row.port);
    EXPECT_EQ(end->getPinType()->getTypeId(0), 6);
  }
  EXPECT_EQ(part->getFunctionAt(0)->getSymbol(), symbol);
}

TEST_F(PartTest, GlobalPortMapsGetThePinTypeTheirSignalImplies) {
  addSymbol("sym_1", {"A"});
  TqPartElectrical *part = startPart();
  // Must outlive the table below, which keeps a pointer into its text.
  KxString noConnect;
  TqUtil::getNCPinInternalName(noConnect);
  const struct {
    const char *signal;
    int pinType;
  } cases[] = {{"VCC", 10}, {"GND", 11}, {"AGND", 11}, {"VSS", 11}, {"GND_N", 11},
               {"V+", 10},  {noConnect.c_str(), 12}};
  // All seven signals use pin 7, so a repeated pin is accepted. The maps are read back by
  // position, which relies on them keeping the order in which they were added.
  for (const auto &each : cases) ASSERT_TRUE(global(each.signal, "7"));
  ASSERT_EQ(part->getGlobalPortMapCount(), 7);
  for (int i = 0; i < 7; ++i) {
    auto *portMap = static_cast<TqPortMapReference *>(part->getGlobalPortMapAt(i));
    EXPECT_TRUE(portMap->isGlobal());
    EXPECT_EQ(portMap->getAssociation()->getPortEnd()->getPinType()->getTypeId(0),
              cases[i].pinType)
        << cases[i].signal;
    EXPECT_STREQ(portMap->getAssociation()->getPinEnd()->getName()->c_str(), "7");
  }
}

TEST_F(PartTest, TraversalVisitsFunctionsWithTheirPortMapsThenTheGlobalsUnderEach) {
  addSymbol("sym_1", {"A", "Y", "D<0..1>"});
  TqPartElectrical *part = startPart();
  // Added out of order: functions are visited by index.
  ASSERT_TRUE(map(1, "A", "4"));
  ASSERT_TRUE(map(0, "A", "1"));
  ASSERT_TRUE(map(0, "D<0..1>", "2"));
  ASSERT_TRUE(global("VCC", "14"));
  ASSERT_TRUE(map(1, "Y", "6"));
  KxStatus status;
  Recorder recorder(&status);
  EXPECT_EQ(part->accept(&recorder), &status);
  // VCC was added once but shows up under both functions, after their own maps. The range D<0..1>
  // is visited as a bundled map, the single ports as references.
  EXPECT_EQ(recorder.trace,
            "part(C) fn1 A B:D<0..1> G:VCC /fn fn2 A Y G:VCC /fn /part");
}

TEST_F(PartTest, AcceptReturnsTheFirstFailingStatusAndStillVisitsEverything) {
  addSymbol("sym_1", {"A"});
  TqPartElectrical *part = startPart();
  ASSERT_TRUE(map(0, "A", "1"));
  ASSERT_TRUE(map(1, "A", "2"));
  class Failing : public Recorder {
   public:
    Failing(KxStatus *ok, KxStatus *bad) : Recorder(ok), failure(bad) {}
    KxStatus *visitStartTqFunction(TqFunction *function) override {
      Recorder::visitStartTqFunction(function);
      // Only function 1 reports the second status, and function 2 returns the good one again. A
      // later success must therefore not replace the earlier failure.
      return function->getIndex() == 1 ? failure->markFailure() : getStatus();
    }
    KxStatus *failure;
  };
  KxStatus ok, bad;
  Failing visitor(&ok, &bad);
  EXPECT_EQ(part->accept(&visitor), &bad);
  // The failure stops nothing: the port map of function 1, its end visit and all of function 2
  // still follow.
  EXPECT_EQ(visitor.trace, "part(C) fn1 A /fn fn2 A /fn /part");
}

}  // namespace

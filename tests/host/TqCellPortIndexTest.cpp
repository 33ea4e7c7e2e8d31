// The cell's index of port names: after every change to the cell's symbols and their ports it
// answers as asking each symbol in turn would, and the port maps and function symbols built on it
// follow the changes.
#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>
#include <vector>

#include "KxListOb.h"
#include "KxMessage.h"
#include "KxStatus.h"
#include "KxStringPair.h"
#include "QuietMessageSink.h"
#include "TestSupport.h"
#include "TqCell.h"
#include "TqFunction.h"
#include "TqFunctionGroup.h"
#include "TqLibDMPI.h"
#include "TqPartElectrical.h"
#include "TqPortBundled.h"
#include "TqPortMap.h"
#include "TqPortReference.h"
#include "TqStrategyPort.h"
#include "TqSymbol.h"

namespace {

// The search the index replaces: every symbol asked in the cell's order.
std::vector<TqSymbol *> plainHolders(const TqCell &cell, const char *name) {
  std::vector<TqSymbol *> holders;
  for (int i = 0; i < cell.getSymbolCount(); ++i) {
    // Holding a name is wider than having it: a port "D<0..7>" holds the bit "D<3>" and the part
    // "D<2..5>", while a port "D<3>" does not hold "D<2..5>".
    if (cell.getSymbolAt(i)->findPortHolding(name) != nullptr)
      holders.push_back(cell.getSymbolAt(i));
  }
  return holders;
}

std::string namesOf(const std::vector<TqSymbol *> &symbols) {
  std::string out;
  for (const TqSymbol *symbol : symbols) {
    // Names are joined in the order given, so comparing two results compares their order too. An
    // empty list becomes "-", which keeps "no holder" visible in the expected values.
    out += (out.empty() ? "" : " ") + std::string(symbol->getName()->c_str());
  }
  return out.empty() ? "-" : out;
}

// The symbols holding name, as the index gives them, beside the plain search's answer.
void expectAgrees(const TqCell &cell, const char *name) {
  SCOPED_TRACE(name);
  const std::vector<TqSymbol *> plain = plainHolders(cell, name);
  std::vector<TqSymbol *> indexed;
  cell.findSymbolsHolding(name, indexed);
  EXPECT_EQ(namesOf(indexed), namesOf(plain));
  // The single answer must be the first holder in the cell's order, not just one of the holders.
  EXPECT_EQ(cell.findSymbolHolding(name), plain.empty() ? nullptr : plain.front());
  EXPECT_EQ(cell.holdsPort(name), !plain.empty());
}

TqPort *makePort(const char *name) {
  KxString base;
  // Only the yes or no of the parse matters here; base is a required output that is not used. The
  // new port belongs to the caller until a symbol's addPort accepts it.
  if (TqStrategyPort::parsePortName(KxString(name), base)) return new TqPortBundled(name);
  return new TqPortReference(name);
}

TqSymbol *addSymbol(TqCell &cell, const char *name, const std::vector<const char *> &ports) {
  auto *symbol = new TqSymbol(name);
  // The symbol joins the cell while still empty, so each port is added to a symbol the cell
  // already has, and the index must follow every single addition. Ports present beforehand are
  // covered by a test of their own.
  EXPECT_TRUE(cell.addSymbol(symbol));
  for (const char *port : ports) EXPECT_TRUE(symbol->addPort(makePort(port)));
  return symbol;
}

// Besides plain names, these ask for bits inside and outside the buses, parts of a bus, and
// "D<7..8>", which reaches across the two D buses of different symbols. "EN<1>" differs from
// "EN<1>_N" only in the suffix after the index, and "Z" is never the name of a port.
const char *const kQueries[] = {"A",       "B",       "C",          "Q",       "D<3>",
                                "D<0..7>", "D<2..5>", "D<9>",       "D<7..8>", "E<2>",
                                "EN<1>_N", "EN<1>",   "EN<0..3>_N", "Z",       ""};

TEST(CellPortIndex, AnswersAsEverySymbolAskedInTurnAfterEachChange) {
  TqCell cell("C");
  TqSymbol *s1 = addSymbol(cell, "s1", {"A", "D<0..7>", "EN<0..3>_N"});
  TqSymbol *s2 = addSymbol(cell, "s2", {"A", "B", "D<3>"});
  TqSymbol *s3 = addSymbol(cell, "s3", {"D<8..15>", "Q"});

  struct Step {
    const char *what;
    std::function<void()> change;
    // Expected holders of some names afterwards, so that a change the index misses shows even
    // where the plain search happens to agree with an index that did not follow.
    std::vector<std::pair<const char *, const char *>> holders;
  };
  // The steps build on each other, so their order matters. For example, "Q" is held by s3 alone at
  // first; s1 gets a port Q later but stands earlier in the cell, so the answer becomes "s1 s3"
  // and not "s3 s1".
  const std::vector<Step> steps = {
      {"as built", [] {}, {{"A", "s1 s2"}, {"D<3>", "s1 s2"}, {"D<9>", "s3"}, {"Q", "s3"}}},
      {"a port added to an earlier symbol comes first",
       [&] { EXPECT_TRUE(s1->addPort(makePort("Q"))); },
       {{"Q", "s1 s3"}}},
      {"a port renamed",
       [&] { EXPECT_TRUE(s2->findPort("A")->setName("C")); },
       {{"A", "s1"}, {"C", "s2"}}},
      {"a bus renamed to another base",
       [&] { EXPECT_TRUE(s1->findPort("D<0..7>")->setName("E<0..7>")); },
       {{"D<3>", "s2"}, {"D<2..5>", "-"}, {"E<2>", "s1"}}},
      {"a name another port has is refused",
       [&] { EXPECT_FALSE(s2->findPort("C")->setName("B")); },
       {{"B", "s2"}, {"C", "s2"}}},
      {"a port removed", [&] { EXPECT_TRUE(s1->removePort("A")); }, {{"A", "-"}}},
      {"a symbol renamed", [&] { EXPECT_TRUE(s3->setName("s3x")); }, {{"D<9>", "s3x"}}},
      {"a symbol removed",
       [&] { EXPECT_TRUE(cell.removeSymbol("s2")); },
       {{"B", "-"}, {"C", "-"}, {"D<3>", "-"}}},
      {"a symbol added after a removal comes last",
       [&] {
         // With s2 gone, s4 is the only holder of B. Its bus D<0..3> covers D<3>, which s1 no
         // longer holds since its bus was renamed to E.
         addSymbol(cell, "s4", {"B", "Q", "D<0..3>"});
       },
       {{"B", "s4"}, {"Q", "s1 s3x s4"}, {"D<3>", "s4"}}},
  };
  for (const Step &step : steps) {
    SCOPED_TRACE(step.what);
    step.change();
    // All names are asked after every step, not just those the step touched, so that a stale entry
    // left under an old name shows as well.
    for (const char *name : kQueries) expectAgrees(cell, name);
    for (const auto &expected : step.holders) {
      std::vector<TqSymbol *> indexed;
      cell.findSymbolsHolding(expected.first, indexed);
      EXPECT_EQ(namesOf(indexed), expected.second) << expected.first;
    }
  }
}

TEST(CellPortIndex, RenamesKeepTheSymbolsOwnLookupsAndTheBusRange) {
  TqCell cell("C");
  TqSymbol *symbol = addSymbol(cell, "s1", {"A", "D<0..7>"});
  TqPort *bus = symbol->findPort("D<0..7>");
  // The new name changes the base and turns the range round. Q<2> is still found because it lies
  // between 4 and 1, and the first and last index keep the order written in the name.
  ASSERT_TRUE(bus->setName("Q<4..1>"));
  EXPECT_EQ(symbol->findPort("D<0..7>"), nullptr);
  EXPECT_EQ(symbol->findPort("Q<4..1>"), bus);
  EXPECT_EQ(symbol->findPortHolding("Q<2>"), bus);
  // The cast relies on makePort having built a TqPortBundled for the name "D<0..7>".
  const auto *renamed = static_cast<TqPortBundled *>(bus);
  EXPECT_STREQ(renamed->getBaseName()->c_str(), "Q");
  EXPECT_EQ(renamed->getFirstIndex(), 4);
  EXPECT_EQ(renamed->getLastIndex(), 1);
  // The port keeps its place among the symbol's ports.
  EXPECT_EQ(symbol->getPortAt(1), bus);

  // A is the symbol's other port, so the rename is refused and the bus must keep its full earlier
  // name.
  EXPECT_FALSE(bus->setName("A"));
  EXPECT_STREQ(bus->getName()->c_str(), "Q<4..1>");
  EXPECT_TRUE(bus->setName("Q<4..1>"));  // its own name: nothing to do

  // Symbols follow the same rules as ports: their own name is accepted, one taken in the cell is
  // refused, and after a real rename the old name finds nothing.
  EXPECT_TRUE(symbol->setName("s1"));
  addSymbol(cell, "s2", {});
  EXPECT_FALSE(symbol->setName("s2"));
  EXPECT_EQ(cell.findSymbol("s1"), symbol);
  ASSERT_TRUE(symbol->setName("s9"));
  EXPECT_EQ(cell.findSymbol("s9"), symbol);
  EXPECT_EQ(cell.findSymbol("s1"), nullptr);
}

TEST(CellPortIndex, PortsOfASymbolAddedWithThemAreIndexedAndOthersAreNot) {
  TqCell cell("C");
  auto *filled = new TqSymbol("filled");
  filled->addPort(makePort("A"));
  filled->addPort(makePort("D<0..3>"));
  ASSERT_TRUE(cell.addSymbol(filled));
  EXPECT_EQ(cell.findSymbolHolding("A"), filled);
  EXPECT_EQ(cell.findSymbolHolding("D<2>"), filled);

  // A symbol of the same name is not taken, and its ports are not the cell's.
  TqSymbol stranger("filled");
  stranger.addPort(makePort("B"));
  EXPECT_FALSE(cell.addSymbol(&stranger));
  EXPECT_FALSE(cell.holdsPort("B"));
}

// Random changes over a small pool of names, so that names, bits and buses collide often; the
// index is compared with the plain search after every change.
TEST(CellPortIndex, AgreesWithThePlainSearchOverSeededRandomChanges) {
  const std::vector<std::string> names = {"A",        "B",       "D<0..7>",    "D<3>",
                                          "D<2..5>",  "D<0..3>", "EN<0..3>_N", "EN<1>_N",
                                          "EN<0..3>", "Q<7..0>", "Q<7>"};
  std::vector<std::string> queries = names;
  for (const char *extra : {"D<9>", "EN<1>", "Q<0..1>", "Z"}) queries.push_back(extra);
  // The fixed seed makes a failing run repeatable with the same standard library. Another library
  // may map the generator's numbers to other picks, so step numbers need not match between
  // platforms.
  std::mt19937 random(20240607);
  // Count must be at least 1, since 0 - 1 would wrap round to the largest size_t. The loop
  // therefore checks for an empty cell and for a symbol without ports before picking from them.
  auto pick = [&random](std::size_t count) {
    return std::uniform_int_distribution<std::size_t>(0, count - 1)(random);
  };
  TqCell cell("C");
  int symbolsMade = 0;
  for (int step = 0; step < 3000; ++step) {
    // Out of ten, one action adds a symbol, one removes a symbol, four add a port, two remove one
    // and two rename one. Additions outweigh removals so that symbols fill up and names collide.
    const std::size_t action = pick(10);
    if (cell.getSymbolCount() == 0 || action == 0) {
      // The counter only goes up, so a symbol name is never reused, even after its symbol was
      // removed.
      addSymbol(cell, ("s" + std::to_string(++symbolsMade)).c_str(), {});
    } else {
      TqSymbol *symbol = cell.getSymbolAt(static_cast<int>(pick(cell.getSymbolCount())));
      const std::string &name = names[pick(names.size())];
      if (action == 1) {
        ASSERT_TRUE(cell.removeSymbol(symbol->getName()->c_str()));
      } else if (action <= 5) {
        TqPort *port = makePort(name.c_str());
        // A symbol refuses a port whose name it already has, which happens often with so few
        // names; the port then still belongs to the test.
        if (!symbol->addPort(port)) delete port;
      } else if (action <= 7) {
        // The picked symbol may have no port of this name, so the result is left unchecked.
        symbol->removePort(name.c_str());
      } else if (symbol->getPortCount() > 0) {
        TqPort *port = symbol->getPortAt(static_cast<int>(pick(symbol->getPortCount())));
        // A rename may fail only when a different port of the same symbol has the name. Picking
        // the port's present name must succeed.
        const bool taken =
            symbol->findPort(name.c_str()) != nullptr && symbol->findPort(name.c_str()) != port;
        EXPECT_EQ(port->setName(name.c_str()), !taken);
      }
    }
    for (const std::string &query : queries) {
      const std::vector<TqSymbol *> plain = plainHolders(cell, query.c_str());
      std::vector<TqSymbol *> indexed;
      cell.findSymbolsHolding(query.c_str(), indexed);
      // ASSERT stops at the first difference, so the step in the message is the change after which
      // the index went wrong.
      ASSERT_EQ(namesOf(indexed), namesOf(plain)) << "step " << step << ", " << query;
      ASSERT_EQ(cell.findSymbolHolding(query.c_str()), plain.empty() ? nullptr : plain.front());
    }
  }
}

// The same index seen through TqLibDMPI, where calls act on the current context. Symbols come
// first, then startPart, then map: addSymbol leaves the context on its symbol, and map needs it on
// the part.
class CellPortIndexModel : public ::testing::Test {
 protected:
  void SetUp() override {
    dm.addLibrary("LIB");
    dm.setObjContext(TqLibDMPI::ContextLibrary, "LIB");
    dm.addCell("C", nullptr);
  }

  TqSymbol *addSymbol(const char *name, const std::vector<const char *> &ports) {
    // The context is set back to the cell each time, because the previous call left it on another
    // symbol.
    EXPECT_TRUE(dm.setObjContext(TqLibDMPI::ContextCell, "C"));
    EXPECT_TRUE(dm.addSymbol(name, false, false, nullptr, 0));
    EXPECT_TRUE(dm.setObjContext(TqLibDMPI::ContextSymbol, name));
    for (const char *port : ports) {
      EXPECT_NE(dm.addSymbolPort(port, false, true, false, 0, 0, 0, 0, 0, 0, false, false, 0, 0, 0,
                                 0, false, 1, 0, 0, 4, nullptr, 0, "INPUT", nullptr),
                nullptr);
    }
    return dm.getCurrentSymbol();
  }
  TqPartElectrical *startPart() {
    EXPECT_TRUE(dm.setObjContext(TqLibDMPI::ContextCell, "C"));
    EXPECT_TRUE(dm.addPartElec("C", nullptr, 0));
    EXPECT_TRUE(dm.setObjContext(TqLibDMPI::ContextPart, "C"));
    return dm.getCurrentPart();
  }
  bool map(int index, const char *port, const char *pin) {
    KxListOb properties(true, false, false);
    properties.add(new KxStringPair("PIN_GROUP", "1"));
    return dm.addPortMap(index, port, pin, 1, false, false, true, 0, &properties, nullptr, 0,
                         nullptr);
  }
  std::string lastMessage() {
    KxStatus *status = dm.getStatus();
    const int count = status->getMessageCount();
    // The newest message is the last one; with none at all the text is empty, which no expected
    // message matches.
    return count == 0 ? "" : status->getMessage(count - 1)->getText().c_str();
  }

  TqLibDMPI dm;
  QuietMessageSink sink{QuietMessageSink::Log::Kept};
};

TEST_F(CellPortIndexModel, PortMapsFollowPortsRenamedAndRemoved) {
  TqSymbol *first = addSymbol("sym_1", {"A", "B"});
  addSymbol("sym_2", {"D<0..7>"});
  startPart();
  EXPECT_TRUE(map(0, "A", "1"));
  EXPECT_TRUE(map(1, "D<4>", "2"));

  // The map made for A earlier does not keep the old name alive: a new map for A must be refused,
  // and one for A2 accepted.
  ASSERT_TRUE(first->findPort("A")->setName("A2"));
  EXPECT_FALSE(map(0, "A", "3"));
  EXPECT_EQ(lastMessage(),
            "addPortMap refused: no symbol of cell \"C\" holds the port \"A\" (pin \"3\")");
  EXPECT_TRUE(map(0, "A2", "3"));

  // D<4> was only held as a bit of this bus, so removing the bus takes the bit away too.
  ASSERT_TRUE(dm.getCurrentCell()->findSymbol("sym_2")->removePort("D<0..7>"));
  EXPECT_FALSE(map(1, "D<4>", "4"));
  EXPECT_EQ(lastMessage(),
            "addPortMap refused: no symbol of cell \"C\" holds the port \"D<4>\" (pin \"4\")");
}

// Port maps of one symbol mostly come together and in order of symbols; any other order still
// puts each in the function of its index, and the functions in index order.
TEST_F(CellPortIndexModel, PortMapsJoinTheFunctionOfTheirIndexInAnyOrder) {
  addSymbol("sym_1", {"A", "B", "C", "D"});
  TqPartElectrical *part = startPart();
  // Index 2 is left and returned to, and 0 and 1 arrive after it. The ports A to D each appear in
  // two functions, which is allowed.
  const struct {
    int index;
    const char *port;
  } lines[] = {{2, "A"}, {2, "B"}, {0, "C"}, {2, "D"}, {1, "A"}, {0, "B"}, {4, "C"}, {3, "D"}};
  for (const auto &line : lines) ASSERT_TRUE(map(line.index, line.port, "1"));
  std::string functions;
  for (int i = 0; i < part->getFunctionCount(); ++i) {
    const TqFunction *function = part->getFunctionAt(i);
    functions += (i == 0 ? "" : " ") + std::to_string(function->getIndex()) + ":";
    for (int m = 0; m < function->getPortMapCount(); ++m) {
      functions += function->getPortMapAt(m)->getPortName()->c_str();
    }
  }
  EXPECT_EQ(functions, "1:CB 2:A 3:ABD 4:D 5:C");
}

TEST_F(CellPortIndexModel, AFunctionsSymbolFollowsASymbolRemoved) {
  // No symbol but sym_3 holds both ports, and it stands last, so neither the first symbol nor the
  // first holder of B would pass for the right answer.
  addSymbol("sym_1", {"A"});
  addSymbol("sym_2", {"B"});
  addSymbol("sym_3", {"A", "B"});
  TqPartElectrical *part = startPart();
  ASSERT_TRUE(map(0, "A", "1"));
  ASSERT_TRUE(map(0, "B", "2"));
  // Its own symbol (sym_1) lacks B: the first symbol holding both.
  EXPECT_STREQ(part->findFunction(1)->getSymbol()->getName()->c_str(), "sym_3");
  ASSERT_EQ(part->getFunctionGroupCount(), 1);

  // The function is not mapped again after the removal, so its symbol has to be worked out anew
  // from the port maps it already has. The group must follow too, still as a single group but now
  // with sym_1.
  ASSERT_TRUE(dm.getCurrentCell()->removeSymbol("sym_3"));
  // None holds both now: the first holding the first port map's port.
  EXPECT_STREQ(part->findFunction(1)->getSymbol()->getName()->c_str(), "sym_1");
  ASSERT_EQ(part->getFunctionGroupCount(), 1);
  EXPECT_STREQ(part->getFunctionGroupAt(0)->getSymbol()->getName()->c_str(), "sym_1");
}

}  // namespace

// Object contexts, the add operations and their refusals.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "KxArrayOb.h"
#include "KxListOb.h"
#include "KxMessage.h"
#include "KxMessageSink.h"
#include "KxPoint.h"
#include "KxStatus.h"
#include "KxStringPair.h"
#include "QuietMessageSink.h"
#include "TqArc.h"
#include "TqCell.h"
#include "TqCommentText.h"
#include "TqDbObject.h"
#include "TqDisplayAttrProperty.h"
#include "TqDisplayAttrSymbolPort.h"
#include "TqLibDMPI.h"
#include "TqLibrary.h"
#include "TqLine2D.h"
#include "TqPoint2D.h"
#include "TqPolyLine.h"
#include "TqPortBundled.h"
#include "TqPortReference.h"
#include "TqProperty.h"
#include "TqRectangle.h"
#include "TqStrategyPort.h"
#include "TqSymbol.h"
#include "TqSymbolRevision.h"
#include "TestSupport.h"

namespace {

// Each test gets its own instance, so the model starts without a library or context. Tests may
// share names such as LIB and sym_1 without meeting each other's objects.
class DmpiTest : public ::testing::Test {
 protected:
  // Library LIB, cell C, symbol sym_1 made current.
  TqSymbol *makeSymbol() {
    // Each add goes under the context set before it, so the sets and adds must alternate from the
    // library down. EXPECT is used because gtest's ASSERT macros work only in functions returning
    // void. A failed step therefore does not stop the helper, and a test should check the returned
    // pointer.
    EXPECT_TRUE(dm.addLibrary("LIB"));
    EXPECT_TRUE(dm.setObjContext(1, "LIB"));
    EXPECT_TRUE(dm.addCell("C", nullptr));
    EXPECT_TRUE(dm.setObjContext(2, "C"));
    EXPECT_TRUE(dm.addSymbol("sym_1", false, false, nullptr, 0));
    EXPECT_TRUE(dm.setObjContext(3, "sym_1"));
    // The cast is unchecked and relies on level 3 being the symbol level. A failed lookup stays
    // null through it, so a test can still catch it.
    return static_cast<TqSymbol *>(dm.getObjContext(3, "sym_1"));
  }
  // The hot spot and the connect point both lie at (x, y) and the name at (x + 5, y + 7); the
  // other attributes are fixed. The result is null when the add is refused, for example without a
  // symbol context or for a name the symbol already has.
  TqPort *addPort(const char *name, int x, int y, const char *type = "INPUT") {
    return dm.addSymbolPort(name, false, true, false, x, y, x, y, x + 5, y + 7, false, false, 0,
                            0, 0, 0, false, 10, 2, 1, 4, nullptr, 0, type, nullptr);
  }
  // Reads the log through the sink's class, not through this fixture's sink object, so the number
  // is meaningful only if the log was empty when the test began.
  int refusalsLogged() const { return KxMessageSink::getLog().size(); }

  TqLibDMPI dm;
  // Constructed after dm and destroyed before it. StartedEmpty is what lets the refusal test
  // compare the whole log size with its own count.
  QuietMessageSink sink{QuietMessageSink::Log::StartedEmpty};
};

// Levels 1, 2 and 3 stand for library, cell and symbol. A lookup goes through the current parent,
// and a null name asks for the current object of that level.
TEST_F(DmpiTest, ContextsFindObjectsByNameUnderTheirParent) {
  TqSymbol *symbol = makeSymbol();
  ASSERT_NE(symbol, nullptr);
  EXPECT_STREQ(symbol->getName()->c_str(), "sym_1");
  EXPECT_EQ(dm.getObjContext(2, "C"), dm.getCurrentCell());
  EXPECT_EQ(dm.getObjContext(3, nullptr), symbol);
  EXPECT_FALSE(dm.setObjContext(3, "nope"));
  EXPECT_EQ(dm.getCurrentSymbol(), symbol) << "a failed set leaves the context";
  // LIB exists, but 9 is not a level, so a valid name does not rescue the call.
  EXPECT_FALSE(dm.setObjContext(9, "LIB"));

  // A second cell: its symbols are not found under the first.
  ASSERT_TRUE(dm.setObjContext(1, "LIB"));
  EXPECT_EQ(dm.getCurrentCell(), nullptr) << "a library context clears the cell below it";
  ASSERT_TRUE(dm.addCell("D", nullptr));
  ASSERT_TRUE(dm.setObjContext(2, "D"));
  EXPECT_EQ(dm.getObjContext(3, "sym_1"), nullptr);
  // The failed sets and lookups above left no message. A context call reports a miss through its
  // result alone, unlike a refused add, which also writes to the status.
  EXPECT_EQ(dm.getStatus()->getMessageCount(), 0);
}

// No context is set on the fresh model, so each add in the table lacks its parent. The test ties
// three things together: the false result, one new status message per refusal, and the same total
// in the sink's log.
TEST_F(DmpiTest, AddsWithoutTheirParentContextAreRefusedWithAMessage) {
  // The adds have different signatures and addPort returns a pointer, so each is wrapped as a call
  // giving bool. The lambdas capture by reference, so points and pins must outlive the loop.
  struct Case {
    const char *what;
    std::function<bool()> add;
  };
  KxArrayOb points(true);
  KxListOb pins(false);
  const Case cases[] = {
      {"cell", [&] { return dm.addCell("C", nullptr); }},
      {"symbol", [&] { return dm.addSymbol("s", false, false, nullptr, 0); }},
      {"property", [&] { return dm.addProperty("P", "V", nullptr, true); }},
      {"display property",
       [&] {
         return dm.addDisplayProp("P", "V", 0, 0, 0, 0, 0, 0, false, 1, 0, 0, true, 0, 4, nullptr);
       }},
      {"port", [&] { return addPort("A", 0, 0) != nullptr; }},
      {"line", [&] { return dm.addLine(0, 0, 1, 1, 0, 0, 0, 4, nullptr, false, nullptr, 0); }},
      {"arc", [&] { return dm.addArc(0, 0, 1, 1, 2, 0, 0, 0, 0, 4, nullptr, false, nullptr); }},
      {"centre arc",
       [&] { return dm.addArc(0, 0, 1, 1, 0.0, 360.0, 0, 4, nullptr, false, nullptr); }},
      {"polyline", [&] { return dm.addPolyLine(&points, 0, 0, 0, 4, nullptr, false, nullptr); }},
      {"polygon", [&] { return dm.addPolygon(&points, 0, 0, 0, 4, nullptr, false, nullptr); }},
      {"rectangle", [&] { return dm.addRect(0, 0, 1, 1, 0, 0, 0, 4, nullptr, false, nullptr); }},
      {"text",
       [&] {
         return dm.addText("T", 0, 0, 0, 0, 0, 0, 0.0, 1, 1, 0, 0, 4, nullptr, false, nullptr);
       }},
      {"part", [&] { return dm.addPartElec("P", nullptr, 0); }},
      {"port map",
       [&] {
         return dm.addPortMap(0, "A", "1", 0, false, false, true, 0, nullptr, nullptr, 0, nullptr);
       }},
      {"global port map",
       [&] { return dm.addGlobalPortMap("VCC", &pins, 64, 1, nullptr, 0, false); }},
  };
  int expected = 0;
  for (const Case &each : cases) {
    ++expected;
    EXPECT_FALSE(each.add()) << each.what;
    // The status is not reset between cases, so the count grows by one each time: 1 after the
    // cell, 3 after the property, 15 after the global port map. An add that reported twice or not
    // at all fails at its own entry.
    EXPECT_EQ(dm.getStatus()->getMessageCount(), expected) << each.what;
  }
  EXPECT_FALSE(dm.getStatus()->isSuccess(1));
  EXPECT_EQ(refusalsLogged(), expected) << "every refusal is shown on the sink";
  // Message 0 comes from the first case, the cell, whose missing parent is the library. Putting
  // another case at the head of the table would change what this line checks.
  EXPECT_TRUE(dm.getStatus()->getMessage(0)->getText().contains("library"));
}

// The repeated library, symbol and port are refused with one message each, which gives the count
// of 3. A repeated cell is accepted and takes the place of the earlier one.
TEST_F(DmpiTest, DuplicatesAreRefusedButACellIsReplaced) {
  TqSymbol *symbol = makeSymbol();
  EXPECT_FALSE(dm.addLibrary("LIB"));
  // With the symbol context set, the current cell is still C, so this name is compared with the
  // symbols of C.
  EXPECT_FALSE(dm.addSymbol("sym_1", false, false, nullptr, 0));
  ASSERT_NE(addPort("A", 0, 0), nullptr);
  // The name alone decides: another position does not make it a different port.
  EXPECT_EQ(addPort("A", 5, 5), nullptr);
  EXPECT_EQ(symbol->getPortCount(), 1);
  EXPECT_EQ(dm.getStatus()->getMessageCount(), 3);

  // Going back to the library level clears the cell context, so the old C is not current while it
  // is being replaced.
  ASSERT_TRUE(dm.setObjContext(1, "LIB"));
  ASSERT_TRUE(dm.addCell("C", nullptr));  // a re-import starts the cell afresh
  ASSERT_TRUE(dm.setObjContext(2, "C"));
  // The symbol pointer from the start of the test belongs to the replaced cell, so the check goes
  // through the new current cell.
  EXPECT_EQ(dm.getCurrentCell()->getSymbolCount(), 0);
}

TEST_F(DmpiTest, PropertiesGoToTheContextSetLast) {
  TqSymbol *symbol = makeSymbol();
  ASSERT_TRUE(dm.addProperty("KTR_MENTOR_SYM_NAME", "and2", nullptr, true));
  TqPort *port = addPort("A", 0, 0);
  ASSERT_TRUE(dm.setObjContext(4, port->getName()->c_str()));
  // Here 1 to 4 are the box, 5 and 6 the location, 7 the character height, 8 the justification, 2
  // the rotation and 9 the colour. The values checked below all differ, so two arguments exchanged
  // on the way would show.
  ASSERT_TRUE(
      dm.addDisplayProp("PIN", "A", 1, 2, 3, 4, 5, 6, false, 7, 8, 2, false, 9, 4, nullptr));
  // The port is a child of the symbol, yet its property does not count for the symbol: 1 here and
  // 1 on the port.
  EXPECT_EQ(symbol->getPropertyCount(), 1);
  ASSERT_EQ(port->getPropertyCount(), 1);

  const TqDisplayAttrProperty *attr = port->getPropertyAt(0)->getDisplayAttr();
  ASSERT_NE(attr, nullptr);
  EXPECT_EQ(attr->getBoxX1(), 1);
  EXPECT_EQ(attr->getBoxY2(), 4);
  EXPECT_EQ(attr->getLocation()->getX(), 5);
  EXPECT_EQ(attr->getLocation()->getY(), 6);
  EXPECT_EQ(attr->getCharHeight(), 7);
  EXPECT_EQ(attr->getJustification()->getTypeId(4), 8);
  EXPECT_EQ(attr->getRotation()->getTypeId(4), 2);
  EXPECT_EQ(attr->getColor()->getTypeId(4), 9);
  EXPECT_FALSE(attr->isVisible());

  // Same name: replace keeps one, no replace keeps both in order; lookup gives the first.
  ASSERT_TRUE(dm.setObjContext(3, "sym_1"));
  ASSERT_TRUE(dm.addProperty("KTR_MENTOR_SYM_NAME", "and3", nullptr, true));
  ASSERT_TRUE(dm.addProperty("X", "1", nullptr, false));
  ASSERT_TRUE(dm.addProperty("X", "2", nullptr, false));
  // The first name was replaced and stays one property, and the two X were appended, which makes
  // 3. The second X is therefore at index 2, where only access by position reaches it.
  EXPECT_EQ(symbol->getPropertyCount(), 3);
  EXPECT_STREQ(symbol->getProperty("KTR_MENTOR_SYM_NAME")->getValue()->c_str(), "and3");
  EXPECT_STREQ(symbol->getProperty("X")->getValue()->c_str(), "1");
  EXPECT_STREQ(symbol->getPropertyAt(2)->getValue()->c_str(), "2");
  EXPECT_EQ(symbol->getProperty("x"), nullptr) << "names are case-sensitive";
}

// Lookup, replace and removal by name behave alike for a short list, searched in order, and a
// long one, which the object indexes.
TEST(TqDbObjectProperties, ByNameTheFirstOfEachNameAtEveryLength) {
  // The lengths run from an empty list, through 5 with each name once, to 40 with each name eight
  // times, so the same expectations are put to both ways of searching.
  for (int count : {0, 1, 5, 8, 9, 10, 40}) {
    SCOPED_TRACE(count);
    TqDbObject object("o");
    // Names repeat every five properties: P0 holds 0, 5, 10, ...
    for (int i = 0; i < count; ++i) {
      const std::string name = "P" + std::to_string(i % 5);
      // The value records the position, which tells the first of a name from a later one: P2 must
      // be found with "2", not with the "7" added five places on.
      object.addProperty(new TqProperty(name.c_str(), std::to_string(i).c_str()), false);
    }
    ASSERT_EQ(object.getPropertyCount(), count);
    // The last valid index is count - 1; one past it gives null, also for the empty list where
    // index 0 is asked for.
    EXPECT_EQ(object.getPropertyAt(count), nullptr);
    for (int k = 0; k < 5; ++k) {
      const TqProperty *found = object.getProperty(("P" + std::to_string(k)).c_str());
      // With count 1 only P0 exists, so P1 to P4 must give null. From 5 upwards all five names are
      // present, and the first of each has k as its value.
      if (k < count) {
        ASSERT_NE(found, nullptr);
        EXPECT_STREQ(found->getValue()->c_str(), std::to_string(k).c_str());
      } else {
        EXPECT_EQ(found, nullptr);
      }
    }
    // Replace takes the first of the name; a new name is added at the end.
    object.addProperty(new TqProperty("P0", "new"), true);
    object.addProperty(new TqProperty("Q", "q"), true);
    // An empty list has no P0 to replace, so both properties are added and the count is 2.
    // Otherwise P0 is replaced and Q adds one: 5 becomes 6.
    EXPECT_EQ(object.getPropertyCount(), count == 0 ? 2 : count + 1);
    EXPECT_STREQ(object.getProperty("P0")->getValue()->c_str(), "new");
    EXPECT_STREQ(object.getPropertyAt(object.getPropertyCount() - 1)->getName()->c_str(), "Q");
    // Removing the first P0 leaves the next one, if any, to be found.
    EXPECT_TRUE(object.removeProperty("P0"));
    const TqProperty *next = object.getProperty("P0");
    // P0 stood at 0, 5, 10 and so on. Above 5 properties the one with value "5" becomes the first;
    // at 0, 1 or 5 the removed P0 was the only one. A search aid not updated by the removal would
    // give the wrong answer here.
    if (count > 5) {
      ASSERT_NE(next, nullptr);
      EXPECT_STREQ(next->getValue()->c_str(), "5");
    } else {
      EXPECT_EQ(next, nullptr);
    }
    // Q stood behind the removed property and moved up one place, so it must still be found at its
    // new position.
    EXPECT_STREQ(object.getProperty("Q")->getValue()->c_str(), "q");
    EXPECT_EQ(object.getProperty(nullptr), nullptr);
  }
}

TEST_F(DmpiTest, PortsKeepEveryValueAndBusNamesMakeBusPorts) {
  TqSymbol *symbol = makeSymbol();
  // The numbers reappear below: hot spot (10, 20), connect point (11, 21), name at (30, 40), box 1
  // to 4, height 12, justification 5, rotation 3 and colour 6.
  TqPort *port = dm.addSymbolPort("CLK", false, true, true, 10, 20, 11, 21, 30, 40, false, true,
                                  1, 2, 3, 4, false, 12, 5, 3, 4, nullptr, 6, "OUTPUT", nullptr);
  ASSERT_NE(port, nullptr);
  EXPECT_TRUE(port->isKindOf("TqPortReference"));
  EXPECT_TRUE(port->isInverted());
  EXPECT_TRUE(port->isLocked());
  // The type goes in as the text "OUTPUT" and is kept as id 2.
  EXPECT_EQ(port->getPinType()->getTypeId(0), 2);
  const TqDisplayAttrSymbolPort *attr = port->getDisplayAttr();
  EXPECT_EQ(attr->getHotSpot()->getX(), 10);
  EXPECT_EQ(attr->getHotSpot()->getY(), 20);
  EXPECT_EQ(attr->getConnectPoint()->getX(), 11);
  EXPECT_EQ(attr->getNameLocX(), 30);
  EXPECT_EQ(attr->getNameLocY(), 40);
  EXPECT_EQ(attr->getX1(), 1);
  EXPECT_EQ(attr->getY2(), 4);
  EXPECT_EQ(attr->getHeight(), 12);
  EXPECT_EQ(attr->getJustification()->getTypeId(4), 5);
  EXPECT_EQ(attr->getRotation()->getTypeId(4), 3);
  EXPECT_EQ(attr->getColor()->getTypeId(4), 6);

  // A range of indexes makes a bus, whether it rises or falls. One index in brackets, as in A<3>,
  // or a plain name gives a scalar port.
  const struct {
    const char *name;
    bool bus;
  } names[] = {{"D<0..7>", true}, {"A<3>", false}, {"RESET_N", false}, {"Q<7..0>", true}};
  for (const auto &each : names) {
    TqPort *added = addPort(each.name, 0, 0);
    ASSERT_NE(added, nullptr) << each.name;
    EXPECT_EQ(added->isKindOf("TqPortBundled"), each.bus) << each.name;
  }
  // The cast relies on the kind checked for this name in the loop above. Both ends count, so 7..0
  // is eight bits wide.
  auto *bus = static_cast<TqPortBundled *>(symbol->findPort("Q<7..0>"));
  EXPECT_STREQ(bus->getBaseName()->c_str(), "Q");
  EXPECT_EQ(bus->getWidth(), 8);
  // This overload fills an object of the caller's instead of returning a pointer. The id is 1
  // because addPort uses "INPUT" unless told otherwise.
  KxPinType filled;
  bus->getPinType(filled);
  EXPECT_EQ(filled.getTypeId(0), 1);
  // CLK came first and four names followed, so there are five ports and D<0..7> is at index 1.
  EXPECT_EQ(symbol->getPortCount(), 5);
  EXPECT_EQ(symbol->getPortAt(1), symbol->findPort("D<0..7>")) << "ports keep their order";
}

// The suffix after the range (EN<0..3>_N) leaves a bus a bus; the port keeps its whole name,
// which the export reads to move the suffix to the front.
TEST_F(DmpiTest, ALowAssertedBusIsABusUnderItsWholeName) {
  TqSymbol *symbol = makeSymbol();
  // Width counts both ends, so 7..4 gives 4. In EN_N<4..5> the suffix stands before the range and
  // belongs to the base name. A single index with _N, and a range followed by _X, stay scalar;
  // their base and number fields are fillers that the loop does not read.
  const struct {
    const char *name;
    bool bus;
    const char *base;
    int first, last, width;
  } names[] = {{"EN<0..3>_N", true, "EN", 0, 3, 4},  {"EN<0..3>", true, "EN", 0, 3, 4},
               {"OE<7..4>_N", true, "OE", 7, 4, 4},  {"EN_N<4..5>", true, "EN_N", 4, 5, 2},
               {"EN<1>_N", false, nullptr, 0, 0, 0}, {"EN<0..3>_X", false, nullptr, 0, 0, 0}};
  for (const auto &each : names) {
    SCOPED_TRACE(each.name);
    TqPort *port = addPort(each.name, 0, 0, "OE");
    ASSERT_NE(port, nullptr);
    EXPECT_EQ(port, symbol->findPort(each.name));
    EXPECT_STREQ(port->getName()->c_str(), each.name);
    KxString shown;
    port->nameToString(shown, 0);
    EXPECT_STREQ(shown.c_str(), each.name);
    EXPECT_EQ(port->getPinType()->getTypeId(0), 6);
    ASSERT_EQ(port->isKindOf("TqPortBundled"), each.bus);
    EXPECT_EQ(port->isBus(), each.bus);
    // A scalar port is not a TqPortBundled, so the cast below must not be reached for it.
    if (!each.bus) continue;
    const auto *bus = static_cast<const TqPortBundled *>(port);
    EXPECT_STREQ(bus->getBaseName()->c_str(), each.base);
    EXPECT_EQ(bus->getFirstIndex(), each.first);
    EXPECT_EQ(bus->getLastIndex(), each.last);
    EXPECT_EQ(bus->getWidth(), each.width);
  }
}

TEST_F(DmpiTest, GraphicsAreStoredInOrderWithTheirValuesAndCopiesOfTheArrays) {
  TqSymbol *symbol = makeSymbol();
  ASSERT_TRUE(dm.addLine(1, 2, 3, 4, 5, 6, 7, 4, nullptr, false, nullptr, 0));
  // Three points on the curve: (0, 0), (10, 10) and (20, 0), then colour 1, width 2 and line style
  // 3.
  ASSERT_TRUE(dm.addArc(0, 0, 10, 10, 20, 0, 1, 2, 3, 4, nullptr, false, nullptr));
  // The double angles select the overload taking a centre. This one is a full circle of radius 5
  // around (50, 60) in colour 8.
  ASSERT_TRUE(dm.addArc(50, 60, 5, 5, 0.0, 360.0, 8, 4, nullptr, false, nullptr));
  {
    KxArrayOb points(true, false, false);
    points.setAt(0, new KxPoint(1, 1));
    points.setAt(1, new KxPoint(2, 3));
    points.setAt(2, new KxPoint(4, 5));
    ASSERT_TRUE(dm.addPolyLine(&points, 1, 2, 3, 4, nullptr, false, nullptr));
    KxArrayOb corners(true, false, false);
    // The polyline was given KxPoint objects and the polygon gets TqPoint2D, so both kinds of
    // point must be accepted. The stored list is read back as TqPoint2D.
    corners.setAt(0, new TqPoint2D(0, 0));
    corners.setAt(1, new TqPoint2D(9, 9));
    ASSERT_TRUE(dm.addPolygon(&corners, 1, 2, 3, 4, nullptr, false, nullptr));
  }  // the arrays and their points are gone: the host kept copies
  ASSERT_TRUE(dm.addRect(-5, -6, 7, 8, 2, 1, 4, 4, nullptr, false, nullptr));
  // The rotation is passed as the double 1.0 and read back as type id 1.
  ASSERT_TRUE(dm.addText("HELLO", 1, 2, 3, 4, 5, 6, 1.0, 9, 5, 3, 7, 4, nullptr, false, nullptr));
  ASSERT_EQ(symbol->getGraphicCount(), 7);

  auto *line = static_cast<TqLine2D *>(symbol->getGraphicAt(0));
  ASSERT_TRUE(line->isKindOf("TqLine2D"));
  EXPECT_EQ(line->getX1(), 1);
  EXPECT_EQ(line->getY2(), 4);
  EXPECT_EQ(line->getColor()->getTypeId(4), 5);
  EXPECT_EQ(line->getLineWidth()->getTypeId(4), 6);
  EXPECT_EQ(line->getLineStyle()->getStyle(), 7);

  auto *arc = static_cast<TqArc *>(symbol->getGraphicAt(1));
  TqPoint2D a, b, c;
  const KxType *color = nullptr;
  const KxType *width = nullptr;
  const KxLineStyle *style = nullptr;
  arc->getArc(a, b, c, color, style, width);
  EXPECT_EQ(a.getX(), 0);
  EXPECT_EQ(a.getY(), 0);
  EXPECT_EQ(b.getX(), 10);
  EXPECT_EQ(c.getX(), 20);
  EXPECT_EQ(color->getTypeId(4), 1);
  EXPECT_EQ(width->getTypeId(4), 2);
  EXPECT_EQ(style->getStyle(), 3);
  // (10, 0) is the one point at equal distance, 10, from all three points given.
  EXPECT_EQ(arc->getCenterX(), 10);
  EXPECT_EQ(arc->getCenterY(), 0);

  auto *circle = static_cast<TqArc *>(symbol->getGraphicAt(2));
  EXPECT_FALSE(circle->isThreePoint());
  EXPECT_EQ(circle->getCenterX(), 50);
  EXPECT_EQ(circle->getCenterY(), 60);
  circle->getArc(a, b, c, color, style, width);
  // Angle 0 lies at 50 + 5 = 55 and angle 180 at 50 - 5 = 45; 360 comes back to 55.
  EXPECT_EQ(a.getX(), 55);
  EXPECT_EQ(b.getX(), 45) << "the middle of 0..360 is opposite the start";
  EXPECT_EQ(c.getX(), 55);
  EXPECT_EQ(color->getTypeId(4), 8);

  auto *polyLine = static_cast<TqPolyLine *>(symbol->getGraphicAt(3));
  ASSERT_TRUE(polyLine->isKindOf("TqPolyLine"));
  // A polyline also answers to TqPolygon, while a polygon does not answer to TqPolyLine. Code that
  // tells them apart has to ask for TqPolyLine first.
  EXPECT_TRUE(polyLine->isKindOf("TqPolygon"));
  ASSERT_EQ(polyLine->getPointList()->size(), 3);
  EXPECT_EQ(static_cast<TqPoint2D *>(polyLine->getPointList()->at(2))->getY(), 5);
  auto *polygon = static_cast<TqPolygon *>(symbol->getGraphicAt(4));
  EXPECT_FALSE(polygon->isKindOf("TqPolyLine"));
  EXPECT_EQ(polygon->getPointCount(), 2);

  auto *rectangle = static_cast<TqRectangle *>(symbol->getGraphicAt(5));
  EXPECT_EQ(rectangle->getX1(), -5);
  EXPECT_EQ(rectangle->getY2(), 8);

  auto *text = static_cast<TqCommentText *>(symbol->getGraphicAt(6));
  EXPECT_STREQ(text->getText()->c_str(), "HELLO");
  EXPECT_EQ(text->getBoxX1(), 1);
  EXPECT_EQ(text->getBoxY2(), 4);
  EXPECT_EQ(text->getLocation()->getX(), 5);
  EXPECT_EQ(text->getLocation()->getY(), 6);
  EXPECT_EQ(text->getRotation()->getTypeId(4), 1);
  EXPECT_EQ(text->getCharHeight(), 9);
  EXPECT_EQ(text->getColor()->getTypeId(4), 3);
  EXPECT_EQ(text->getJustification()->getTypeId(4), 7);
  EXPECT_EQ(dm.getStatus()->getMessageCount(), 0);
}

TEST_F(DmpiTest, TheSymbolHandsOutItsRevisionForTheSetUpStep) {
  TqSymbol *symbol = makeSymbol();
  TqSymbolRevision *revision = symbol->getRevision();
  EXPECT_FALSE(revision->isReleased());
  // The write goes through the returned pointer and must reach the symbol's own revision, not a
  // copy; the second getRevision call shows that it did.
  revision->setRevision(1);
  EXPECT_EQ(symbol->getRevision()->getRevision(), 1);
  // A list made with false does not own its elements, which matters here because they remain the
  // model's objects.
  KxListOb released(false);
  dm.getCurrentCell()->getSymbolList(released, 1);
  EXPECT_EQ(released.size(), 1);
}

TEST_F(DmpiTest, CallersCanWalkTheModel) {
  makeSymbol();
  ASSERT_TRUE(dm.setObjContext(2, "C"));
  ASSERT_TRUE(dm.addSymbol("sym_2", false, false, nullptr, 0));
  ASSERT_TRUE(dm.addPartElec("C", nullptr, 0));
  KxListOb libraries(false), cells(false), symbols(false), parts(false);
  dm.getLibraryList(libraries);
  EXPECT_TRUE(dm.getCellList("LIB", cells));
  EXPECT_TRUE(dm.getSymbolList("LIB", "C", symbols));
  EXPECT_TRUE(dm.getPartList("LIB", "C", parts));
  // The unknown cell gives false and leaves the list as it was: the size checked below is still 2
  // from the successful call.
  EXPECT_FALSE(dm.getSymbolList("LIB", "missing", symbols));
  EXPECT_EQ(libraries.size(), 1);
  EXPECT_EQ(cells.size(), 1);
  ASSERT_EQ(symbols.size(), 2);
  EXPECT_STREQ(static_cast<TqSymbol *>(symbols.at(1))->getName()->c_str(), "sym_2");
  EXPECT_EQ(parts.size(), 1);
}

}  // namespace

// A cell given up leaves the library's order and index; given back it is appended.
TEST(TqLibraryTakeCell, LeavesTheOrderAndTheIndexAndCanBeGivenBack) {
  TqLibrary library("LIB");
  for (const char *name : {"A", "B", "C"}) ASSERT_TRUE(library.addCell(new TqCell(name)));
  // Taking a cell clears its parent and closes the gap, so C moves from index 2 to index 1. Until
  // the cell is given back, the caller is the one holding it.
  TqCell *taken = library.takeCell("B");
  ASSERT_NE(taken, nullptr);
  EXPECT_EQ(taken->getParent(), nullptr);
  EXPECT_EQ(library.findCell("B"), nullptr);
  ASSERT_EQ(library.getCellCount(), 2);
  EXPECT_STREQ(library.getCellAt(1)->getName()->c_str(), "C");
  EXPECT_EQ(library.takeCell("B"), nullptr);
  EXPECT_EQ(library.takeCell(nullptr), nullptr);
  // No cell named B is left to replace, so this call appends: the same object comes back at index
  // 2, behind A and C, with its parent set again.
  library.replaceCell(taken);
  EXPECT_EQ(library.findCell("B"), taken);
  EXPECT_EQ(library.getCellAt(2), taken);
  EXPECT_EQ(taken->getParent(), &library);
}

// The transform visitor moves every coordinate of a symbol.
#include <gtest/gtest.h>

#include "KxArrayOb.h"
#include "KxListOb.h"
#include "KxPoint.h"
#include "KxStatus.h"
#include "TqArc.h"
#include "TqCommentText.h"
#include "TqDisplayAttrProperty.h"
#include "TqDisplayAttrSymbolPort.h"
#include "TqLibDMPI.h"
#include "TqLine2D.h"
#include "TqPoint2D.h"
#include "TqPolyLine.h"
#include "TqPort.h"
#include "TqProperty.h"
#include "TqRectangle.h"
#include "TqSymbol.h"
#include "TqTransformVisitor.h"

namespace {

TEST(TqTransformVisitorTest, ATranslationMovesEveryCoordinateOfTheSymbol) {
  TqLibDMPI dm;
  dm.addLibrary("L");
  dm.setObjContext(1, "L");
  dm.addCell("C", nullptr);
  // Each context is set before the next level is added, from library to cell to symbol; the
  // graphics below then go to symbol s.
  dm.setObjContext(2, "C");
  dm.addSymbol("s", false, false, nullptr, 0);
  dm.setObjContext(3, "s");
  // The box is (1,2) to (3,4) and the location (5,6). The values differ so that a swapped or
  // skipped coordinate shows in the checks.
  dm.addDisplayProp("REF", "U?", 1, 2, 3, 4, 5, 6, false, 1, 0, 0, true, 0, 4, nullptr);
  dm.addLine(0, 0, 10, 20, 0, 0, 0, 4, nullptr, false, nullptr, 0);
  // Given by three points, (0,0), (10,10) and (20,0), from which the center (10,0) follows. The
  // next arc is given by center, radii and angles instead.
  dm.addArc(0, 0, 10, 10, 20, 0, 0, 0, 0, 4, nullptr, false, nullptr);
  dm.addArc(30, 40, 5, 5, 0.0, 360.0, 0, 4, nullptr, false, nullptr);
  KxArrayOb points(true);
  points.setAt(0, new KxPoint(1, 1));
  points.setAt(1, new KxPoint(2, 2));
  dm.addPolyLine(&points, 0, 0, 0, 4, nullptr, false, nullptr);
  KxArrayOb corners(true);
  corners.setAt(0, new TqPoint2D(3, 3));
  dm.addPolygon(&corners, 0, 0, 0, 4, nullptr, false, nullptr);
  dm.addRect(0, 0, 50, 50, 0, 0, 0, 4, nullptr, false, nullptr);
  dm.addText("T", 1, 1, 9, 9, 4, 4, 0.0, 2, 1, 0, 0, 4, nullptr, false, nullptr);
  TqPort *port = dm.addSymbolPort("A", false, true, false, 100, 50, 100, 50, 110, 60, false,
                                  false, 90, 40, 120, 70, false, 10, 0, 0, 4, nullptr, 0, "INPUT",
                                  nullptr);
  // Makes the port current, so that the property PIN belongs to the port and not to the symbol.
  dm.setObjContext(4, "A");
  dm.addDisplayProp("PIN", "A", 0, 0, 2, 2, 7, 8, false, 1, 0, 0, true, 0, 4, nullptr);
  auto *symbol = static_cast<TqSymbol *>(dm.getObjContext(3, "s"));

  KxStatus status;
  TqTransformVisitor move(&status, nullptr);
  // The first four numbers are the identity and the last two the move, so x falls by 25 and y
  // grows by 100.
  move.setTransform(1, 0, 0, 1, -25, 100);
  EXPECT_EQ(symbol->accept(&move), &status);

  const TqDisplayAttrProperty *ref = symbol->getProperty("REF")->getDisplayAttr();
  // 5 - 25 = -20, and y is 6 + 100 = 106. The box is checked apart from the location because both
  // must move.
  EXPECT_EQ(ref->getLocation()->getX(), -20);
  EXPECT_EQ(ref->getLocation()->getY(), 106);
  EXPECT_EQ(ref->getBoxX1(), -24);
  EXPECT_EQ(ref->getBoxY2(), 104);
  // Graphics are numbered in the order they were added, from 0 for the line to 6 for the text; the
  // properties do not count.
  auto *line = static_cast<TqLine2D *>(symbol->getGraphicAt(0));
  EXPECT_EQ(line->getX1(), -25);
  EXPECT_EQ(line->getY2(), 120);
  auto *arc = static_cast<TqArc *>(symbol->getGraphicAt(1));
  EXPECT_EQ(arc->getPoint(2)->getX(), -5);
  // The center must move along with the points: 10 - 25 = -15.
  EXPECT_EQ(arc->getCenterX(), -15);
  EXPECT_EQ(arc->getCenterY(), 100);
  auto *circle = static_cast<TqArc *>(symbol->getGraphicAt(2));
  EXPECT_EQ(circle->getCenterX(), 5);
  EXPECT_EQ(circle->getCenterY(), 140);
  // A radius is a length, so a move leaves it at 5.
  EXPECT_EQ(circle->getRadiusX(), 5);
  auto *polyLine = static_cast<TqPolyLine *>(symbol->getGraphicAt(3));
  EXPECT_EQ(polyLine->getPointAt(1)->getX(), -23);
  EXPECT_EQ(polyLine->getPointAt(1)->getY(), 102);
  auto *polygon = static_cast<TqPolygon *>(symbol->getGraphicAt(4));
  EXPECT_EQ(polygon->getPointAt(0)->getY(), 103);
  auto *rectangle = static_cast<TqRectangle *>(symbol->getGraphicAt(5));
  EXPECT_EQ(rectangle->getX2(), 25);
  EXPECT_EQ(rectangle->getY2(), 150);
  auto *text = static_cast<TqCommentText *>(symbol->getGraphicAt(6));
  EXPECT_EQ(text->getLocation()->getX(), -21);
  EXPECT_EQ(text->getBoxY2(), 109);

  const TqDisplayAttrSymbolPort *attr = port->getDisplayAttr();
  // The hot spot, connect point, name location and box hold separate coordinates, and each must
  // move once: x 100 becomes 75, 110 becomes 85, and the box edge 90 becomes 65.
  EXPECT_EQ(attr->getHotSpot()->getX(), 75);
  EXPECT_EQ(attr->getHotSpot()->getY(), 150);
  EXPECT_EQ(attr->getConnectPoint()->getX(), 75);
  EXPECT_EQ(attr->getNameLocX(), 85);
  EXPECT_EQ(attr->getNameLocY(), 160);
  EXPECT_EQ(attr->getX1(), 65);
  EXPECT_EQ(attr->getY2(), 170);
  // Reached through the port, so this shows that the visitor also goes into a port's own
  // properties: 7 - 25 = -18.
  const TqDisplayAttrProperty *pin = port->getProperty("PIN")->getDisplayAttr();
  EXPECT_EQ(pin->getLocation()->getX(), -18);
  EXPECT_EQ(pin->getBoxY2(), 102);
}

TEST(TqTransformVisitorTest, AMapRoundsToHostUnits) {
  KxStatus status;
  TqTransformVisitor visitor(&status, nullptr);
  int x = 3, y = 5;
  // Changes both arguments in place, so later calls start from the result of this one.
  visitor.apply(x, y);
  EXPECT_EQ(x, 3) << "the identity until set";
  // Halves x, and halves and mirrors y.
  visitor.setTransform(0.5, 0, 0, -0.5, 0, 0);
  visitor.apply(x, y);
  EXPECT_EQ(x, 2);   // 1.5 away from zero
  EXPECT_EQ(y, -3);  // -2.5 away from zero
}

TEST(TqTransformVisitorTest, AMoveByAFractionRoundsLikeAMap) {
  KxStatus status;
  TqTransformVisitor visitor(&status, nullptr);
  // A pure move still rounds: 0 + 2.5 gives 3 and 0 - 2.5 gives -3, halves going away from zero.
  visitor.setTransform(1, 0, 0, 1, 2.5, -2.5);
  int x = 0, y = 0;
  visitor.apply(x, y);
  EXPECT_EQ(x, 3);
  EXPECT_EQ(y, -3);
  // Replaces the earlier move and does not add to it: 3 + 4 = 7 and -3 - 7 = -10.
  visitor.setTransform(1, 0, 0, 1, 4, -7);
  visitor.apply(x, y);
  EXPECT_EQ(x, 7);
  EXPECT_EQ(y, -10);
}

TEST(TqTransformVisitorTest, AMovePastTheIntRangeStaysAtItsEdge) {
  KxStatus status;
  TqTransformVisitor visitor(&status, nullptr);
  // The sum 10 + 2147483647 no longer fits an int, so the result must be held at the limit and not
  // wrap to the other sign.
  visitor.setTransform(1, 0, 0, 1, 2147483647.0, -2147483647.0);
  int x = 10, y = -10;
  visitor.apply(x, y);
  EXPECT_EQ(x, 2147483647);
  // Written as a subtraction because 2147483648 does not fit an int, so negating that literal
  // would give a wider type.
  EXPECT_EQ(y, -2147483647 - 1);
  // Beyond what a double holds exactly, and beyond any long.
  visitor.setTransform(1, 0, 0, 1, 1e300, -1e300);
  // The last call left both at the limits, so they are set again to start from small values.
  x = 10, y = -10;
  visitor.apply(x, y);
  EXPECT_EQ(x, 2147483647);
  EXPECT_EQ(y, -2147483647 - 1);
}

}  // namespace

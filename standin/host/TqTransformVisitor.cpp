/*
 * Moves a symbol's drawing by an affine map: each visit method reads an element's coordinates,
 * passes them through apply and writes them back in place. setTransform has to come before the
 * visit, since the map starts as the identity, and visiting an element twice moves it twice. The
 * visit methods hand back the visitor's status.
 */
#include "TqTransformVisitor.h"

#include <climits>
#include <cmath>

#include "KxListOb.h"
#include "TqArc.h"
#include "TqClassIdentity.h"
#include "TqCommentText.h"
#include "TqDisplayAttrProperty.h"
#include "TqDisplayAttrSymbolPort.h"
#include "TqLine2D.h"
#include "TqPoint2D.h"
#include "TqPolyLine.h"
#include "TqPortBundled.h"
#include "TqPortReference.h"
#include "TqProperty.h"
#include "TqSymbol.h"

// The identity is also a whole-unit move of zero, so wholeMove starts true; m and the three move
// fields must describe the same map.
TqTransformVisitor::TqTransformVisitor(KxStatus *status, KxListString *names)
    : TqDbObjectVisitor(status, names),
      m{1.0, 0.0, 0.0, 1.0, 0.0, 0.0},
      wholeMove(true),
      moveX(0),
      moveY(0) {}

TqTransformVisitor::~TqTransformVisitor() = default;

ORVEX_CLASS_IDENTITY(TqTransformVisitor, TqDbObjectVisitor)

void TqTransformVisitor::setTransform(double a, double b, double c, double d, double tx,
                                      double ty) {
  m[0] = a;
  m[1] = b;
  m[2] = c;
  m[3] = d;
  m[4] = tx;
  m[5] = ty;
  // The import moves every coordinate of a symbol by whole units: integer additions give what
  // the map and its rounding give, for a fraction of the cost. Offsets beyond 2^53 (where a
  // double no longer tells whole numbers apart) take the general way.
  const double limit = 9007199254740992.0;
  // A NaN or infinite offset fails the limit test and so never reaches the integer casts below;
  // 2.5 fails the trunc test.
  wholeMove = a == 1.0 && b == 0.0 && c == 0.0 && d == 1.0 && std::fabs(tx) <= limit &&
              std::fabs(ty) <= limit && std::trunc(tx) == tx && std::trunc(ty) == ty;
  moveX = wholeMove ? static_cast<long long>(tx) : 0;
  moveY = wholeMove ? static_cast<long long>(ty) : 0;
}

namespace {

// Coordinates are ints; a move past the range stays at its edge instead of wrapping.
int toCoordinate(long long value) {
  if (value > INT_MAX) return INT_MAX;
  if (value < INT_MIN) return INT_MIN;
  return static_cast<int>(value);
}

int toCoordinate(double value) {
  return toCoordinate(static_cast<long long>(TqGraphic::round(value)));
}

}  // namespace

void TqTransformVisitor::apply(int &x, int &y) const {
  if (wholeMove) {
    // The sum is made in 64 bits, where an int plus an offset of at most 2^53 cannot overflow
    // before it is clamped: INT_MAX moved by 10 gives INT_MAX.
    x = toCoordinate(x + moveX);
    y = toCoordinate(y + moveY);
    return;
  }
  // Both inputs are copied first because the new y needs the old x. With a, b, c, d = 0, -1, 1, 0
  // and tx = 10, ty = 0, point (3, 4) becomes (6, 3).
  const double px = x, py = y;
  x = toCoordinate(m[0] * px + m[1] * py + m[4]);
  y = toCoordinate(m[2] * px + m[3] * py + m[5]);
}

void TqTransformVisitor::moveProperties(TqDbObject *object) {
  for (int i = 0; i < object->getPropertyCount(); ++i) {
    TqDisplayAttrProperty *attr = object->getPropertyAt(i)->getDisplayAttr();
    if (attr == nullptr) continue;
    int x = attr->getLocation()->getX(), y = attr->getLocation()->getY();
    apply(x, y);
    attr->setLocation(x, y);
    int x1 = attr->getBoxX1(), y1 = attr->getBoxY1(), x2 = attr->getBoxX2(), y2 = attr->getBoxY2();
    apply(x1, y1);
    apply(x2, y2);
    attr->setBox(x1, y1, x2, y2);
  }
}

// The object must really be a TqPort, as the cast is unchecked. The attribute's name location and
// rectangle are left to visitStartTqDisplayAttrSymbolPort; moving them here too would shift them
// twice when both run.
void TqTransformVisitor::movePort(TqDbObject *object) {
  auto *port = static_cast<TqPort *>(object);
  TqDisplayAttrSymbolPort *attr = port->getDisplayAttr();
  int x = attr->getHotSpot()->getX(), y = attr->getHotSpot()->getY();
  apply(x, y);
  attr->setHotSpot(x, y);
  x = attr->getConnectPoint()->getX();
  y = attr->getConnectPoint()->getY();
  apply(x, y);
  attr->setConnectPoint(x, y);
  moveProperties(port);
}

KxStatus *TqTransformVisitor::visitStartTqSymbol(TqSymbol *symbol) {
  moveProperties(symbol);
  return getStatus();
}

KxStatus *TqTransformVisitor::visitTqLine2D(TqLine2D *line) {
  int x1 = line->getX1(), y1 = line->getY1(), x2 = line->getX2(), y2 = line->getY2();
  apply(x1, y1);
  apply(x2, y2);
  line->set(x1, y1, x2, y2);
  return getStatus();
}

KxStatus *TqTransformVisitor::visitTqArc(TqArc *arc) {
  if (arc->isThreePoint()) {
    // Three points fix the arc, so mapping them is enough and no radius is scaled.
    for (int i = 0; i < 3; ++i) {
      int x = arc->getPoint(i)->getX(), y = arc->getPoint(i)->getY();
      apply(x, y);
      arc->setPoint(i, x, y);
    }
  } else {
    int x = arc->getCenterX(), y = arc->getCenterY();
    apply(x, y);
    arc->setCenter(x, y);
    // Radii follow the map's scale; angles are kept (exact for moves, which the host uses).
    const double sx = std::sqrt(m[0] * m[0] + m[2] * m[2]);
    const double sy = std::sqrt(m[1] * m[1] + m[3] * m[3]);
    // sx is the length of the map's first column: with m[0] = 3 and m[2] = 4 it is 5, and a
    // RadiusX of 10 becomes 50. A pure move gives 1 for both scales.
    arc->setRadii(toCoordinate(arc->getRadiusX() * sx), toCoordinate(arc->getRadiusY() * sy));
  }
  return getStatus();
}

KxStatus *TqTransformVisitor::visitTqPolygon(TqPolygon *polygon) {
  for (int i = 0; i < polygon->getPointCount(); ++i) {
    TqPoint2D *point = polygon->getPointAt(i);
    int x = point->getX(), y = point->getY();
    apply(x, y);
    point->set(x, y);
  }
  return getStatus();
}

KxStatus *TqTransformVisitor::visitTqPolyLine(TqPolyLine *polyLine) {
  return visitTqPolygon(polyLine);
}

KxStatus *TqTransformVisitor::visitTqRectangle(TqRectangle *rectangle) {
  int x1 = rectangle->getX1(), y1 = rectangle->getY1();
  int x2 = rectangle->getX2(), y2 = rectangle->getY2();
  apply(x1, y1);
  apply(x2, y2);
  rectangle->setCorners(x1, y1, x2, y2);
  return getStatus();
}

KxStatus *TqTransformVisitor::visitTqCommentText(TqCommentText *text) {
  int x = text->getLocation()->getX(), y = text->getLocation()->getY();
  apply(x, y);
  text->setLocation(x, y);
  int x1 = text->getBoxX1(), y1 = text->getBoxY1(), x2 = text->getBoxX2(), y2 = text->getBoxY2();
  apply(x1, y1);
  apply(x2, y2);
  text->setBox(x1, y1, x2, y2);
  return getStatus();
}

KxStatus *TqTransformVisitor::visitStartTqPortReference(TqPortReference *port) {
  movePort(port);
  return getStatus();
}

KxStatus *TqTransformVisitor::visitStartTqPortBundled(TqPortBundled *port) {
  movePort(port);
  return getStatus();
}

KxStatus *TqTransformVisitor::visitStartTqDisplayAttrSymbolPort(TqDisplayAttrSymbolPort *attr) {
  int x = attr->getNameLocX(), y = attr->getNameLocY();
  apply(x, y);
  attr->setNameLoc(x, y);
  // The attribute is itself a rectangle, so its corners move as a drawn one's do.
  visitTqRectangle(attr);
  return getStatus();
}

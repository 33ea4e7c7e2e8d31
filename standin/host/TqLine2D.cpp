/*
 * A line segment kept as four coordinates in the order x1, y1, x2, y2, starting on layer 0; a
 * visitor gets it in one call.
 */
#include "TqLine2D.h"

#include "TqClassIdentity.h"
#include "TqDbObjectVisitor.h"

TqLine2D::TqLine2D(int x1, int y1, int x2, int y2) : points{x1, y1, x2, y2}, layer(0) {}

TqLine2D::~TqLine2D() = default;

ORVEX_CLASS_IDENTITY(TqLine2D, TqGraphic)

void TqLine2D::set(int x1, int y1, int x2, int y2) {
  points[0] = x1;
  points[1] = y1;
  points[2] = x2;
  points[3] = y2;
}

KxStatus *TqLine2D::accept(TqDbObjectVisitor *visitor) { return visitor->visitTqLine2D(this); }
